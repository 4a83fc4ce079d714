/*
 * Plays the Java side of a payment, shop, deposit book and keyword filter service, answering from
 * config_ and from outcomes a test scripts. install resets the state and defines the classes. A
 * request then logs itself in requests_ and goes to answer, which picks the outcome at once and
 * queues its delivery in pending_; onStep, hooked to the scheduler, empties that queue and so
 * calls the listeners' natives. A request thus returns before its listener hears anything, and
 * what a success changes, such as an authorized flag, changes at delivery. Configure and script
 * after install, since it clears both.
 */
#include "HostTessel.h"

#include "HostActivity.h"

#include "JValue.h"

#include "eng/base/FrameHooks.h"
#include "eng/base/JsonParse.h"

#include <json/json.h>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

namespace host {

using eng::FakeCall;
using eng::FakeJvm;

namespace {

// JNI class names, with slashes where Java source has dots. The same constant serves for defining
// a class, defining its methods and making its objects, so an object built for an answer has the
// getters defined below.
constexpr const char* kPayment = "net/zelt/tessel/payment/Payment";
constexpr const char* kShop = "net/zelt/tessel/payment/shop/Shop";
constexpr const char* kBook = "net/zelt/tessel/payment/depositbook/DepositBook";
constexpr const char* kFilter = "net/zelt/tessel/moderation/KeywordFilter";
constexpr const char* kProduct = "net/zelt/tessel/payment/shop/Product";
constexpr const char* kOrder = "net/zelt/tessel/payment/shop/Order";
constexpr const char* kJson = "org/json/JSONObject";
constexpr const char* kMigrationResult = "net/zelt/tessel/payment/migration/MigrationVerifyResult";
constexpr const char* kFixedTerm = "net/zelt/tessel/payment/depositbook/FixedTermBalance";
constexpr const char* kTransaction = "net/zelt/tessel/payment/depositbook/Transaction";
// The two listener types as signature fragments, joined by the compiler with the literals around
// them: "(I" PL ")V" becomes "(ILnet/zelt/tessel/payment/PaymentListener;)V".
#define PL "Lnet/zelt/tessel/payment/PaymentListener;"
#define KL "Lnet/zelt/tessel/moderation/KeywordFilterListener;"

// Gives a local reference. In the deliveries the LocalFrame opened by answer releases it, so the
// callers there don't delete it. The text goes over as a C string and ends at its first zero byte.
jstring str(JNIEnv* env, const std::string& s) {
    return env->NewStringUTF(s.c_str());
}

// The listener is the last argument of every request.
jobject listenerOf(FakeCall& c) {
    // A call without arguments gives null, for which answer queues nothing.
    return c.args.empty() ? nullptr : c.args.back().l;
}

// Builds 36 characters: dashes at 8, 13, 18 and 23 split them into groups of 8, 4, 4, 4 and 12,
// position 14 is a fixed 4, and the other positions are random hex digits. The generator is seeded
// anew on each call, so ids differ between runs and a test can't expect a certain one.
std::string newUuid() {
    std::random_device rd;
    std::mt19937_64 gen(rd());
    std::uniform_int_distribution<unsigned> d(0, 15);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            out.push_back('-');
        else if (i == 14)
            out.push_back('4');
        else
            out.push_back(hex[d(gen)]);
    }
    return out;
}

} // namespace

// Writes the form that fromJson reads, and serves as the Java product's toString. The two lists of
// keys must stay equal, or a field is lost when a product goes through its JSON text and back.
std::string HostProduct::toJson() const {
    Json::Value v;
    v["id"] = id;
    v["name"] = name;
    v["price"] = price;
    v["description"] = description;
    v["thumbnailUrl"] = thumbnailUrl;
    // The casts name jsoncpp's own 64-bit type, so the choice of the Value constructor doesn't
    // depend on which built-in type the platform uses for 64-bit integers.
    v["charge"] = Json::Int64(charge);
    v["free"] = Json::Int64(free);
    v["bonus"] = Json::Int64(bonus);
    // The key is totalAmount although the field is total; fromJson and the getter getTotalAmount
    // keep to the same pairing.
    v["totalAmount"] = Json::Int64(total);
    v["campaignType"] = campaignType;
    v["defaultId"] = defaultId;
    v["defaultPrice"] = defaultPrice;
    v["increaseGem"] = Json::Int64(increaseGem);
    v["campaignMode"] = campaignMode;
    v["priority"] = priority;
    v["consumable"] = consumable;
    v["startDatetime"] = startDatetime;
    v["endDatetime"] = endDatetime;
    v["formattedPrice"] = formattedPrice;
    v["countryCode"] = countryCode;
    v["currencyCode"] = currencyCode;
    v["limitedDatetime"] = limitedDatetime;
    v["limitedCount"] = limitedCount;
    Json::StreamWriterBuilder w;
    // With an empty indentation the writer puts the whole object on one line.
    w["indentation"] = "";
    return Json::writeString(w, v);
}

// Text that doesn't parse, or whose top value isn't an object, gives a default product rather than
// an error. A missing key gives an empty text or 0. A key that is present must hold a type jsoncpp
// can convert, since for instance asInt64 on a text raises jsoncpp's error.
HostProduct HostProduct::fromJson(const std::string& text) {
    HostProduct p;
    Json::Value v;
    if (!eng::parseJson(text, v) || !v.isObject())
        return p;
    p.id = v.get("id", "").asString();
    p.name = v.get("name", "").asString();
    p.price = v.get("price", 0.0).asDouble();
    p.description = v.get("description", "").asString();
    p.thumbnailUrl = v.get("thumbnailUrl", "").asString();
    p.charge = v.get("charge", 0).asInt64();
    p.free = v.get("free", 0).asInt64();
    p.bonus = v.get("bonus", 0).asInt64();
    p.total = v.get("totalAmount", 0).asInt64();
    p.campaignType = v.get("campaignType", 0).asInt();
    p.defaultId = v.get("defaultId", "").asString();
    p.defaultPrice = v.get("defaultPrice", 0.0).asDouble();
    p.increaseGem = v.get("increaseGem", 0).asInt64();
    p.campaignMode = v.get("campaignMode", 0).asInt();
    p.priority = v.get("priority", 0).asInt();
    p.consumable = v.get("consumable", 0).asInt();
    p.startDatetime = v.get("startDatetime", "").asString();
    p.endDatetime = v.get("endDatetime", "").asString();
    p.formattedPrice = v.get("formattedPrice", "").asString();
    p.countryCode = v.get("countryCode", "").asString();
    p.currencyCode = v.get("currencyCode", "").asString();
    p.limitedDatetime = v.get("limitedDatetime", "").asString();
    p.limitedCount = v.get("limitedCount", 0).asInt();
    return p;
}

HostTessel& HostTessel::instance() {
    static HostTessel t;
    return t;
}

// Hashes the bytes of the text and writes two lower-case digits for each digest byte, high half
// first: the byte 0x3f gives "3f", and the 32 bytes give 64 characters. An empty result means that
// OpenSSL failed, as the digest of an empty text also has 64 characters.
std::string HostTessel::sha256Hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), md, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[md[i] >> 4]);
        out.push_back(hex[md[i] & 15]);
    }
    return out;
}

// Builds the export name that JNI gives a native method. A slash becomes an underscore, so an
// underscore already in a name has to become _1 to stay distinct: class "a/b_c" with method "run"
// gives "Java_a_b_1c_run". Overloads would need the signature in the name as well, which this
// doesn't add.
std::string HostTessel::nativeName(const std::string& className, const std::string& method) {
    auto mangle = [](const std::string& s) {
        std::string out;
        for (char ch : s) {
            if (ch == '/')
                out += '_';
            else if (ch == '_')
                out += "_1";
            else if (ch == ';')
                out += "_2";
            else if (ch == '[')
                out += "_3";
            else
                out += ch;
        }
        return out;
    };
    return "Java_" + mangle(className) + "_" + mangle(method);
}

// Makes the device id last between runs. The first line of service_uuid in the folder is taken
// when it is there and not empty; otherwise a new id is made and written. Either way uuid_ is
// replaced, so call this before the game asks for the id. It works before or after install, which
// leaves an existing id alone.
void HostTessel::setDeviceFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(folder) / "service_uuid";
    std::ifstream in(file);
    std::string stored;
    if (in && std::getline(in, stored) && !stored.empty()) {
        uuid_ = stored;
        return;
    }
    uuid_ = newUuid();
    // The error code overload keeps a folder that can't be created from throwing. The id then
    // still holds in memory for this run.
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ofstream(file) << uuid_ << "\n";
}

// Outcomes queue up per key and are used in the order given, one for each request. The key is the
// request's name without arguments, such as "payment.queryXuid", even where requests_ shows the
// arguments too.
void HostTessel::script(const std::string& key, Outcome outcome) {
    script_[key].push_back(std::move(outcome));
}

std::vector<HostProduct> HostTessel::fixtureProducts() {
    std::vector<HostProduct> out;
    // The first entry spells out std::tuple so that the element type can be deduced; the plain
    // braces after it are then converted to that type.
    for (const auto& [id, name, price] : {std::tuple{"voz_10", "10 Voz", 120.0},
                                          {"voz_55", "55 Voz", 600.0},
                                          {"voz_vip", "VIP Pass", 980.0},
                                          {"voz_first", "Starter 60 Voz", 120.0},
                                          {"voz_once", "Winter 100 Voz", 1200.0}}) {
        HostProduct p;
        p.id = id;
        p.name = name;
        p.price = price;
        // The cast drops decimals, so 120.0 reads "JPY 120" and not "JPY 120.000000", which
        // std::to_string would make of the double.
        p.formattedPrice = "JPY " + std::to_string(static_cast<int>(price));
        p.currencyCode = "JPY";
        p.countryCode = "JP";
        out.push_back(p);
    }
    return out;
}

// The same device id and purchase id give the same receipt, so a test can work out what the game
// should have received. Its length is 23: "rc+", 16 digest digits and "/x==". A change of uuid_,
// as after a migration, changes the receipts made from then on.
std::string HostTessel::receiptFor(const std::string& purchaseId) const {
    // Signed-looking text with the characters a form decoder would spoil.
    return "rc+" + sha256Hex(uuid_ + "/" + purchaseId).substr(0, 16) + "/x==";
}

// Takes the oldest scripted outcome for the key out of its queue. Without one the request
// succeeds, so a test scripts just the answers that should differ.
HostTessel::Outcome HostTessel::next(const std::string& key) {
    auto it = script_.find(key);
    if (it == script_.end() || it->second.empty())
        return Outcome::success();
    Outcome o = std::move(it->second.front());
    it->second.pop_front();
    return o;
}

// Runs once per scheduler step and delivers what was queued before it began. The swap also keeps
// the loop valid: a listener may make a new request, which appends to pending_ while the old
// entries are being walked. It is static because it is registered as a plain function. The count
// in delivered_ includes the purchase reports to the activity, not just listener answers.
void HostTessel::onStep() {
    auto& self = instance();
    // Answers queued while delivering wait for the next frame.
    std::vector<std::function<void()>> now;
    now.swap(self.pending_);
    for (auto& deliver : now) {
        deliver();
        ++self.delivered_;
    }
}

// The common path of the listener requests. success holds what the service does when the request
// goes well, state changes included, so none of it happens for a failure, a custom outcome, a
// Never or a null listener. It runs at delivery, and lambdas that read config_ therefore see the
// values of that moment, not those at the time of the request.
void HostTessel::answer(const std::string& key, jobject listener,
                        std::function<void(JNIEnv*, jobject)> success) {
    // The outcome is drawn now, in request order. An outcome scripted between a request and its
    // delivery goes to the next request, and a scripted one is used up even when the listener is
    // null.
    Outcome o = next(key);
    if (o.kind == Outcome::Never || !listener)
        return;
    auto& jvm = FakeJvm::instance();
    // The listener came in as a reference that holds just for the current call. The delivery runs
    // later, so it needs a global one, which the lambda deletes as its last step.
    jobject global = jvm.newGlobalRef(listener);
    pending_.push_back([o = std::move(o), global, success = std::move(success)] {
        auto& vm = FakeJvm::instance();
        // Holds the local references that one delivery makes, such as strings, products and
        // arrays, and lets them go together at its end. Without it they would pile up, as no Java
        // call returns here to free them.
        FakeJvm::LocalFrame frame(vm);
        JNIEnv* env = vm.env();
        switch (o.kind) {
        case Outcome::Success:
            success(env, global);
            break;
        case Outcome::Failure:
            // The filter's listener has one native for both results, so a failure reaches it as a
            // code through nativeOnCompleted, without the message. The other listeners take code
            // and message in nativeOnFailure. The name must match the entry in defineListeners.
            if (vm.className(global) == "net/zelt/tessel/moderation/enginebridge/FilterListener")
                callNative(env, global, "nativeOnCompleted", static_cast<jint>(o.code));
            else
                callNative(env, global, "nativeOnFailure", static_cast<jint>(o.code), str(env, o.message));
            break;
        case Outcome::Custom:
            // The test's own function makes the calls to the listener. The success action isn't
            // run, so flags and ids stay as they were.
            o.deliver(env, global);
            break;
        // The early return above has already dealt with this kind; the case completes the switch.
        case Outcome::Never:
            break;
        }
        env->DeleteGlobalRef(global);
    });
}

// Brings the service back to its starting state before the classes are defined again in the given
// VM. Undelivered answers are dropped, so no listener from an earlier run is called. The method
// bodies defined below capture this, which holds because the object is the static from instance.
void HostTessel::install(FakeJvm& jvm) {
    config_ = Config{};
    script_.clear();
    pending_.clear();
    requests_.clear();
    submitted_.clear();
    orderedProducts_.clear();
    reports_.clear();
    paymentAuthorized_ = filterAuthorized_ = false;
    filterSignInText_.clear();
    cacheEnabled_ = true;
    migrationPassword_.clear();
    ageText_.clear();
    migrationRequest_.clear();
    delivered_ = 0;
    nextPurchase_ = 1;
    // The device id outlives a new install, like the id of a phone on which the game is started
    // again. It is made here just when neither setDeviceFolder nor an earlier install has set one.
    if (uuid_.empty())
        uuid_ = newUuid();
    definePayment(jvm);
    defineShop(jvm);
    defineDepositBook(jvm);
    defineModeration(jvm);
    defineListeners(jvm);
    defineValueClasses(jvm);
    eng::addSchedulerStepHook(&HostTessel::onStep);
}

// Defines the listener classes that the game creates and passes to the requests. They need nothing
// but an empty constructor here, since their nativeOn methods are functions the game library
// exports. With failed lookups set to throw, a listener class left out of the list would raise
// when the game looks it up, so a new request with its own listener needs a line here.
void HostTessel::defineListeners(FakeJvm& jvm) {
    static const char* names[] = {
        "net/zelt/tessel/payment/enginebridge/AuthorizeListener",
        "net/zelt/tessel/payment/enginebridge/QueryXuidListener",
        "net/zelt/tessel/payment/enginebridge/RegisterXuidListener",
        "net/zelt/tessel/payment/enginebridge/VerifyAgeListener",
        "net/zelt/tessel/payment/enginebridge/RegisterAgeListener",
        "net/zelt/tessel/payment/enginebridge/LiftLimitListener",
        "net/zelt/tessel/payment/enginebridge/RequestMigrationCodeListener",
        "net/zelt/tessel/payment/enginebridge/RegisterMigrationPasswordListener",
        "net/zelt/tessel/payment/enginebridge/VerifyMigrationCodeListener",
        "net/zelt/tessel/payment/enginebridge/RegisterMigrationUserAccountListener",
        "net/zelt/tessel/payment/enginebridge/VerifyMigrationUserAccountListener",
        "net/zelt/tessel/payment/enginebridge/RequestMigrationListener",
        "net/zelt/tessel/payment/shop/enginebridge/QueryProductListListener",
        "net/zelt/tessel/payment/shop/enginebridge/QueryOrderListener",
        "net/zelt/tessel/payment/shop/enginebridge/QueryUnfinishedOrderListener",
        "net/zelt/tessel/payment/shop/enginebridge/SubmitListener",
        "net/zelt/tessel/payment/shop/enginebridge/RestorePurchaseTransactionListener",
        "net/zelt/tessel/payment/shop/enginebridge/ConfirmPurchaseTransactionListener",
        "net/zelt/tessel/payment/shop/enginebridge/QueryCountryListener",
        "net/zelt/tessel/payment/depositbook/enginebridge/QueryBalanceListener",
        "net/zelt/tessel/payment/depositbook/enginebridge/QueryBalanceListListener",
        "net/zelt/tessel/payment/depositbook/enginebridge/QueryHistoryListener",
        "net/zelt/tessel/moderation/enginebridge/AuthorizeListener",
        "net/zelt/tessel/moderation/enginebridge/QueryXuidListener",
        "net/zelt/tessel/moderation/enginebridge/RegisterXuidListener",
        "net/zelt/tessel/moderation/enginebridge/QueryKeywordListListener",
        "net/zelt/tessel/moderation/enginebridge/FilterListener",
    };
    for (const char* name : names) {
        jvm.defineClass(name);
        jvm.defineMethod(name, "<init>", "()V", [](FakeCall&) { return JValue::none(); });
    }
}

// Defines the classes whose objects carry data between the game and the service. The data is a C++
// value attached to the Java object with setNative or newObject and read back with native under
// the same type, so the type on both sides has to change together.
void HostTessel::defineValueClasses(FakeJvm& jvm) {
    jvm.defineClass(kJson);
    jvm.defineMethod(kJson, "<init>", "(Ljava/lang/String;)V", [](FakeCall& c) {
        // The JSON object keeps its text as it came, unparsed, and toString gives the same text
        // back. Parsing waits until a Product is built from it.
        c.jvm.setNative(c.self, c.str(0).value_or(""));
        return JValue::none();
    });
    jvm.defineMethod(kJson, "toString", "()Ljava/lang/String;", [](FakeCall& c) {
        const std::string* text = c.jvm.native<std::string>(c.self);
        return JValue::obj(c.jvm.newString(text ? *text : ""));
    });

    jvm.defineClass(kProduct);
    jvm.defineMethod(kProduct, "<init>", "(Lorg/json/JSONObject;)V", [](FakeCall& c) {
        const std::string* text = c.l(0) ? c.jvm.native<std::string>(c.l(0)) : nullptr;
        // A null JSON object counts as empty text, which fromJson turns into a default product, so
        // the constructor doesn't fail on bad input.
        c.jvm.setNative(c.self, HostProduct::fromJson(text ? *text : ""));
        return JValue::none();
    });
    using Get = std::function<jvalue(FakeJvm&, const HostProduct&)>;
    const std::vector<std::tuple<const char*, const char*, Get>> getters = {
        {"getId", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.id)); }},
        {"getName", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.name)); }},
        {"getPrice", "()D", [](FakeJvm&, const HostProduct& p) { return JValue::real(p.price); }},
        {"getDescription", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.description)); }},
        {"getThumbnailUrl", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.thumbnailUrl)); }},
        {"getCharge", "()J", [](FakeJvm&, const HostProduct& p) { return JValue::longValue(p.charge); }},
        {"getFree", "()J", [](FakeJvm&, const HostProduct& p) { return JValue::longValue(p.free); }},
        {"getBonus", "()J", [](FakeJvm&, const HostProduct& p) { return JValue::longValue(p.bonus); }},
        {"getTotalAmount", "()J", [](FakeJvm&, const HostProduct& p) { return JValue::longValue(p.total); }},
        {"getCampaignType", "()I",
         [](FakeJvm&, const HostProduct& p) { return JValue::integer(p.campaignType); }},
        {"getDefaultId", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.defaultId)); }},
        {"getDefaultPrice", "()D",
         [](FakeJvm&, const HostProduct& p) { return JValue::real(p.defaultPrice); }},
        {"getIncreaseGem", "()J",
         [](FakeJvm&, const HostProduct& p) { return JValue::longValue(p.increaseGem); }},
        {"getCampaignMode", "()I",
         [](FakeJvm&, const HostProduct& p) { return JValue::integer(p.campaignMode); }},
        {"getPriority", "()I", [](FakeJvm&, const HostProduct& p) { return JValue::integer(p.priority); }},
        {"getConsumable", "()I",
         [](FakeJvm&, const HostProduct& p) { return JValue::integer(p.consumable); }},
        {"getStartDatetime", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.startDatetime)); }},
        {"getEndDatetime", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.endDatetime)); }},
        {"getFormattedPrice", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.formattedPrice)); }},
        {"getCountryCode", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.countryCode)); }},
        {"getCurrencyCode", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.currencyCode)); }},
        {"getLimitedDatetime", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.limitedDatetime)); }},
        {"getLimitedCount", "()I",
         [](FakeJvm&, const HostProduct& p) { return JValue::integer(p.limitedCount); }},
        {"toString", "()Ljava/lang/String;",
         [](FakeJvm& j, const HostProduct& p) { return JValue::obj(j.newString(p.toJson())); }},
    };
    for (const auto& [name, sig, get] : getters) {
        // The copy in the capture is needed twice over: get is a structured binding, which C++17
        // lambdas can't capture by plain name, and the table it comes from is gone when the game
        // calls the getter.
        jvm.defineMethod(kProduct, name, sig, [get = get](FakeCall& c) {
            const HostProduct* p = c.jvm.native<HostProduct>(c.self);
            // A product without data answers as a default product, with empty texts and zeros.
            return get(c.jvm, p ? *p : HostProduct{});
        });
    }

    jvm.defineClass(kOrder);
    // The game builds the order itself; submit later reads these values back as a
    // HostSubmittedOrder. A null text becomes an empty one.
    jvm.defineMethod(kOrder, "<init>", "(Ljava/lang/String;Ljava/lang/String;Z)V", [](FakeCall& c) {
        c.jvm.setNative(c.self,
                        HostSubmittedOrder{c.str(0).value_or(""), c.str(1).value_or(""), c.z(2) == JNI_TRUE});
        return JValue::none();
    });

    jvm.defineClass(kMigrationResult);
    jvm.defineMethod(kMigrationResult, "<init>", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     [](FakeCall& c) {
                         // Three texts kept in argument order. requestMigration reads them back as
                         // the same vector, which is how a test sees what the game passed on from
                         // its verification.
                         c.jvm.setNative(c.self, std::vector<std::string>{c.str(0).value_or(""),
                                                                          c.str(1).value_or(""),
                                                                          c.str(2).value_or("")});
                         return JValue::none();
                     });

    jvm.defineClass(kFixedTerm);
    // These getters use the attached balance without checking for it, so they hold for objects
    // made with newObject and a HostFixedTermBalance, as queryBalanceList makes them. The class
    // gets no constructor for the game to call.
    jvm.defineMethod(kFixedTerm, "getCharge", "()J", [](FakeCall& c) {
        return JValue::longValue(c.jvm.native<HostFixedTermBalance>(c.self)->charge);
    });
    jvm.defineMethod(kFixedTerm, "getFree", "()J", [](FakeCall& c) {
        return JValue::longValue(c.jvm.native<HostFixedTermBalance>(c.self)->free);
    });
    jvm.defineMethod(kFixedTerm, "getTotalAmount", "()J", [](FakeCall& c) {
        return JValue::longValue(c.jvm.native<HostFixedTermBalance>(c.self)->total);
    });
    jvm.defineMethod(kFixedTerm, "getChargeExpirationDate", "()Ljava/lang/String;", [](FakeCall& c) {
        return JValue::obj(c.jvm.newString(c.jvm.native<HostFixedTermBalance>(c.self)->chargeExpirationDate));
    });
    jvm.defineMethod(kFixedTerm, "getFreeExpirationDate", "()Ljava/lang/String;", [](FakeCall& c) {
        return JValue::obj(c.jvm.newString(c.jvm.native<HostFixedTermBalance>(c.self)->freeExpirationDate));
    });

    jvm.defineClass(kTransaction);
    // Shared by the getters below, which copy it because they outlive this function. It expects an
    // object that queryHistory made with a HostTransaction attached.
    auto tx = [](FakeCall& c) { return c.jvm.native<HostTransaction>(c.self); };
    jvm.defineMethod(kTransaction, "getType", "()I",
                     [tx](FakeCall& c) { return JValue::integer(tx(c)->type); });
    jvm.defineMethod(kTransaction, "getDate", "()Ljava/lang/String;",
                     [tx](FakeCall& c) { return JValue::obj(c.jvm.newString(tx(c)->date)); });
    jvm.defineMethod(kTransaction, "getReason", "()Ljava/lang/String;",
                     [tx](FakeCall& c) { return JValue::obj(c.jvm.newString(tx(c)->reason)); });
    jvm.defineMethod(kTransaction, "getCharge", "()J",
                     [tx](FakeCall& c) { return JValue::longValue(tx(c)->charge); });
    jvm.defineMethod(kTransaction, "getFree", "()J",
                     [tx](FakeCall& c) { return JValue::longValue(tx(c)->free); });
    jvm.defineMethod(kTransaction, "getPrice", "()D",
                     [tx](FakeCall& c) { return JValue::real(tx(c)->price); });
    jvm.defineMethod(kTransaction, "getChargeExpirationDate", "()Ljava/lang/String;",
                     [tx](FakeCall& c) { return JValue::obj(c.jvm.newString(tx(c)->chargeExpirationDate)); });
    jvm.defineMethod(kTransaction, "getFreeExpirationDate", "()Ljava/lang/String;",
                     [tx](FakeCall& c) { return JValue::obj(c.jvm.newString(tx(c)->freeExpirationDate)); });
    jvm.defineMethod(kTransaction, "getFormattedPrice", "()Ljava/lang/String;",
                     [tx](FakeCall& c) { return JValue::obj(c.jvm.newString(tx(c)->formattedPrice)); });
}

// Defines the payment class: sign-in, the ids, the age check and moving an account to another
// device. Methods with a listener go through answer; isAuthorized, getUuid, resetAuthorization,
// sign, getAppId and getGoogleAccountNames return their result at once and leave no entry in
// requests_.
void HostTessel::definePayment(FakeJvm& jvm) {
    jvm.defineClass(kPayment);
    jvm.defineStaticMethod(kPayment, "getInstance", "()Lnet/zelt/tessel/payment/Payment;", [](FakeCall& c) {
        // getInstance makes a new Java object on each call. That does no harm, because the state
        // is in HostTessel and the objects are interchangeable. The tag is just something to
        // attach, and being static it stays valid as long as a pointer to it may be kept.
        static const int tag = 0;
        return JValue::obj(c.jvm.newObject(kPayment, &tag));
    });
    jvm.defineMethod(kPayment, "getAppId", "()Ljava/lang/String;",
                     [this](FakeCall& c) { return JValue::obj(c.jvm.newString(config_.appId)); });
    jvm.defineMethod(kPayment, "authorize", "(Ljava/lang/String;" PL ")V", [this](FakeCall& c) {
        requests_.push_back("payment.authorize");
        answer("payment.authorize", listenerOf(c), [this](JNIEnv* env, jobject l) {
            // Set before the callback, so a listener that asks isAuthorized straight away gets
            // true. Until this delivery, and after a scripted failure, it stays false.
            paymentAuthorized_ = true;
            callNative(env, l, "nativeOnSuccess");
        });
        return JValue::none();
    });
    jvm.defineMethod(kPayment, "queryXuid", "(I" PL ")V", [this](FakeCall& c) {
        // The log shows the argument while the script key doesn't: a call with 1 logs
        // "payment.queryXuid(1)" and takes its outcome from "payment.queryXuid".
        requests_.push_back("payment.queryXuid(" + std::to_string(c.i(0)) + ")");
        answer("payment.queryXuid", listenerOf(c), [this](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess", str(env, config_.xuid), str(env, config_.xappid));
        });
        return JValue::none();
    });
    jvm.defineMethod(kPayment, "registerXuid", "(Ljava/lang/String;Ljava/lang/String;" PL ")V",
                     [this](FakeCall& c) {
                         // The two ids are neither kept nor logged. A later queryXuid still
                         // answers with those in config_.
                         requests_.push_back("payment.registerXuid");
                         answer("payment.registerXuid", listenerOf(c),
                                [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
                         return JValue::none();
                     });
    jvm.defineMethod(kPayment, "verifyAge", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("payment.verifyAge");
        answer("payment.verifyAge", listenerOf(c), [this](JNIEnv* env, jobject l) {
            // The casts fix the JNI types handed to the native, whatever types the config fields
            // have.
            callNative(env, l, "nativeOnSuccess", static_cast<jint>(config_.ageGroup),
                       str(env, config_.ageDate), static_cast<jdouble>(config_.ageLimit));
        });
        return JValue::none();
    });
    jvm.defineMethod(kPayment, "registerAge", "(ZLjava/lang/String;" PL ")V", [this](FakeCall& c) {
        requests_.push_back(std::string("payment.registerAge(") + (c.z(0) ? "true" : "false") + ")");
        // Kept when the request comes in, so a test can read it even if the answer is a failure or
        // is never sent. The log shows just the flag.
        ageText_ = c.str(1).value_or("");
        answer("payment.registerAge", listenerOf(c),
               [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
        return JValue::none();
    });
    jvm.defineMethod(kPayment, "liftLimit", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("payment.liftLimit");
        answer("payment.liftLimit", listenerOf(c),
               [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
        return JValue::none();
    });
    jvm.defineMethod(kPayment, "isAuthorized", "()Z",
                     [this](FakeCall&) { return JValue::boolean(paymentAuthorized_); });
    jvm.defineMethod(kPayment, "getUuid", "()Ljava/lang/String;",
                     [this](FakeCall& c) { return JValue::obj(c.jvm.newString(uuid_)); });
    // Takes effect at once, not on the next step. An authorize whose answer is still queued will
    // set the flag again when it is delivered.
    jvm.defineMethod(kPayment, "resetAuthorization", "()V", [this](FakeCall&) {
        paymentAuthorized_ = false;
        return JValue::none();
    });
    // Neither the text nor the digest is logged.
    jvm.defineMethod(kPayment, "sign", "(Ljava/lang/String;)Ljava/lang/String;", [](FakeCall& c) {
        return JValue::obj(c.jvm.newString(sha256Hex(c.str(0).value_or(""))));
    });
    jvm.defineMethod(kPayment, "requestMigrationCode", "(I" PL ")V", [this](FakeCall& c) {
        requests_.push_back("payment.requestMigrationCode(" + std::to_string(c.i(0)) + ")");
        answer("payment.requestMigrationCode", listenerOf(c), [this](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess", str(env, config_.migrationCode));
        });
        return JValue::none();
    });
    jvm.defineMethod(kPayment, "registerMigrationPassword", "(Ljava/lang/String;" PL ")V",
                     [this](FakeCall& c) {
                         requests_.push_back("payment.registerMigrationPassword");
                         // Stored at the request, whatever the answer turns out to be; the verify
                         // requests below compare against it. The log names the call but not the
                         // password.
                         migrationPassword_ = c.str(0).value_or("");
                         answer("payment.registerMigrationPassword", listenerOf(c),
                                [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
                         return JValue::none();
                     });
    // Makes the body of both verify methods, which differ just in the key for the log and the
    // script. The key is kept as a pointer, which is fine for the string literals passed below.
    auto verify = [this](const char* key) {
        return [this, key](FakeCall& c) {
            requests_.push_back(key);
            // A match needs the configured code and the password given earlier to
            // registerMigrationPassword. While none has been registered nothing matches, so an
            // empty password can't pass by being equal to an empty stored one.
            const bool matches = c.str(0).value_or("") == config_.migrationCode &&
                                 !migrationPassword_.empty() && c.str(1).value_or("") == migrationPassword_;
            // A mismatch becomes a failure by scripting one just before answer draws it. An
            // outcome the test has scripted comes first: a scripted success lets a wrong code
            // through. The count test keeps the lookup with [] from adding an empty queue for the
            // key.
            if (!matches && (script_.count(key) == 0 || script_[key].empty()))
                script(key, Outcome::failure(kWrongMigrationCode, "migration code or password is wrong"));
            answer(key, listenerOf(c), [this](JNIEnv* env, jobject l) {
                callNative(env, l, "nativeOnSuccess", str(env, config_.migrationToken),
                           str(env, config_.sourceUuid), str(env, config_.sourceXuid), config_.charge,
                           config_.free, config_.total);
            });
            return JValue::none();
        };
    };
    jvm.defineMethod(kPayment, "verifyMigrationCode", "(Ljava/lang/String;Ljava/lang/String;" PL ")V",
                     verify("payment.verifyMigrationCode"));
    jvm.defineMethod(kPayment, "verifyMigrationUserAccount", "(Ljava/lang/String;Ljava/lang/String;" PL ")V",
                     verify("payment.verifyMigrationUserAccount"));
    jvm.defineMethod(kPayment, "getGoogleAccountNames", "()[Ljava/lang/String;", [this](FakeCall& c) {
        std::vector<jobject> names;
        for (const auto& n : config_.accountNames)
            names.push_back(c.jvm.newString(n));
        jobjectArray array = c.jvm.newObjectArray("java/lang/String", names);
        // The array holds its own references to the strings, so the local ones can go. Otherwise
        // each name would leave one behind until the call returns.
        for (jobject n : names)
            c.jvm.deleteLocalRef(n);
        return JValue::obj(array);
    });
    jvm.defineMethod(kPayment, "registerMigrationUserAccount",
                     "(Ljava/lang/String;Ljava/lang/String;" PL ")V", [this](FakeCall& c) {
                         requests_.push_back("payment.registerMigrationUserAccount");
                         answer("payment.registerMigrationUserAccount", listenerOf(c),
                                [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
                         return JValue::none();
                     });
    jvm.defineMethod(
        kPayment, "requestMigration", "(Lnet/zelt/tessel/payment/migration/MigrationVerifyResult;" PL ")V",
        [this](FakeCall& c) {
            // Reads the three texts that the MigrationVerifyResult constructor attached. A null
            // result leaves migrationRequest_ empty, and the request is answered all the same.
            const auto* values = c.l(0) ? c.jvm.native<std::vector<std::string>>(c.l(0)) : nullptr;
            // The token and the ids are the account's; they stay out of the log.
            requests_.push_back("payment.requestMigration");
            migrationRequest_ = values ? *values : std::vector<std::string>{};
            answer("payment.requestMigration", listenerOf(c), [this](JNIEnv* env, jobject l) {
                // The device takes over the id of the account moved to it. This comes before the
                // callback, so getUuid already gives the new id inside the listener, and receipts
                // made later are based on it. An empty transferredUuid leaves the id unchanged.
                if (!config_.transferredUuid.empty())
                    uuid_ = config_.transferredUuid;
                callNative(env, l, "nativeOnSuccess");
            });
            return JValue::none();
        });
}

// Defines the shop class. A normal purchase runs through queryProductList, queryOrder, which hands
// out the purchase id, and submit, which answers its listener first and lets the activity report
// the purchase one step later.
void HostTessel::defineShop(FakeJvm& jvm) {
    jvm.defineClass(kShop);
    jvm.defineStaticMethod(kShop, "getInstance", "()Lnet/zelt/tessel/payment/shop/Shop;", [](FakeCall& c) {
        static const int tag = 0;
        return JValue::obj(c.jvm.newObject(kShop, &tag));
    });
    jvm.defineMethod(kShop, "queryProductList", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("shop.queryProductList");
        answer("shop.queryProductList", listenerOf(c), [this](JNIEnv* env, jobject l) {
            auto& vm = FakeJvm::instance();
            std::vector<jobject> items;
            for (const auto& p : config_.products)
                items.push_back(vm.newObject(kProduct, p));
            callNative(env, l, "nativeOnSuccess", static_cast<jint>(config_.welcome),
                       vm.newObjectArray(kProduct, items));
        });
        return JValue::none();
    });
    jvm.defineMethod(
        kShop, "queryOrder",
        "(Lnet/zelt/tessel/payment/shop/Product;Lnet/zelt/tessel/payment/shop/OrderListener;)V",
        [this](FakeCall& c) {
            const HostProduct* p = c.l(0) ? c.jvm.native<HostProduct>(c.l(0)) : nullptr;
            const std::string productId = p ? p->id : std::string();
            requests_.push_back("shop.queryOrder");
            orderedProducts_.push_back(productId);
            // The number is taken at the request, so one that fails uses it up too: if the second
            // of three requests is scripted to fail, the third gets PURCHASE-3. The count starts
            // at 1 after install. The lambda holds copies of both ids, so orders that overlap
            // don't mix.
            const std::string purchaseId = "PURCHASE-" + std::to_string(nextPurchase_++);
            answer("shop.queryOrder", listenerOf(c), [purchaseId, productId](JNIEnv* env, jobject l) {
                callNative(env, l, "nativeOnSuccess", str(env, purchaseId), str(env, productId));
            });
            return JValue::none();
        });
    jvm.defineMethod(kShop, "queryUnfinishedOrder", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("shop.queryUnfinishedOrder");
        // Having no unfinished order is a failure with its own code, not an empty success. As in
        // the verify methods, it is scripted just before answer draws it, and an outcome the test
        // has scripted takes its place.
        if (!config_.unfinishedOrder &&
            (script_.count("shop.queryUnfinishedOrder") == 0 || script_["shop.queryUnfinishedOrder"].empty()))
            script("shop.queryUnfinishedOrder",
                   Outcome::failure(config_.noUnfinishedOrderCode, "no unfinished order"));
        answer("shop.queryUnfinishedOrder", listenerOf(c), [this](JNIEnv* env, jobject l) {
            // The order can be absent here, when a success was scripted without one or it was
            // cleared after the request. The listener then gets empty texts.
            const HostUnfinishedOrder o = config_.unfinishedOrder.value_or(HostUnfinishedOrder{});
            callNative(env, l, "nativeOnSuccess", str(env, o.purchaseId), str(env, o.productId),
                       str(env, o.receipt), str(env, o.signature));
        });
        return JValue::none();
    });
    // Answers in two stages. At the first step after the call the listener hears nativeOnSuccess;
    // at the following step the activity gets the report. If the outcome isn't a success, the
    // second stage doesn't happen and the queued reports stay for a later submit.
    jvm.defineMethod(kShop, "submit", "(Lnet/zelt/tessel/payment/shop/Order;" PL ")V", [this](FakeCall& c) {
        requests_.push_back("shop.submit");
        if (const auto* o = c.l(0) ? c.jvm.native<HostSubmittedOrder>(c.l(0)) : nullptr)
            submitted_.push_back(*o);
        // A copy, since the delivery runs after this call, when the Java order that owns the data
        // may be gone. A null order isn't recorded in submitted_ and continues as an empty one.
        HostSubmittedOrder order;
        if (const auto* o = c.l(0) ? c.jvm.native<HostSubmittedOrder>(c.l(0)) : nullptr)
            order = *o;
        answer("shop.submit", listenerOf(c), [this, order](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess");
            PurchaseReport report;
            // Reports queued by the test are used in order, one per successful submit. When none
            // is left, a default PurchaseReport decides.
            if (!reports_.empty()) {
                report = reports_.front();
                reports_.pop_front();
            }
            // The activity hears of the purchase on the next frame, as the Java side tells it.
            const std::string receipt = receiptFor(order.purchaseId);
            // Goes straight into pending_ rather than through answer, since no listener is
            // involved. onStep has swapped the queue out by now, so this entry waits for the next
            // step.
            pending_.push_back([report, order, receipt] {
                HostActivity& activity = HostActivity::instance();
                switch (report.kind) {
                case PurchaseReport::Receipt:
                    activity.buySuccess(order.productId.c_str(), receipt.c_str(), order.purchaseId.c_str());
                    break;
                // Tells of the same purchase twice with the same receipt and id, for testing that
                // the game grants it once.
                case PurchaseReport::Twice:
                    activity.buySuccess(order.productId.c_str(), receipt.c_str(), order.purchaseId.c_str());
                    activity.buySuccess(order.productId.c_str(), receipt.c_str(), order.purchaseId.c_str());
                    break;
                case PurchaseReport::Failure:
                    activity.buyFail(report.code);
                    break;
                case PurchaseReport::Nothing:
                    break;
                }
            });
        });
        return JValue::none();
    });
    jvm.defineMethod(kShop, "restorePurchaseTransaction", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("shop.restorePurchaseTransaction");
        answer("shop.restorePurchaseTransaction", listenerOf(c),
               [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
        return JValue::none();
    });
    jvm.defineMethod(kShop, "confirmPurchaseTransaction", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("shop.confirmPurchaseTransaction");
        answer("shop.confirmPurchaseTransaction", listenerOf(c), [this](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess", static_cast<jint>(config_.confirmValue));
        });
        return JValue::none();
    });
    jvm.defineMethod(kShop, "queryCountry", "(" PL ")V", [this](FakeCall& c) {
        requests_.push_back("shop.queryCountry");
        answer("shop.queryCountry", listenerOf(c), [this](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess", str(env, config_.country));
        });
        return JValue::none();
    });
}

// Defines the deposit book: the balance, the balances with an end date and the history. Java
// overloads are separate definitions here, told apart by their signatures, and share a body and a
// script key.
void HostTessel::defineDepositBook(FakeJvm& jvm) {
    jvm.defineClass(kBook);
    jvm.defineStaticMethod(kBook, "getInstance", "()Lnet/zelt/tessel/payment/depositbook/DepositBook;",
                           [](FakeCall& c) {
                               static const int tag = 0;
                               return JValue::obj(c.jvm.newObject(kBook, &tag));
                           });
    // Shared by both overloads of queryBalance. The argument shows up in the log alone, as
    // "depositbook.queryBalance()" or "depositbook.queryBalance(3)", and the balance sent is the
    // same for both.
    auto balance = [this](FakeCall& c, const std::string& args) {
        requests_.push_back("depositbook.queryBalance(" + args + ")");
        answer("depositbook.queryBalance", listenerOf(c), [this](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess", config_.charge, config_.free, config_.total);
        });
        return JValue::none();
    };
    jvm.defineMethod(kBook, "queryBalance", "(" PL ")V", [balance](FakeCall& c) { return balance(c, ""); });
    jvm.defineMethod(kBook, "queryBalance", "(I" PL ")V",
                     [balance](FakeCall& c) { return balance(c, std::to_string(c.i(0))); });
    // Shared by both overloads of queryBalanceList. The configured list goes out whole whatever
    // the offset and limit, which are sent back as they came; hasMore is what config_ says.
    // queryHistory, in contrast, does cut out a page.
    auto list = [this](FakeCall& c, const std::string& args) {
        requests_.push_back("depositbook.queryBalanceList(" + args + ")");
        const int offset = c.i(0), limit = c.i(1);
        answer("depositbook.queryBalanceList", listenerOf(c), [this, offset, limit](JNIEnv* env, jobject l) {
            auto& vm = FakeJvm::instance();
            std::vector<jobject> items;
            for (const auto& b : config_.fixedTermBalances)
                items.push_back(vm.newObject(kFixedTerm, b));
            callNative(env, l, "nativeOnSuccess", static_cast<jlong>(0), vm.newObjectArray(kFixedTerm, items),
                       static_cast<jboolean>(config_.hasMore), static_cast<jint>(offset),
                       static_cast<jint>(limit));
        });
        return JValue::none();
    };
    jvm.defineMethod(kBook, "queryBalanceList", "(II" PL ")V", [list](FakeCall& c) {
        return list(c, std::to_string(c.i(0)) + "," + std::to_string(c.i(1)));
    });
    // The third argument goes into the log and has no effect on the answer.
    jvm.defineMethod(kBook, "queryBalanceList", "(III" PL ")V", [list](FakeCall& c) {
        return list(c, std::to_string(c.i(0)) + "," + std::to_string(c.i(1)) + "," + std::to_string(c.i(2)));
    });
    jvm.defineMethod(kBook, "queryHistory", "(II" PL ")V", [this](FakeCall& c) {
        const int offset = c.i(0), limit = c.i(1);
        requests_.push_back("depositbook.queryHistory(" + std::to_string(offset) + "," +
                            std::to_string(limit) + ")");
        answer("depositbook.queryHistory", listenerOf(c), [this, offset, limit](JNIEnv* env, jobject l) {
            auto& vm = FakeJvm::instance();
            // The page at the asked offset and limit; more follow while transactions remain.
            std::vector<jobject> items;
            const size_t total = config_.transactions.size();
            // A negative offset starts at the first entry, and a limit of 0 or less means up to
            // the end. With 5 transactions, offset 2 and limit 2 give first 2 and end 4, so
            // entries 2 and 3 go out. Offset 4 gives end 5 and one entry. An offset past the total
            // gives an empty page, as the loop doesn't start.
            const size_t first = offset > 0 ? static_cast<size_t>(offset) : 0;
            const size_t end = limit > 0 ? std::min(total, first + static_cast<size_t>(limit)) : total;
            for (size_t i = first; i < end; ++i)
                items.push_back(vm.newObject(kTransaction, config_.transactions[i]));
            // In the example above the first page reports more, as 4 is below 5, and the second
            // doesn't. Setting hasMore in config_ forces it to true even on the last page.
            const bool more = config_.hasMore || end < total;
            callNative(env, l, "nativeOnSuccess", vm.newObjectArray(kTransaction, items),
                       static_cast<jboolean>(more), static_cast<jint>(offset), static_cast<jint>(limit));
        });
        return JValue::none();
    });
}

// Defines the keyword filter, which has a sign-in of its own: filterAuthorized_ is separate from
// the payment flag, while the device id and the configured ids are the same for both. The script
// keys start with "moderation.", so scripting a payment request doesn't touch its namesake here.
void HostTessel::defineModeration(FakeJvm& jvm) {
    jvm.defineClass(kFilter);
    jvm.defineStaticMethod(kFilter, "getInstance", "()Lnet/zelt/tessel/moderation/KeywordFilter;",
                           [](FakeCall& c) {
                               static const int tag = 0;
                               return JValue::obj(c.jvm.newObject(kFilter, &tag));
                           });
    jvm.defineMethod(kFilter, "authorize", "(Ljava/lang/String;" KL ")V", [this](FakeCall& c) {
        requests_.push_back("moderation.authorize");
        // Kept at the request, whatever the outcome, so a test can check what the game signed in
        // with. The payment class doesn't keep its text.
        filterSignInText_ = c.str(0).value_or("");
        answer("moderation.authorize", listenerOf(c), [this](JNIEnv* env, jobject l) {
            filterAuthorized_ = true;
            callNative(env, l, "nativeOnSuccess");
        });
        return JValue::none();
    });
    jvm.defineMethod(kFilter, "queryXuid", "(I" KL ")V", [this](FakeCall& c) {
        requests_.push_back("moderation.queryXuid(" + std::to_string(c.i(0)) + ")");
        answer("moderation.queryXuid", listenerOf(c), [this](JNIEnv* env, jobject l) {
            callNative(env, l, "nativeOnSuccess", str(env, config_.xuid), str(env, config_.xappid));
        });
        return JValue::none();
    });
    jvm.defineMethod(kFilter, "registerXuid", "(Ljava/lang/String;Ljava/lang/String;" KL ")V",
                     [this](FakeCall& c) {
                         requests_.push_back("moderation.registerXuid");
                         answer("moderation.registerXuid", listenerOf(c),
                                [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
                         return JValue::none();
                     });
    jvm.defineMethod(kFilter, "sign", "(Ljava/lang/String;)Ljava/lang/String;", [](FakeCall& c) {
        return JValue::obj(c.jvm.newString(sha256Hex(c.str(0).value_or(""))));
    });
    jvm.defineMethod(kFilter, "isAuthorized", "()Z",
                     [this](FakeCall&) { return JValue::boolean(filterAuthorized_); });
    jvm.defineMethod(kFilter, "getUuid", "()Ljava/lang/String;",
                     [this](FakeCall& c) { return JValue::obj(c.jvm.newString(uuid_)); });
    jvm.defineMethod(kFilter, "resetAuthorization", "()V", [this](FakeCall&) {
        // Unlike the payment class, the filter logs this call. The flag changes at once, without a
        // listener.
        requests_.push_back("moderation.resetAuthorization");
        filterAuthorized_ = false;
        return JValue::none();
    });
    jvm.defineMethod(kFilter, "setCacheEnabled", "(Z)V", [this](FakeCall& c) {
        cacheEnabled_ = c.z(0) == JNI_TRUE;
        return JValue::none();
    });
    jvm.defineMethod(kFilter, "queryKeywordList", "(" KL ")V", [this](FakeCall& c) {
        requests_.push_back("moderation.queryKeywordList");
        // The listener learns just that the query went well; no words are passed with it.
        answer("moderation.queryKeywordList", listenerOf(c),
               [](JNIEnv* env, jobject l) { callNative(env, l, "nativeOnSuccess"); });
        return JValue::none();
    });
    jvm.defineMethod(kFilter, "filter",
                     "(Ljava/lang/String;Lnet/zelt/tessel/moderation/FilteringResultListener;)V",
                     [this](FakeCall& c) {
                         requests_.push_back("moderation.filter");
                         const std::string text = c.str(0).value_or("");
                         // The verdict is 2 unless a forbidden word occurs somewhere in the text.
                         // The match is by bytes, so case counts and parts of words match: "bad"
                         // is found in "abade" but not in "Bad". An empty word is skipped because
                         // find would locate it in any text and so refuse everything.
                         int verdict = 2;
                         for (const auto& word : config_.forbiddenWords)
                             if (!word.empty() && text.find(word) != std::string::npos)
                                 verdict = config_.refusedVerdict;
                         // The verdict was worked out at the request and is captured by value, so
                         // changing the word list before the delivery doesn't alter it. A scripted
                         // failure replaces it with its code, through the same native.
                         answer("moderation.filter", listenerOf(c), [verdict](JNIEnv* env, jobject l) {
                             callNative(env, l, "nativeOnCompleted", static_cast<jint>(verdict));
                         });
                         return JValue::none();
                     });
}

} // namespace host
