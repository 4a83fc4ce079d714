#include "platform/tessel/KeywordFilterAndroid.h"

#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/TSListenerSlots.h"

namespace tessel {

namespace {

constexpr const char* kFilterClass = "net/zelt/tessel/moderation/KeywordFilter";
constexpr const char* kGetInstance = "()Lnet/zelt/tessel/moderation/KeywordFilter;";
#define TS_FILTER_LISTENER "Lnet/zelt/tessel/moderation/KeywordFilterListener;"
#define TS_FILTER_BRIDGE "net/zelt/tessel/moderation/enginebridge/"

using AuthorizeListener = TSListenerSlots<struct ModerationAuthorizeTag, SuccessCallback>;
using QueryXuidListener = TSListenerSlots<struct ModerationQueryXuidTag, ResultCallback<Xuid>>;
using RegisterXuidListener = TSListenerSlots<struct ModerationRegisterXuidTag, SuccessCallback>;
using QueryKeywordListListener = TSListenerSlots<struct QueryKeywordListTag, SuccessCallback>;

KeywordFilter::CompletionCallback& filterSlot() {
    static KeywordFilter::CompletionCallback slot;
    return slot;
}

TSRequest filterRequest(const char* method, const char* signature, const char* listener) {
    return TSRequest(kFilterClass, kGetInstance, method, signature, listener);
}

} // namespace

bool KeywordFilterAndroid::getInstanceMethodInfo(kvJniMethodInfo& info, jobject obj, const char* methodName,
                                                 const char* signature) {
    return TSJniHelper::getInstanceMethodInfo(info, obj, methodName, signature);
}

void KeywordFilterAndroid::authorize(const std::string& text, SuccessCallback success,
                                     FailureCallback failure) {
    TSRequest r = filterRequest("authorize", "(Ljava/lang/String;" TS_FILTER_LISTENER ")V",
                                TS_FILTER_BRIDGE "AuthorizeListener");
    sendRequest<AuthorizeListener>(r, std::move(success), failure,
                                   [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                       env->CallVoidMethod(obj, m, r.str(text), listener);
                                   });
}

void KeywordFilterAndroid::queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) {
    TSRequest r =
        filterRequest("queryXuid", "(I" TS_FILTER_LISTENER ")V", TS_FILTER_BRIDGE "QueryXuidListener");
    sendRequest<QueryXuidListener>(r, std::move(success), failure,
                                   [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                       env->CallVoidMethod(obj, m, static_cast<jint>(kind), listener);
                                   });
}

void KeywordFilterAndroid::registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) {
    TSRequest r =
        filterRequest("registerXuid", "(Ljava/lang/String;Ljava/lang/String;" TS_FILTER_LISTENER ")V",
                      TS_FILTER_BRIDGE "RegisterXuidListener");
    sendRequest<RegisterXuidListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, r.str(xuid.xuid()), r.str(xuid.xappid()), listener);
        });
}

void KeywordFilterAndroid::sign(const std::string& in, std::string& out) {
    TSRequest r = filterRequest("sign", "(Ljava/lang/String;)Ljava/lang/String;", nullptr);
    if (!r.ok())
        return;
    auto s = static_cast<jstring>(r.env()->CallObjectMethod(r.singleton(), r.method(), r.str(in)));
    r.own(s);
    if (r.threw())
        return;
    out = kvJniHelper::jstring2string(r.env(), s);
}

bool KeywordFilterAndroid::isAuthorized() {
    TSRequest r = filterRequest("isAuthorized", "()Z", nullptr);
    if (!r.ok())
        return false;
    const jboolean v = r.env()->CallBooleanMethod(r.singleton(), r.method());
    return !r.threw() && v == JNI_TRUE;
}

std::string KeywordFilterAndroid::uuid() {
    TSRequest r = filterRequest("getUuid", "()Ljava/lang/String;", nullptr);
    if (!r.ok())
        return {};
    auto s = static_cast<jstring>(r.env()->CallObjectMethod(r.singleton(), r.method()));
    r.own(s);
    if (r.threw())
        return {};
    return kvJniHelper::jstring2string(r.env(), s);
}

void KeywordFilterAndroid::resetAuthorization() {
    TSRequest r = filterRequest("resetAuthorization", "()V", nullptr);
    if (r.ok())
        r.env()->CallVoidMethod(r.singleton(), r.method());
}

void KeywordFilterAndroid::enableCache(bool on) {
    TSRequest r = filterRequest("setCacheEnabled", "(Z)V", nullptr);
    if (r.ok())
        r.env()->CallVoidMethod(r.singleton(), r.method(), static_cast<jboolean>(on));
}

void KeywordFilterAndroid::updateKeywordList(SuccessCallback success, FailureCallback failure) {
    TSRequest r = filterRequest("queryKeywordList", "(" TS_FILTER_LISTENER ")V",
                                TS_FILTER_BRIDGE "QueryKeywordListListener");
    sendRequest<QueryKeywordListListener>(r, std::move(success), failure,
                                          [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                              env->CallVoidMethod(obj, m, listener);
                                          });
}

void KeywordFilterAndroid::filter(const std::string& text, CompletionCallback completion) {
    TSRequest r =
        filterRequest("filter", "(Ljava/lang/String;Lnet/zelt/tessel/moderation/FilteringResultListener;)V",
                      TS_FILTER_BRIDGE "FilterListener");
    // The filter has no failure callback: an unreachable service completes with the reserved
    // code, which the game reads as a refusal.
    auto unavailable = [completion](int, const std::string&) {
        if (completion)
            completion(kServiceUnavailableCode);
    };
    if (!r.ok()) {
        TSJniHelper::failLater(unavailable);
        return;
    }
    filterSlot() = completion;
    r.env()->CallVoidMethod(r.singleton(), r.method(), r.str(text), r.listener());
    if (r.threw())
        TSJniHelper::failLater(unavailable);
}

} // namespace tessel

using namespace tessel;

#define TS_FILTER_FAILURE(Listener)                                                                          \
    extern "C" JNIEXPORT void JNICALL                                                                        \
        Java_net_zelt_tessel_moderation_enginebridge_##Listener##_nativeOnFailure(                           \
            JNIEnv* env, jobject, jint code, jstring message) {                                              \
        deliverFailure<Listener>(env, code, message);                                                        \
    }
#define TS_FILTER_EMPTY_SUCCESS(Listener)                                                                    \
    extern "C" JNIEXPORT void JNICALL                                                                        \
        Java_net_zelt_tessel_moderation_enginebridge_##Listener##_nativeOnSuccess(JNIEnv*, jobject) {        \
        deliverSuccess<Listener>();                                                                          \
    }

TS_FILTER_EMPTY_SUCCESS(AuthorizeListener)
TS_FILTER_FAILURE(AuthorizeListener)
TS_FILTER_FAILURE(QueryXuidListener)
TS_FILTER_EMPTY_SUCCESS(RegisterXuidListener)
TS_FILTER_FAILURE(RegisterXuidListener)
TS_FILTER_EMPTY_SUCCESS(QueryKeywordListListener)
TS_FILTER_FAILURE(QueryKeywordListListener)

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_moderation_enginebridge_QueryXuidListener_nativeOnSuccess(JNIEnv* env, jobject,
                                                                               jstring xuid, jstring xappid) {
    deliverValue<QueryXuidListener>(
        Xuid(kvJniHelper::jstring2string(env, xuid), kvJniHelper::jstring2string(env, xappid)));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_moderation_enginebridge_FilterListener_nativeOnCompleted(JNIEnv*, jobject, jint result) {
    KeywordFilter::CompletionCallback completion = filterSlot();
    if (completion)
        completion(result);
}
