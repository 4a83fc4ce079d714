#pragma once

#include <jni.h>

#include <string>

// A resolved Java method: the thread's environment, a local reference to its class, its id.
struct kvJniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The game's door to the Java VM handed over at library load: environment of the calling thread
// and class and method lookups that swallow the lookup exceptions, so a missing class or method
// only gives false.
class kvJniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when needed; null without a VM.
    static JNIEnv* getEnv();

    static bool getStaticMethodInfo(kvJniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // The class and one of its instance methods (e.g. a constructor "<init>").
    static bool getMethodInfo(kvJniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // A null Java string gives an empty text.
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A null text gives a null Java string.
    static jstring newString(JNIEnv* env, const char* text);
    static void deleteLocal(JNIEnv* env, jobject ref);
    static void clearException(JNIEnv* env);
};
