#include "platform/kvJniHelper.h"

namespace {
JavaVM* g_vm = nullptr;
} // namespace

void kvJniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* kvJniHelper::getJavaVM() {
    return g_vm;
}

JNIEnv* kvJniHelper::getEnv() {
    if (!g_vm)
        return nullptr;
    JNIEnv* env = nullptr;
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK)
        return env;
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

void kvJniHelper::clearException(JNIEnv* env) {
    if (env && env->ExceptionCheck())
        env->ExceptionClear();
}

static bool lookUp(kvJniMethodInfo& info, const char* className, const char* methodName,
                   const char* signature, bool isStatic) {
    JNIEnv* env = kvJniHelper::getEnv();
    if (!env || !className || !methodName || !signature)
        return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        kvJniHelper::clearException(env);
        return false;
    }
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                            : env->GetMethodID(cls, methodName, signature);
    if (!id) {
        kvJniHelper::clearException(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

bool kvJniHelper::getStaticMethodInfo(kvJniMethodInfo& info, const char* className, const char* methodName,
                                      const char* signature) {
    return lookUp(info, className, methodName, signature, true);
}

bool kvJniHelper::getMethodInfo(kvJniMethodInfo& info, const char* className, const char* methodName,
                                const char* signature) {
    return lookUp(info, className, methodName, signature, false);
}

std::string kvJniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring kvJniHelper::newString(JNIEnv* env, const char* text) {
    if (!env || !text)
        return nullptr;
    jstring s = env->NewStringUTF(text);
    if (!s)
        clearException(env);
    return s;
}

void kvJniHelper::deleteLocal(JNIEnv* env, jobject ref) {
    if (env && ref)
        env->DeleteLocalRef(ref);
}
