/*
 * Holds the logged-in player's state and fills it from the server's answers. The configuration
 * check sets the server bases and credentials, then a short or full login sends the stored account
 * id, stores the account array and hands the other lists to their managers. Checks come before
 * storing, so a refused answer leaves the account as it was. Stamina is not ticked by a timer: it
 * is worked out from a time stamp whenever the user info is read. The last part saves view times
 * in the settings and decides whether a new game day has begun since.
 */
#include "data/kvUserStatus.h"

#include "battle/kvBattleRecoverMgr.h"
#include "data/InstalledVersion.h"

#include "cards/kvCardBookMgr.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserCardMgr.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "framework/JsonInteger.h"
#include "framework/kvDeploymentConfig.h"
#include "platform/kvJavaBridge.h"
#include "shop/kvIapMgr.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"
#include "social/kvUserMessagesMgr.h"
#include "world/kvAttendRewardMgr.h"
#include "world/kvBannerMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvNoticeMgr.h"
#include "world/kvRewardMgr.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

// A function-local static is built on first use, so Instance() works whatever the order in which
// other static objects are set up.
std::unique_ptr<kvUserStatus>& slot() {
    static std::unique_ptr<kvUserStatus> instance;
    return instance;
}

// Gives a reference into v, or the shared null value when v is not an object or lacks the key. The
// reference lives no longer than v does.
const Json::Value& member(const Json::Value& v, const char* key) {
    if (!v.isObject())
        return Json::Value::nullSingleton();
    const Json::Value* found = v.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : Json::Value::nullSingleton();
}

int unsignedValue(const Json::Value& v) {
    // Starts at 0 so that a conversion which writes nothing yields 0. Values above 2147483647 come
    // out negative after the cast to int.
    std::uint32_t n = 0;
    kvJsonText::JSONStringToULong(&v, &n);
    return static_cast<int>(n);
}

// The invite reward: the invited count and the reward value, numbers or their texts, a missing
// element 0. False when one is out of the 32-bit range or not a number at all.
bool readInviteReward(const Json::Value& v, int& type, int& value) {
    try {
        type = JsonAsInt(kvJsonText::item(v, 0));
        value = JsonAsInt(kvJsonText::item(v, 1));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int configInt(const char* key) {
    return ConfigNumber::readInt(key);
}

// Local time "%Y-%m-%d %T"; false when the text does not have that form.
bool parseLocalTime(const std::string& t, std::time_t& out) {
    std::tm tm{};
    // strptime() returns the first character it did not read, so the test for the terminator
    // refuses text with anything left over after the time.
    const char* end = strptime(t.c_str(), "%Y-%m-%d %T", &tm);
    if (!end || *end != '\0')
        return false;
    // A negative value makes mktime() work out itself whether daylight saving applies; the 0 from
    // the cleared struct would claim that it does not.
    tm.tm_isdst = -1;
    out = std::mktime(&tm);
    return true;
}

bool isNullOrArray(const Json::Value& v) {
    return v.isNull() || v.isArray();
}

// The object elements of a list (array or object), in order; other elements are skipped.
std::vector<Json::Value> records(const Json::Value& list) {
    std::vector<Json::Value> out;
    if (list.isArray() || list.isObject())
        for (const Json::Value& e : list)
            if (e.isObject())
                out.push_back(e);
    return out;
}

// Runs a request whose outcome does not matter to the caller: a returned false is dropped as well.
// Exceptions of other types still pass through.
template <typename F> void ignoringFailures(F request) {
    try {
        request();
    } catch (const kvException&) {
        // The login stands; these lists are asked for again by their screens.
    }
}

} // namespace

kvUserStatus* kvUserStatus::Instance() {
    if (!slot()) {
        // The object is stored before Init() runs, so an Instance() call made during Init() finds
        // it instead of building a second one. The constructor has no such cover and must not call
        // Instance().
        slot().reset(new kvUserStatus());
        slot()->Init();
    }
    return slot().get();
}

void kvUserStatus::DeleteInstance() {
    // Pointers handed out by Instance() dangle after this; the next Instance() call builds a fresh
    // state from the settings.
    slot().reset();
}

kvUserStatus::kvUserStatus() {
    eng::Settings* settings = eng::Settings::getInstance();
    m_purchaseBase = settings->getStringForKey(kPurchaseBaseKey);
    // Requests made before the first login name the stored account.
    m_accountId = settings->getStringForKey("UniqueID", "0");
    m_battleStartTime.setNow();
}

bool kvUserStatus::Init() {
    migrationCode.clear();
    m_cardMgr = std::make_unique<kvUserCardMgr>();
    m_friendsMgr = std::make_unique<kvUserFriendsMgr>();
    // The starting base for requests. processGameConfig() replaces it when the server names a
    // "Domain".
    m_gameServerBase = kvDeploymentConfig::instance()->getServerBase();
    return true;
}

kvCharStatus* kvUserStatus::GetCurrentChar() const {
    return kvCharStatus::getChar(m_currentHero);
}

kvStageInfoFromNetwork* kvUserStatus::GetNetworkStageInfoMgr() const {
    return kvStageInfoFromNetwork::Instance();
}

// More than a read: it first credits the stamina regained since m_staminaTime, then copies the
// state out. Callers that want current stamina must come through here, because the stored value
// stands still between calls.
void kvUserStatus::getUserInfo(USER_INFO& out) {
    const int period = configInt("STAMINA_REGEN_TIME");
    const int stamina = m_stamina;
    const int max = m_maxStamina;
    const std::time_t now = eng::Clock::wallSeconds();
    // No regeneration without a positive period. A stamp ahead of the device clock gives an elapsed
    // time that is huge when taken unsigned, so stamina fills (the sum saturates rather than wrap).
    if (stamina < max && period > 0) {
        // Whole periods become stamina and the rest is kept. With stamina 3, maximum 10, period
        // 300 and 1000 seconds elapsed, steps is 3 and next is 6, m_staminaSeconds becomes 1000 -
        // 900 = 100, and the stamp moves on by 900.
        const auto elapsed = static_cast<std::uint64_t>(now - m_staminaTime);
        const auto t = static_cast<std::uint64_t>(period);
        const auto base = static_cast<std::uint64_t>(static_cast<std::int64_t>(stamina));
        const std::uint64_t steps = elapsed / t;
        const std::uint64_t g = steps > UINT64_MAX - base ? UINT64_MAX : base + steps;
        const int next =
            g >= static_cast<std::uint64_t>(static_cast<std::int64_t>(max)) ? max : static_cast<int>(g);
        // Counts what was really credited after the cap, not the periods elapsed: at 9 of 10 with
        // three periods gone, gained is 1.
        const std::int64_t gained = static_cast<std::int64_t>(next) - stamina;
        m_stamina = next;
        m_staminaSeconds = static_cast<int>(static_cast<std::int64_t>(elapsed) - period * gained);
        // Moved by the credited periods rather than set to now, otherwise the seconds already
        // waited towards the next point would be lost on every call.
        m_staminaTime += static_cast<std::time_t>(period * gained);
    }

    out.accountId = m_accountId;
    out.nickName = m_nickName;
    out.account1 = m_account1;
    out.gold = m_gold;
    out.voz = m_voz;
    out.friendPoint = m_friendPoint;
    out.collectedFriendPoint = m_collectedFriendPoint;
    out.friendLimit = m_friendLimit;
    out.goddessProvided = m_goddessProvided;
    out.cardSlot = m_cardSlot;
    out.maxStamina = m_maxStamina;
    out.stamina = m_stamina;
    out.staminaSeconds = m_staminaSeconds;
    out.account23 = m_account23;
    out.account18 = m_account18;
    out.account24 = m_account24;
    out.continueCount = m_continueCount;
    out.account29 = m_account29;
    out.hero = m_currentHero;
}

void kvUserStatus::getGameConfig(CONFIG_INFO& out) const {
    out.couponFunction = m_couponFunction;
    out.guestLoginFunction = m_guestLoginFunction;
    out.cdnAddress = m_cdnAddress;
    out.gameServerBase = m_gameServerBase;
    out.purchaseBase = m_purchaseBase;
}

void kvUserStatus::AddVoz(int n) {
    const std::string maxText = kvSqlite3Mgr::sharedInstance()->getConfigTable("MAX_VOZ_POINT");
    // Added as unsigned because signed overflow is undefined behaviour in C++.
    const int sum = static_cast<int>(static_cast<unsigned>(m_voz.get()) + static_cast<unsigned>(n));
    // Without a configured maximum the sum is stored uncapped. With one, 95 plus 10 under a
    // maximum of 100 gives 100.
    if (maxText.empty()) {
        m_voz = sum;
        return;
    }
    const int max = std::atoi(maxText.c_str());
    m_voz = sum < max ? sum : max;
}

void kvUserStatus::ExtendCardSlot() {
    const int max = configInt("MAXIMUM_ACCOUNT_CARD_SLOT");
    const int add = configInt("CARD_SLOT_ADD_VALUE");
    if (m_cardSlot < max)
        m_cardSlot += add;
}

void kvUserStatus::SetStamina(int n) {
    const int max = m_maxStamina;
    if (n > max)
        n = max;
    const int current = m_stamina;
    // Regeneration starts when stamina leaves its maximum. While it is full the stamp stands
    // still, so without this an hour spent full at a period of 300 would count as 12 points at the
    // next getUserInfo(). Below the maximum the running stamp is kept, so a partly waited period
    // still counts.
    if (n < current && current == max)
        m_staminaTime = eng::Clock::wallSeconds();
    m_stamina = n;
}

bool kvUserStatus::setCurrentSAreaInfo(const std::string& a, const std::string& b, int sArea) {
    kvStageInfoFromNetwork* stage = GetNetworkStageInfoMgr();
    // A non-zero saved stage wins over the sArea argument: that stage is loaded instead of a new
    // one being requested.
    const int saved = eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0);
    bool ok = false;
    // A kvException goes on to the caller, while other standard exceptions become false. Either
    // way the save below is skipped, but currentSArea already holds the new number.
    try {
        if (saved != 0) {
            currentSArea = saved;
            ok = stage->loadSAreaInfo(a, b, static_cast<short>(currentSArea));
        } else {
            currentSArea = sArea;
            ok = stage->getSAreaInfo(a, b, static_cast<short>(currentSArea));
            // A stage received afresh starts at its first wave: wave records left by another
            // stage (its saved-stage mark already gone) must not be resumed with it.
            if (ok)
                kvBattleRecoverMgr::sharedInstance()->ForgetSavedStageInfo();
        }
    } catch (const kvException&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
    // A stage that was neither loaded nor received must not be offered for resuming.
    if (ok)
        stage->saveSAreaInfo(static_cast<short>(currentSArea));
    return ok;
}

bool kvUserStatus::initCardFromNetwork() {
    return m_cardMgr->Init();
}

// Login answers.

bool kvUserStatus::processAccount(const Json::Value& a) {
    // The account is a positional array, so each number below is a place in the server's answer
    // and must stay in step with it. A value that is not an array is refused before any field
    // changes.
    if (!a.isArray())
        return false;
    m_accountId = kvJsonText::toText(kvJsonText::item(a, 0));
    m_account1 = kvJsonText::toText(kvJsonText::item(a, 1));
    m_nickName = kvJsonText::toText(kvJsonText::item(a, 2));
    m_gold = kvJsonText::toInt(kvJsonText::item(a, 3));
    m_stamina = kvJsonText::toShort(kvJsonText::item(a, 4));
    m_friendLimit = kvJsonText::toShort(kvJsonText::item(a, 6));
    m_voz = kvJsonText::toInt(kvJsonText::item(a, 7));
    m_friendPoint = kvJsonText::toShort(kvJsonText::item(a, 8));
    m_cardSlot = kvJsonText::toInt(kvJsonText::item(a, 5));
    m_goddessProvided = kvJsonText::toShort(kvJsonText::item(a, 12));
    m_staminaSeconds = unsignedValue(kvJsonText::item(a, 13));
    m_account18 = unsignedValue(kvJsonText::item(a, 18));
    // A stamp that does not parse keeps the previous one rather than filling stamina.
    std::time_t stamp = 0;
    if (parseLocalTime(kvJsonText::toText(kvJsonText::item(a, 19)), stamp))
        m_staminaTime = stamp;
    // Looked up by the number at position 20 together with the current hero. The hero is not set
    // here, so m_currentHero has to be right before the account is read.
    m_maxStamina =
        kvSqlite3Mgr::sharedInstance()->getCharStamina(unsignedValue(kvJsonText::item(a, 20)), m_currentHero);
    m_account21 = unsignedValue(kvJsonText::item(a, 21));
    m_accountState = unsignedValue(kvJsonText::item(a, 22));
    m_account23 = unsignedValue(kvJsonText::item(a, 23));
    m_account24 = unsignedValue(kvJsonText::item(a, 24));
    unsignedValue(kvJsonText::item(a, 25));
    m_account29 = unsignedValue(kvJsonText::item(a, 29));
    m_attendDay = unsignedValue(kvJsonText::item(a, 34));
    kvIapMgr* iap = kvIapMgr::Instance();
    iap->setFirstPurchaseCodes(kvJsonText::toText(kvJsonText::item(a, 35)));
    iap->setPurchasedCodes(kvJsonText::toText(kvJsonText::item(a, 36)));
    iap->setVipInfo(kvIapMgr::VIP_INFO{kvJsonText::toText(kvJsonText::item(a, 40)),
                                       kvJsonText::toText(kvJsonText::item(a, 41)),
                                       kvJsonText::toText(kvJsonText::item(a, 42))});
    // Restarts the game day that CheckRelogin() measures, for the short and the full login alike.
    SaveLoginTime();
    return true;
}

bool kvUserStatus::processNotice(const Json::Value& v) {
    // Cleared before the null test, so an answer without notices empties the list.
    kvNoticeMgr::Instance()->Clear();
    return v.isNull() || kvNoticeMgr::Instance()->ParseFromJson(v);
}

// A missing value returns before the parser is called and leaves the present banners in place,
// unlike processNotice().
bool kvUserStatus::processBanner(const Json::Value& v) {
    // The parser empties the list first, also for a value that is not a list.
    return v.isNull() || kvBannerMgr::Instance()->ParseFromJson(v);
}

bool kvUserStatus::processAreaEvent(const Json::Value& v) {
    kvEventMgr* events = kvEventMgr::Instance();
    // Cleared before the type check: a missing or malformed list leaves no events behind from an
    // earlier login. The other two event lists work the same way.
    events->clearAreaEvent();
    if (!isNullOrArray(v))
        return false;
    for (const Json::Value& e : records(v))
        events->addAreaEvent(kvJsonText::toInt(e["StartDay"]), kvJsonText::toInt(e["EndDay"]),
                             kvJsonText::toInt(e["StartHour"]), kvJsonText::toInt(e["EndHour"]),
                             kvJsonText::toInt(e["Type"]), kvJsonText::toInt(e["AreaID"]));
    return true;
}

bool kvUserStatus::processSpecialAreaEvent(const Json::Value& v) {
    kvEventMgr* events = kvEventMgr::Instance();
    events->clearSPAreaEvent();
    if (!isNullOrArray(v))
        return false;
    for (const Json::Value& e : records(v))
        events->addSpecialAreaEvent(kvJsonText::toInt(e["StartDay"]), kvJsonText::toInt(e["EndDay"]),
                                    kvJsonText::toInt(e["StartHour"]), kvJsonText::toInt(e["EndHour"]),
                                    kvJsonText::toInt(e["Target"]), kvJsonText::toInt(e["AreaID"]));
    return true;
}

bool kvUserStatus::processSummonEvent(const Json::Value& v) {
    kvEventMgr* events = kvEventMgr::Instance();
    events->clearSummonEvent();
    if (!isNullOrArray(v))
        return false;
    for (const Json::Value& e : records(v)) {
        // False only when the text contains "_0_" exactly: "12_0_7" gives false, "12_10_7" gives
        // true.
        const bool flag = kvJsonText::toText(e["PSummonCSV"]).find("_0_") == std::string::npos;
        events->addSummonEvent(kvJsonText::toInt(e["StartDay"]), kvJsonText::toInt(e["EndDay"]),
                               kvJsonText::toInt(e["StartHour"]), kvJsonText::toInt(e["EndHour"]),
                               kvJsonText::toText(e["Notice_Main"]), flag);
    }
    return true;
}

bool kvUserStatus::processUsedList(const Json::Value& v) {
    if (!v.isNull() && !v.isObject())
        return false;
    // An empty or missing list returns before the reset, so the used helpers already known are
    // kept.
    if (v.empty())
        return true;
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    helpers->resetUsedHelper();
    // The object's keys identify the helpers and its values are their times as text, converted to
    // seconds through kvDateTime.
    for (auto it = v.begin(); it != v.end(); ++it)
        helpers->addUsedHelper(it.name(), kvDateTime(kvJsonText::toText(*it)).getTime());
    return true;
}

bool kvUserStatus::processVozItem(const Json::Value& v) {
    if (!v.isNull())
        kvIapMgr::Instance()->LoadStoreItem(v);
    return true;
}

bool kvUserStatus::processAttendReward(const Json::Value& v) {
    if (!isNullOrArray(v))
        return false;
    // An empty or missing list leaves the rewards parsed earlier untouched.
    if (!v.empty())
        kvAttendRewardMgr::Instance()->ParseFromJson(v);
    return true;
}

bool kvUserStatus::processInviteRewardList(const Json::Value& v) {
    int type = 0;
    int value = 0;
    // A missing value passes both tests with 0 and 0, and that pair is still handed to the reward
    // manager.
    if (!isNullOrArray(v) || !readInviteReward(v, type, value))
        return false;
    kvRewardMgr::Instance()->addInviteReward(type, value);
    return true;
}

bool kvUserStatus::processInviteEventRewardList(const Json::Value& v) {
    // The tiers come as an array or as an object of tier objects.
    if (!v.isNull() && !v.isArray() && !v.isObject())
        return false;
    for (const Json::Value& e : records(v))
        kvRewardMgr::Instance()->addEventReward(kvJsonText::toInt(e["idx"]), kvJsonText::toInt(e["person"]),
                                                kvJsonText::toInt(e["type"]), kvJsonText::toText(e["value"]));
    return true;
}

bool kvUserStatus::login() {
    eng::Settings* settings = eng::Settings::getInstance();
    const std::string uniqueId = settings->getStringForKey("UniqueID", "0");
    const std::string charId = settings->getStringForKey("CharID", "0");
    // "0" is the default given to the settings read above, so it means that no account is stored
    // and nothing is sent.
    if (uniqueId == "0")
        return false;
    kvNetworkSender* sender = kvNetworkSender::Instance();
    if (!sender->SendLogin(uniqueId, charId))
        return false;
    // The account has to be accepted before the friend, message and helper managers are set up
    // again, so a refused login leaves them alone.
    if (!processAccount(kvJsonText::item(kvNetworkMgr::Instance()->getResponseData(), 0)))
        return false;
    kvUserFriendsMgr* friends = m_friendsMgr.get();
    friends->Init();
    kvUserMessagesMgr::Instance()->Init();
    kvUserHelperMgr::Instance()->Init();
    ignoringFailures([&] { sender->SendGetFriendList(uniqueId, friends); });
    ignoringFailures([&] { sender->SendGetMessageList(uniqueId, kvUserMessagesMgr::Instance()); });
    // Receipts the purchase server has not accepted yet go again, quietly, under this account when
    // they were reported before any login.
    kvIapMgr::Instance()->onLogin();
    return true;
}

bool kvUserStatus::applyFullLogin(const Json::Value& data) {
    // The references taken from data point into it, so data must stay unchanged until this method
    // returns.
    const Json::Value& account = member(data, "Account");
    if (!account.isArray())
        return false;
    // These values are checked before anything is stored. The notice, banner, event and
    // invite-event lists are not: a malformed one empties its model (or adds nothing) and the
    // login goes on.
    for (const char* key : {"VozItem", "AttendReward", "KakaoInviteReward"})
        if (!isNullOrArray(member(data, key)))
            return false;
    int invited = 0;
    int inviteValue = 0;
    // Tried here with the values thrown away, so that processInviteRewardList() cannot fail on
    // them after the account has been stored.
    if (!readInviteReward(member(data, "KakaoInviteReward"), invited, inviteValue))
        return false;
    const Json::Value& used = member(data, "UsedList");
    if (!used.isNull() && !used.isObject())
        return false;

    processAccount(account);
    processNotice(member(data, "Notice"));
    processBanner(member(data, "Banner"));
    processAreaEvent(member(data, "AreaEvent"));
    processSpecialAreaEvent(member(data, "SpecialAreaEvent"));
    processSummonEvent(member(data, "SummonEvent"));
    const Json::Value& collected = member(data, "CollectCollaboPoint");
    // Only a text counts. A missing value, or a plain JSON number, gives 0.
    m_collectedFriendPoint = collected.isString() ? kvJsonText::toInt(collected) : 0;
    processVozItem(member(data, "VozItem"));
    processAttendReward(member(data, "AttendReward"));
    m_friendsMgr->Init();
    kvUserMessagesMgr::Instance()->Init();
    kvUserHelperMgr::Instance()->Init();
    kvCardBookMgr::Instance()->init();
    // Entered after the helper manager's Init(), so that nothing Init() resets can take the used
    // helpers away again.
    processUsedList(used);
    processInviteEventRewardList(member(data, "KakaoInviteEventReward"));
    processInviteRewardList(member(data, "KakaoInviteReward"));
    return true;
}

bool kvUserStatus::fulllogin() {
    eng::Settings* settings = eng::Settings::getInstance();
    const std::string uniqueId = settings->getStringForKey("UniqueID", "0");
    const std::string charId = settings->getStringForKey("CharID", "0");
    const std::string model = GetDeviceModel();
    m_clientOS = 2;
    if (uniqueId == "0")
        return false;
    kvNetworkSender* sender = kvNetworkSender::Instance();
    if (!sender->SendFullLogin(uniqueId, charId, m_clientOS, model))
        return false;
    // The answer is applied before the two list requests below, whose own answers come through the
    // same network manager.
    if (!applyFullLogin(kvNetworkMgr::Instance()->getResponseData()))
        return false;
    ignoringFailures([&] { sender->SendGetFriendList(uniqueId, m_friendsMgr.get()); });
    ignoringFailures([&] { sender->SendGetMessageList(uniqueId, kvUserMessagesMgr::Instance()); });
    homeFlags = 0;
    kvRewardMgr::Instance()->init();
    kvIapMgr::Instance()->onLogin();
    return true;
}

// Configuration check.

bool kvUserStatus::isHttpsBase(const std::string& base) {
    static const std::string scheme = "https://";
    // The size test comes first and makes the last index valid. The scheme alone fails, as does a
    // scheme followed by a third slash, and the comparison is case sensitive, so an upper-case
    // scheme fails too.
    return base.size() > scheme.size() && base.compare(0, scheme.size(), scheme) == 0 &&
           base[scheme.size()] != '/';
}

bool kvUserStatus::processGameConfig() {
    m_clientOS = 2;
    const std::string version = InstalledVersion::read();
    try {
        if (!kvNetworkSender::Instance()->SendVersionCheckNew(m_clientOS, version, "ORIGIN"))
            return false;
    } catch (kvException e) {
        // A refusal by the server is a failed step; transfer and reading failures go on up.
        if (e == kvException_NETWORK_FAIL || e == kvException_UNREADABLE_ANSWER)
            throw;
        return false;
    }
    // Throws when the answer cannot be read, so true means that the configuration was stored.
    processGameConfig(kvNetworkMgr::Instance()->getResponseData());
    return true;
}

void kvUserStatus::processGameConfig(const Json::Value& data) {
    if (!data.isObject())
        throw kvException_UNREADABLE_ANSWER;
    // Without "Domain" the requests keep going to the base they went to; a base that is named
    // must be https, since every later request and download goes there.
    const Json::Value& domainValue = member(data, "Domain");
    // Only a missing or null "Domain" keeps the old base. An empty text counts as named and is
    // refused by isHttpsBase(), whereas an empty "CDN_ADDRESS" is accepted.
    const bool keepBase = domainValue.isNull();
    const std::string domain = kvJsonText::toText(domainValue);
    const std::string content = kvJsonText::toText(member(data, "CDN_ADDRESS"));
    if ((!keepBase && (!domainValue.isString() || !isHttpsBase(domain))) ||
        (!content.empty() && !isHttpsBase(content)))
        throw kvException_UNREADABLE_ANSWER;
    int systemCheck = 0;
    try {
        // Converted before the first member is assigned: a number that cannot be read is reported
        // as an unreadable answer with the old configuration still whole.
        systemCheck = JsonAsInt(member(data, "System_Check"));
    } catch (const std::exception&) {
        throw kvException_UNREADABLE_ANSWER;
    }

    m_couponFunction = kvJsonText::toInt(member(data, "CUPON_FUNCTION"));
    m_guestLoginFunction = kvJsonText::toInt(member(data, "GUEST_LOGIN_FUNCTION"));
    m_cdnAddress = content;
    m_systemCheck = systemCheck;
    m_systemSub = kvJsonText::toText(member(data, "System_Sub"));
    m_systemComment = kvJsonText::toText(member(data, "System_Comment"));
    if (!keepBase)
        m_gameServerBase = domain;
    m_tsType = kvJsonText::toText(member(data, "TS_Type"));
    // A type without a credential set keeps the credentials held so far, and zeltInit() is then
    // called with those.
    if (const kvDeploymentConfig::CredentialSet* set =
            kvDeploymentConfig::instance()->getCredentialSet(m_tsType))
        m_credentials = set->values;
    zeltInit(m_credentials[0], m_credentials[1], m_credentials[2], m_credentials[3]);
    m_latestVersion = kvJsonText::toText(member(data, "Version"));
}

// Saved view times and the game day.

namespace {
// The times are found again by these texts. With a changed key the loader finds nothing and
// returns false, and the member keeps the value it had.
const char* const kLoginTimeKey = "LAST_LOGIN_TIME";
const char* const kNoticeViewTimeKey = "LAST_NOTICE_VIEW_TIME";
const char* const kAttendRewardViewTimeKey = "LAST_ATTEND_REWARD_VIEW_TIME";
} // namespace

// Shared by the three save methods: ViewTime pairs a settings key with a pointer to the member it
// belongs to. The settings get the time as text, which loadViewTime() parses again through
// kvDateTime, and the member gets the same moment in seconds.
void kvUserStatus::saveViewTime(const ViewTime& t) {
    kvDateTime now;
    now.setNow();
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey(t.key, now.c_str());
    settings->flush();
    this->*t.field = static_cast<int>(now.getTime());
}

bool kvUserStatus::loadViewTime(const ViewTime& t) {
    const std::string saved = eng::Settings::getInstance()->getStringForKey(t.key);
    // The member is left as it is when nothing is stored.
    if (saved.empty())
        return false;
    this->*t.field = static_cast<int>(kvDateTime(saved).getTime());
    return true;
}

void kvUserStatus::SaveLoginTime() {
    saveViewTime({kLoginTimeKey, &kvUserStatus::m_lastLoginTime});
}

void kvUserStatus::SaveNoticeViewTime() {
    saveViewTime({kNoticeViewTimeKey, &kvUserStatus::m_lastNoticeViewTime});
}

void kvUserStatus::SaveAttendRewardViewTime() {
    saveViewTime({kAttendRewardViewTimeKey, &kvUserStatus::m_lastAttendRewardViewTime});
}

bool kvUserStatus::LoadLoginTime() {
    return loadViewTime({kLoginTimeKey, &kvUserStatus::m_lastLoginTime});
}

bool kvUserStatus::LoadNoticeViewTime() {
    return loadViewTime({kNoticeViewTimeKey, &kvUserStatus::m_lastNoticeViewTime});
}

bool kvUserStatus::LoadAttendRewardViewTime() {
    return loadViewTime({kAttendRewardViewTimeKey, &kvUserStatus::m_lastAttendRewardViewTime});
}

bool kvUserStatus::CheckRelogin() {
    // The result is ignored: with nothing stored, the comparison uses whatever m_lastLoginTime
    // already holds. The two checks below do the same with their own members.
    LoadLoginTime();
    return isNewGameDay(m_lastLoginTime);
}

bool kvUserStatus::CheckNoticeView() {
    LoadNoticeViewTime();
    return isNewGameDay(m_lastNoticeViewTime);
}

bool kvUserStatus::CheckAttendRewardView() {
    LoadAttendRewardViewTime();
    return isNewGameDay(m_lastAttendRewardViewTime);
}

bool kvUserStatus::isNewGameDay(std::time_t saved) const {
    return isNewGameDay(saved, eng::Clock::wallSeconds());
}

// The game day turns at 4:00 local time, not at midnight. The clock is a parameter, so the rule
// can be applied to any pair of times.
bool kvUserStatus::isNewGameDay(std::time_t saved, std::time_t now) {
    std::tm s{};
    std::tm n{};
    // The _r form writes into the caller's struct; two localtime() calls could share one static
    // buffer, and the second would overwrite the first.
    localtime_r(&saved, &s);
    localtime_r(&now, &n);
    // A change of calendar year always counts as a new game day.
    if (s.tm_year != n.tm_year)
        return true;
    // Same calendar day: saved at 3:00 and now 5:00 is a new game day, saved at 5:00 and now 9:00
    // is not.
    if (s.tm_yday == n.tm_yday)
        return s.tm_hour < 4 && n.tm_hour >= 4;
    // Next calendar day: saved at 5:00 and now 3:00 is still the same game day. Saved at 5:00 and
    // now 4:00 is a new one, and so is saved at 3:00 and now 3:00.
    if (n.tm_yday - s.tm_yday == 1)
        return !(s.tm_hour >= 4 && n.tm_hour < 4);
    // Reached for gaps of two days or more, and also when the saved day lies after today, as after
    // the device clock was set back.
    return true;
}
