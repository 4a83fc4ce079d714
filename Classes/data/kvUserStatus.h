#pragma once

#include "data/CONFIG_INFO.h"
#include "data/HEROTYPE.h"
#include "data/SecureType.h"
#include "data/USER_INFO.h"
#include "framework/kvDateTime.h"

#include <json/value.h>

#include <cstdint>
#include <string>

class kvCharStatus;
class kvStageInfoFromNetwork;
class kvUserCardMgr;

// The player-state singleton: the share the server link uses (bases, signing key, configuration,
// stamina, gold, continue count, login time, stage start). The starting bases are settings
// ("GameServerBase", "PurchaseServerBase"); each credential set is four settings
// "CredentialSet_<TS_Type>_1" to "_4", the second being the request-signing key.
class kvUserStatus {
public:
    static kvUserStatus* Instance();
    // Drops the singleton; the next Instance() starts afresh from the settings (for tests).
    static void DeleteInstance();

    kvCharStatus* GetCurrentChar() const;
    void getUserInfo(USER_INFO& out) const;
    kvUserCardMgr* GetUserCardMgr() const;
    kvStageInfoFromNetwork* GetNetworkStageInfoMgr() const;

    void getGameConfig(CONFIG_INFO& out) const;
    // Takes the configuration answer's "ResponseData". An answer that is not an object or names
    // a base of another scheme than https throws kvException 32 and changes nothing.
    void processGameConfig(const Json::Value& data);

    void SetStamina(int stamina);
    int getStamina() const { return m_stamina; }
    std::time_t getStaminaTime() const { return static_cast<std::time_t>(m_staminaTime.get()); }

    bool CheckRelogin();
    bool LoadLoginTime();
    void SaveLoginTime();
    std::time_t getLoginTime() const { return static_cast<std::time_t>(m_loginTime.get()); }

    const std::string& getGameServerBase() const { return m_gameServerBase; }
    const std::string& getPurchaseBase() const { return m_purchaseBase; }
    const std::string& getContentBase() const { return m_contentBase; }
    const std::string& getSigningKey() const { return m_signingKey; }
    int getClientOS() const { return m_clientOS; }

    void setAccountId(const std::string& id) { m_accountId = id; }
    void setCardSlot(int slots) { m_cardSlot = slots; }

    SecureInt& gold() { return m_gold; }
    SecureInt& maxStamina() { return m_maxStamina; }
    SecureType<short>& continueCount() { return m_continueCount; }
    kvDateTime& stageStartTime() { return m_stageStartTime; }
    int& currentStageId() { return m_currentStageId; }

    static bool isHttpsBase(const std::string& base);

    static constexpr const char* kGameServerBaseKey = "GameServerBase";
    static constexpr const char* kPurchaseBaseKey = "PurchaseServerBase";

private:
    kvUserStatus();

    HEROTYPE m_heroType = HEROTYPE_DAZO;
    std::string m_accountId;
    SecureInt m_cardSlot;
    std::string m_gameServerBase;
    std::string m_purchaseBase;
    std::string m_contentBase;
    std::string m_signingKey;
    int m_clientOS = 2;
    CONFIG_INFO m_config;
    bool m_credentialsHandedOver = false;
    SecureInt m_gold;
    SecureInt m_stamina;
    SecureInt m_maxStamina;
    SecureType<std::int64_t> m_staminaTime;
    SecureType<short> m_continueCount;
    SecureType<std::int64_t> m_loginTime;
    kvDateTime m_stageStartTime;
    int m_currentStageId = 0;
};
