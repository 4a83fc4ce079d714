/*
 * Forwards the filter operations to the Java keyword filter. Steps such as authorize and sign go
 * through the constant kFilter, while cache, keyword list and filtering build their requests here.
 * Answers come in through the native functions at the end and are delivered by listener type; the
 * tags keep apart the three listeners that share SuccessCallback. Filtering works differently: its
 * completion waits in one slot, so a second filter call replaces a completion that has not run
 * yet.
 */
#include "platform/tessel/KeywordFilterAndroid.h"

#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/TSListenerSlots.h"
#include "platform/tessel/TSService.h"

namespace tessel {

namespace {

#define TS_FILTER_LISTENER "Lnet/zelt/tessel/moderation/KeywordFilterListener;"
// A plain class path that the listener name is appended to, unlike the listener macro above, which
// is a type descriptor for use inside signatures.
#define TS_FILTER_BRIDGE "net/zelt/tessel/moderation/enginebridge/"

constexpr TSService kFilter("net/zelt/tessel/moderation/KeywordFilter",
                            "()Lnet/zelt/tessel/moderation/KeywordFilter;", TS_FILTER_LISTENER,
                            TS_FILTER_BRIDGE);

using AuthorizeListener = TSListenerSlots<struct ModerationAuthorizeTag, SuccessCallback>;
using QueryXuidListener = TSListenerSlots<struct ModerationQueryXuidTag, ResultCallback<Xuid>>;
using RegisterXuidListener = TSListenerSlots<struct ModerationRegisterXuidTag, SuccessCallback>;
using QueryKeywordListListener = TSListenerSlots<struct QueryKeywordListTag, SuccessCallback>;

// A function-local static is built at the first call, so the slot exists whether a filter call or
// a native answer gets here first.
KeywordFilter::CompletionCallback& filterSlot() {
    static KeywordFilter::CompletionCallback slot;
    return slot;
}

TSRequest filterRequest(const char* method, const char* signature, const char* listener) {
    return kFilter.request(method, signature, listener);
}

} // namespace

bool KeywordFilterAndroid::getInstanceMethodInfo(kvJniMethodInfo& info, jobject obj, const char* methodName,
                                                 const char* signature) {
    return TSJniHelper::getInstanceMethodInfo(info, obj, methodName, signature);
}

void KeywordFilterAndroid::authorize(const std::string& text, SuccessCallback success,
                                     FailureCallback failure) {
    // The template argument decides where the callbacks are kept; the native functions for
    // AuthorizeListener below must name the same type for the answer to reach them.
    kFilter.authorize<AuthorizeListener>(text, std::move(success), failure);
}

void KeywordFilterAndroid::queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) {
    kFilter.queryXuid<QueryXuidListener>(std::move(success), failure, kind);
}

void KeywordFilterAndroid::registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) {
    kFilter.registerXuid<RegisterXuidListener>(xuid, std::move(success), failure);
}

void KeywordFilterAndroid::sign(const std::string& in, std::string& out) {
    kFilter.sign(in, out);
}

bool KeywordFilterAndroid::isAuthorized() {
    return kFilter.isAuthorized();
}

std::string KeywordFilterAndroid::uuid() {
    return kFilter.text("getUuid");
}

void KeywordFilterAndroid::resetAuthorization() {
    kFilter.call("resetAuthorization");
}

void KeywordFilterAndroid::enableCache(bool on) {
    // Z is the JNI code for boolean. The Java method takes no listener, hence the null listener
    // name.
    TSRequest r = filterRequest("setCacheEnabled", "(Z)V", nullptr);
    // Without a usable request the setting is dropped silently, as this method has no failure
    // callback to tell the caller.
    if (r.ok())
        r.env()->CallVoidMethod(r.singleton(), r.method(), static_cast<jboolean>(on));
}

void KeywordFilterAndroid::updateKeywordList(SuccessCallback success, FailureCallback failure) {
    // The Java side calls this queryKeywordList, and its answer carries no data: success is an
    // empty callback, so the keywords themselves do not pass through here.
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
        // The lambda owns a copy of completion, so it stays valid after filter returns. An empty
        // completion is allowed, and calling it would throw.
        if (completion)
            completion(kServiceUnavailableCode);
    };
    // Tested before the slot is written, so a request that can't be made leaves the completion of
    // an earlier filter call in place.
    if (!r.ok()) {
        TSJniHelper::failLater(unavailable);
        return;
    }
    // Stored before the call, so that an answer arriving while the Java method is still running
    // finds it.
    filterSlot() = completion;
    r.env()->CallVoidMethod(r.singleton(), r.method(), r.str(text), r.listener());
    // A Java method that threw is answered like an unreachable service, so the caller gets a
    // refusal in both cases.
    if (r.threw())
        TSJniHelper::failLater(unavailable);
}

} // namespace tessel

using namespace tessel;

// Like the macro below, this fixes the package part of the exported JNI names, so the lines that
// follow give just the listener class. QueryXuidListener has no empty success because its answer
// carries two strings.
#define TS_FILTER_FAILURE(Listener) TS_NATIVE_FAILURE(net_zelt_tessel_moderation_enginebridge, Listener)
#define TS_FILTER_EMPTY_SUCCESS(Listener)                                                                    \
    TS_NATIVE_EMPTY_SUCCESS(net_zelt_tessel_moderation_enginebridge, Listener)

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
    // A null Java string becomes an empty text here, so the Xuid can hold empty parts.
    deliverValue<QueryXuidListener>(
        Xuid(kvJniHelper::jstring2string(env, xuid), kvJniHelper::jstring2string(env, xappid)));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_moderation_enginebridge_FilterListener_nativeOnCompleted(JNIEnv*, jobject, jint result) {
    // Runs a copy, because the completion may start another filter call, which assigns the slot
    // and would destroy the callable while it is still running.
    KeywordFilter::CompletionCallback completion = filterSlot();
    if (completion)
        completion(result);
}
