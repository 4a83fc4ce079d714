/*
 * String and reference helpers for JNI that accept a null environment or argument, and clear the
 * exception a failed string call leaves, because most JNI calls are not allowed while one is
 * pending.
 */
#include "platform/kvJniHelper.h"

void kvJniHelper::clearException(JNIEnv* env) {
    if (env && env->ExceptionCheck())
        env->ExceptionClear();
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
    // The text is copied out first, since chars is invalid after the release.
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
