#pragma once

#include "eng/jni/JniHelper.h"

#include <jni.h>

#include <string>

using kvJniMethodInfo = eng::JniMethodInfo;

// The platform code's JNI steps over the engine's JNI helper: lookups that leave no exception
// pending, and string and reference handling with the given environment.
class kvJniHelper {
public:
    static void setJavaVM(JavaVM* vm) { eng::JniHelper::setJavaVM(vm); }
    static JavaVM* getJavaVM() { return eng::JniHelper::getJavaVM(); }
    static JNIEnv* getEnv() { return eng::JniHelper::getEnv(); }

    static bool getStaticMethodInfo(kvJniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
        return eng::JniHelper::getStaticMethodInfo(info, className, methodName, signature);
    }
    static bool getMethodInfo(kvJniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
        return eng::JniHelper::getMethodInfo(info, className, methodName, signature);
    }
    static bool getMethodInfoOf(kvJniMethodInfo& info, JNIEnv* env, jclass cls, const char* methodName,
                                const char* signature, bool isStatic) {
        return eng::JniHelper::getMethodInfoOf(info, env, cls, methodName, signature, isStatic);
    }

    // A null Java string gives an empty text.
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A null text gives a null Java string.
    static jstring newString(JNIEnv* env, const char* text);
    static void deleteLocal(JNIEnv* env, jobject ref);
    static void clearException(JNIEnv* env);
};
