#pragma once

#include "FormFields.h"
#include "GameFixtures.h"

#include <json/json.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace gamesrv {

// Result codes of the stand-in server. 1 is success; the others are this server's own choices.
enum ResultCode : int {
    kResultOk = 1,
    kResultUnknownAccount = 2, // no such account or character (the client goes back to the title)
    kResultNotEnough = 3,      // not enough Voz, friend points or stamina
    kResultAlreadyDone = 5,    // a request, mail or receipt that was already handled
    kResultInvalid = 6,        // a card, deck, stage or item that does not fit the account
    kResultFriendsFull = 8,    // the sender's friend list has reached its limit
    kResultCardBoxFull = 15,   // the owned cards fill the account's card slots
    kResultNoReceiver = 17,    // a friend request to an id that names no other account
    kResultRejected = 99,      // the request itself was refused (signature, headers, body)
};

struct Answer {
    int result = kResultOk;
    Json::Value data = "";
};

// The game behind the endpoints: accounts kept in memory, seeded from the fixtures. Every
// operation takes the decoded, already validated form fields of its endpoint.
class GameService {
public:
    struct Settings {
        std::string domain;     // replaces "Domain" of the configuration answer when not empty
        std::string cdnAddress; // replaces "CDN_ADDRESS" when not empty
        std::string tsType;     // replaces "TS_Type" when not empty
    };

    GameService(GameFixtures fixtures, Settings settings, std::function<std::time_t()> now);

    Answer versionCheck(const FormFields& f);
    Answer registerAccount(const FormFields& f);
    Answer fullLogin(const FormFields& f);
    Answer shortLogin(const FormFields& f);
    Answer nicknameChange(const FormFields& f);
    Answer character(const FormFields& f);
    Answer tutorialSkip(const FormFields& f);
    Answer accountIdByKakaoId(const FormFields& f);
    Answer quit(const FormFields& f);
    Answer unquit(const FormFields& f);
    Answer unregister(const FormFields& f);
    Answer cardList(const FormFields& f);
    Answer deckList(const FormFields& f);
    Answer setDecks(const FormFields& f);
    Answer premiumSummon(const FormFields& f);
    Answer collaboSummon(const FormFields& f);
    Answer evolution(const FormFields& f);
    Answer reinforce(const FormFields& f);
    Answer provideGoddess(const FormFields& f);
    Answer sell(const FormFields& f);
    Answer cardBook(const FormFields& f);
    Answer stageStart(const FormFields& f);
    Answer battleEnd(const FormFields& f);
    Answer battleContinue(const FormFields& f);
    Answer continueCount(const FormFields& f);
    Answer friendList(const FormFields& f);
    Answer friendRemove(const FormFields& f);
    Answer friendAccept(const FormFields& f);
    Answer helperList(const FormFields& f);
    Answer messageList(const FormFields& f);
    Answer messageRemove(const FormFields& f);
    Answer messageRead(const FormFields& f);
    Answer messageReceive(const FormFields& f);
    Answer friendRequest(const FormFields& f);
    Answer restoreStamina(const FormFields& f);
    Answer increaseCardSlot(const FormFields& f);
    Answer purchase(const FormFields& f);

    // One line per receipt decided (credited with the amount, already credited, refused with the
    // code), naming the receipt by a digest; goes to the request log.
    void setRecord(std::function<void(const std::string&)> record) { record_ = std::move(record); }

    // The fixture's whole answer for an endpoint path, when the fixtures give one.
    const Json::Value* fixedAnswer(const std::string& path) const;

    // For tests: the account's current values, or null when unknown.
    Json::Value snapshot(const std::string& accountId) const;

private:
    struct Account {
        std::string kakaoId;
        Json::Value account;   // the positional Account array, all texts
        Json::Value character; // the positional character array
        std::map<std::int64_t, Json::Value> cards;
        int currentDeck = 1;                  // 1 to 6
        std::array<std::int64_t, 30> slots{}; // handle per deck slot 1 to 30, 0 empty
        Json::Value friends = Json::arrayValue;
        Json::Value mail = Json::arrayValue;
        std::set<std::int64_t> cardBook;
        std::int64_t maxStamina = 0;
        std::int64_t continues = 0;
        std::int64_t stageStarted = -1;
    };

    Account* find(const std::string& accountId);
    Account* find(const std::string& accountId, const std::string& characterId);
    Account* findByKakao(const std::string& kakaoId);
    Account makeAccount(const Json::Value& seed);
    std::int64_t addCard(Account& a, std::int64_t dataIdx, std::int64_t level);
    bool inAnyDeck(const Account& a, std::int64_t handle) const;
    std::int64_t price(const char* name) const;
    // A kind's consolidation values from the shop fixtures (null when not listed).
    const Json::Value& kind(std::int64_t dataIdx) const;
    double materialExp(const Json::Value& target, const Json::Value& material) const;
    std::string nowText() const;
    void record(const std::string& line) const;

    const GameFixtures fixtures_; // read only: a lookup of a missing key must not add it
    Settings settings_;
    std::function<std::time_t()> now_;
    std::map<std::string, Account> accounts_;
    std::set<std::string> receipts_;
    std::set<std::pair<std::string, std::string>> helperRequests_; // (sender, fixture helper) asked
    std::function<void(const std::string&)> record_;
    std::int64_t nextAccount_ = 100001;
    std::int64_t nextCharacter_ = 200001;
    std::int64_t nextHandle_ = 5001;
    std::int64_t nextMessage_ = 9001;
    std::size_t summonCursor_ = 0;
    std::size_t gradeCursor_ = 0;
    std::size_t collaboCursor_ = 0;
};

} // namespace gamesrv
