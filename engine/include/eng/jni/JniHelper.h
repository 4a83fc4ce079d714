#pragma once

#include <jni.h>

#include <string>

namespace eng {

// What a method lookup yields: the environment, a local reference to the class (the caller
// deletes it after the call) and the method id.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The engine's access to the Java side through JNI.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment (JNI 1.4), attaching the thread when needed; null on failure.
    static JNIEnv* getEnv();

    // Both leave no exception pending when the class or method is missing, and return false.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);
    // The same lookup in a class the caller already holds (a local reference, which info takes
    // over; on failure it is deleted).
    static bool getMethodInfoOf(JniMethodInfo& info, JNIEnv* env, jclass cls, const char* methodName,
                                const char* signature, bool isStatic);

    // A null string gives "".
    static std::string jstring2string(jstring str);
};

} // namespace eng
