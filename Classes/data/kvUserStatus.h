#pragma once

#include "data/CONFIG_INFO.h"
#include "data/HEROTYPE.h"
#include "data/SecureType.h"
#include "data/USER_INFO.h"
#include "framework/kvDateTime.h"

#include <json/value.h>

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

class kvCharStatus;
class kvStageInfoFromNetwork;
class kvUserCardMgr;
class kvUserFriendsMgr;

// The player-state singleton: identity, currencies, card slots and stamina as the game server last
// reported them (every counter masked), the server configuration, the context screens hand to each
// other, and the owned-card and friend managers. The game-server base and the credential sets come
// from the deployment configuration; the purchase base from the setting "PurchaseServerBase".
class kvUserStatus {
public:
    static kvUserStatus* Instance();
    // Drops the singleton; the next Instance() starts afresh (for tests).
    static void DeleteInstance();

    bool Init();

    // Brings stamina up to date, then copies the record out unmasked.
    void getUserInfo(USER_INFO& out);
    void getGameConfig(CONFIG_INFO& out) const;

    kvCharStatus* GetCurrentChar() const;
    kvUserCardMgr* GetUserCardMgr() const { return m_cardMgr.get(); }
    kvUserFriendsMgr* GetUserFriendMgr() const { return m_friendsMgr.get(); }
    kvStageInfoFromNetwork* GetNetworkStageInfoMgr() const;

    void AddGold(int n) { m_gold += n; }
    void AddFriendPoint(int n) { m_friendPoint += n; }
    void AddCardSlot(int n) { m_cardSlot += n; }
    // Capped at "MAX_VOZ_POINT" (no cap when the database has no such value); no lower bound.
    void AddVoz(int n);
    void ExtendCardSlot();
    void SetStamina(int n);

    void setWebViewToLink(int kind) { m_webViewLink = kind; }
    int getWebViewToLink() const { return m_webViewLink; }

    // The stage record of the battle about to start: from the resume files when "SaveBattleStage"
    // names a saved battle, else from the server; saved to the resume files when it was obtained.
    bool setCurrentSAreaInfo(const std::string& a, const std::string& b, int sArea);
    bool initCardFromNetwork();

    // Login answers.
    bool login();
    bool fulllogin();
    // The full-login "ResponseData" into the player state and the models; false (nothing stored)
    // when it has no "Account" or a value of the wrong type.
    bool applyFullLogin(const Json::Value& data);
    // False (nothing stored) when the value is not an array.
    bool processAccount(const Json::Value& account);
    bool processNotice(const Json::Value& v);
    bool processBanner(const Json::Value& v);
    bool processAreaEvent(const Json::Value& v);
    bool processSpecialAreaEvent(const Json::Value& v);
    bool processSummonEvent(const Json::Value& v);
    bool processUsedList(const Json::Value& v);
    bool processVozItem(const Json::Value& v);
    bool processAttendReward(const Json::Value& v);
    bool processInviteRewardList(const Json::Value& v);
    bool processInviteEventRewardList(const Json::Value& v);

    // Configuration check: the request, then the answer. The answer alone throws kvException 32
    // (and changes nothing) when it is not an object or names a base that is not https.
    bool processGameConfig();
    void processGameConfig(const Json::Value& data);

    // Saved view times and the game day (04:00 to 03:59:59 local time).
    void SaveLoginTime();
    void SaveNoticeViewTime();
    void SaveAttendRewardViewTime();
    bool LoadLoginTime();
    bool LoadNoticeViewTime();
    bool LoadAttendRewardViewTime();
    bool CheckRelogin();
    bool CheckNoticeView();
    bool CheckAttendRewardView();
    bool isNewGameDay(std::time_t saved) const;
    static bool isNewGameDay(std::time_t saved, std::time_t now);

    // Read by the request layer and the screens.
    const std::string& getGameServerBase() const { return m_gameServerBase; }
    const std::string& getPurchaseBase() const { return m_purchaseBase; }
    const std::string& getContentBase() const { return m_cdnAddress; }
    const std::string& getSigningKey() const { return m_credentials[1]; }
    const std::string& getTsType() const { return m_tsType; }
    int getClientOS() const { return m_clientOS; }
    int getSystemCheck() const { return m_systemCheck; }
    const std::string& getSystemSub() const { return m_systemSub; }
    const std::string& getSystemComment() const { return m_systemComment; }
    const std::string& getLatestVersion() const { return m_latestVersion; }
    int getAccountState() const { return m_accountState; }
    void setAccountState(int state) { m_accountState = state; }
    int getAttendDay() const { return m_attendDay; }
    void setAttendDay(int days) { m_attendDay = days; }
    int getAccount21() const { return m_account21; }

    void setAccountId(const std::string& id) { m_accountId = id; }
    void setCardSlot(int slots) { m_cardSlot = slots; }
    void setCurrentHero(HEROTYPE hero) { m_currentHero = hero; }
    HEROTYPE getCurrentHero() const { return m_currentHero; }

    SecureInt& gold() { return m_gold; }
    SecureInt& voz() { return m_voz; }
    SecureInt& friendLimit() { return m_friendLimit; }
    SecureInt& maxStamina() { return m_maxStamina; }
    SecureInt& continueCount() { return m_continueCount; }
    kvDateTime& stageStartTime() { return m_battleStartTime; }
    int getStamina() const { return m_stamina; }
    int getStaminaSeconds() const { return m_staminaSeconds; }
    std::time_t getStaminaTime() const { return m_staminaTime; }
    void setStaminaTime(std::time_t t) { m_staminaTime = t; }
    std::time_t getLoginTime() const { return m_lastLoginTime; }
    std::time_t getNoticeViewTime() const { return m_lastNoticeViewTime; }
    std::time_t getAttendRewardViewTime() const { return m_lastAttendRewardViewTime; }

    static bool isHttpsBase(const std::string& base);
    static constexpr const char* kPurchaseBaseKey = "PurchaseServerBase";

    // Context handed between screens.
    int selectSArea = 0;
    int currentSArea = 0;
    int storyScene = -1;
    int storyPhase = 1;
    unsigned char skipStory = 0;
    unsigned char isFirstPlay = 0;
    unsigned char isCleared = 0;
    int homeFlags = 0;
    std::string migrationCode;
    // The account a verified transfer would bring over; personal data, never logged.
    struct TransferRecord {
        std::string migrationToken;
        std::string sourceUuid;
        std::string sourceXuid;
        int charge = 0;
        int free = 0;
        int total = 0;
    };
    TransferRecord transferRecord;
    std::string webPageAddress;
    std::vector<std::string> webPages;
    std::map<std::string, std::string> webHeaders;
    int migrationResult = 0;
    int historyPage = 0;

private:
    kvUserStatus();

    struct ViewTime {
        const char* key;
        SecureInt kvUserStatus::*field;
    };
    void saveViewTime(const ViewTime& t);
    bool loadViewTime(const ViewTime& t);

    std::unique_ptr<kvUserFriendsMgr> m_friendsMgr;
    std::unique_ptr<kvUserCardMgr> m_cardMgr;
    HEROTYPE m_currentHero = HEROTYPE_DAZO;
    std::string m_accountId;
    SecureInt m_cardSlot;
    SecureInt m_goddessProvided;
    SecureInt m_gold;
    SecureInt m_voz;
    SecureInt m_friendPoint;
    SecureInt m_friendLimit;
    SecureInt m_maxStamina;
    SecureInt m_stamina;
    std::time_t m_staminaTime = 0;
    SecureInt m_staminaSeconds;
    SecureInt m_account18;
    SecureInt m_account21;
    SecureInt m_accountState;
    SecureInt m_account23;
    SecureInt m_account24;
    SecureInt m_attendDay;
    SecureInt m_couponFunction;
    SecureInt m_guestLoginFunction;
    std::string m_cdnAddress;
    std::string m_gameServerBase;
    std::string m_purchaseBase;
    std::string m_tsType;
    std::array<std::string, 4> m_credentials; // held in memory only, never logged
    std::string m_nickName;
    std::string m_account1;
    SecureInt m_lastLoginTime;
    SecureInt m_lastNoticeViewTime;
    SecureInt m_lastAttendRewardViewTime;
    SecureInt m_collectedFriendPoint;
    SecureInt m_account29;
    int m_clientOS = 2;
    SecureInt m_continueCount;
    SecureInt m_systemCheck;
    std::string m_systemSub;
    std::string m_systemComment;
    std::string m_latestVersion;
    int m_webViewLink = 0;
    kvDateTime m_battleStartTime;
};
