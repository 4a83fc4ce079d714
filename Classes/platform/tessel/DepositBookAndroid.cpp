/*
 * Sends balance and history queries to the Java deposit book and turns its answers into C++
 * values. Each query builds a TSRequest from the Java method, its signature and a listener class,
 * then gives sendRequest the callbacks and a lambda that makes the JNI call. The answer comes in
 * through the exported native functions at the end, which deliver to the listener type the query
 * was sent with. A query and its native functions must therefore name the same listener type.
 */
#include "platform/tessel/DepositBookAndroid.h"

#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/TSListenerSlots.h"
#include "platform/tessel/TSObjectReader.h"

#include <vector>

namespace tessel {

namespace {

constexpr const char* kDepositBookClass = "net/zelt/tessel/payment/depositbook/DepositBook";
// A JNI signature: no arguments, returning the deposit book. The class appears here as a
// descriptor with L and a semicolon, while the class name above goes without them.
constexpr const char* kGetInstance = "()Lnet/zelt/tessel/payment/depositbook/DepositBook;";
// These are macros because only literals join at compile time: "(I" TS_BOOK_LISTENER ")V" becomes
// "(ILnet/zelt/tessel/payment/PaymentListener;)V".
#define TS_BOOK_LISTENER "Lnet/zelt/tessel/payment/PaymentListener;"
#define TS_BOOK_BRIDGE "net/zelt/tessel/payment/depositbook/enginebridge/"

using QueryBalanceListener = TSListenerSlots<struct QueryBalanceTag, ResultCallback<Balance>>;
using QueryBalanceListListener = TSListenerSlots<struct QueryBalanceListTag, ResultCallback<BalanceList>>;
using QueryHistoryListener = TSListenerSlots<struct QueryHistoryTag, ResultCallback<TransactionHistory>>;

DepositBookAndroid* g_book = nullptr;

} // namespace

DepositBookAndroid* DepositBookAndroid::getInstance() {
    // Created at first use and then kept. The check has no lock, so two threads must not make the
    // first call together.
    if (!g_book)
        g_book = new DepositBookAndroid();
    return g_book;
}

void DepositBookAndroid::queryBalance(int type, ResultCallback<Balance> success, FailureCallback failure) {
    // One flag chooses both the signature and the argument list, which have to agree. Type 0 still
    // counts as a type: 0 sends an int and the listener, -1 sends the listener alone.
    const bool withType = type >= 0;
    TSRequest r(kDepositBookClass, kGetInstance, "queryBalance",
                withType ? "(I" TS_BOOK_LISTENER ")V" : "(" TS_BOOK_LISTENER ")V",
                TS_BOOK_BRIDGE "QueryBalanceListener");
    // The lambda borrows type and withType by reference, so it is valid only while this function
    // runs.
    sendRequest<QueryBalanceListener>(r, std::move(success), failure,
                                      [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
                                          // CallVoidMethod is variadic and the compiler cannot
                                          // check its arguments against the signature, so their
                                          // count, order and width must be kept right by hand.
                                          if (withType)
                                              env->CallVoidMethod(obj, m, static_cast<jint>(type), listener);
                                          else
                                              env->CallVoidMethod(obj, m, listener);
                                      });
}

void DepositBookAndroid::queryBalanceList(int type, int a, int b, ResultCallback<BalanceList> success,
                                          FailureCallback failure) {
    const bool withType = type >= 0;
    TSRequest r(kDepositBookClass, kGetInstance, "queryBalanceList",
                withType ? "(III" TS_BOOK_LISTENER ")V" : "(II" TS_BOOK_LISTENER ")V",
                TS_BOOK_BRIDGE "QueryBalanceListListener");
    sendRequest<QueryBalanceListListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            // The type goes after a and b.
            if (withType)
                env->CallVoidMethod(obj, m, static_cast<jint>(a), static_cast<jint>(b),
                                    static_cast<jint>(type), listener);
            else
                env->CallVoidMethod(obj, m, static_cast<jint>(a), static_cast<jint>(b), listener);
        });
}

void DepositBookAndroid::queryTransactionHistory(int offset, int limit,
                                                 ResultCallback<TransactionHistory> success,
                                                 FailureCallback failure) {
    // The Java method is queryHistory, not the C++ name; the lookup goes by this string.
    TSRequest r(kDepositBookClass, kGetInstance, "queryHistory", "(II" TS_BOOK_LISTENER ")V",
                TS_BOOK_BRIDGE "QueryHistoryListener");
    sendRequest<QueryHistoryListener>(
        r, std::move(success), failure, [&](JNIEnv* env, jobject obj, jmethodID m, jobject listener) {
            env->CallVoidMethod(obj, m, static_cast<jint>(offset), static_cast<jint>(limit), listener);
        });
}

} // namespace tessel

using namespace tessel;

// The package is written with underscores for dots, as JNI exported names need. Moving or renaming
// a Java listener means changing the names here too, or the Java side no longer finds its native
// method.
#define TS_BOOK_FAILURE(Listener)                                                                            \
    TS_NATIVE_FAILURE(net_zelt_tessel_payment_depositbook_enginebridge, Listener)

TS_BOOK_FAILURE(QueryBalanceListener)
TS_BOOK_FAILURE(QueryBalanceListListener)
TS_BOOK_FAILURE(QueryHistoryListener)

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_depositbook_enginebridge_QueryBalanceListener_nativeOnSuccess(JNIEnv*, jobject,
                                                                                           jlong charge,
                                                                                           jlong free,
                                                                                           jlong total) {
    // Each amount keeps its low 32 bits, so 4294967301, which is 2^32 + 5, would arrive as 5.
    deliverValue<QueryBalanceListener>(
        Balance(TSJniHelper::low32(charge), TSJniHelper::low32(free), TSJniHelper::low32(total)));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_depositbook_enginebridge_QueryBalanceListListener_nativeOnSuccess(
    JNIEnv* env, jobject, jlong, jobjectArray balances, jboolean hasMore, jint offset, jint limit) {
    std::vector<FixedTermBalance> list;
    const bool read = TSObjectReader::readArray(env, balances, list, [](TSObjectReader& r) {
        // The getters are read into locals so that they run in this order; as constructor
        // arguments their order would be unspecified.
        const auto charge = r.longLow32("getCharge");
        const auto free = r.longLow32("getFree");
        const auto total = r.longLow32("getTotalAmount");
        std::string chargeDate = r.text("getChargeExpirationDate");
        std::string freeDate = r.text("getFreeExpirationDate");
        return FixedTermBalance(charge, free, total, std::move(chargeDate), std::move(freeDate));
    });
    // An array that can't be read is reported as such, and the return keeps a partly filled list
    // from being delivered after it.
    if (!read) {
        deliverUnreadable<QueryBalanceListListener>();
        return;
    }
    // A page delivered here has a total balance of 0; the amounts are in its entries. JNI_TRUE is
    // 1, so the comparison gives a plain bool.
    deliverValue<QueryBalanceListListener>(BalanceList(0, std::move(list), hasMore == 1, offset, limit));
}

extern "C" JNIEXPORT void JNICALL
Java_net_zelt_tessel_payment_depositbook_enginebridge_QueryHistoryListener_nativeOnSuccess(
    JNIEnv* env, jobject, jobjectArray transactions, jboolean hasMore, jint offset, jint limit) {
    std::vector<Transaction> list;
    const bool read = TSObjectReader::readArray(env, transactions, list, [](TSObjectReader& r) {
        // The reader method has to suit the Java getter's return type: getType is read as an int,
        // getCharge as a long cut to 32 bits, getPrice as a floating-point value.
        const int type = r.integer("getType");
        std::string date = r.text("getDate");
        std::string reason = r.text("getReason");
        const auto charge = r.longLow32("getCharge");
        const auto free = r.longLow32("getFree");
        const double price = r.real("getPrice");
        std::string chargeDate = r.text("getChargeExpirationDate");
        std::string freeDate = r.text("getFreeExpirationDate");
        std::string formatted = r.text("getFormattedPrice");
        // Several neighbouring arguments share a type, such as charge and free or the two expiry
        // dates, so the compiler would not notice a swap.
        return Transaction(type, std::move(date), std::move(reason), charge, free, price,
                           std::move(chargeDate), std::move(freeDate), std::move(formatted));
    });
    if (!read) {
        deliverUnreadable<QueryHistoryListener>();
        return;
    }
    // Offset and limit are the values Java passed with the answer, not those remembered from the
    // request.
    deliverValue<QueryHistoryListener>(TransactionHistory(std::move(list), hasMore == 1, offset, limit));
}
