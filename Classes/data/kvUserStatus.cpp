#include "data/kvUserStatus.h"

#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserCardMgr.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "platform/kvJavaBridge.h"

#include <ctime>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<kvUserStatus>& slot() {
    static std::unique_ptr<kvUserStatus> instance;
    return instance;
}

std::string textOf(const Json::Value& data, const char* key) {
    const Json::Value& v = data[key];
    return v.isString() ? v.asString() : std::string();
}

} // namespace

kvUserStatus* kvUserStatus::Instance() {
    if (!slot())
        slot().reset(new kvUserStatus());
    return slot().get();
}

void kvUserStatus::DeleteInstance() {
    slot().reset();
}

kvUserStatus::kvUserStatus() {
    eng::Settings* settings = eng::Settings::getInstance();
    m_gameServerBase = settings->getStringForKey(kGameServerBaseKey);
    m_purchaseBase = settings->getStringForKey(kPurchaseBaseKey);
    m_accountId = settings->getStringForKey("UniqueID", "0");
    m_stageStartTime.setNow();
}

kvCharStatus* kvUserStatus::GetCurrentChar() const {
    return kvCharStatus::getChar(m_heroType);
}

void kvUserStatus::getUserInfo(USER_INFO& out) const {
    out.accountId = m_accountId;
    out.cardSlot = m_cardSlot;
}

kvUserCardMgr* kvUserStatus::GetUserCardMgr() const {
    return kvUserCardMgr::Instance();
}

kvStageInfoFromNetwork* kvUserStatus::GetNetworkStageInfoMgr() const {
    return kvStageInfoFromNetwork::Instance();
}

void kvUserStatus::getGameConfig(CONFIG_INFO& out) const {
    out = m_config;
    out.contentBase = m_contentBase;
    out.gameServerBase = m_gameServerBase;
    out.purchaseBase = m_purchaseBase;
}

bool kvUserStatus::isHttpsBase(const std::string& base) {
    static const std::string scheme = "https://";
    return base.size() > scheme.size() && base.compare(0, scheme.size(), scheme) == 0;
}

void kvUserStatus::processGameConfig(const Json::Value& data) {
    if (!data.isObject())
        throw kvException_UNREADABLE_ANSWER;
    const std::string domain = textOf(data, "Domain");
    const std::string content = textOf(data, "CDN_ADDRESS");
    if (!isHttpsBase(domain) || (!content.empty() && !isHttpsBase(content)))
        throw kvException_UNREADABLE_ANSWER;

    CONFIG_INFO config = m_config;
    kvJsonText::JSONStringToInt(&data["CUPON_FUNCTION"], &config.couponFlag);
    kvJsonText::JSONStringToInt(&data["GUEST_LOGIN_FUNCTION"], &config.guestLoginFlag);

    m_config = config;
    m_gameServerBase = domain;
    m_contentBase = content;
    const std::string type = textOf(data, "TS_Type");
    if (type == "ORIGIN" || type == "QA" || type == "DEV") {
        eng::Settings* settings = eng::Settings::getInstance();
        std::vector<std::string> set;
        for (int i = 1; i <= 4; ++i)
            set.push_back(settings->getStringForKey("CredentialSet_" + type + "_" + std::to_string(i)));
        m_signingKey = set[1];
        if (!m_credentialsHandedOver) {
            m_credentialsHandedOver = true;
            zeltInit(set[0], set[1], set[2], set[3]);
        }
    }
}

void kvUserStatus::SetStamina(int stamina) {
    const int max = m_maxStamina;
    if (stamina > max)
        stamina = max;
    if (m_stamina >= max && stamina < max)
        m_staminaTime = static_cast<std::int64_t>(eng::Clock::wallSeconds());
    m_stamina = stamina;
}

bool kvUserStatus::LoadLoginTime() {
    const std::string text = eng::Settings::getInstance()->getStringForKey("LAST_LOGIN_TIME");
    if (text.empty())
        return false;
    m_loginTime = static_cast<std::int64_t>(kvDateTime(text).getTime());
    return true;
}

void kvUserStatus::SaveLoginTime() {
    kvDateTime now;
    now.setNow();
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey("LAST_LOGIN_TIME", now.c_str());
    settings->flush();
    m_loginTime = static_cast<std::int64_t>(now.getTime());
}

bool kvUserStatus::CheckRelogin() {
    LoadLoginTime();
    std::tm t{};
    std::tm n{};
    kvDateTime(static_cast<std::time_t>(m_loginTime.get())).getTM(&t);
    kvDateTime(eng::Clock::wallSeconds()).getTM(&n);
    if (t.tm_year != n.tm_year)
        return true;
    if (t.tm_yday == n.tm_yday)
        return t.tm_hour <= 3 && n.tm_hour >= 4;
    if (n.tm_yday == t.tm_yday + 1)
        return !(t.tm_hour >= 4 && n.tm_hour <= 3);
    return true;
}
