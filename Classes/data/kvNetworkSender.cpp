/*
 * Builds the form bodies of the game's server operations, sends them through kvNetworkMgr and
 * turns the server's result code into true, false or a thrown kvException. Operations pass through
 * Request, whose rule argument fixes how results other than 1 and failed requests are reported;
 * SendStartBattle alone sends nothing. Some then read the response data, which stays in the
 * manager until the next answer replaces it, and copy values into kvUserStatus or pass them to a
 * delegate. The others leave the answer there for the caller, who should read it only after true.
 */
#include "data/kvNetworkSender.h"

#include "data/kvException.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <json/value.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

kvNetworkSender* kvNetworkSender::m_Instance = nullptr;

namespace {

// Refers to the manager's own value, not a copy. Another request made while the reference is in
// use would swap the data beneath it, so delegates must not send requests from their callbacks.
const Json::Value& responseData() {
    return kvNetworkMgr::Instance()->getResponseData();
}

// A list answer: [count, entry 1, ...]; anything else cannot be read.
const Json::Value& listAnswer() {
    const Json::Value& d = responseData();
    // Besides rejecting other types, this guarantees at least the count entry, which entriesToRead
    // relies on when it subtracts 1 from the size.
    if (!d.isArray() || d.empty())
        throw kvException_UNREADABLE_ANSWER;
    return d;
}

// Entries present, never more than the count.
Json::ArrayIndex entriesToRead(const Json::Value& d, int count) {
    // A negative count must stop here, since the cast to the unsigned index type would make it
    // huge. With count 10 and an array of 4 elements, 3 entries are read.
    if (count <= 0)
        return 0;
    return std::min<Json::ArrayIndex>(static_cast<Json::ArrayIndex>(count), d.size() - 1);
}

// Entries 10 and 11 are not read. An entry beyond the end of a short array gives 0 or an empty
// text, so a short entry is still reported rather than refused.
void fillFriend(const Json::Value& e, FriendInfo& f) {
    f.accountId = kvJsonText::toText(kvJsonText::item(e, 0));
    f.nickname = kvJsonText::toText(kvJsonText::item(e, 1));
    f.level = kvJsonText::toShort(kvJsonText::item(e, 2));
    f.cardIndex = kvJsonText::toInt(kvJsonText::item(e, 3));
    f.cardLevel = kvJsonText::toShort(kvJsonText::item(e, 4));
    // Passes the current value as the preset, which lets the helper list start from 1 where the
    // friend list starts from 0. It survives only when the entry has no text form, such as a JSON
    // number.
    f.skillLevel = kvJsonText::toShort(kvJsonText::item(e, 5), f.skillLevel);
    f.hp = kvJsonText::toInt(kvJsonText::item(e, 6));
    f.attack = kvJsonText::toInt(kvJsonText::item(e, 7));
    f.heal = kvJsonText::toInt(kvJsonText::item(e, 8));
    f.firstTime = kvJsonText::toText(kvJsonText::item(e, 9));
    f.secondTime = kvJsonText::toText(kvJsonText::item(e, 12));
}

int atLeastOne(int v) {
    return v < 1 ? 1 : v;
}

} // namespace

kvNetworkSender* kvNetworkSender::Instance() {
    if (!m_Instance)
        m_Instance = new kvNetworkSender();
    return m_Instance;
}

// Works byte by byte on everything outside the unreserved characters, so a space becomes %20
// rather than a plus sign, and "a b&c" becomes "a%20b%26c". The loop variable is unsigned because
// a byte above 127 would otherwise give a negative index into the digit table.
std::string kvNetworkSender::EncodeFormValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Replaces each %s with an encoded text and each %d with a decimal number, while the rest of the
// format, including its & and = signs, is copied as it stands. "A=%s&B=%d" with "x y" and 5 gives
// "A=x%20y&B=5". Encoding only the values keeps an & inside a name from starting a new field.
std::string kvNetworkSender::FormatBody(const char* format, std::initializer_list<FormArg> args) {
    std::string out;
    auto next = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            // The kinds must match in order as well as in number: text for %s, a number for %d. A
            // mismatch is a programming error and throws before anything is sent.
            if (next == args.end() || next->isText != (p[1] == 's'))
                throw std::logic_error("body format and values differ");
            out += next->isText ? EncodeFormValue(next->text) : std::to_string(next->number);
            ++next;
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    if (next != args.end())
        throw std::logic_error("body format and values differ");
    return out;
}

// Result 1 is success under every rule. For other results, One and Quiet return false, Any throws
// the code, the Listed rules throw only certain codes, and Accepted returns whether the code is in
// the given list. A failed request throws 33 or 32 unless the rule is Quiet or
// failedTransferIsFalse is set.
bool kvNetworkSender::Request(const char* path, std::string body, int kind, Rule rule,
                              std::initializer_list<int> accepted, EServerType server,
                              bool failedTransferIsFalse) {
    // Cleared first, so that after a failed request the code reads 0 and not the result of an
    // earlier operation.
    m_lastResultCode = 0;
    m_path = path;
    m_body = std::move(body);
    kvNetworkMgr* mgr = kvNetworkMgr::Instance();
    if (!mgr->RequestToServer(m_path, m_body, static_cast<EPacketType>(kind), server)) {
        // This covers an unreadable answer as well as a failed transfer, since the manager returns
        // false for both.
        if (rule == Rule::Quiet || failedTransferIsFalse)
            return false;
        // A transfer error is always worth a retry, even after a status 200 line.
        throw(mgr->lastTransferFailed() || mgr->getHttpStatus() != 200) ? kvException_NETWORK_FAIL
                                                                        : kvException_UNREADABLE_ANSWER;
    }
    const int result = mgr->getServerResult();
    m_lastResultCode = result;
    if (result == 1)
        return true;
    switch (rule) {
    case Rule::One:
    case Rule::Quiet:
        return false;
    case Rule::Any:
        throw static_cast<kvException>(result);
    case Rule::Listed:
    case Rule::ListedWith8:
        // Result 9 throws under both Listed rules. Result 8 throws only under ListedWith8 and is a
        // plain false under Listed; a code outside the list, such as 3, is false under both.
        for (int code : {2, 4, 5, 7, 9, 10, 11, 15})
            if (result == code)
                throw static_cast<kvException>(result);
        if (rule == Rule::ListedWith8 && result == 8)
            throw static_cast<kvException>(result);
        return false;
    case Rule::Accepted:
        // A 1 in the list has no effect, because result 1 has already returned above. The exact
        // code stays in m_lastResultCode for telling the accepted outcomes apart.
        return std::find(accepted.begin(), accepted.end(), result) != accepted.end();
    }
    return false;
}

// Rule::Quiet only stops Request from throwing on results and failed requests. This wrapper also
// turns exceptions from building the body or reading the answer into false.
bool kvNetworkSender::Quiet(const std::function<bool()>& operation) {
    try {
        return operation();
    } catch (...) {
        return false;
    }
}

// Account.

bool kvNetworkSender::SendRegister(const std::string& kakaoId, const std::string& nickName,
                                   const std::string& playerKey, const std::string& deviceModel) {
    // The number after the body is the request kind, which the manager stores. Under this rule a
    // refusal by the server is false, while a failed request still throws.
    return Request("/account/register.php",
                   FormatBody("KakaoID=%s&NickName=%s&PlayerKey=%s&DeviceModel=%s",
                              {kakaoId, nickName, playerKey, deviceModel}),
                   2, Rule::One);
}

bool kvNetworkSender::SendFullLogin(const std::string& accountId, const std::string& characterId,
                                    int clientOS, const std::string& deviceModel) {
    // Rule::Any leaves no false outcome: the call returns true or throws, so a caller has to catch
    // kvException to learn of a refused login.
    return Request("/account/login.php",
                   FormatBody("AccountID=%s&CharacterID=%s&ClientOS=%d&DeviceModel=%s",
                              {accountId, characterId, clientOS, deviceModel}),
                   3, Rule::Any);
}

bool kvNetworkSender::SendLogin(const std::string& accountId, const std::string& characterId) {
    return Quiet([&] {
        if (!Request("/account/account.php",
                     FormatBody("AccountID=%s&CharacterID=%s", {accountId, characterId}), 3, Rule::Quiet))
            return false;
        // Year, month, day, hour and minute of the local time, without leading zeros or separators.
        std::tm tm{};
        const std::time_t now = eng::Clock::wallSeconds();
        localtime_r(&now, &tm);
        // tm_year counts from 1900 and tm_mon from 0, hence the two additions. In the third month,
        // on the fifth day at 7:09, the part after the year is "3579".
        const std::string stamp = std::to_string(tm.tm_year + 1900) + std::to_string(tm.tm_mon + 1) +
                                  std::to_string(tm.tm_mday) + std::to_string(tm.tm_hour) +
                                  std::to_string(tm.tm_min);
        eng::Settings* settings = eng::Settings::getInstance();
        // Reached only after result 1, so a failed login keeps the previous stamp. The flush
        // follows the write so that the new value is included.
        settings->setStringForKey("lastLogin", stamp);
        settings->flush();
        return true;
    });
}

bool kvNetworkSender::SendNicknameChange(const std::string& kakaoId, const std::string& nickName) {
    return Request("/account/nickname_change.php", FormatBody("KakaoID=%s&NickName=%s", {kakaoId, nickName}),
                   74, Rule::One);
}

bool kvNetworkSender::SendSelectCharacter(const std::string& accountId, short charType) {
    return Quiet([&] {
        if (!Request("/account/character.php",
                     FormatBody("AccountID=%s&CharType=%d", {accountId, static_cast<int>(charType)}), 5,
                     Rule::Quiet))
            return false;
        const Json::Value& d = responseData();
        std::string unused;
        // Only the presence of a text form is tested, and the text itself is dropped. Null and
        // missing entries pass as empty text; a number, array or object at one of these positions
        // makes the selection fail.
        for (Json::ArrayIndex i : {0u, 7u, 8u})
            if (!kvJsonText::textForm(&kvJsonText::item(d, i), unused))
                return false;
        return true;
    });
}

bool kvNetworkSender::SendSkipTutorial(const std::string& accountId) {
    return Request("/account/tutorial_skip.php", FormatBody("AccountID=%s", {accountId}), 50, Rule::One);
}

bool kvNetworkSender::SendGetUniqueIDByKakaoID(const std::string& kakaoId) {
    return Request("/account/accountid_by_kakaoid.php", FormatBody("KakaoID=%s", {kakaoId}), 33, Rule::One);
}

bool kvNetworkSender::SendVersionCheckNew(int clientOS, const std::string& appVersion,
                                          const std::string& workType) {
    // Any result but 1 arrives as an exception carrying the server's code, so the caller sorts the
    // outcomes in its handler.
    return Request("/account/version_check_new.php",
                   FormatBody("ClientOS=%d&AppVersion=%s&WorkType=%s", {clientOS, appVersion, workType}), 76,
                   Rule::Any);
}

bool kvNetworkSender::SendQuitTheGame(const std::string& accountId) {
    return Request("/account/quit.php", FormatBody("AccountID=%s", {accountId}), 200, Rule::One);
}

bool kvNetworkSender::SendCancelQuitTheGame(const std::string& accountId) {
    return Request("/account/unquit.php", FormatBody("AccountID=%s", {accountId}), 200, Rule::One);
}

bool kvNetworkSender::SendUnregister(const std::string& accountId) {
    return Request("/account/unregister.php", FormatBody("AccountID=%s", {accountId}), 202, Rule::One);
}

// Cards.

bool kvNetworkSender::SendGetCardList(const std::string& accountId) {
    return Quiet([&] {
        return Request("/card/cardlist.php", FormatBody("AccountID=%s", {accountId}), 6, Rule::Quiet);
    });
}

bool kvNetworkSender::SendGetCardDeckInfoMulti(const std::string& accountId) {
    return Quiet([&] {
        return Request("/card/carddeck_multi.php", FormatBody("AccountID=%s", {accountId}), 7, Rule::Quiet);
    });
}

bool kvNetworkSender::SendCardOnDeckMulti(const std::string& accountId, const std::string& characterId,
                                          int useDeckNo, const int* handles, int count) {
    // Returns before Request is reached, so m_lastResultCode still holds the previous operation's
    // code.
    if (!handles)
        return false;
    std::string body =
        FormatBody("AccountID=%s&CharacterID=%s&UseDeckNo=%d", {accountId, characterId, useDeckNo});
    // The number of fields depends on count, so they are appended by hand instead of through a
    // format. Field names start at 1 and the array at 0: handles 7 and 9 give
    // "&CardID1=7&CardID2=9". The array must hold at least count values; a count of 0 or less adds
    // no field.
    for (int i = 1; i <= count; ++i)
        body += "&CardID" + std::to_string(i) + "=" + std::to_string(handles[i - 1]);
    return Request("/card/ondeck_multi.php", std::move(body), 8, Rule::Any);
}

bool kvNetworkSender::SendSummonPremiumCard(const std::string& accountId, const std::string& characterId) {
    // A refusal with one of the listed codes throws, and other codes give false, so callers need
    // to handle both.
    return Request("/card/premiumsummon.php",
                   FormatBody("AccountID=%s&CharacterID=%s", {accountId, characterId}), 9, Rule::Listed);
}

bool kvNetworkSender::SendSummonCollaboPointCard(const std::string& accountId,
                                                 const std::string& characterId) {
    return Request("/card/collabopoint_summon.php",
                   FormatBody("AccountID=%s&CharacterID=%s", {accountId, characterId}), 10, Rule::Listed);
}

bool kvNetworkSender::SendEvolutionCard(const std::string& accountId, int cardId) {
    return Request("/card/evolution.php", FormatBody("AccountID=%s&CardID=%d", {accountId, cardId}), 11,
                   Rule::Listed);
}

bool kvNetworkSender::SendReinforceCard(const std::string& accountId, int cardId, int material1,
                                        int material2, int material3, int material4, int material5) {
    // The five material fields are sent on each call, whatever their values, so the body has a
    // fixed shape.
    return Request(
        "/card/reinforce.php",
        FormatBody("AccountID=%s&CardID=%d&Material1=%d&Material2=%d&Material3=%d&Material4=%d&Material5=%d",
                   {accountId, cardId, material1, material2, material3, material4, material5}),
        12, Rule::Listed);
}

bool kvNetworkSender::SendProvideGoddessCard(const std::string& accountId, const std::string& characterId,
                                             short cardSetIndex) {
    return Request("/card/provide_goddess.php",
                   FormatBody("AccountID=%s&CharacterID=%s&CardSetIndex=%d",
                              {accountId, characterId, static_cast<int>(cardSetIndex)}),
                   13, Rule::Any);
}

bool kvNetworkSender::SendSellCard(const std::string& accountId, const std::array<int, 10>& c) {
    // The ten slots are sent as given, in array order, with c[0] as SellCard1.
    if (!Request("/card/sell.php",
                 FormatBody("AccountID=%s&SellCard1=%d&SellCard2=%d&SellCard3=%d&SellCard4=%d&SellCard5=%d&"
                            "SellCard6=%d&SellCard7=%d&SellCard8=%d&SellCard9=%d&SellCard10=%d",
                            {accountId, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}),
                 14, Rule::Listed))
        return false;
    const Json::Value& d = responseData();
    // The server has already answered 1 at this point, so this exception means an unreadable
    // answer and not a refused sale. The stored gold keeps its old value.
    if (!d.isArray() || d.empty())
        throw kvException_UNREADABLE_ANSWER;
    std::int32_t gold = 0;
    kvJsonText::JSONStringToLong(&d[0], &gold);
    // The answer's figure replaces the stored gold; nothing is added to it. The text "1500" sets
    // it to 1500 whatever it was before.
    kvUserStatus::Instance()->gold() = gold;
    return true;
}

bool kvNetworkSender::SendRequestOwnedCardList(const std::string& accountId) {
    // Unlike the other card requests, result 8 is thrown here too.
    return Request("/card/cardindexlist.php", FormatBody("AccountID=%s", {accountId}), 18, Rule::ListedWith8);
}

// Stage and battle.

bool kvNetworkSender::SendStageInfo(const std::string& accountId, const std::string& characterId, short sArea,
                                    SAreaInfo* record, const std::string& selectHelperId, int useDeckNo) {
    if (!Request("/stage/stage_new.php",
                 FormatBody("AccountID=%s&CharacterID=%s&SArea=%d&SelectHelperID=%s&UseDeckNo=%d",
                            {accountId, characterId, static_cast<int>(sArea), selectHelperId, useDeckNo}),
                 15, Rule::Listed))
        return false;
    // Filled aside and kept only when the whole answer fits the record.
    const Json::Value& d = responseData();
    // The stamina and start time are also read into locals first, so an unreadable answer throws
    // before the caller's record or the user status has changed.
    SAreaInfo filled;
    filled.clear();
    if (!filled.readAnswer(d))
        throw kvException_UNREADABLE_ANSWER;
    filled.setReceiptTime(static_cast<std::int32_t>(eng::Clock::wallSeconds()));
    // The positions of the last two values move with the number of waves, at five entries per
    // wave: with 3 waves the stamina is entry 21 and the start time entry 22. The count therefore
    // has to come from the record just read.
    const auto n = static_cast<Json::ArrayIndex>(filled.waveCount);
    const int stamina = kvJsonText::toInt(d[5 * n + 6]);
    const kvDateTime started(kvJsonText::toText(d[5 * n + 7]));
    // The record is optional. Without one, the stamina and start time are still stored.
    if (record)
        *record = filled;
    kvUserStatus* user = kvUserStatus::Instance();
    user->SetStamina(stamina);
    user->stageStartTime() = started;
    return true;
}

bool kvNetworkSender::SendStartBattle(const std::string&, const std::string&, short) {
    // No request is made; the code is set to 1 so that it reads like a successful operation.
    m_lastResultCode = 1;
    return true;
}

bool kvNetworkSender::SendEndBattle(const std::string& accountId, const std::string& characterId,
                                    short sArea) {
    // Kinds 0 to 7 supply the fields from HP to DAMAGE_ATTR in that order, so changing the order
    // of the fields means changing the numbers too. Without a log source each field is an empty
    // JSON list, sent encoded as "%5B%5D".
    auto log = [this](int kind) { return m_stageLog ? m_stageLog(kind) : std::string("[]"); };
    return Request(
        "/battle/end.php",
        FormatBody("AccountID=%s&CharacterID=%s&SArea=%d&HP=%s&TURN=%s&CONTINUE=%s&COMBO=%s&CHAIN=%s&"
                   "CHAIN_ATTR=%s&DAMAGE=%s&DAMAGE_ATTR=%s",
                   {accountId, characterId, static_cast<int>(sArea), log(0), log(1), log(2), log(3), log(4),
                    log(5), log(6), log(7)}),
        18, Rule::One);
}

bool kvNetworkSender::SendContinueBattle(const std::string& accountId, const std::string& characterId,
                                         int stageNum) {
    return Request("/battle/continue.php",
                   FormatBody("AccountID=%s&CharacterID=%s&StageNum=%d", {accountId, characterId, stageNum}),
                   19, Rule::One);
}

bool kvNetworkSender::SendRequestContinueBattleCount(const std::string& accountId,
                                                     const std::string& characterId) {
    if (!Request("/battle/continue_count.php",
                 FormatBody("AccountID=%s&CharacterID=%s", {accountId, characterId}), 19, Rule::One))
        return false;
    const Json::Value& d = responseData();
    // Tested before the stored count is touched, so an unreadable answer leaves the old one in
    // place.
    if (!d.isArray() || d.empty())
        throw kvException_UNREADABLE_ANSWER;
    kvUserStatus::Instance()->continueCount() = kvJsonText::toShort(d[0]);
    return true;
}

// Social.

bool kvNetworkSender::SendGetFriendList(const std::string& accountId, kvFriendInfoDelegate* delegate) {
    if (!Request("/friend/list.php", FormatBody("AccountID=%s", {accountId}), 21, Rule::One))
        return false;
    const Json::Value& d = listAnswer();
    const int count = kvJsonText::toInt(d[0]);
    // The announced count is the server's figure and can exceed the number of updates that follow,
    // for example 10 announced with 3 entries present. A delegate should not wait for that many.
    if (delegate)
        delegate->onFriendInfoBegin(count);
    const Json::ArrayIndex entries = entriesToRead(d, count);
    for (Json::ArrayIndex i = 1; i <= entries; ++i) {
        // A fresh object per entry, so no field carries over from the previous friend. The
        // delegate gets its address and has to copy what it wants to keep past the callback.
        FriendInfo info;
        fillFriend(d[i], info);
        if (delegate)
            delegate->onFriendInfoUpdate(&info);
    }
    if (delegate)
        delegate->onFriendInfoEnd();
    return true;
}

bool kvNetworkSender::SendRemoveFriend(const std::string& accountId, const std::string& friendId) {
    return Request("/friend/remove.php", FormatBody("AccountID=%s&FriendID=%s", {accountId, friendId}), 23,
                   Rule::One);
}

bool kvNetworkSender::SendAcceptFriendRequest(const std::string& senderId, const std::string& receiverId,
                                              int messageId) {
    // Results 4, 5 and 8 return true as well as 1, so true alone does not mean that the server
    // answered 1.
    return Request("/friend/acceptfriendrequest.php",
                   FormatBody("SenderID=%s&ReceiverID=%s&MessageID=%d", {senderId, receiverId, messageId}),
                   22, Rule::Accepted, {1, 4, 5, 8});
}

bool kvNetworkSender::SendGetHelperList(const std::string& accountId, const std::string& characterId,
                                        int characterLevel, kvHelperInfoDelegate* delegate) {
    if (!Request("/friend/helperlist.php",
                 FormatBody("AccountID=%s&CharacterID=%s&CharacterLevel=%d",
                            {accountId, characterId, characterLevel}),
                 31, Rule::One))
        return false;
    const Json::Value& d = listAnswer();
    // The count is cut to a signed 16-bit value, unlike the friend list's: "65537" announces 1. A
    // negative count is announced as it is and then reads no entries.
    const int count = static_cast<short>(static_cast<unsigned short>(kvJsonText::toInt(d[0])));
    if (delegate)
        delegate->onHelperInfoBegin(count);
    const Json::ArrayIndex entries = entriesToRead(d, count);
    for (Json::ArrayIndex i = 1; i <= entries; ++i) {
        HelperInfo info;
        // Must be set before fillFriend, which uses it as the preset for entry 5.
        info.skillLevel = 1;
        fillFriend(d[i], info);
        // The index names a static card row, and values below 1 are raised to 1, so the delegate
        // never sees a zero or negative row from here.
        if (info.cardIndex < 1)
            info.cardIndex = 1;
        if (delegate)
            delegate->onHelperInfoUpdate(&info);
    }
    if (delegate)
        delegate->onHelperInfoEnd();
    return true;
}

bool kvNetworkSender::SendGetMessageList(const std::string& accountId, kvMessageInfoDelegate* delegate) {
    if (!Request("/message/list.php", FormatBody("AccountID=%s", {accountId}), 26, Rule::One))
        return false;
    const Json::Value& d = listAnswer();
    const int count = static_cast<short>(static_cast<unsigned short>(kvJsonText::toInt(d[0])));
    // Read once before the loop, so the same setting decides for the whole list which mails are
    // reported.
    CONFIG_INFO config;
    kvUserStatus::Instance()->getGameConfig(config);
    if (delegate)
        delegate->onMessageInfoBegin(count);
    const Json::ArrayIndex entries = entriesToRead(d, count);
    // Presets for entries 10 to 16, in order. They stand in for an entry without a text form; null
    // or a missing entry still reads as 0.
    static const int defaults[7] = {1, 1, 1, 1, 80, 70, 50};
    for (Json::ArrayIndex i = 1; i <= entries; ++i) {
        const Json::Value& e = d[i];
        MessageInfo info;
        // The fields do not follow the order of the entries: the id is entry 6, the kind entry 0,
        // and the fourth text entry 5, because entry 4 is a number.
        info.messageId = kvJsonText::toInt(kvJsonText::item(e, 6));
        info.kind = kvJsonText::toInt(kvJsonText::item(e, 0));
        info.texts = {kvJsonText::toText(kvJsonText::item(e, 1)), kvJsonText::toText(kvJsonText::item(e, 2)),
                      kvJsonText::toText(kvJsonText::item(e, 3)), kvJsonText::toText(kvJsonText::item(e, 5))};
        info.value1 = kvJsonText::toShort(kvJsonText::item(e, 4));
        info.value2 = kvJsonText::toShort(kvJsonText::item(e, 9));
        info.giftKind = kvJsonText::toShort(kvJsonText::item(e, 7));
        info.giftText = kvJsonText::toText(kvJsonText::item(e, 8));
        // Mails of kind 2 are dropped, and those of kind 4 unless guestLoginFunction is 1. The
        // announced count still includes them, so fewer updates than announced are normal.
        if (info.kind == 2 || (info.kind == 4 && config.guestLoginFunction != 1))
            continue;
        for (Json::ArrayIndex v = 0; v < 7; ++v)
            info.values[v] = kvJsonText::toInt(kvJsonText::item(e, 10 + v), defaults[v]);
        if (delegate)
            delegate->onMessageInfoUpdate(&info);
    }
    if (delegate)
        delegate->onMessageInfoEnd();
    return true;
}

bool kvNetworkSender::SendRemoveMessage(const std::string& accountId, int messageId) {
    // Result 4 counts as success along with 1.
    return Request("/message/remove.php", FormatBody("AccountID=%s&MessageID=%d", {accountId, messageId}), 28,
                   Rule::Accepted, {1, 4});
}

bool kvNetworkSender::SendReadMessage(const std::string& accountId, int messageId) {
    return Request("/message/read.php", FormatBody("AccountID=%s&MessageID=%d", {accountId, messageId}), 29,
                   Rule::One);
}

bool kvNetworkSender::SendReadMessageAndReceive(const std::string& accountId, int messageId) {
    // Results 5 and 8 also return true, so a caller that needs to know whether the server answered
    // 1 must look at the stored result code.
    return Request("/message/read_and_receive.php",
                   FormatBody("AccountID=%s&MessageID=%d", {accountId, messageId}), 29, Rule::Accepted,
                   {1, 5, 8});
}

bool kvNetworkSender::SendRequestFriend(const std::string& senderId, const std::string& receiverId,
                                        const std::string& senderNickName, int charLevel, int cardIndex,
                                        int cardLevel, int skillLevel, int hp, int attack, int heal) {
    // Levels and battle values below 1 are sent as 1, so a card with 0 heal goes out as Heal=1.
    // The card index is sent unchanged.
    return Request(
        "/message/sendfriendrequest.php",
        FormatBody("SenderID=%s&ReceiverID=%s&SenderNickName=%s&CharLevel=%d&CardIndex=%d&CardLevel=%d&"
                   "SkillLevel=%d&HP=%d&Attack=%d&Heal=%d",
                   {senderId, receiverId, senderNickName, atLeastOne(charLevel), cardIndex,
                    atLeastOne(cardLevel), atLeastOne(skillLevel), atLeastOne(hp), atLeastOne(attack),
                    atLeastOne(heal)}),
        27, Rule::Accepted, {1, 5, 8});
}

bool kvNetworkSender::SendPostCardReward(const std::string& accountId, int sArea) {
    // Returns true or throws, since this rule has no false outcome.
    return Request("/account/post_reward.php", FormatBody("AccountID=%s&SArea=%d", {accountId, sArea}), 75,
                   Rule::Any);
}

// Paid actions.

bool kvNetworkSender::SendRestoreStaminaUseVoz(const std::string& accountId, const std::string& characterId) {
    // Nothing in the user status changes here; a new stamina value has to be taken from the answer
    // or from a later request.
    return Request("/account/restore_stamina.php",
                   FormatBody("AccountID=%s&CharacterID=%s", {accountId, characterId}), 40, Rule::One);
}

bool kvNetworkSender::SendExtendCardSlot(const std::string& accountId) {
    return Request("/money/increase_card_slot.php", FormatBody("AccountID=%s", {accountId}), 40, Rule::One);
}

bool kvNetworkSender::SendSendReceipt_AOS(const std::string& accountId, const std::string& billInfo,
                                          const std::string& billdata, const std::string& itemCode) {
    // The only operation sent to the purchase base. PurchaseResultCode is fixed text in the format
    // and takes no value, and the empty list merely fills the place before the server argument.
    return Request("/Purchase_aos.php",
                   FormatBody("AccountID=%s&BillInfo=%s&Billdata=%s&ItemCode=%s&PurchaseResultCode=1",
                              {accountId, billInfo, billdata, itemCode}),
                   60, Rule::One, {}, EServerType_PURCHASE);
}

// Event schedules.

bool kvNetworkSender::SendAreaEvent(const std::string& accountId) {
    // The last argument makes a failed transfer or an unreadable answer return false instead of
    // throwing, so the caller can carry on without the schedule. m_lastResultCode tells the cases
    // apart: 0 after a failed request, the server's code after a refusal.
    return Request("/account/schedule_areaevent.php", FormatBody("AccountID=%s", {accountId}), 78, Rule::One,
                   {}, EServerType_GAME, true);
}

bool kvNetworkSender::SendSpecialArea(const std::string& accountId) {
    // On success the schedule is still unread in the manager's response data and has to be taken
    // before the next request, for instance one of the other two schedules, replaces it.
    return Request("/account/schedule_specialarea.php", FormatBody("AccountID=%s", {accountId}), 79,
                   Rule::One, {}, EServerType_GAME, true);
}

bool kvNetworkSender::SendSummonEvent(const std::string& accountId) {
    // Uses the same failure handling as the other two schedules, so the three can be requested in
    // a row without a handler for transfer errors.
    return Request("/account/schedule_summonevent.php", FormatBody("AccountID=%s", {accountId}), 80,
                   Rule::One, {}, EServerType_GAME, true);
}
