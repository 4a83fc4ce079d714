#pragma once

#include "eng/jni/FakeJvm.h"

#include <jni.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace host {

// One store product as the service's Java side holds it.
struct HostProduct {
    std::string id, name;
    double price = 0;
    std::string description, thumbnailUrl;
    jlong charge = 0, free = 0, bonus = 0, total = 0;
    int campaignType = 0;
    std::string defaultId;
    double defaultPrice = 0;
    jlong increaseGem = 0;
    int campaignMode = 0, priority = 0, consumable = 1;
    std::string startDatetime, endDatetime, formattedPrice, countryCode, currencyCode, limitedDatetime;
    int limitedCount = 0;

    // The Java product's text form (its toString), and back.
    std::string toJson() const;
    static HostProduct fromJson(const std::string& text);
};

struct HostFixedTermBalance {
    jlong charge = 0, free = 0, total = 0;
    std::string chargeExpirationDate, freeExpirationDate;
};

struct HostTransaction {
    int type = 0;
    std::string date, reason;
    jlong charge = 0, free = 0;
    double price = 0;
    std::string chargeExpirationDate, freeExpirationDate, formattedPrice;
};

struct HostUnfinishedOrder {
    std::string purchaseId, productId, receipt, signature;
};

struct HostSubmittedOrder {
    std::string purchaseId, productId;
    bool flag = false;
};

// The Java half of the service library on the desktop: the payment, shop, deposit-book and
// moderation singletons and their 27 listener classes. Every request returns at once; its answer
// is delivered at the scheduler step of a later frame, on the game thread, by calling the
// listener's exported native callback found by name. Answers follow a per-method script (keys
// such as "payment.authorize", "shop.queryOrder", "moderation.filter"); an unscripted request gets
// the default success built from the configuration below. Secrets (passwords, signing texts)
// stay in memory and never enter the request log.
class HostTessel {
public:
    struct Outcome {
        enum Kind { Success, Failure, Never, Custom } kind = Success;
        int code = 0;
        std::string message;
        // Custom: the test delivers the answer itself through callNative.
        std::function<void(JNIEnv*, jobject listener)> deliver;

        static Outcome success() { return {}; }
        static Outcome failure(int code, std::string message) {
            return {Failure, code, std::move(message), {}};
        }
        static Outcome never() { return {Never, 0, {}, {}}; }
        static Outcome custom(std::function<void(JNIEnv*, jobject)> fn) {
            return {Custom, 0, {}, std::move(fn)};
        }
    };

    // What the Java side reports one frame after a successful submit: the purchase's receipt
    // (nativeBuySuccess), a failure code (nativeBuyFail), nothing, or the same receipt twice.
    struct PurchaseReport {
        enum Kind { Receipt, Failure, Nothing, Twice } kind = Receipt;
        int code = 0;
    };

    struct Config {
        std::string appId = "desktop-app";
        std::string xuid = "X-0001", xappid = "XAPP-0001";
        int ageGroup = 3;
        std::string ageDate = "2000-01-01";
        double ageLimit = 0;
        std::string migrationCode = "MIGR0001";
        std::string sourceUuid = "source-uuid", sourceXuid = "source-xuid", migrationToken = "token-0001";
        jlong charge = 100, free = 20, total = 120;
        int welcome = 0;
        std::vector<HostProduct> products = fixtureProducts();
        std::string country = "JP";
        int confirmValue = 1;
        std::optional<HostUnfinishedOrder> unfinishedOrder;
        int noUnfinishedOrderCode = 0;
        std::vector<HostFixedTermBalance> fixedTermBalances;
        std::vector<HostTransaction> transactions;
        bool hasMore = false;
        std::vector<std::string> forbiddenWords = {"badword"};
        int refusedVerdict = 1;
        std::vector<std::string> accountNames;
        // The service uuid this device takes on when a transfer completes ("" keeps its own).
        std::string transferredUuid = "fixture-device-0001";
    };

    static constexpr int kWrongMigrationCode = 7004;

    static HostTessel& instance();

    // Defines the Java classes in the VM and clears state, script and configuration.
    void install(eng::FakeJvm& jvm);
    // Stable per device folder: kept in a file there (a fresh folder gets a new one).
    void setDeviceFolder(const std::string& folder);

    Config& config() { return config_; }
    void script(const std::string& key, Outcome outcome);
    // The next submits' reports, in order; an unscripted submit reports its receipt.
    void scriptReport(PurchaseReport report) { reports_.push_back(report); }
    // The products of the fixture Voz catalogue.
    static std::vector<HostProduct> fixtureProducts();
    // The receipt text the store gives a purchase identifier (unique per order).
    std::string receiptFor(const std::string& purchaseId) const;

    // The state tests read.
    bool paymentAuthorized() const { return paymentAuthorized_; }
    bool filterAuthorized() const { return filterAuthorized_; }
    bool cacheEnabled() const { return cacheEnabled_; }
    // Method keys with their non-secret number arguments, in call order.
    const std::vector<std::string>& requests() const { return requests_; }
    const std::vector<HostSubmittedOrder>& submitted() const { return submitted_; }
    const std::vector<std::string>& orderedProducts() const { return orderedProducts_; }
    int pendingAnswers() const { return static_cast<int>(pending_.size()); }
    int answersDelivered() const { return delivered_; }
    std::string uuid() const { return uuid_; }
    // The text the filter was last signed in with (memory only, never logged).
    const std::string& filterSignInText() const { return filterSignInText_; }
    // What the last calls carried; read by tests, never printed.
    const std::string& lastMigrationPassword() const { return migrationPassword_; }
    const std::string& lastAgeText() const { return ageText_; }
    const std::vector<std::string>& lastMigrationRequest() const { return migrationRequest_; }

    // SHA-256 of the text as lower-case hex (what "sign" answers).
    static std::string sha256Hex(const std::string& text);
    // The exported name of a listener's native method under the JNI naming rule.
    static std::string nativeName(const std::string& className, const std::string& method);

    // Calls the listener's native method, found by its exported name, with the given arguments.
    template <class... A>
    static void callNative(JNIEnv* env, jobject listener, const char* method, A... args) {
        auto& jvm = eng::FakeJvm::instance();
        const std::string symbol = nativeName(jvm.className(listener), method);
        void* fn = eng::FakeJvm::findNative(symbol);
        if (!fn)
            eng::FakeJvm::fatal("UnsatisfiedLinkError: " + symbol);
        reinterpret_cast<void (*)(JNIEnv*, jobject, A...)>(fn)(env, listener, args...);
    }

private:
    HostTessel() = default;
    static void onStep();
    Outcome next(const std::string& key);
    // Queues the answer of one request; success builds the default answer.
    void answer(const std::string& key, jobject listener, std::function<void(JNIEnv*, jobject)> success);
    void definePayment(eng::FakeJvm& jvm);
    void defineShop(eng::FakeJvm& jvm);
    void defineDepositBook(eng::FakeJvm& jvm);
    void defineModeration(eng::FakeJvm& jvm);
    void defineListeners(eng::FakeJvm& jvm);
    void defineValueClasses(eng::FakeJvm& jvm);

    Config config_;
    std::map<std::string, std::deque<Outcome>> script_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::string> requests_;
    std::vector<HostSubmittedOrder> submitted_;
    std::vector<std::string> orderedProducts_;
    std::deque<PurchaseReport> reports_;
    bool paymentAuthorized_ = false;
    bool filterAuthorized_ = false;
    bool cacheEnabled_ = true;
    std::string migrationPassword_; // memory only
    std::string filterSignInText_;  // memory only
    std::string ageText_;           // memory only
    std::vector<std::string> migrationRequest_;
    int delivered_ = 0;
    int nextPurchase_ = 1;
    std::string uuid_;
};

} // namespace host
