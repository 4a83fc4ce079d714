#pragma once

#include "platform/tessel/TSCallbacks.h"
#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/Xuid.h"

#include <jni.h>

#include <string>
#include <utility>

namespace tessel {

// One of the library's Java singletons (payment, keyword filter). Their authorization and
// identity calls have the same Java signatures and differ only by package, so they live here once.
// Slots is the facade's own listener class: each package has its own callback slots.
class TSService {
public:
    // listenerType: the package's listener type descriptor ("L...;"); bridgePackage: the package
    // of its native listener classes, ending in '/'.
    constexpr TSService(const char* singletonClass, const char* getInstanceSignature,
                        const char* listenerType, const char* bridgePackage)
        : singletonClass_(singletonClass), getInstanceSignature_(getInstanceSignature),
          listenerType_(listenerType), bridgePackage_(bridgePackage) {}

    TSRequest request(const char* method, const char* signature, const char* listenerClass) const {
        return TSRequest(singletonClass_, getInstanceSignature_, method, signature, listenerClass);
    }

    template <class Slots>
    void authorize(const std::string& text, SuccessCallback success, const FailureCallback& failure) const {
        TSRequest r = listened("authorize", "Ljava/lang/String;", "AuthorizeListener");
        sendRequest<Slots>(r, std::move(success), failure,
                           [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                               env->CallVoidMethod(obj, m, r.str(text), listener);
                           });
    }

    template <class Slots>
    void queryXuid(ResultCallback<Xuid> success, const FailureCallback& failure, int kind) const {
        TSRequest r = listened("queryXuid", "I", "QueryXuidListener");
        sendRequest<Slots>(r, std::move(success), failure,
                           [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                               env->CallVoidMethod(obj, m, static_cast<jint>(kind), listener);
                           });
    }

    template <class Slots>
    void registerXuid(const Xuid& xuid, SuccessCallback success, const FailureCallback& failure) const {
        TSRequest r =
            listened("registerXuid", "Ljava/lang/String;Ljava/lang/String;", "RegisterXuidListener");
        sendRequest<Slots>(
            r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                env->CallVoidMethod(obj, m, r.str(xuid.xuid()), r.str(xuid.xappid()), listener);
            });
    }

    // "(Ljava/lang/String;)Ljava/lang/String;": out is left as it is when the call fails.
    void sign(const std::string& in, std::string& out) const;
    // "()Z": false when the call fails.
    bool isAuthorized() const;
    // A "()Ljava/lang/String;" getter: "" when the call fails.
    std::string text(const char* method) const;
    // A "()V" call, when the singleton can be reached.
    void call(const char* method) const;

private:
    // A request whose Java arguments are `arguments` followed by the package's listener, answered
    // through the named native listener class of the bridge package.
    TSRequest listened(const char* method, const char* arguments, const char* listenerName) const;

    const char* singletonClass_;
    const char* getInstanceSignature_;
    const char* listenerType_;
    const char* bridgePackage_;
};

} // namespace tessel
