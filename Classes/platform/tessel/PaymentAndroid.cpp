/*
 * Carries the payment operations to the Java Payment object over JNI and brings the answers back.
 * A method built here makes a TSRequest from a Java method name, a JNI signature and a bridge
 * listener class, then sendRequest pairs the callbacks with a slot type such as VerifyAgeListener.
 * The native functions at the end name the same slot type to deliver the answer. Balances and
 * history go through DepositBookAndroid, while products, orders and the country go through
 * ShopAndroid. Product lists are cached on their way to the caller, which makes orders by
 * identifier possible.
 */
#include "platform/tessel/PaymentAndroid.h"

#include "platform/tessel/DepositBookAndroid.h"
#include "platform/tessel/ShopAndroid.h"
#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/TSListenerSlots.h"
#include "platform/tessel/TSService.h"

namespace tessel {

namespace {

// The listener's JNI type descriptor, with the leading L and closing semicolon. It is a macro so
// that the compiler can join it to the string literals around it.
#define TS_PAYMENT_LISTENER "Lnet/zelt/tessel/payment/PaymentListener;"
// The bridge package as a path with its closing slash, so a class name can follow directly:
// TS_PAYMENT_BRIDGE "VerifyAgeListener" gives
// net/zelt/tessel/payment/enginebridge/VerifyAgeListener.
#define TS_PAYMENT_BRIDGE "net/zelt/tessel/payment/enginebridge/"

// The calls below share this one description of the Java class: its path, the signature of a
// getter that takes nothing and returns a Payment, the listener type and the bridge package.
constexpr TSService kPayment("net/zelt/tessel/payment/Payment", "()Lnet/zelt/tessel/payment/Payment;",
                             TS_PAYMENT_LISTENER, TS_PAYMENT_BRIDGE);

// Callback slots of the payment package's listener classes.
using AuthorizeListener = TSListenerSlots<struct AuthorizeTag, SuccessCallback>;
using QueryXuidListener = TSListenerSlots<struct QueryXuidTag, ResultCallback<Xuid>>;
using RegisterXuidListener = TSListenerSlots<struct RegisterXuidTag, SuccessCallback>;
using VerifyAgeListener = TSListenerSlots<struct VerifyAgeTag, ResultCallback<AgeVerification>>;
using RegisterAgeListener = TSListenerSlots<struct RegisterAgeTag, SuccessCallback>;
using LiftLimitListener = TSListenerSlots<struct LiftLimitTag, SuccessCallback>;
using RequestMigrationCodeListener =
    TSListenerSlots<struct RequestMigrationCodeTag, ResultCallback<std::string>>;
using RegisterMigrationPasswordListener =
    TSListenerSlots<struct RegisterMigrationPasswordTag, SuccessCallback>;
using VerifyMigrationCodeListener =
    TSListenerSlots<struct VerifyMigrationCodeTag, ResultCallback<MigrationCodeVerifyResult>>;
using RegisterMigrationUserAccountListener =
    TSListenerSlots<struct RegisterMigrationUserAccountTag, SuccessCallback>;
using VerifyMigrationUserAccountListener =
    TSListenerSlots<struct VerifyMigrationUserAccountTag, ResultCallback<MigrationVerifyResult>>;
using RequestMigrationListener = TSListenerSlots<struct RequestMigrationTag, SuccessCallback>;

// Both migration checks answer with the source account's token, ids and balance.
template <class Result>
Result migrationResult(JNIEnv* env, jstring token, jstring sourceUuid, jstring sourceXuid, jlong charge,
                       jlong free, jlong total) {
    // Result must have a constructor taking three strings and a Balance, which both migration
    // result types do. The amounts arrive as jlong and each passes through low32, in the order
    // charge, free, total.
    return Result(kvJniHelper::jstring2string(env, token), kvJniHelper::jstring2string(env, sourceUuid),
                  kvJniHelper::jstring2string(env, sourceXuid),
                  Balance(TSJniHelper::low32(charge), TSJniHelper::low32(free), TSJniHelper::low32(total)));
}

// Looks the method up on the Payment class. The signature must match the Java declaration exactly,
// and listener is null for a method that returns its answer directly.
TSRequest paymentRequest(const char* method, const char* signature, const char* listener) {
    return kPayment.request(method, signature, listener);
}

} // namespace

std::string PaymentAndroid::appId() {
    return kPayment.text("getAppId");
}

void PaymentAndroid::authorize(const std::string& text, SuccessCallback success, FailureCallback failure) {
    // The template argument picks the slot that will hold the callbacks; it has to be the one
    // named by the native functions for AuthorizeListener below.
    kPayment.authorize<AuthorizeListener>(text, std::move(success), failure);
}

void PaymentAndroid::queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) {
    kPayment.queryXuid<QueryXuidListener>(std::move(success), failure, kind);
}

void PaymentAndroid::registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) {
    kPayment.registerXuid<RegisterXuidListener>(xuid, std::move(success), failure);
}

void PaymentAndroid::verifyAge(ResultCallback<AgeVerification> success, FailureCallback failure) {
    // The literals join to "(Lnet/zelt/tessel/payment/PaymentListener;)V": one listener argument
    // and no return value. The answer comes through the listener.
    TSRequest r =
        paymentRequest("verifyAge", "(" TS_PAYMENT_LISTENER ")V", TS_PAYMENT_BRIDGE "VerifyAgeListener");
    // The lambda makes the actual Java call once sendRequest has an object, a method and a
    // listener for it. It captures by reference, so it has to run before this method returns.
    sendRequest<VerifyAgeListener>(r, std::move(success), failure,
                                   [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                       env->CallVoidMethod(obj, m, listener);
                                   });
}

void PaymentAndroid::registerAge(const std::string& text, bool flag, SuccessCallback success,
                                 FailureCallback failure) {
    // Java takes the flag before the text, the reverse of this method's own parameters. The
    // signature's Z then String fixes that order.
    TSRequest r = paymentRequest("registerAge", "(ZLjava/lang/String;" TS_PAYMENT_LISTENER ")V",
                                 TS_PAYMENT_BRIDGE "RegisterAgeListener");
    sendRequest<RegisterAgeListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            // CallVoidMethod is variadic and checks nothing against the signature, so the
            // arguments must follow it in order and type: jboolean, string, listener.
            env->CallVoidMethod(obj, m, static_cast<jboolean>(flag), r.str(text), listener);
        });
}

void PaymentAndroid::liftLimit(SuccessCallback success, FailureCallback failure) {
    TSRequest r =
        paymentRequest("liftLimit", "(" TS_PAYMENT_LISTENER ")V", TS_PAYMENT_BRIDGE "LiftLimitListener");
    sendRequest<LiftLimitListener>(r, std::move(success), failure,
                                   [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                       env->CallVoidMethod(obj, m, listener);
                                   });
}

bool PaymentAndroid::isAuthorized() {
    return kPayment.isAuthorized();
}

std::string PaymentAndroid::uuid() {
    return kPayment.text("getUuid");
}

void PaymentAndroid::resetAuthorization() {
    // Has no callbacks: the Java method is called and nothing is reported back to the caller.
    kPayment.call("resetAuthorization");
}

void PaymentAndroid::queryBalance(int type, ResultCallback<Balance> success, FailureCallback failure) {
    DepositBookAndroid::getInstance()->queryBalance(type, std::move(success), std::move(failure));
}

void PaymentAndroid::queryBalance(ResultCallback<Balance> success, FailureCallback failure) {
    // Equivalent to asking for type -1; the value goes on to DepositBookAndroid unchanged.
    queryBalance(-1, std::move(success), std::move(failure));
}

void PaymentAndroid::queryBalanceList(int type, int a, int b, ResultCallback<BalanceList> success,
                                      FailureCallback failure) {
    DepositBookAndroid::getInstance()->queryBalanceList(type, a, b, std::move(success), std::move(failure));
}

void PaymentAndroid::queryBalanceList(int a, int b, ResultCallback<BalanceList> success,
                                      FailureCallback failure) {
    // Puts -1 in front as the type and keeps a and b in place: queryBalanceList(0, 20, ...)
    // becomes queryBalanceList(-1, 0, 20, ...).
    queryBalanceList(-1, a, b, std::move(success), std::move(failure));
}

void PaymentAndroid::queryTransactionHistory(int offset, int limit,
                                             ResultCallback<TransactionHistory> success,
                                             FailureCallback failure) {
    DepositBookAndroid::getInstance()->queryTransactionHistory(offset, limit, std::move(success),
                                                               std::move(failure));
}

void PaymentAndroid::queryProductList(ResultCallback<ProductList> success, FailureCallback failure) {
    // Wraps the caller's callback so that the cache is filled before success runs. A success
    // callback can therefore call queryOrder with an identifier from the list straight away. The
    // cache is filled even if success is empty, and a failed query leaves it as it was.
    auto filling = [this, success](const ProductList& list) {
        cacheProducts(list);
        if (success)
            success(list);
    };
    ShopAndroid::getInstance()->queryProductList(filling, std::move(failure));
}

void PaymentAndroid::queryOrder(const Product& product, ResultCallback<Order> success,
                                ResultCallback<Order> successNeedsCaution, FailureCallback failure) {
    // Reached directly with a product, or from the identifier overload in Payment after its cache
    // lookup. Both success callbacks travel together, and ShopAndroid decides between them.
    ShopAndroid::getInstance()->queryOrder(product, std::move(success), std::move(successNeedsCaution),
                                           std::move(failure));
}

void PaymentAndroid::queryUnfinishedOrder(ResultCallback<Order> success, FailureCallback failure) {
    ShopAndroid::getInstance()->queryUnfinishedOrder(std::move(success), std::move(failure));
}

void PaymentAndroid::submit(const Order& order, SuccessCallback success, FailureCallback failure) {
    ShopAndroid::getInstance()->submit(order, std::move(success), std::move(failure));
}

void PaymentAndroid::restoreOrder(SuccessCallback success, FailureCallback failure) {
    ShopAndroid::getInstance()->restoreOrder(std::move(success), std::move(failure));
}

void PaymentAndroid::confirmPurchaseTransaction(ResultCallback<bool> success, FailureCallback failure) {
    ShopAndroid::getInstance()->confirmPurchaseTransaction(std::move(success), std::move(failure));
}

void PaymentAndroid::sign(const std::string& in, std::string& out) {
    // The result is written to out instead of being returned, and no callback is involved.
    kPayment.sign(in, out);
}

void PaymentAndroid::requestMigrationCode(int kind, ResultCallback<std::string> success,
                                          FailureCallback failure) {
    TSRequest r = paymentRequest("requestMigrationCode", "(I" TS_PAYMENT_LISTENER ")V",
                                 TS_PAYMENT_BRIDGE "RequestMigrationCodeListener");
    sendRequest<RequestMigrationCodeListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, static_cast<jint>(kind), listener);
        });
}

void PaymentAndroid::registerMigrationPassword(const std::string& password, SuccessCallback success,
                                               FailureCallback failure) {
    TSRequest r = paymentRequest("registerMigrationPassword", "(Ljava/lang/String;" TS_PAYMENT_LISTENER ")V",
                                 TS_PAYMENT_BRIDGE "RegisterMigrationPasswordListener");
    sendRequest<RegisterMigrationPasswordListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            // r.str turns the password into a Java string inside the lambda, so the conversion
            // happens as part of making the call.
            env->CallVoidMethod(obj, m, r.str(password), listener);
        });
}

void PaymentAndroid::verifyMigrationCode(const std::string& a, const std::string& b,
                                         ResultCallback<MigrationCodeVerifyResult> success,
                                         FailureCallback failure) {
    // Two strings and then the listener. On success the answer is built by migrationResult in the
    // native function for VerifyMigrationCodeListener.
    TSRequest r = paymentRequest("verifyMigrationCode",
                                 "(Ljava/lang/String;Ljava/lang/String;" TS_PAYMENT_LISTENER ")V",
                                 TS_PAYMENT_BRIDGE "VerifyMigrationCodeListener");
    sendRequest<VerifyMigrationCodeListener>(r, std::move(success), failure,
                                             [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                                 env->CallVoidMethod(obj, m, r.str(a), r.str(b), listener);
                                             });
}

std::vector<std::string> PaymentAndroid::getGoogleAccountNames() {
    // The answer is the return value, a String array, so no listener class is given and the Java
    // call is made here instead of through sendRequest.
    TSRequest r = paymentRequest("getGoogleAccountNames", "()[Ljava/lang/String;", nullptr);
    if (!r.ok())
        return {};
    auto array = static_cast<jobjectArray>(r.env()->CallObjectMethod(r.singleton(), r.method()));
    // The array is handed to r before the checks, so the early return below needs no cleanup of
    // its own.
    r.own(array);
    // The exception check comes first because JNI allows very few calls while an exception is
    // pending. A thrown exception and a null array both give an empty list.
    if (r.threw() || !array)
        return {};
    std::vector<std::string> names;
    const jsize n = r.env()->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(r.env()->GetObjectArrayElement(array, i));
        names.push_back(kvJniHelper::jstring2string(r.env(), s));
        // Each element fetched is a new local reference. Releasing it within the loop keeps the
        // number held at one, however long the array is, instead of filling the JNI local
        // reference table.
        kvJniHelper::deleteLocal(r.env(), s);
    }
    return names;
}

void PaymentAndroid::registerMigrationUserAccount(const std::string& a, const std::string& b,
                                                  SuccessCallback success, FailureCallback failure) {
    // Overrides the base version, which just fails. The signature has the same shape as
    // verifyMigrationCode's, but the listener class differs, so the answers land in separate
    // slots.
    TSRequest r = paymentRequest("registerMigrationUserAccount",
                                 "(Ljava/lang/String;Ljava/lang/String;" TS_PAYMENT_LISTENER ")V",
                                 TS_PAYMENT_BRIDGE "RegisterMigrationUserAccountListener");
    sendRequest<RegisterMigrationUserAccountListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, r.str(a), r.str(b), listener);
        });
}

void PaymentAndroid::verifyMigrationUserAccount(const std::string& a, const std::string& b,
                                                ResultCallback<MigrationVerifyResult> success,
                                                FailureCallback failure) {
    TSRequest r = paymentRequest("verifyMigrationUserAccount",
                                 "(Ljava/lang/String;Ljava/lang/String;" TS_PAYMENT_LISTENER ")V",
                                 TS_PAYMENT_BRIDGE "VerifyMigrationUserAccountListener");
    // Uses its own slot type although verifyMigrationCode returns the same data, because the two
    // callbacks take different result classes.
    sendRequest<VerifyMigrationUserAccountListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, r.str(a), r.str(b), listener);
        });
}

void PaymentAndroid::requestMigration(const MigrationVerifyResult& result, SuccessCallback success,
                                      FailureCallback failure) {
    // The first argument is a Java object, not a string, so it has to be built before the request
    // can be sent.
    TSRequest r =
        paymentRequest("requestMigration",
                       "(Lnet/zelt/tessel/payment/migration/MigrationVerifyResult;" TS_PAYMENT_LISTENER ")V",
                       TS_PAYMENT_BRIDGE "RequestMigrationListener");
    jobject javaResult = nullptr;
    // Rebuilds the verified result on the Java side from its token and the two source ids. The
    // balance is not passed on. The constructor signature lists three strings, and the arguments
    // must stay in this order.
    if (r.ok())
        javaResult = r.newObject("net/zelt/tessel/payment/migration/MigrationVerifyResult",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                 r.str(result.migrationToken()), r.str(result.sourceUUID()),
                                 r.str(result.sourceXUID()));
    // Handles the case where the method was found but the Java object could not be made: failure
    // is reported through failLater and no call is sent. If the request itself is not ok, this
    // test is false and sendRequest receives it with a null javaResult.
    if (r.ok() && !javaResult) {
        TSJniHelper::failLater(failure);
        return;
    }
    sendRequest<RequestMigrationListener>(r, std::move(success), failure,
                                          [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                              // javaResult is captured by reference and was
                                              // created through r, so both must still be in scope
                                              // when the call is made.
                                              env->CallVoidMethod(obj, m, javaResult, listener);
                                          });
}

void PaymentAndroid::queryCountry(ResultCallback<std::string> success, FailureCallback failure) {
    ShopAndroid::getInstance()->queryCountry(std::move(success), std::move(failure));
}

} // namespace tessel

// Native callbacks of the payment package's listener classes (game thread).

using namespace tessel;

// Joins the package, written with underscores as JNI function names require, to a listener class.
// Renaming the Java package or class means changing these names too.
#define TS_PAYMENT_FAILURE(Listener) TS_NATIVE_FAILURE(net_zelt_tessel_payment_enginebridge, Listener)
#define TS_PAYMENT_EMPTY_SUCCESS(Listener)                                                                   \
    TS_NATIVE_EMPTY_SUCCESS(net_zelt_tessel_payment_enginebridge, Listener)

// Seven listeners succeed without a value and get both functions from the macros. The other five
// get just the failure one here, because their success carries data and is written out below. A
// new listener needs one of each kind.
TS_PAYMENT_EMPTY_SUCCESS(AuthorizeListener)
TS_PAYMENT_FAILURE(AuthorizeListener)
TS_PAYMENT_FAILURE(QueryXuidListener)
TS_PAYMENT_EMPTY_SUCCESS(RegisterXuidListener)
TS_PAYMENT_FAILURE(RegisterXuidListener)
TS_PAYMENT_FAILURE(VerifyAgeListener)
TS_PAYMENT_EMPTY_SUCCESS(RegisterAgeListener)
TS_PAYMENT_FAILURE(RegisterAgeListener)
TS_PAYMENT_EMPTY_SUCCESS(LiftLimitListener)
TS_PAYMENT_FAILURE(LiftLimitListener)
TS_PAYMENT_FAILURE(RequestMigrationCodeListener)
TS_PAYMENT_EMPTY_SUCCESS(RegisterMigrationPasswordListener)
TS_PAYMENT_FAILURE(RegisterMigrationPasswordListener)
TS_PAYMENT_FAILURE(VerifyMigrationCodeListener)
TS_PAYMENT_EMPTY_SUCCESS(RegisterMigrationUserAccountListener)
TS_PAYMENT_FAILURE(RegisterMigrationUserAccountListener)
TS_PAYMENT_FAILURE(VerifyMigrationUserAccountListener)
TS_PAYMENT_EMPTY_SUCCESS(RequestMigrationListener)
TS_PAYMENT_FAILURE(RequestMigrationListener)

extern "C" JNIEXPORT void JNICALL Java_net_zelt_tessel_payment_enginebridge_QueryXuidListener_nativeOnSuccess(
    JNIEnv* env, jobject, jstring xuid, jstring xappid) {
    // Strings are converted to std::string before delivery, so the callback receives no JNI
    // references.
    deliverValue<QueryXuidListener>(
        Xuid(kvJniHelper::jstring2string(env, xuid), kvJniHelper::jstring2string(env, xappid)));
}

// JNI finds this function by its name, and extern "C" keeps that name unmangled. The parameters
// after jobject must match the Java declaration of nativeOnSuccess: int, String, double.
extern "C" JNIEXPORT void JNICALL Java_net_zelt_tessel_payment_enginebridge_VerifyAgeListener_nativeOnSuccess(
    JNIEnv* env, jobject, jint group, jstring date, jdouble limit) {
    deliverValue<VerifyAgeListener>(AgeVerification(group, kvJniHelper::jstring2string(env, date), limit));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_enginebridge_RequestMigrationCodeListener_nativeOnSuccess(JNIEnv* env, jobject,
                                                                                       jstring code) {
    // Delivers the code as a plain string, matching the ResultCallback<std::string> of this slot
    // type.
    deliverValue<RequestMigrationCodeListener>(kvJniHelper::jstring2string(env, code));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_enginebridge_VerifyMigrationCodeListener_nativeOnSuccess(
    JNIEnv* env, jobject, jstring token, jstring sourceUuid, jstring sourceXuid, jlong charge, jlong free,
    jlong total) {
    // The slot's callback expects the derived class, so migrationResult is instantiated with
    // MigrationCodeVerifyResult.
    deliverValue<VerifyMigrationCodeListener>(
        migrationResult<MigrationCodeVerifyResult>(env, token, sourceUuid, sourceXuid, charge, free, total));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_enginebridge_VerifyMigrationUserAccountListener_nativeOnSuccess(
    JNIEnv* env, jobject, jstring token, jstring sourceUuid, jstring sourceXuid, jlong charge, jlong free,
    jlong total) {
    // Same data as the code check, but built as the base class and delivered to the account
    // check's slot.
    deliverValue<VerifyMigrationUserAccountListener>(
        migrationResult<MigrationVerifyResult>(env, token, sourceUuid, sourceXuid, charge, free, total));
}
