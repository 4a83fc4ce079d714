/*
 * Resolves Java classes and methods by name through JNI and copies Java strings into C++ ones, all
 * through one process-wide VM pointer. setJavaVM has to come first: until then getEnv returns null
 * and lookups by name fail. Those lookups find the class and pass its local reference to
 * getMethodInfoOf, which fills the result only on success and leaves the reference in it for the
 * caller to delete.
 */
#include "eng/jni/JniHelper.h"

namespace eng {

namespace {

JavaVM* g_vm = nullptr;

bool lookup(JniMethodInfo& info, const char* className, const char* methodName, const char* signature,
            bool isStatic) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env || !className || !methodName || !signature)
        return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        return false;
    }
    return JniHelper::getMethodInfoOf(info, env, cls, methodName, signature, isStatic);
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

JNIEnv* JniHelper::getEnv() {
    if (!g_vm)
        return nullptr;
    void* env = nullptr;
    const jint rc = g_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (rc == JNI_OK)
        return static_cast<JNIEnv*>(env);
    // A native thread the VM does not know yet is attached on its first call and stays attached
    // afterwards.
    if (rc == JNI_EDETACHED && g_vm->AttachCurrentThread(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    return lookup(info, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return lookup(info, className, methodName, signature, false);
}

// Takes over the local reference cls: it ends up in info on success and is deleted when the names
// are null or the method is not found.
bool JniHelper::getMethodInfoOf(JniMethodInfo& info, JNIEnv* env, jclass cls, const char* methodName,
                                const char* signature, bool isStatic) {
    if (!env || !cls)
        return false;
    if (!methodName || !signature) {
        env->DeleteLocalRef(cls);
        return false;
    }
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                            : env->GetMethodID(cls, methodName, signature);
    if (!id) {
        if (env->ExceptionCheck())
            env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

std::string JniHelper::jstring2string(jstring str) {
    JNIEnv* env = getEnv();
    if (!str || !env)
        return {};
    const char* chars = env->GetStringUTFChars(str, nullptr);
    if (!chars)
        return {};
    // The text is copied before the release, after which chars may no longer be read.
    std::string out(chars);
    env->ReleaseStringUTFChars(str, chars);
    return out;
}

} // namespace eng
