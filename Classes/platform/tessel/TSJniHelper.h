#pragma once

#include "platform/kvJniHelper.h"
#include "platform/tessel/TSCallbacks.h"

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessel {

// JNI steps shared by the service library's facades.
class TSJniHelper {
public:
    // The calling thread's environment (version 1.4), the thread attached to the VM.
    static JNIEnv* getEnv();
    // The Java singleton through its class's static "getInstance"; a local reference or null.
    static jobject getSingleton(JNIEnv* env, const char* className, const char* getInstanceSignature);
    // An instance method of obj's class; info.classID is a local reference to that class.
    static bool getInstanceMethodInfo(kvJniMethodInfo& info, jobject obj, const char* methodName,
                                      const char* signature);
    // A new listener object through its no-argument constructor; null when it cannot be made.
    static jobject newListener(JNIEnv* env, const char* className);

    // Java longs keep their low 32 bits.
    static std::int32_t low32(jlong value) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    // Runs the failure with the reserved code once, 0.1 s later on the game thread.
    static void failLater(const FailureCallback& failure);
    // Runs work once after the delay, from the scheduler step of a later frame.
    static void runLater(std::function<void()> work, double delaySeconds);
    // Drops pending delayed work (tests).
    static void resetPending();
};

// One request to a Java singleton: steps 1 to 3 of the request pattern (singleton, method,
// listener object), and clean-up of every local reference when it goes out of scope.
class TSRequest {
public:
    TSRequest(const char* singletonClass, const char* getInstanceSignature, const char* methodName,
              const char* signature, const char* listenerClass);
    ~TSRequest();
    TSRequest(const TSRequest&) = delete;
    TSRequest& operator=(const TSRequest&) = delete;

    bool ok() const { return ok_; }
    // The Java singleton and its method were found (the listener aside).
    bool hasMethod() const { return method_ != nullptr; }

    JNIEnv* env() const { return env_; }
    jobject singleton() const { return singleton_; }
    jmethodID method() const { return method_; }
    jobject listener() const { return listener_; }

    // A Java string owned by this request.
    jstring str(const std::string& text);
    // A local reference the request deletes at its end.
    void own(jobject ref);
    // A new Java object (owned by this request) through the class's constructor of that signature;
    // null when the class or constructor is missing or the constructor throws.
    template <class... Args> jobject newObject(const char* className, const char* signature, Args... args) {
        kvJniMethodInfo ctor;
        if (!kvJniHelper::getMethodInfo(ctor, className, "<init>", signature))
            return nullptr;
        own(ctor.classID);
        jobject object = env_->NewObject(ctor.classID, ctor.methodID, args...);
        threw();
        own(object);
        return object;
    }
    // Clears a pending exception; true when there was one.
    bool threw() const;

private:
    bool ok_ = false;
    JNIEnv* env_ = nullptr;
    jobject singleton_ = nullptr;
    jmethodID method_ = nullptr;
    jobject listener_ = nullptr;
    std::vector<jobject> owned_;
};

} // namespace tessel

namespace tessel {

// Steps 4 and 5 of the request pattern after TSRequest did steps 1 to 3: the callbacks go into
// the listener class's slots before Java is called, so an answer can never reach an earlier
// request's callbacks. When Java cannot be reached, or the call throws, the failure runs later
// with the reserved code instead of leaving the caller waiting.
template <class Slots, class Success, class Call>
void sendRequest(TSRequest& request, Success success, const FailureCallback& failure, Call&& call) {
    if (!request.ok()) {
        TSJniHelper::failLater(failure);
        return;
    }
    Slots::store(std::move(success), failure);
    call(request.env(), request.singleton(), request.method(), request.listener());
    if (request.threw())
        TSJniHelper::failLater(failure);
}

// Native callback halves: an empty slot does nothing.
template <class Slots> void deliverFailure(JNIEnv* env, jint code, jstring message) {
    FailureCallback failure = Slots::failure();
    if (failure)
        failure(code, kvJniHelper::jstring2string(env, message));
}

template <class Slots> void deliverSuccess() {
    auto success = Slots::success();
    if (success)
        success();
}

template <class Slots, class T> void deliverValue(const T& value) {
    auto success = Slots::success();
    if (success)
        success(value);
}

// An answer that could not be read ends in the failure with the reserved code.
template <class Slots> void deliverUnreadable() {
    TSJniHelper::failLater(Slots::failure());
}

} // namespace tessel

// The native halves of a listener class with no success value: Package is its bridge package in
// JNI form (dots as underscores), Listener its slots, named as the class.
#define TS_NATIVE_FAILURE(Package, Listener)                                                                 \
    extern "C" JNIEXPORT void JNICALL Java_##Package##_##Listener##_nativeOnFailure(                         \
        JNIEnv* env, jobject, jint code, jstring message) {                                                  \
        tessel::deliverFailure<Listener>(env, code, message);                                                \
    }
#define TS_NATIVE_EMPTY_SUCCESS(Package, Listener)                                                           \
    extern "C" JNIEXPORT void JNICALL Java_##Package##_##Listener##_nativeOnSuccess(JNIEnv*, jobject) {      \
        tessel::deliverSuccess<Listener>();                                                                  \
    }
