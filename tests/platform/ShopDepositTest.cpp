/*
 * Exercises the payment singleton's balance, history, order and country calls against a simulated
 * host library. A test sets the host's config or scripts an outcome, makes its queries, runs
 * frame() or frames() and only then reads what the callbacks stored. Failures land as text in the
 * fixture's shared answers list. What went out to the host is read from its recorded request
 * strings, which needs no frame.
 */
#include "PlatformFixture.h"

#include "platform/tessel/Payment.h"

using host::HostTessel;
using tessel::Payment;

namespace {

class ShopTest : public PlatformTest {
protected:
    Payment* payment = Payment::getInstance();
    std::vector<std::string> answers;
    // Captures this, so the callback may run only while the fixture object lives. Code 0 with the
    // text "no unfinished order" is kept as "fail 0 no unfinished order".
    tessel::FailureCallback failure() {
        return [this](int code, const std::string& m) {
            answers.push_back("fail " + std::to_string(code) + " " + m);
        };
    }
};

} // namespace

TEST_F(ShopTest, BalanceOverloadsAndArgumentOrder) {
    payment->queryBalance(nullptr, failure());
    payment->queryBalance(0, nullptr, failure());
    payment->queryBalanceList(0, 20, nullptr, failure());
    // The leading 2 travels last: the call (2, 0, 20) reaches the host as
    // queryBalanceList(0,20,2).
    payment->queryBalanceList(2, 0, 20, nullptr, failure());
    payment->queryTransactionHistory(40, 20, nullptr, failure());
    EXPECT_EQ(tessel.requests(),
              (std::vector<std::string>{"depositbook.queryBalance()", "depositbook.queryBalance(0)",
                                        "depositbook.queryBalanceList(0,20)",
                                        "depositbook.queryBalanceList(0,20,2)",
                                        "depositbook.queryHistory(40,20)"}));
}

TEST_F(ShopTest, BalanceListAndHistoryPages) {
    tessel.config().fixedTermBalances = {{10, 20, 30, "2015-02-01", "2015-03-01"}};
    tessel.config().hasMore = true;
    tessel::BalanceList list;
    payment->queryBalanceList(
        0, 20, [&](const tessel::BalanceList& l) { list = l; }, failure());
    // The optional stays unset until the callback runs, which tells a missing answer from a
    // history without entries.
    std::optional<tessel::TransactionHistory> history;
    payment->queryTransactionHistory(
        0, 20, [&](const tessel::TransactionHistory& h) { history = h; }, failure());
    frame();
    ASSERT_EQ(list.fixedTermBalances().size(), 1u);
    const auto b = list.fixedTermBalances()[0];
    EXPECT_EQ(b.charge() + b.free() + b.totalAmount(), 60);
    EXPECT_EQ(b.chargeExpiredDate(), "2015-02-01");
    EXPECT_EQ(b.freeExpiredDate(), "2015-03-01");
    EXPECT_TRUE(list.hasMore());
    EXPECT_EQ(list.limit(), 20);
    // The host's one entry carries amounts, yet the total is 0: it is not added up from the
    // entries.
    EXPECT_EQ(list.totalBalance(), 0);
    // An empty history still succeeds with the page fields.
    ASSERT_TRUE(history.has_value());
    EXPECT_TRUE(history->transactions().empty());
    EXPECT_TRUE(history->hasMore());
    EXPECT_EQ(history->limit(), 20);

    tessel.config().transactions = {{1, "2015-01-01", "buy", 100, 5, 120.0, "c", "f", "JPY120"}};
    // Cleared so that the checks below cannot pass on the page received before.
    history.reset();
    payment->queryTransactionHistory(
        0, 20, [&](const tessel::TransactionHistory& h) { history = h; }, failure());
    frame();
    ASSERT_EQ(history->transactions().size(), 1u);
    const auto t = history->transactions()[0];
    EXPECT_EQ(t.balanceCharge(), 100);
    EXPECT_EQ(t.balanceFree(), 5);
    EXPECT_EQ(t.chargeExpiredDate(), "c");
    EXPECT_EQ(t.formattedPrice(), "JPY120");
}

TEST_F(ShopTest, OrderAnswersSwapIdentifiers) {
    host::HostProduct javaProduct;
    javaProduct.id = "voz_100";
    tessel::Product::Builder b;
    tessel::Product p = b.setIdentifier("voz_100").setJson(javaProduct.toJson()).build();
    std::vector<std::string> seen;
    // kind is captured by value because it is a parameter that ends when record returns; seen
    // outlives the callbacks and is taken by reference.
    auto record = [&](const char* kind) {
        return [&seen, kind](const tessel::Order& o) {
            seen.push_back(std::string(kind) + " " + o.productIdentifier() + "/" + o.purchaseIdentifier());
        };
    };
    // The host passes the purchase identifier first and the product identifier second. record
    // prints product/purchase, so X and Y come out as "Y/X". The script serves one query: the
    // second gets the host's regular answer, through the plain success callback.
    tessel.script("shop.queryOrder", HostTessel::Outcome::custom([](JNIEnv* env, jobject l) {
                      HostTessel::callNative(env, l, "nativeOnSuccessNeedsCaution", env->NewStringUTF("X"),
                                             env->NewStringUTF("Y"));
                  }));
    payment->queryOrder(p, record("ok"), record("caution"), failure());
    frame();
    payment->queryOrder(p, record("ok"), record("caution"), failure());
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"caution Y/X", "ok voz_100/PURCHASE-2"}));
}

TEST_F(ShopTest, UnfinishedOrderConfirmationRestoreAndCountry) {
    tessel::Order restored;
    payment->queryUnfinishedOrder([&](const tessel::Order& o) { restored = o; }, failure());
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"fail 0 no unfinished order"});

    tessel.config().unfinishedOrder = host::HostUnfinishedOrder{"P9", "voz_100", "receipt", "signature"};
    payment->queryUnfinishedOrder([&](const tessel::Order& o) { restored = o; }, failure());
    std::vector<bool> confirmed;
    payment->confirmPurchaseTransaction([&](const bool& v) { confirmed.push_back(v); }, failure());
    std::string country;
    payment->queryCountry([&](const std::string& c) { country = c; }, failure());
    bool restoreDone = false;
    payment->restoreOrder([&] { restoreDone = true; }, failure());
    frame();
    // Changed only after frame() has delivered the first confirmation; the value 2 then arrives as
    // false, while the host's preset value arrived as true.
    tessel.config().confirmValue = 2;
    payment->confirmPurchaseTransaction([&](const bool& v) { confirmed.push_back(v); }, failure());
    frame();
    EXPECT_EQ(restored.purchaseIdentifier(), "P9");
    EXPECT_EQ(restored.productIdentifier(), "voz_100");
    EXPECT_EQ(restored.receipt(), "receipt");
    EXPECT_EQ(restored.signature(), "signature");
    EXPECT_EQ(confirmed, (std::vector<bool>{true, false}));
    EXPECT_EQ(country, "JP");
    EXPECT_TRUE(restoreDone);
}

TEST_F(ShopTest, MalformedArrayElementDropsTheAnswer) {
    tessel.config().fixedTermBalances = {{1, 2, 3, "", ""}};
    // Without this getter the entry cannot be converted, and the whole list is given up: the query
    // answers with failure -1 instead of a shortened list.
    jvm.removeMethod("net/zelt/tessel/payment/depositbook/FixedTermBalance", "getFreeExpirationDate",
                     "()Ljava/lang/String;");
    bool listed = false;
    payment->queryBalanceList(
        0, 20, [&](const tessel::BalanceList&) { listed = true; }, failure());
    // An array whose only element is null ends the same way: the success call from the host turns
    // into the failure callback.
    tessel.script("depositbook.queryHistory", HostTessel::Outcome::custom([](JNIEnv* env, jobject l) {
                      auto& vm = eng::FakeJvm::instance();
                      jobjectArray withNull =
                          vm.newObjectArray("net/zelt/tessel/payment/depositbook/Transaction", {nullptr});
                      HostTessel::callNative(env, l, "nativeOnSuccess", withNull,
                                             static_cast<jboolean>(JNI_FALSE), static_cast<jint>(0),
                                             static_cast<jint>(20));
                  }));
    bool history = false;
    payment->queryTransactionHistory(
        0, 20, [&](const tessel::TransactionHistory&) { history = true; }, failure());
    frames(8);
    EXPECT_FALSE(listed);
    EXPECT_FALSE(history);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"fail -1 Service unavailable", "fail -1 Service unavailable"}));
}
