/*
 * Sends shop requests to the Java Shop singleton through JNI and turns the answers into C++
 * values. A method builds a TSRequest, prepares any Java arguments, and leaves it to sendRequest
 * to fill the listener's slots and make the call. The answer comes back through an exported native
 * function further down, which converts the Java values and runs the stored callback directly. The
 * slots are process-wide, so a second request of one kind takes over the callbacks of the first.
 */
#include "platform/tessel/ShopAndroid.h"

#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/TSListenerSlots.h"
#include "platform/tessel/TSObjectReader.h"

#include <vector>

namespace tessel {

namespace {

constexpr const char* kShopClass = "net/zelt/tessel/payment/shop/Shop";
constexpr const char* kGetInstance = "()Lnet/zelt/tessel/payment/shop/Shop;";
// These are macros, not constants, so that the compiler can join them with neighbouring literals:
// "(" TS_SHOP_LISTENER ")V" becomes "(Lnet/zelt/tessel/payment/PaymentListener;)V". The bridge
// prefix has no leading L or closing semicolon because it starts a class name, not a type in a
// signature.
#define TS_SHOP_LISTENER "Lnet/zelt/tessel/payment/PaymentListener;"
#define TS_SHOP_BRIDGE "net/zelt/tessel/payment/shop/enginebridge/"

using QueryProductListListener = TSListenerSlots<struct QueryProductListTag, ResultCallback<ProductList>>;
using QueryUnfinishedOrderListener = TSListenerSlots<struct QueryUnfinishedOrderTag, ResultCallback<Order>>;
using SubmitListener = TSListenerSlots<struct SubmitTag, SuccessCallback>;
using RestorePurchaseTransactionListener =
    TSListenerSlots<struct RestorePurchaseTransactionTag, SuccessCallback>;
using ConfirmPurchaseTransactionListener =
    TSListenerSlots<struct ConfirmPurchaseTransactionTag, ResultCallback<bool>>;
using QueryCountryListener = TSListenerSlots<struct QueryCountryTag, ResultCallback<std::string>>;

// The order query's three slots: success, success needing caution, failure.
using QueryOrderListener = TSListenerSlots<struct QueryOrderTag, ResultCallback<Order>>;
// TSListenerSlots holds one success and one failure, so the caution callback needs a slot of its
// own. It is returned by reference because queryOrder assigns to it.
ResultCallback<Order>& orderCautionSlot() {
    static ResultCallback<Order> slot;
    return slot;
}

// Fills in the class and getInstance signature shared by the shop's requests. The request may come
// back not ok; sendRequest turns that into a delayed failure.
TSRequest shopRequest(const char* method, const char* signature, const char* listener) {
    return TSRequest(kShopClass, kGetInstance, method, signature, listener);
}

// Stays null until the first getInstance call; afterwards the same object is handed out each time.
ShopAndroid* g_shop = nullptr;

} // namespace

ShopAndroid* ShopAndroid::getInstance() {
    if (!g_shop)
        g_shop = new ShopAndroid();
    return g_shop;
}

void ShopAndroid::queryProductList(ResultCallback<ProductList> success, FailureCallback failure) {
    TSRequest r =
        shopRequest("queryProductList", "(" TS_SHOP_LISTENER ")V", TS_SHOP_BRIDGE "QueryProductListListener");
    // The lambda may capture by reference because sendRequest calls it before returning and does
    // not keep it. Only the callbacks outlive this method, held in the slots.
    sendRequest<QueryProductListListener>(r, std::move(success), failure,
                                          [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                              env->CallVoidMethod(obj, m, listener);
                                          });
}

// Java needs its own Product object, so one is rebuilt from the JSON text kept in the C++ product.
// Product::json() must therefore still hold text that the Java constructor accepts.
void ShopAndroid::queryOrder(const Product& product, ResultCallback<Order> success,
                             ResultCallback<Order> successNeedsCaution, FailureCallback failure) {
    TSRequest r = shopRequest(
        "queryOrder", "(Lnet/zelt/tessel/payment/shop/Product;Lnet/zelt/tessel/payment/shop/OrderListener;)V",
        TS_SHOP_BRIDGE "QueryOrderListener");
    jobject javaProduct = nullptr;
    // The string and object helpers use the request's environment unchecked, and it can be null
    // when the request is not ok.
    if (r.ok()) {
        // Malformed JSON makes the JSONObject constructor throw. newObject clears that exception
        // and returns null, so javaProduct stays null and the check below reports the failure.
        jobject jsonObject =
            r.newObject("org/json/JSONObject", "(Ljava/lang/String;)V", r.str(product.json()));
        if (jsonObject)
            javaProduct =
                r.newObject("net/zelt/tessel/payment/shop/Product", "(Lorg/json/JSONObject;)V", jsonObject);
    }
    // This covers only a good request whose product could not be built. It returns before any slot
    // is written, so the callbacks of an earlier order query stay in place. A request that is not
    // ok goes on to sendRequest, which reports the same failure.
    if (r.ok() && !javaProduct) {
        TSJniHelper::failLater(failure);
        return;
    }
    // sendRequest stores only success and failure, so the caution callback must be in its slot
    // before that call, as Java may answer during it. It is skipped for a bad request, which
    // leaves the other two slots untouched as well.
    if (r.ok())
        orderCautionSlot() = std::move(successNeedsCaution);
    sendRequest<QueryOrderListener>(r, std::move(success), failure,
                                    [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                        env->CallVoidMethod(obj, m, javaProduct, listener);
                                    });
}

// This listener has its own tag and so its own slots, although its result type is the same as
// queryOrder's. The two queries can wait at the same time without replacing each other's
// callbacks.
void ShopAndroid::queryUnfinishedOrder(ResultCallback<Order> success, FailureCallback failure) {
    TSRequest r = shopRequest("queryUnfinishedOrder", "(" TS_SHOP_LISTENER ")V",
                              TS_SHOP_BRIDGE "QueryUnfinishedOrderListener");
    sendRequest<QueryUnfinishedOrderListener>(r, std::move(success), failure,
                                              [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                                  env->CallVoidMethod(obj, m, listener);
                                              });
}

void ShopAndroid::submit(const Order& order, SuccessCallback success, FailureCallback failure) {
    TSRequest r = shopRequest("submit", "(Lnet/zelt/tessel/payment/shop/Order;" TS_SHOP_LISTENER ")V",
                              TS_SHOP_BRIDGE "SubmitListener");
    // Null here has two causes: the request is not ok, or the Java Order could not be made. The
    // check below handles the second, and sendRequest handles the first.
    jobject javaOrder = nullptr;
    // The purchase identifier goes first; receipt and signature are not passed.
    if (r.ok())
        javaOrder = r.newObject("net/zelt/tessel/payment/shop/Order",
                                "(Ljava/lang/String;Ljava/lang/String;Z)V", r.str(order.purchaseIdentifier()),
                                r.str(order.productIdentifier()), static_cast<jboolean>(JNI_FALSE));
    // Calling Java with a null order is avoided by failing here, 0.1 s later and with the reserved
    // code, before the slots change.
    if (r.ok() && !javaOrder) {
        TSJniHelper::failLater(failure);
        return;
    }
    sendRequest<SubmitListener>(r, std::move(success), failure,
                                [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                    env->CallVoidMethod(obj, m, javaOrder, listener);
                                });
}

// The Java method and listener are named restorePurchaseTransaction, unlike this method. Those
// strings must match the Java side, because a lookup that fails shows up only at run time, as the
// reserved failure.
void ShopAndroid::restoreOrder(SuccessCallback success, FailureCallback failure) {
    TSRequest r = shopRequest("restorePurchaseTransaction", "(" TS_SHOP_LISTENER ")V",
                              TS_SHOP_BRIDGE "RestorePurchaseTransactionListener");
    sendRequest<RestorePurchaseTransactionListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, listener);
        });
}

// Java answers with an int, which the native half below turns into the bool given to success.
void ShopAndroid::confirmPurchaseTransaction(ResultCallback<bool> success, FailureCallback failure) {
    TSRequest r = shopRequest("confirmPurchaseTransaction", "(" TS_SHOP_LISTENER ")V",
                              TS_SHOP_BRIDGE "ConfirmPurchaseTransactionListener");
    sendRequest<ConfirmPurchaseTransactionListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, listener);
        });
}

void ShopAndroid::queryCountry(ResultCallback<std::string> success, FailureCallback failure) {
    TSRequest r =
        shopRequest("queryCountry", "(" TS_SHOP_LISTENER ")V", TS_SHOP_BRIDGE "QueryCountryListener");
    sendRequest<QueryCountryListener>(r, std::move(success), failure,
                                      [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                          env->CallVoidMethod(obj, m, listener);
                                      });
}

namespace {

// One Java product through its getters (the reader marks a missing part).
Product readProduct(TSObjectReader& r) {
    // A getter that is missing or throws marks the reader as failed, and getters tried after it
    // return empty text or 0 without calling Java. If getPrice is missing, for example, the price
    // is 0 and the fields read after it are blank.
    Product::Builder b;
    b.setIdentifier(r.text("getId"))
        .setName(r.text("getName"))
        .setPrice(r.real("getPrice"))
        .setDescription(r.text("getDescription"))
        .setThumbnail(r.text("getThumbnailUrl"))
        .setCharge(r.longLow32("getCharge"))
        .setFree(r.longLow32("getFree"))
        .setBonus(r.longLow32("getBonus"))
        .setTotal(r.longLow32("getTotalAmount"))
        .setCampaignType(r.integer("getCampaignType"))
        .setDefaultProductId(r.text("getDefaultId"))
        .setDefaultPrice(r.real("getDefaultPrice"))
        .setIncreaseGem(r.longLow32("getIncreaseGem"))
        .setCampaignMode(r.integer("getCampaignMode"))
        .setPriority(r.integer("getPriority"))
        .setConsumable(r.integer("getConsumable"))
        .setStartDatetime(r.text("getStartDatetime"))
        .setEndDatetime(r.text("getEndDatetime"))
        .setFormattedPrice(r.text("getFormattedPrice"))
        .setCountryCode(r.text("getCountryCode"))
        .setCurrencyCode(r.text("getCurrencyCode"))
        .setLimitedDatetime(r.text("getLimitedDatetime"))
        .setLimitedCount(r.integer("getLimitedCount"))
        .setJson(r.text("toString"));
    // The product is built even after a failed read, so the result counts only if the reader is
    // still ok.
    return b.build();
}

} // namespace

} // namespace tessel

using namespace tessel;

// The listener name is used twice: pasted into the exported function's name and as the slots type.
// The alias must therefore be spelled like the Java class. QueryCountryListener gives
// Java_net_zelt_tessel_payment_shop_enginebridge_QueryCountryListener_nativeOnFailure.
#define TS_SHOP_FAILURE(Listener) TS_NATIVE_FAILURE(net_zelt_tessel_payment_shop_enginebridge, Listener)

// A new listener class needs a line here too; without it, Java's call to nativeOnFailure throws
// UnsatisfiedLinkError.
TS_SHOP_FAILURE(QueryProductListListener)
TS_SHOP_FAILURE(QueryOrderListener)
TS_SHOP_FAILURE(QueryUnfinishedOrderListener)
TS_SHOP_FAILURE(SubmitListener)
TS_SHOP_FAILURE(RestorePurchaseTransactionListener)
TS_SHOP_FAILURE(ConfirmPurchaseTransactionListener)
TS_SHOP_FAILURE(QueryCountryListener)

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_QueryProductListListener_nativeOnSuccess(
    JNIEnv* env, jobject, jint welcome, jobjectArray products) {
    std::vector<Product> list;
    // One unreadable array fails the whole query, so the caller does not receive a partly filled
    // list. That failure runs from a later scheduler step, not inside this call.
    if (!TSObjectReader::readArray(env, products, list, readProduct)) {
        deliverUnreadable<QueryProductListListener>();
        return;
    }
    deliverValue<QueryProductListListener>(ProductList(std::move(list), welcome));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_QueryOrderListener_nativeOnSuccess(JNIEnv* env, jobject,
                                                                                  jstring purchaseId,
                                                                                  jstring productId) {
    // Java passes the purchase identifier first, while Order is built with the product identifier
    // first. Both are strings, so the compiler would not notice a swap: purchase "p1" and product
    // "gem" must become Order("gem", "p1").
    deliverValue<QueryOrderListener>(
        Order(kvJniHelper::jstring2string(env, productId), kvJniHelper::jstring2string(env, purchaseId)));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_QueryOrderListener_nativeOnSuccessNeedsCaution(
    JNIEnv* env, jobject, jstring purchaseId, jstring productId) {
    // The slot is copied because the callback may start another queryOrder, which would replace
    // the function while it is still running. An empty callback is skipped.
    ResultCallback<Order> caution = orderCautionSlot();
    if (caution)
        caution(
            Order(kvJniHelper::jstring2string(env, productId), kvJniHelper::jstring2string(env, purchaseId)));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_QueryUnfinishedOrderListener_nativeOnSuccess(
    JNIEnv* env, jobject, jstring purchaseId, jstring productId, jstring receipt, jstring signature) {
    // The arguments change places here as in the order query: product identifier first, then
    // purchase identifier.
    Order order(kvJniHelper::jstring2string(env, productId), kvJniHelper::jstring2string(env, purchaseId));
    // Receipt and signature come only with an unfinished order; the answers to queryOrder carry
    // just the two identifiers.
    order.setReceipt(kvJniHelper::jstring2string(env, receipt));
    order.setSignature(kvJniHelper::jstring2string(env, signature));
    deliverValue<QueryUnfinishedOrderListener>(order);
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_SubmitListener_nativeOnSuccess(JNIEnv*, jobject) {
    deliverSuccess<SubmitListener>();
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_RestorePurchaseTransactionListener_nativeOnSuccess(JNIEnv*,
                                                                                                  jobject) {
    deliverSuccess<RestorePurchaseTransactionListener>();
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_ConfirmPurchaseTransactionListener_nativeOnSuccess(
    JNIEnv*, jobject, jint value) {
    // Only 1 counts as true; 0, 2 or -1 reach the success callback as false.
    deliverValue<ConfirmPurchaseTransactionListener>(value == 1);
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_shop_enginebridge_QueryCountryListener_nativeOnSuccess(JNIEnv* env, jobject,
                                                                                    jstring country) {
    deliverValue<QueryCountryListener>(kvJniHelper::jstring2string(env, country));
}
