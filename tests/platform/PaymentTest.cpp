/*
 * Exercises the payment wrapper end to end: a request goes through the Java bridge to the scripted
 * desktop service, and the answer normally comes back through native callbacks in a later frame.
 * The tests prepare products, scripts or removed Java parts first, make the call, step frames and
 * then compare what the callbacks stored. Callbacks that append strings to the shared list make
 * order and duplicates visible as well as content. Synchronous calls, 32-bit narrowing and
 * reference counts are checked too.
 */
#include "PlatformFixture.h"

#include "platform/tessel/Payment.h"
#include "support/Sandbox.h"

using host::HostTessel;
using tessel::Payment;

namespace {

class PaymentTest : public PlatformTest {
protected:
    // Fetched while the fixture is constructed, before SetUp boots the platform. TearDown destroys
    // the instance, so the pointer holds for one test.
    Payment* payment = Payment::getInstance();
    std::vector<std::string> answers;

    // The label is copied into the callback, which can run after this function has returned. Code
    // 12 with an empty message is recorded as "fail 12 ", trailing space included.
    tessel::FailureCallback failure(const std::string& who = "fail") {
        return [this, who](int code, const std::string& message) {
            answers.push_back(who + " " + std::to_string(code) + " " + message);
        };
    }
    tessel::SuccessCallback success(const std::string& who = "ok") {
        return [this, who] { answers.push_back(who); };
    }

    static host::HostProduct product(const std::string& id, double price) {
        host::HostProduct p;
        p.id = id;
        p.name = "Voz " + id;
        p.price = price;
        p.charge = 100;
        p.bonus = 5;
        p.total = 105;
        p.formattedPrice = "JPY" + std::to_string(static_cast<int>(price));
        p.currencyCode = "JPY";
        p.limitedCount = 2;
        return p;
    }
};

} // namespace

TEST_F(PaymentTest, AnswersArriveInALaterFrameNeverInsideTheCall) {
    payment->authorize("token", success("authorized"), failure());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(payment->isAuthorized());
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"authorized"});
    EXPECT_TRUE(payment->isAuthorized());
    payment->resetAuthorization();
    EXPECT_FALSE(payment->isAuthorized());

    tessel.script("payment.verifyAge", HostTessel::Outcome::failure(3001, "age unknown"));
    payment->verifyAge(
        [this](const tessel::AgeVerification& v) { answers.push_back(std::to_string(v.group())); },
        failure());
    // The request is logged but gets no answer, so ten frames add nothing to the list.
    tessel.script("payment.queryXuid", HostTessel::Outcome::never());
    payment->queryXuid([this](const tessel::Xuid&) { answers.push_back("xuid"); }, failure(), 3);
    frames(10);
    EXPECT_EQ(answers, (std::vector<std::string>{"authorized", "fail 3001 age unknown"}));
    EXPECT_EQ(tessel.requests().back(), "payment.queryXuid(3)");
}

TEST_F(PaymentTest, ProductListOrderByIdAndSubmit) {
    tessel.config().products = {product("voz_100", 120), product("voz_500", 600)};
    tessel.config().welcome = 1;
    std::vector<tessel::Product> listed;
    payment->queryProductList(
        [&](const tessel::ProductList& list) {
            listed = list.products();
            answers.push_back("welcome " + std::to_string(list.welcome()));
        },
        failure());
    frame();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].identifier(), "voz_100");
    EXPECT_EQ(listed[0].formattedPrice(), "JPY120");
    EXPECT_EQ(listed[0].limitedCount(), 2);
    EXPECT_EQ(listed[0].tier(), 0);
    // The answer also fills the cache by product id. An id that was not listed makes queryOrder
    // fail at once, so the list has to come before the order.
    EXPECT_EQ(payment->productCache().size(), 2u);

    tessel::Order order;
    payment->queryOrder(
        "voz_500", [&](const tessel::Order& o) { order = o; }, nullptr, failure());
    frame();
    EXPECT_EQ(tessel.orderedProducts(), std::vector<std::string>{"voz_500"});
    EXPECT_EQ(order.productIdentifier(), "voz_500");
    EXPECT_EQ(order.purchaseIdentifier(), "PURCHASE-1");

    payment->submit(order, success("submitted"), failure());
    frame();
    ASSERT_EQ(tessel.submitted().size(), 1u);
    EXPECT_EQ(tessel.submitted()[0].purchaseId, "PURCHASE-1");
    EXPECT_EQ(tessel.submitted()[0].productId, "voz_500");
    EXPECT_FALSE(tessel.submitted()[0].flag);
    EXPECT_EQ(answers, (std::vector<std::string>{"welcome 1", "submitted"}));
}

// No frame is stepped: the callback runs inside queryOrder itself, and the empty request log shows
// that the Java side was not asked.
TEST_F(PaymentTest, UnknownOrderIdFailsAtOnceWithItsCode) {
    payment->queryOrder("nope", nullptr, nullptr, failure());
    EXPECT_EQ(answers, std::vector<std::string>{"fail 17213 ProductIdentifier is invalid"});
    EXPECT_TRUE(tessel.requests().empty());
}

// A new list is merged into the cache by id: a goes from 1 to 9, while b stays at 2 although the
// second answer lacks it. The cache is filled even with a null success callback.
TEST_F(PaymentTest, ProductCacheOverwritesAndKeepsOldEntries) {
    tessel.config().products = {product("a", 1), product("b", 2)};
    payment->queryProductList(nullptr, failure());
    frame();
    tessel.config().products = {product("a", 9)};
    payment->queryProductList(nullptr, failure());
    frame();
    ASSERT_EQ(payment->productCache().size(), 2u);
    EXPECT_EQ(payment->productCache().at("a").price(), 9);
    EXPECT_EQ(payment->productCache().at("b").price(), 2);
}

// One missing getter voids the whole answer: the success callback is not run and nothing partial
// enters the cache.
TEST_F(PaymentTest, ProductWithoutAGetterDropsTheAnswer) {
    tessel.config().products = {product("a", 1)};
    jvm.removeMethod("net/zelt/tessel/payment/shop/Product", "getLimitedCount", "()I");
    bool listed = false;
    payment->queryProductList([&](const tessel::ProductList&) { listed = true; }, failure());
    frame();
    EXPECT_FALSE(listed);
    EXPECT_TRUE(payment->productCache().empty());
    frames(7); // the reserved failure follows 0.1 s later
    EXPECT_EQ(answers, std::vector<std::string>{"fail -1 Service unavailable"});
}

TEST_F(PaymentTest, MissingJavaPartsEndInTheFailureCallback) {
    struct Case {
        std::function<void(eng::FakeJvm&)> remove;
    };
    const std::vector<Case> cases = {
        {[](eng::FakeJvm& j) { j.removeClass("net/zelt/tessel/payment/enginebridge/AuthorizeListener"); }},
        {[](eng::FakeJvm& j) {
            j.removeMethod("net/zelt/tessel/payment/Payment", "authorize",
                           "(Ljava/lang/String;Lnet/zelt/tessel/payment/PaymentListener;)V");
        }},
        {[](eng::FakeJvm& j) { j.removeClass("net/zelt/tessel/payment/Payment"); }},
    };
    for (const auto& c : cases) {
        // Booting again brings back the Java parts removed by the previous case, so the cases stay
        // independent.
        host::HostPlatform::boot();
        answers.clear();
        c.remove(jvm);
        payment->authorize("t", success(), failure());
        // Five frames are about 0.083 s and seven about 0.117 s, so the failure must fall between
        // them.
        frames(5);
        EXPECT_TRUE(answers.empty()); // not before 0.1 s
        frames(2);
        EXPECT_EQ(answers, std::vector<std::string>{"fail -1 Service unavailable"});
        // A failed JNI lookup leaves a Java exception pending, which has to be cleared before
        // ordinary JNI calls can go on.
        EXPECT_FALSE(jvm.exceptionPending());
    }
}

// The later request overwrites the stored callbacks of the earlier one. Both answers still arrive,
// so the second success callback runs twice and the first not at all.
TEST_F(PaymentTest, SecondRequestTakesOverTheSlots) {
    payment->authorize("one", success("first"), failure("first"));
    payment->authorize("two", success("second"), failure("second"));
    frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"second", "second"}));

    // A success arriving when only a failure callback is stored does nothing.
    answers.clear();
    payment->liftLimit(nullptr, failure());
    frame();
    EXPECT_TRUE(answers.empty());
}

TEST_F(PaymentTest, NullMessageAndHighLongs) {
    tessel.script("payment.registerXuid", HostTessel::Outcome::custom([](JNIEnv* env, jobject l) {
                      HostTessel::callNative(env, l, "nativeOnFailure", static_cast<jint>(12),
                                             static_cast<jstring>(nullptr));
                  }));
    payment->registerXuid(tessel::Xuid("x", "y"), success(), failure());
    tessel.script("depositbook.queryBalance", HostTessel::Outcome::custom([](JNIEnv* env, jobject l) {
                      // The Java longs are cut to their low 32 bits: 2^32 + 1 becomes 1,
                      // 0x80000000 becomes INT32_MIN and -1 stays -1.
                      HostTessel::callNative(env, l, "nativeOnSuccess", static_cast<jlong>((1LL << 32) + 1),
                                             static_cast<jlong>(0x80000000LL), static_cast<jlong>(-1));
                  }));
    tessel::Balance balance;
    payment->queryBalance([&](const tessel::Balance& b) { balance = b; }, failure());
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"fail 12 "});
    EXPECT_EQ(balance.charge(), 1);
    EXPECT_EQ(balance.free(), INT32_MIN);
    EXPECT_EQ(balance.total(), -1);
}

TEST_F(PaymentTest, MigrationCodeIsVerified) {
    std::string code;
    payment->requestMigrationCode(
        0, [&](const std::string& c) { code = c; }, failure());
    payment->registerMigrationPassword("pw-1234", success("password"), failure());
    frame();
    EXPECT_EQ(code, "MIGR0001");

    // Only the low 32 bits reach the balance, so it reports 7.
    tessel.config().charge = (1LL << 32) + 7;
    tessel::MigrationCodeVerifyResult result;
    payment->verifyMigrationCode(
        code, "pw-1234", [&](const tessel::MigrationCodeVerifyResult& r) { result = r; }, failure());
    frame();
    EXPECT_EQ(result.migrationToken(), "token-0001");
    EXPECT_EQ(result.sourceUUID(), "source-uuid");
    EXPECT_EQ(result.balance().charge(), 7);
    EXPECT_EQ(result.balance().total(), 120);

    payment->verifyMigrationCode(code, "wrong", nullptr, failure());
    frame();
    EXPECT_EQ(answers.back(), "fail 7004 migration code or password is wrong");

    payment->requestMigration(result, success("migrated"), failure());
    frame();
    EXPECT_EQ(answers.back(), "migrated");
    EXPECT_EQ(tessel.requests().back(), "payment.requestMigration");
    EXPECT_EQ(tessel.lastMigrationRequest(),
              (std::vector<std::string>{"token-0001", "source-uuid", "source-xuid"}));
    // The password goes into two calls above, yet must not show up in the request log.
    for (const auto& r : tessel.requests())
        EXPECT_EQ(r.find("pw-1234"), std::string::npos);
}

TEST_F(PaymentTest, SynchronousOperations) {
    EXPECT_EQ(tessel::version(), "1.2.7");
    EXPECT_EQ(payment->appId(), "desktop-app");
    std::string out = "before";
    payment->sign("body&SecretKey=k&TimeStamp=1", out);
    EXPECT_EQ(out, HostTessel::sha256Hex("body&SecretKey=k&TimeStamp=1"));
    EXPECT_EQ(out.size(), 64u);
    // Pins the helper to the well-known SHA-256 digest of abc, so the signature check above does
    // not rest on the helper alone.
    EXPECT_EQ(HostTessel::sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(payment->isDeviceChanged());
    EXPECT_TRUE(payment->getGoogleAccountNames().empty());
    tessel.config().accountNames = {"a@example.test", "b@example.test"};
    EXPECT_EQ(payment->getGoogleAccountNames(),
              (std::vector<std::string>{"a@example.test", "b@example.test"}));

    // Both calls fail at once, without a frame, and the success callback is not run. The second
    // has no failure callback, so a single entry is recorded.
    payment->updateUserToken(success(), failure());
    payment->updateUserToken(success(), nullptr);
    EXPECT_EQ(answers, std::vector<std::string>{"fail 0 Unimplemented method, triggering failure"});

    jvm.removeClass("net/zelt/tessel/payment/Payment");
    // sign leaves its output untouched when the Java class is missing, whereas uuid returns an
    // empty string.
    out = "kept";
    payment->sign("x", out);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(payment->uuid(), "");
    EXPECT_FALSE(payment->isAuthorized());
}

TEST_F(PaymentTest, UuidIsStablePerDeviceFolder) {
    Sandbox box;
    tessel.setDeviceFolder(box.writable() + "device");
    const std::string first = payment->uuid();
    EXPECT_EQ(first.size(), 36u);
    tessel.setDeviceFolder(box.writable() + "device");
    EXPECT_EQ(payment->uuid(), first);
    tessel.setDeviceFolder(box.writable() + "other");
    EXPECT_NE(payment->uuid(), first);
}

TEST_F(PaymentTest, AnAnswerInsideTheCallReachesItsOwnRequest) {
    payment->authorize("one", success("first"), failure("first"));
    // A Java side that answers before returning.
    const char* sig = "(Ljava/lang/String;Lnet/zelt/tessel/payment/PaymentListener;)V";
    jvm.removeMethod("net/zelt/tessel/payment/Payment", "authorize", sig);
    jvm.defineMethod("net/zelt/tessel/payment/Payment", "authorize", sig, [](eng::FakeCall& c) {
        HostTessel::callNative(c.env, c.args.back().l, "nativeOnSuccess");
        return jvalue{};
    });
    // No frame has been stepped, so the first request is still waiting. The new callbacks must be
    // stored before the Java method is called; stored afterwards, this immediate answer would go
    // to the first request's callback.
    payment->authorize("two", success("second"), failure("second"));
    EXPECT_EQ(answers, std::vector<std::string>{"second"});
}

TEST_F(PaymentTest, RequestsAndAnswersLeaveNoReferencesBehind) {
    tessel.config().products = {product("a", 1)};
    tessel.config().transactions = {{1, "d", "r", 1, 2, 3.0, "c", "f", "p"}};
    const int locals = jvm.localRefCount();
    const int globals = jvm.globalRefCount();
    payment->queryProductList(nullptr, failure());
    frame();
    // Needs the product list answered one frame earlier, or the id would be unknown and the call
    // would fail at once.
    payment->queryOrder("a", nullptr, nullptr, failure());
    payment->submit(tessel::Order("a", "P"), nullptr, failure());
    payment->queryTransactionHistory(0, 20, nullptr, failure());
    payment->requestMigration(tessel::MigrationVerifyResult("t", "u", "x", {}), nullptr, failure());
    std::string out;
    payment->sign("text", out);
    payment->uuid();
    payment->getGoogleAccountNames();
    // The pending answers are delivered before counting, because a waiting request may still hold
    // references.
    frames(2);
    EXPECT_EQ(jvm.localRefCount(), locals);
    EXPECT_EQ(jvm.globalRefCount(), globals);
    // Zero means that the UTF characters obtained from Java strings were released again.
    EXPECT_EQ(jvm.utfCharsOutstanding(), 0);
    EXPECT_TRUE(answers.empty());
}
