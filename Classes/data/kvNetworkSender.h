#pragma once

#include "data/SAreaInfo.h"
#include "data/kvFriendInfoDelegate.h"
#include "data/kvHelperInfoDelegate.h"
#include "data/kvJsonText.h"
#include "data/kvMessageInfoDelegate.h"
#include "data/kvNetworkMgr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// One operation per server endpoint. Each formats its path and form body (every text value
// percent-encoded, numbers in decimal), runs the transport and applies its result rule; a failed
// transfer throws kvException 33 (32 when a status 200 answer could not be read).
class kvNetworkSender {
public:
    static kvNetworkSender* Instance();

    int getLastResultCode() const { return m_lastResultCode; }
    const std::string& getPath() const { return m_path; }
    const std::string& getBody() const { return m_body; }

    // Account.
    bool SendRegister(const std::string& kakaoId, const std::string& nickName, const std::string& playerKey,
                      const std::string& deviceModel);
    bool SendFullLogin(const std::string& accountId, const std::string& characterId, int clientOS,
                       const std::string& deviceModel);
    bool SendLogin(const std::string& accountId, const std::string& characterId);
    bool SendNicknameChange(const std::string& kakaoId, const std::string& nickName);
    bool SendSelectCharacter(const std::string& accountId, short charType);
    bool SendSkipTutorial(const std::string& accountId);
    bool SendGetUniqueIDByKakaoID(const std::string& kakaoId);
    bool SendVersionCheckNew(int clientOS, const std::string& appVersion, const std::string& workType);
    bool SendQuitTheGame(const std::string& accountId);
    bool SendCancelQuitTheGame(const std::string& accountId);
    bool SendUnregister(const std::string& accountId);

    // Cards.
    bool SendGetCardList(const std::string& accountId);
    bool SendGetCardDeckInfoMulti(const std::string& accountId);
    bool SendCardOnDeckMulti(const std::string& accountId, const std::string& characterId, int useDeckNo,
                             const int* handles, int count);
    bool SendSummonPremiumCard(const std::string& accountId, const std::string& characterId);
    bool SendSummonCollaboPointCard(const std::string& accountId, const std::string& characterId);
    bool SendEvolutionCard(const std::string& accountId, int cardId);
    bool SendReinforceCard(const std::string& accountId, int cardId, int material1, int material2,
                           int material3, int material4, int material5);
    bool SendProvideGoddessCard(const std::string& accountId, const std::string& characterId,
                                short cardSetIndex);
    bool SendSellCard(const std::string& accountId, const std::array<int, 10>& sellCards);
    bool SendRequestOwnedCardList(const std::string& accountId);

    // Stage and battle.
    bool SendStageInfo(const std::string& accountId, const std::string& characterId, short sArea,
                       SAreaInfo* record, const std::string& selectHelperId, int useDeckNo);
    bool SendStartBattle(const std::string& accountId, const std::string& characterId, short sArea);
    bool SendEndBattle(const std::string& accountId, const std::string& characterId, short sArea);
    bool SendContinueBattle(const std::string& accountId, const std::string& characterId, int stageNum);
    bool SendRequestContinueBattleCount(const std::string& accountId, const std::string& characterId);

    // Social.
    bool SendGetFriendList(const std::string& accountId, kvFriendInfoDelegate* delegate);
    bool SendRemoveFriend(const std::string& accountId, const std::string& friendId);
    bool SendAcceptFriendRequest(const std::string& senderId, const std::string& receiverId, int messageId);
    bool SendGetHelperList(const std::string& accountId, const std::string& characterId, int characterLevel,
                           kvHelperInfoDelegate* delegate);
    bool SendGetMessageList(const std::string& accountId, kvMessageInfoDelegate* delegate);
    bool SendRemoveMessage(const std::string& accountId, int messageId);
    bool SendReadMessage(const std::string& accountId, int messageId);
    bool SendReadMessageAndReceive(const std::string& accountId, int messageId);
    bool SendRequestFriend(const std::string& senderId, const std::string& receiverId,
                           const std::string& senderNickName, int charLevel, int cardIndex, int cardLevel,
                           int skillLevel, int hp, int attack, int heal);
    bool SendPostCardReward(const std::string& accountId, int sArea);

    // Paid actions.
    bool SendRestoreStaminaUseVoz(const std::string& accountId, const std::string& characterId);
    bool SendExtendCardSlot(const std::string& accountId);
    bool SendSendReceipt_AOS(const std::string& accountId, const std::string& billInfo,
                             const std::string& billdata, const std::string& itemCode);

    // Event schedules: a failed transfer returns false instead of throwing.
    bool SendAreaEvent(const std::string& accountId);
    bool SendSpecialArea(const std::string& accountId);
    bool SendSummonEvent(const std::string& accountId);

    // The battle log the end-of-battle request carries: the bracketed list of one logged value
    // (kinds 0 to 7: HP, TURN, CONTINUE, COMBO, CHAIN, CHAIN_ATTR, DAMAGE, DAMAGE_ATTR) over the
    // saved waves. Set by the battle-resume side; "[]" for every kind until then.
    using StageLogSource = std::function<std::string(int kind)>;
    void setStageLogSource(StageLogSource source) { m_stageLog = std::move(source); }

    // The answer readers of the masked-integer rules.
    static void JSONStringToInt(const Json::Value* v, int* t) { kvJsonText::JSONStringToInt(v, t); }
    static void JSONStringToShort(const Json::Value* v, short* t) { kvJsonText::JSONStringToShort(v, t); }
    static void JSONStringToLong(const Json::Value* v, std::int32_t* t) {
        kvJsonText::JSONStringToLong(v, t);
    }
    static void JSONStringToUInt32(const Json::Value* v, std::uint32_t* t) {
        kvJsonText::JSONStringToUInt32(v, t);
    }
    static void JSONStringToULong(const Json::Value* v, std::uint32_t* t) {
        kvJsonText::JSONStringToULong(v, t);
    }

    // Percent-encodes all but the unreserved characters (application/x-www-form-urlencoded).
    static std::string EncodeFormValue(const std::string& text);

    // One placeholder value of a body format: %s takes a text (encoded), %d a number.
    struct FormArg {
        FormArg(const std::string& t) : isText(true), text(t) {} // NOLINT(google-explicit-constructor)
        FormArg(const char* t) : isText(true), text(t) {}        // NOLINT(google-explicit-constructor)
        FormArg(int n) : number(n) {}                            // NOLINT(google-explicit-constructor)
        FormArg(long long n) : number(n) {}                      // NOLINT(google-explicit-constructor)
        bool isText = false;
        std::string text;
        long long number = 0;
    };
    static std::string FormatBody(const char* format, std::initializer_list<FormArg> args);

    enum class Rule { One, Any, Listed, ListedWith8, Accepted, Quiet };

private:
    kvNetworkSender() = default;

    // The common operation: request, result code, result rule.
    bool Request(const char* path, std::string body, int kind, Rule rule,
                 std::initializer_list<int> accepted = {}, EServerType server = EServerType_GAME,
                 bool failedTransferIsFalse = false);
    // Runs a quiet operation: every failure inside becomes false.
    bool Quiet(const std::function<bool()>& operation);

    static kvNetworkSender* m_Instance;

    int m_lastResultCode = 0;
    std::string m_path;
    std::string m_body;
    StageLogSource m_stageLog;
};
