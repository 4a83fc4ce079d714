/*
 * Answers the game's requests from accounts that are seeded from fixtures and held in memory. A
 * typical handler finds its account by the form fields, runs its checks, then changes the
 * account's positional JSON arrays and returns an Answer of result code and data. Those arrays
 * keep numbers as decimal texts, so reads go through num and at, writes through str and put. The
 * id counters and the cursors of the summon pools and grades are shared by all accounts. Battles
 * need an order of calls: stageStart opens the stage that battleContinue and battleEnd then check.
 */
#include "GameService.h"

#include "RequestSignature.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace gamesrv {

namespace {

// Positions of the Account array.
constexpr int kAcId = 0;
constexpr int kAcNick = 2;
constexpr int kAcGold = 3;
constexpr int kAcStamina = 4;
constexpr int kAcCardSlot = 5;
constexpr int kAcFriendLimit = 6;
// Spent by premium summons, continues, stamina refills and card slots; credited by purchases and
// mail gifts.
constexpr int kAcVoz = 7;
constexpr int kAcFriendPoint = 8;
// Zero until provideGoddess has handed out a card set; that one grant is gated on it.
constexpr int kAcGoddess = 12;
// Stamped by stageStart when a paid start takes stamina down from its maximum or above.
constexpr int kAcStaminaTime = 19;
constexpr int kAcLevel = 20;
// 1 after quit, 0 after unquit.
constexpr int kAcState = 22;
// This position and the next hold comma-terminated item codes, not numbers.
constexpr int kAcFirstPurchases = 35;
constexpr int kAcBought = 36;
constexpr int kAcVipName = 40;
constexpr int kAcVipStart = 41;
constexpr int kAcVipEnd = 42;
// Must stay above the highest position in use, since makeAccount pads seeds to this size.
constexpr int kAccountSize = 43;
// Positions of the character array.
constexpr int kChId = 0;
constexpr int kChLevel = 2;
constexpr int kChTutorial = 9;
constexpr int kChGoddessType = 10;
// Holds a nested array rather than a number: element 0 is the scenario stage, element 1 the step
// within it. A padded seed has the text "0" here, so users test isArray first.
constexpr int kChScenario = 13;
constexpr int kCharacterSize = 16;
// Positions of a card array.
constexpr int kCardHandle = 0;
// The card's kind, the key into the shop's CardKinds, Evolutions and SellFactors.
constexpr int kCardData = 1;
constexpr int kCardLevel = 5;
constexpr int kCardExp = 6;
// Positions 7, 8 and 9 are HP, attack and heal, and 10 is the skill level; the code below uses
// those four as bare numbers.
constexpr int kCardSize = 11;
// Positions of a mail entry.
constexpr int kMailKind = 0;
constexpr int kMailSenderName = 1;
constexpr int kMailSenderId = 2;
constexpr int kMailRead = 4;
constexpr int kMailId = 6;
// Selects the case in messageReceive; the next position holds the gift's text, which may be a
// plain number or a dotted form.
constexpr int kMailGiftKind = 7;
constexpr int kMailGiftValue = 8;
// In a friend request, positions 10 to 16 carry the sender's level and leader card, in the order
// friendAccept copies them.
constexpr int kMailSize = 17;
constexpr int kFriendSize = 13;

std::string str(std::int64_t v) {
    return std::to_string(v);
}

// A text yields its leading decimal digits, so "305.4" gives 305 and a text without digits gives
// 0. Null, arrays and objects also give 0, which is why absent fixture entries act as zero
// throughout.
std::int64_t num(const Json::Value& v) {
    if (v.isString())
        return std::strtoll(v.asCString(), nullptr, 10);
    if (v.isIntegral())
        return v.asInt64();
    return 0;
}

// An absent field and an empty one look the same to the caller. The reference points into the form
// or at the shared empty string, so no copy is made.
const std::string& text(const FormFields& f, const char* name) {
    static const std::string empty;
    const std::string* v = f.find(name);
    return v ? *v : empty;
}

// Absent or non-numeric fields give 0, which the handlers treat as "no card" or as out of range.
std::int64_t integer(const FormFields& f, const char* name) {
    return std::strtoll(text(f, name).c_str(), nullptr, 10);
}

std::int64_t at(const Json::Value& array, int index) {
    return num(array[index]);
}

// Stores the number as text, the form the client reads; writing a bare number here would change
// the type in the answer.
void put(Json::Value& array, int index, std::int64_t value) {
    array[index] = str(value);
}

// Pads a positional array with "0" texts so every position the client reads exists.
Json::Value padded(const Json::Value& seed, int size) {
    // Anything but an array starts from empty, and a seed longer than the size keeps its extra
    // positions.
    Json::Value out = seed.isArray() ? seed : Json::Value(Json::arrayValue);
    while (static_cast<int>(out.size()) < size)
        out.append("0");
    return out;
}

Answer fail(int code) {
    return Answer{code, ""};
}

} // namespace

// Loads the fixture accounts and moves each counter past the largest id in use, so new ids cannot
// collide with seeded ones: with accounts 5 and 9, the next account is at least 10. The mail
// counter is moved on inside makeAccount.
GameService::GameService(GameFixtures fixtures, Settings settings, std::function<std::time_t()> now)
    : fixtures_(std::move(fixtures)), settings_(std::move(settings)), now_(std::move(now)) {
    for (const Json::Value& seed : fixtures_.accounts) {
        Account a = makeAccount(seed);
        // The id is copied out first because the account is moved into the map at the end of the
        // loop body.
        std::string id = a.account[kAcId].asString();
        nextAccount_ = std::max(nextAccount_, num(id) + 1);
        nextCharacter_ = std::max(nextCharacter_, at(a.character, kChId) + 1);
        accounts_[id] = std::move(a);
    }
    // Handles come from one counter for all accounts, so the maximum is taken over everyone's
    // cards.
    for (const auto& [id, a] : accounts_)
        for (const auto& [handle, card] : a.cards)
            nextHandle_ = std::max(nextHandle_, handle + 1);
}

// Builds an account from a fixture seed, for the seeded players and for the template of a new
// registration. Absent parts leave empty lists or "0" positions. The ids are taken from the seed
// as they are; registerAccount replaces them afterwards.
GameService::Account GameService::makeAccount(const Json::Value& seed) {
    Account a;
    a.kakaoId = seed.get("KakaoID", "").asString();
    a.account = padded(seed["Account"], kAccountSize);
    a.character = padded(seed["Character"], kCharacterSize);
    a.maxStamina = num(seed.get("MaxStamina", "0"));
    for (const Json::Value& card : seed["Cards"]) {
        Json::Value c = padded(card, kCardSize);
        // Cards are keyed by handle, so a handle repeated in the seed leaves the later card.
        a.cards[at(c, kCardHandle)] = c;
        a.cardBook.insert(at(c, kCardData));
    }
    const Json::Value& decks = seed["Decks"];
    if (decks.isArray()) {
        // An absent or out-of-range deck number is pulled into 1 to 6, which keeps the slot index
        // (currentDeck - 1) * 5 inside the 30 slots.
        a.currentDeck = static_cast<int>(std::clamp<std::int64_t>(num(decks[0]), 1, 6));
        for (const Json::Value& pair : decks[1]) {
            // A pair is [handle, slot] with slots counted from 1, five to a deck. ["17", "6"] puts
            // card 17 in slots[5], the first place of deck 2. Other slot numbers are ignored.
            std::int64_t slot = num(pair[1]);
            if (slot >= 1 && slot <= 30)
                a.slots[slot - 1] = num(pair[0]);
        }
    }
    for (const Json::Value& e : seed["Friends"])
        a.friends.append(padded(e, kFriendSize));
    for (const Json::Value& e : seed["Mail"]) {
        a.mail.append(padded(e, kMailSize));
        // Keeps the ids of later friend requests above those of the seeded mail.
        nextMessage_ = std::max(nextMessage_, num(e[kMailId]) + 1);
    }
    // Adds kinds the player has owned before, beside those of the cards held now.
    for (const Json::Value& idx : seed["CardBook"])
        a.cardBook.insert(num(idx));
    return a;
}

// Returns a pointer to the stored account, so what a handler changes through it lasts beyond the
// request.
GameService::Account* GameService::find(const std::string& accountId) {
    auto it = accounts_.find(accountId);
    return it == accounts_.end() ? nullptr : &it->second;
}

// Requires the character to belong to the account. A mismatch gives null just like an unknown
// account, so callers answer both with the same code.
GameService::Account* GameService::find(const std::string& accountId, const std::string& characterId) {
    Account* a = find(accountId);
    if (!a || a->character[kChId].asString() != characterId)
        return nullptr;
    return a;
}

GameService::Account* GameService::findByKakao(const std::string& kakaoId) {
    // Seeds may lack a KakaoID and then hold an empty one; without this check an empty request
    // field would match the first of them.
    if (kakaoId.empty())
        return nullptr;
    for (auto& [id, a] : accounts_)
        if (a.kakaoId == kakaoId)
            return &a;
    return nullptr;
}

// Creates a card with stats derived from its level and notes its kind in the card book. Level 3
// gives HP 130, attack 65 and heal 26, with experience 0 and skill level 1. The size of the card
// box is not checked here, so a caller that must respect it does so beforehand, as the summons do.
std::int64_t GameService::addCard(Account& a, std::int64_t dataIdx, std::int64_t level) {
    std::int64_t handle = nextHandle_++;
    Json::Value card = padded(Json::Value(Json::arrayValue), kCardSize);
    put(card, kCardHandle, handle);
    put(card, kCardData, dataIdx);
    put(card, kCardLevel, level);
    put(card, 7, 100 + 10 * level);
    put(card, 8, 50 + 5 * level);
    put(card, 9, 20 + 2 * level);
    put(card, 10, 1);
    a.cards[handle] = card;
    a.cardBook.insert(dataIdx);
    return handle;
}

// Searches all six decks, not just the current one. A card in a deck cannot be sold or used as
// material, so deck slots do not lose their card that way.
bool GameService::inAnyDeck(const Account& a, std::int64_t handle) const {
    return std::find(a.slots.begin(), a.slots.end(), handle) != a.slots.end();
}

// A price absent from the fixture reads as 0, which makes the action free.
std::int64_t GameService::price(const char* name) const {
    return num(fixtures_.shop["Prices"][name]);
}

// Uses the injected clock and the local time zone, so the texts depend on the server's zone
// setting.
std::string GameService::nowText() const {
    std::time_t t = now_();
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Null tells the caller that the fixture holds no ready answer for this path.
const Json::Value* GameService::fixedAnswer(const std::string& path) const {
    auto it = fixtures_.answers.find(path);
    return it == fixtures_.answers.end() ? nullptr : &it->second;
}

// Returns copies, so changing the result does not touch the account; an unknown id gives null.
Json::Value GameService::snapshot(const std::string& accountId) const {
    auto it = accounts_.find(accountId);
    if (it == accounts_.end())
        return Json::nullValue;
    const Account& a = it->second;
    Json::Value out;
    out["Account"] = a.account;
    out["Character"] = a.character;
    out["CardCount"] = static_cast<Json::UInt64>(a.cards.size());
    out["CurrentDeck"] = a.currentDeck;
    out["Friends"] = a.friends;
    out["Mail"] = a.mail;
    out["Continues"] = static_cast<Json::Int64>(a.continues);
    return out;
}

// ---- account ----

Answer GameService::versionCheck(const FormFields&) {
    // The settings are laid over a copy; the fixture's own values stay and return when a setting
    // is empty.
    Json::Value config = fixtures_.config;
    if (!settings_.domain.empty())
        config["Domain"] = settings_.domain;
    if (!settings_.cdnAddress.empty())
        config["CDN_ADDRESS"] = settings_.cdnAddress;
    if (!settings_.tsType.empty())
        config["TS_Type"] = settings_.tsType;
    return {kResultOk, config};
}

// Allows one account per KakaoID. The new account starts from the fixture template, then gets its
// own ids and nickname. The answer is [account id, character id].
Answer GameService::registerAccount(const FormFields& f) {
    const std::string& kakao = text(f, "KakaoID");
    if (kakao.empty() || text(f, "NickName").empty())
        return fail(kResultInvalid);
    if (findByKakao(kakao))
        return fail(kResultAlreadyDone);
    Account a = makeAccount(fixtures_.newAccount);
    a.kakaoId = kakao;
    // Ids are drawn after the checks, so a refused registration uses none up.
    std::string id = str(nextAccount_++);
    std::string charId = str(nextCharacter_++);
    a.account[kAcId] = id;
    a.account[kAcNick] = text(f, "NickName");
    a.character[kChId] = charId;
    accounts_[id] = std::move(a);
    Json::Value data(Json::arrayValue);
    data.append(id);
    data.append(charId);
    return {kResultOk, data};
}

Answer GameService::fullLogin(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // The fixture supplies the rest of the login data; only the Account entry is the player's own.
    Json::Value data = fixtures_.login;
    data["Account"] = a->account;
    return {kResultOk, data};
}

Answer GameService::shortLogin(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    Json::Value data(Json::arrayValue);
    // The account array is wrapped in a one-element array, unlike the keyed object that fullLogin
    // sends.
    data.append(a->account);
    return {kResultOk, data};
}

Answer GameService::nicknameChange(const FormFields& f) {
    Account* a = findByKakao(text(f, "KakaoID"));
    // A service user without an account gets one: the registration of a new device.
    if (!a)
        return registerAccount(f);
    if (text(f, "NickName").empty())
        return fail(kResultInvalid);
    // The answer has the same two ids as a registration, so the client can treat both outcomes
    // alike.
    a->account[kAcNick] = text(f, "NickName");
    Json::Value data(Json::arrayValue);
    data.append(a->account[kAcId]);
    data.append(a->character[kChId]);
    return {kResultOk, data};
}

Answer GameService::character(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // An account has a single character, type 0; an absent field counts as 0 and passes.
    if (integer(f, "CharType") != 0)
        return fail(kResultInvalid);
    return {kResultOk, a->character};
}

Answer GameService::tutorialSkip(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    a->character[kChTutorial] = "1";
    // Lifts the scenario to at least stage 1, step 1, and leaves further progress alone: ["-2",
    // "3"] becomes ["1", "3", "0", "0"]. The padding must come before the comparisons, which read
    // elements 0 and 1.
    Json::Value& scenario = a->character[kChScenario];
    if (!scenario.isArray())
        scenario = Json::Value(Json::arrayValue);
    while (scenario.size() < 4)
        scenario.append("0");
    if (num(scenario[0]) < 1)
        scenario[0] = "1";
    if (num(scenario[1]) < 1)
        scenario[1] = "1";
    return {kResultOk, ""};
}

Answer GameService::accountIdByKakaoId(const FormFields& f) {
    Json::Value data(Json::arrayValue);
    Account* a = findByKakao(text(f, "KakaoID"));
    // An unknown KakaoID is a normal result here: the code is still OK and both ids are empty
    // texts.
    data.append(a ? a->account[kAcId] : Json::Value(""));
    data.append(a ? a->character[kChId] : Json::Value(""));
    return {kResultOk, data};
}

// Sets a mark and keeps all data, so unquit can reverse it; unregister is the call that erases the
// account.
Answer GameService::quit(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    put(a->account, kAcState, 1);
    return {kResultOk, ""};
}

Answer GameService::unquit(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    put(a->account, kAcState, 0);
    return {kResultOk, ""};
}

Answer GameService::unregister(const FormFields& f) {
    if (accounts_.erase(text(f, "AccountID")) == 0)
        return fail(kResultUnknownAccount);
    return {kResultOk, ""};
}

// ---- cards ----

Answer GameService::cardList(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    Json::Value data(Json::arrayValue);
    for (const auto& [handle, card] : a->cards)
        data.append(card);
    return {kResultOk, data};
}

Answer GameService::deckList(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // The reverse of the seed format: [handle, slot] pairs with slots from 1, empty slots left
    // out.
    Json::Value pairs(Json::arrayValue);
    for (int slot = 1; slot <= 30; ++slot) {
        if (a->slots[slot - 1] == 0)
            continue;
        Json::Value pair(Json::arrayValue);
        pair.append(str(a->slots[slot - 1]));
        pair.append(str(slot));
        pairs.append(pair);
    }
    Json::Value data(Json::arrayValue);
    data.append(str(a->currentDeck));
    data.append(pairs);
    return {kResultOk, data};
}

Answer GameService::setDecks(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t deck = integer(f, "UseDeckNo");
    if (deck < 1 || deck > 6)
        return fail(kResultInvalid);
    // The new slots are collected aside and replace the old ones after every check has passed, so
    // a refused request leaves the decks as they were. A field that is absent or 0 empties its
    // slot.
    std::array<std::int64_t, 30> slots{};
    for (int i = 1; i <= 30; ++i) {
        std::string name = "CardID" + std::to_string(i);
        const std::string* v = f.find(name);
        if (!v)
            continue;
        std::int64_t handle = std::strtoll(v->c_str(), nullptr, 10);
        // The handle must be one of the account's own cards; 0 is let through as an empty slot.
        if (handle != 0 && !a->cards.count(handle))
            return fail(kResultInvalid);
        slots[i - 1] = handle;
    }
    a->slots = slots;
    a->currentDeck = static_cast<int>(deck);
    return {kResultOk, ""};
}

namespace {

// One draw from a pool of [data index, level] pairs, in turn.
bool drawFromPool(const Json::Value& pool, std::size_t& cursor, std::int64_t& dataIdx, std::int64_t& level) {
    if (!pool.isArray() || pool.empty())
        return false;
    // Draws go round the pool in order instead of at random: with three entries the indexes run 0,
    // 1, 2, 0. The results are therefore repeatable, and an empty pool does not move the cursor.
    const Json::Value& entry = pool[static_cast<Json::ArrayIndex>(cursor++ % pool.size())];
    dataIdx = num(entry[0]);
    level = std::max<std::int64_t>(1, num(entry[1]));
    return true;
}

} // namespace

// Checks box room, then price, then the pool, and charges last, so a refusal costs nothing and
// leaves the cursor in place. The answer is [handle, kind, level, Voz left].
Answer GameService::premiumSummon(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // The box is full once the card count reaches the slot count, for example 40 cards in 40
    // slots.
    if (static_cast<std::int64_t>(a->cards.size()) >= at(a->account, kAcCardSlot))
        return fail(kResultCardBoxFull);
    std::int64_t cost = price("PremiumSummon");
    if (at(a->account, kAcVoz) < cost)
        return fail(kResultNotEnough);
    std::int64_t idx = 0, level = 1;
    if (!drawFromPool(fixtures_.shop["PremiumPool"], summonCursor_, idx, level))
        return fail(kResultInvalid);
    put(a->account, kAcVoz, at(a->account, kAcVoz) - cost);
    std::int64_t handle = addCard(*a, idx, level);
    Json::Value data(Json::arrayValue);
    data.append(str(handle));
    data.append(str(idx));
    data.append(str(level));
    data.append(a->account[kAcVoz]);
    return {kResultOk, data};
}

// Follows the same order as premiumSummon but pays with friend points and draws from its own pool
// with its own cursor, so the two kinds of summon do not shift each other's sequence.
Answer GameService::collaboSummon(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    if (static_cast<std::int64_t>(a->cards.size()) >= at(a->account, kAcCardSlot))
        return fail(kResultCardBoxFull);
    std::int64_t cost = price("CollaboSummon");
    if (at(a->account, kAcFriendPoint) < cost)
        return fail(kResultNotEnough);
    std::int64_t idx = 0, level = 1;
    if (!drawFromPool(fixtures_.shop["CollaboPool"], collaboCursor_, idx, level))
        return fail(kResultInvalid);
    put(a->account, kAcFriendPoint, at(a->account, kAcFriendPoint) - cost);
    std::int64_t handle = addCard(*a, idx, level);
    Json::Value data(Json::arrayValue);
    data.append(str(handle));
    data.append(str(idx));
    data.append(str(level));
    data.append(a->account[kAcFriendPoint]);
    return {kResultOk, data};
}

namespace {

// Total experience of a level on a kind's curve: step x level x (level - 1) / 2.
std::int64_t curveExp(const Json::Value& kind, std::int64_t level) {
    // With a step of 100, levels 1 to 4 need 0, 100, 300 and 600 in total. The division comes last
    // and loses nothing, as level x (level - 1) is even.
    return num(kind["ExpStep"]) * level * (level - 1) / 2;
}

} // namespace

// An unknown kind gives a null value whose fields read as 0, so callers need no separate check.
const Json::Value& GameService::kind(std::int64_t dataIdx) const {
    return fixtures_.shop["CardKinds"][str(dataIdx)];
}

// As the consolidation screen forecasts it: level x base experience x the factor, in 32-bit float.
double GameService::materialExp(const Json::Value& target, const Json::Value& material) const {
    const Json::Value& t = kind(at(target, kCardData));
    const Json::Value& m = kind(at(material, kCardData));
    // A material of the target's own attribute earns the bonus factor.
    const char* factor = num(t["Attr"]) == num(m["Attr"]) ? "ConsExpBonus" : "ConsExpNormal";
    // Level 10, base 20 and factor 1.5 give 300. Keep the float arithmetic: in double, a product
    // could land on the other side of a whole number and reinforce, which takes the ceiling, would
    // grant one point more or less. The base experience and the factor must be texts in the
    // fixture, since asCString takes no number.
    return static_cast<float>(at(material, kCardLevel)) *
           std::strtof(m.get("BaseExp", "0").asCString(), nullptr) *
           std::strtof(fixtures_.shop["Prices"].get(factor, "1").asCString(), nullptr);
}

// Turns a card at its maximum level into the next kind, using up materials and gold. All checks
// come before the first change, so a refusal leaves cards and gold untouched.
Answer GameService::evolution(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    auto it = a->cards.find(integer(f, "CardID"));
    if (it == a->cards.end())
        return fail(kResultInvalid);
    // A kind without an entry here is the end of its line and cannot evolve.
    const Json::Value& next = fixtures_.shop["Evolutions"][it->second[kCardData].asString()];
    if (next.isNull())
        return fail(kResultInvalid);
    const std::int64_t before = at(it->second, kCardData);
    const Json::Value& k = kind(before);
    // Both this limit and the material list belong to the present kind, not to the one it becomes.
    if (at(it->second, kCardLevel) < num(k["MaxLevel"]))
        return fail(kResultInvalid);
    // The record's materials: each takes the first copy outside the decks, never the card itself.
    std::vector<std::int64_t> used;
    // Handles already chosen are skipped, so a kind listed twice needs two separate copies.
    for (const Json::Value& m : k["Materials"]) {
        std::int64_t found = 0;
        for (const auto& [handle, card] : a->cards)
            if (handle != it->first && at(card, kCardData) == num(m) && !inAnyDeck(*a, handle) &&
                std::find(used.begin(), used.end(), handle) == used.end()) {
                found = handle;
                break;
            }
        if (!found)
            return fail(kResultInvalid);
        used.push_back(found);
    }
    const std::int64_t gold =
        price("EvolPerLevel") * num(k["MaxLevel"]) * static_cast<std::int64_t>(used.size());
    // The cost grows with the maximum level and the number of materials: 10 per level, level 30
    // and two materials make 600.
    if (at(a->account, kAcGold) < gold)
        return fail(kResultInvalid);
    put(a->account, kAcGold, at(a->account, kAcGold) - gold);
    // The chosen handles exclude the card itself, so erasing them leaves the iterator to it valid.
    for (std::int64_t handle : used)
        a->cards.erase(handle);
    // The card changes in place under the same handle, so decks holding it stay correct. Its three
    // stats and its skill level carry over; level and experience start again.
    Json::Value& card = it->second;
    const std::int64_t levelBefore = at(card, kCardLevel);
    put(card, kCardData, num(next));
    put(card, kCardLevel, 1);
    put(card, kCardExp, 0);
    a->cardBook.insert(num(next));
    Json::Value data(Json::arrayValue);
    // The order is handle, old kind, old level, new kind, new level, new experience, skill level
    // and gold paid.
    for (std::int64_t v :
         {it->first, before, levelBefore, num(next), std::int64_t{1}, std::int64_t{0}, at(card, 10), gold})
        data.append(str(v));
    return {kResultOk, data};
}

// Feeds up to five cards into a target for experience, levels and skill levels. The request is
// checked in full first, then the gains are worked out while the materials still exist, and they
// are erased at the end.
Answer GameService::reinforce(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t target = integer(f, "CardID");
    auto it = a->cards.find(target);
    if (it == a->cards.end())
        return fail(kResultInvalid);
    // The set finds repeated handles and gives the number of materials; the vector keeps all five
    // positions, zeros included, because the answer reports each position.
    std::set<std::int64_t> materials;
    std::vector<std::int64_t> sent;
    for (const char* name : {"Material1", "Material2", "Material3", "Material4", "Material5"}) {
        std::int64_t m = integer(f, name);
        sent.push_back(m);
        if (m == 0)
            continue;
        // The insert stands last so that it runs for a usable handle; it fails when the same card
        // was sent twice.
        if (m == target || !a->cards.count(m) || inAnyDeck(*a, m) || !materials.insert(m).second)
            return fail(kResultInvalid);
    }
    if (materials.empty())
        return fail(kResultInvalid);
    Json::Value& card = it->second;
    const std::int64_t levelBefore = at(card, kCardLevel);
    // Charged and granted as the screen forecasts: per target level and material, and the ceiling
    // of the materials' float experience, the level following the kind's curve up to its maximum.
    std::int64_t gold =
        price("ReinforcePerLevel") * levelBefore * static_cast<std::int64_t>(materials.size());
    // The price uses the level before the gain: 100 per level, level 5 and three materials make
    // 1500.
    if (at(a->account, kAcGold) < gold)
        return fail(kResultNotEnough);
    const Json::Value& k = kind(at(card, kCardData));
    float gained = 0.0f;
    int skillUps = 0;
    Json::Value data(Json::arrayValue);
    Json::Value materialKinds(Json::arrayValue);
    for (std::int64_t m : sent) {
        if (m == 0) {
            materialKinds.append("0");
            continue;
        }
        const Json::Value& mc = a->cards[m];
        // Summed in float and rounded once at the end; rounding each material would drift from the
        // forecast.
        gained += static_cast<float>(materialExp(card, mc));
        const std::int64_t group = num(kind(at(mc, kCardData))["SkillGroup"]);
        // A material of the target's skill group adds one skill level. Group 0 means none, so two
        // cards without a group do not match.
        skillUps += group > 0 && group == num(k["SkillGroup"]) ? 1 : 0;
        materialKinds.append(mc[kCardData]);
    }
    // A copy, since the answer shows the card as it was beside the changed one.
    const Json::Value before = card;
    const std::int64_t maxLevel = std::max<std::int64_t>(1, num(k["MaxLevel"]));
    // Rounds the gain up and stops at the total of the maximum level. With step 100 and maximum
    // level 5 the cap is 1000; a card at 250 that gains 120.5 reaches 371.
    std::int64_t exp =
        std::min(at(card, kCardExp) + static_cast<std::int64_t>(std::ceil(gained)), curveExp(k, maxLevel));
    std::int64_t level = levelBefore;
    // Climbs while the next level's total is covered, so one call may pass several levels. At 371
    // with step 100, level 3 (300) is reached and level 4 (600) is not.
    while (level < maxLevel && curveExp(k, level + 1) <= exp)
        ++level;
    const Json::Value& steps = k["Steps"];
    // Each stat grows by its step for every level gained: two levels at a step of 12 add 24.
    for (int stat = 0; stat < 3; ++stat)
        put(card, 7 + stat, at(card, 7 + stat) + num(steps[stat]) * (level - levelBefore));
    put(card, kCardExp, exp);
    put(card, kCardLevel, level);
    // The skill level stops at the kind's maximum, which counts as at least 1.
    put(card, 10,
        std::min<std::int64_t>(at(card, 10) + skillUps, std::max<std::int64_t>(1, num(k["MaxSkill"]))));
    put(a->account, kAcGold, at(a->account, kAcGold) - gold);
    for (std::int64_t m : materials)
        a->cards.erase(m);

    // Grades are handed out in turn from the fixture list; they affect the answer alone, not the
    // experience granted.
    const Json::Value& grades = fixtures_.shop["Grades"];
    const std::string grade =
        grades.isArray() && !grades.empty()
            ? grades[static_cast<Json::ArrayIndex>(gradeCursor_++ % grades.size())].asString()
            : "1";
    for (const Json::Value* side : std::array<const Json::Value*, 2>{&before, &card}) {
        data.append((*side)[kCardHandle]);
        data.append((*side)[kCardData]);
        data.append((*side)[kCardLevel]);
        data.append((*side)[kCardExp]);
        data.append((*side)[7]);
        data.append((*side)[8]);
        data.append((*side)[9]);
        data.append((*side)[10]);
    }
    // 0 to 7 the card before, 8 to 15 after; position 8 (the handle again) carries the gold paid.
    data[8] = str(gold);
    // Positions 16 to 20 hold the kinds of the five materials, "0" for an unused one; 21 is the
    // gold left and 22 the grade.
    for (const Json::Value& m : materialKinds)
        data.append(m);
    data.append(a->account[kAcGold]);
    data.append(grade);
    return {kResultOk, data};
}

Answer GameService::provideGoddess(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // The starter set is given once per account.
    if (at(a->account, kAcGoddess) != 0)
        return fail(kResultAlreadyDone);
    const Json::Value& set = fixtures_.shop["GoddessSets"][str(integer(f, "CardSetIndex"))];
    if (!set.isArray() || set.empty())
        return fail(kResultInvalid);
    // The first five cards of the set fill deck 1, replacing what was there; further cards go to
    // the box alone.
    int slot = 0;
    for (const Json::Value& idx : set) {
        std::int64_t handle = addCard(*a, num(idx), 1);
        if (slot < 5)
            a->slots[slot++] = handle;
    }
    a->currentDeck = 1;
    put(a->account, kAcGoddess, 1);
    // The hero record keeps the chosen set beside the starter value.
    a->character[kChGoddessType] = str(integer(f, "CardSetIndex"));
    return {kResultOk, ""};
}

Answer GameService::sell(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // All cards are checked before the first is erased, so one bad handle refuses the whole sale.
    // The set also rejects a handle sent twice, which would otherwise be paid twice.
    std::set<std::int64_t> sold;
    for (int i = 1; i <= 10; ++i) {
        std::string name = "SellCard" + std::to_string(i);
        std::int64_t handle = integer(f, name.c_str());
        if (handle == 0)
            continue;
        if (!a->cards.count(handle) || inAnyDeck(*a, handle) || !sold.insert(handle).second)
            return fail(kResultInvalid);
    }
    if (sold.empty())
        return fail(kResultInvalid);
    // Priced like the sell screen: level times the kind's sell factor (a float, as the game
    // database keeps it), the ceiling of the unrounded total. Kinds without a factor keep the
    // flat per-level price.
    const Json::Value& factors = fixtures_.shop["SellFactors"];
    // Summed unrounded: two level 7 cards with factor 1.5 bring 10.5 + 10.5 = 21 gold, while
    // rounding each card up would give 22.
    double total = 0.0;
    for (std::int64_t handle : sold) {
        const Json::Value& card = a->cards[handle];
        const std::string kind = std::to_string(at(card, kCardData));
        const std::int64_t level = std::max<std::int64_t>(1, at(card, kCardLevel));
        if (factors.isMember(kind))
            total += static_cast<float>(level) * std::strtof(factors[kind].asCString(), nullptr);
        else
            total += static_cast<double>(price("SellPerLevel") * level);
        // Must stay the last step of the loop, because the card reference above ends with this
        // erase.
        a->cards.erase(handle);
    }
    const std::int64_t gold = at(a->account, kAcGold) + static_cast<std::int64_t>(std::ceil(total));
    put(a->account, kAcGold, gold);
    Json::Value data(Json::arrayValue);
    data.append(str(gold));
    return {kResultOk, data};
}

Answer GameService::cardBook(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    Json::Value data(Json::arrayValue);
    // The book keeps kinds whose cards have since been sold, used up or evolved.
    for (std::int64_t idx : a->cardBook)
        data.append(str(idx));
    return {kResultOk, data};
}

// ---- stage and battle ----

Answer GameService::stageStart(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t sArea = integer(f, "SArea");
    // An unknown stage gives a value that is not an object and is refused in the joint check
    // below.
    const Json::Value& stage = fixtures_.stages[str(sArea)];
    const Json::Value& waves = stage["Waves"];
    std::int64_t deck = integer(f, "UseDeckNo");
    const std::string& helper = text(f, "SelectHelperID");
    // The helper is "0" (none), another account or one of the fixture helpers.
    bool helperKnown = helper == "0" || find(helper) != nullptr;
    for (const Json::Value& e : fixtures_.helpers)
        helperKnown = helperKnown || e[0].asString() == helper;
    // The deck number is checked but not stored; the current deck is set by setDecks.
    if (!stage.isObject() || !waves.isArray() || waves.empty() || deck < 1 || deck > 6 || !helperKnown)
        return fail(kResultInvalid);
    std::int64_t cost = num(stage["Stamina"]);
    std::int64_t stamina = at(a->account, kAcStamina);
    if (stamina < cost)
        return fail(kResultNotEnough);
    // The time is stamped when stamina leaves its maximum. With a maximum of 50 and a cost of 5,
    // the start at 50 stamps it and the next one at 45 keeps the earlier time.
    if (stamina >= a->maxStamina && cost > 0)
        a->account[kAcStaminaTime] = nowText();
    stamina -= cost;
    put(a->account, kAcStamina, stamina);
    // battleEnd compares its stage with this one and battleContinue needs it set. A new start
    // replaces a stage still open and sets the continue count back to 0.
    a->stageStarted = sArea;
    a->continues = 0;

    // The positional answer: n, then per-wave blocks of counts, layouts, position sets, monsters
    // and drops, then the drop ranks and the stage values.
    Json::Value d(Json::arrayValue);
    // Each block runs over all waves before the next begins, so positions depend on n. For n = 3,
    // the counts are at 1 to 3, layouts 4 to 6, position sets 7 to 9, monsters 10 to 12, drops 13
    // to 15, ranks at 16, the stage index at 17, values 18 to 20, stamina at 21 and the time at
    // 22.
    d.append(str(waves.size()));
    for (const Json::Value& w : waves)
        d.append(str(w["Monsters"].size()));
    for (const Json::Value& w : waves)
        d.append(w["MapCCBIIndex"]);
    for (const Json::Value& w : waves)
        d.append(w["IdxPosIdx"]);
    for (const Json::Value& w : waves)
        d.append(w["Monsters"]);
    for (const Json::Value& w : waves)
        d.append(w["Drop"]);
    Json::Value ranks(Json::arrayValue);
    for (const Json::Value& w : waves)
        ranks.append(w["DropRank"]);
    d.append(ranks);
    d.append(stage["SAreaIndex"]);
    // The client expects three values by position, so an absent one is sent as "0" and not left
    // out.
    for (int i = 0; i < 3; ++i)
        d.append(stage["Values"][i].isNull() ? Json::Value("0") : stage["Values"][i]);
    d.append(str(stamina));
    d.append(nowText());
    return {kResultOk, d};
}

namespace {
// One battle-log list of the end report: a JSON array of 1 to `waves` decimal strings.
bool isWaveList(const std::string& text, Json::ArrayIndex waves) {
    // The wave count is an upper limit, since a battle may end early. An entry may have a leading
    // minus: "-12" passes, while "", "-", "+3" and "1.5" are refused, as is a number without
    // quotes.
    Json::Value list;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &list, &errors) || !list.isArray() || list.empty() ||
        list.size() > waves)
        return false;
    for (const Json::Value& v : list) {
        if (!v.isString())
            return false;
        const std::string s = v.asString();
        // The number of characters to skip for a sign; a text no longer than this has no digits.
        const std::size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
        if (s.size() == digits || s.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
    }
    return true;
}
} // namespace

// Closes the stage opened by stageStart: checks the battle report, moves the tutorial on and
// credits the stage's fixed result. A report that fails the checks leaves the stage open, so it
// can be sent again.
Answer GameService::battleEnd(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t sArea = integer(f, "SArea");
    if (a->stageStarted != sArea)
        return fail(kResultInvalid);
    // The eight battle-log lists, all of one length, one entry per wave fought.
    const auto waves = fixtures_.stages[str(sArea)]["Waves"].size();
    // Zero means no list has been read yet. This works because isWaveList refuses empty lists, so
    // a real length is at least 1.
    Json::ArrayIndex length = 0;
    for (const char* name :
         {"HP", "TURN", "CONTINUE", "COMBO", "CHAIN", "CHAIN_ATTR", "DAMAGE", "DAMAGE_ATTR"}) {
        const std::string& list = text(f, name);
        if (!isWaveList(list, waves))
            return fail(kResultInvalid);
        Json::Value parsed;
        std::istringstream in(list);
        in >> parsed;
        if (length != 0 && parsed.size() != length)
            return fail(kResultInvalid);
        length = parsed.size();
    }
    // Cleared before the rewards, so the same battle cannot be reported for gain a second time.
    a->stageStarted = -1;
    // Each tutorial stage up to the summon ends with a battle won: the hero moves on to the next
    // stage (-3 to 0, then 1), which the next hero record tells the client, with the first stage of
    // that stage's area listed.
    Json::Value& scenario = a->character[kChScenario];
    // Stage numbers outside -3 to 0 are left as they are. Within it, ["-1", "4"] becomes ["0",
    // "1"].
    if (scenario.isArray() && scenario.size() >= 2 && num(scenario[0]) >= -3 && num(scenario[0]) <= 0) {
        scenario[0] = str(num(scenario[0]) + 1);
        scenario[1] = "1";
    }
    // The fixture's result: 0 gold, 3 experience gained, 7 rune count, 10 and 11 the runes' card
    // indexes and levels, 13 friend points; the account gains what it reports.
    const Json::Value& result = fixtures_.stages[str(sArea)]["EndResult"];
    // A stage without a fixed result still ends the battle, with nothing credited.
    if (!result.isArray())
        return {kResultOk, ""};
    put(a->account, kAcGold, at(a->account, kAcGold) + at(result, 0));
    put(a->character, 3, at(a->character, 3) + at(result, 3));
    put(a->account, kAcFriendPoint, at(a->account, kAcFriendPoint) + at(result, 13));
    // At most ten runes are granted, and a negative count is treated as none by the loop below.
    std::int64_t runes = std::min<std::int64_t>(at(result, 7), 10);
    for (Json::ArrayIndex i = 0; i < static_cast<Json::ArrayIndex>(std::max<std::int64_t>(runes, 0)); ++i)
        addCard(*a, num(result[10][i]), std::max<std::int64_t>(1, num(result[11][i])));
    return {kResultOk, result};
}

Answer GameService::battleContinue(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t wave = integer(f, "StageNum");
    // A continue needs a battle in progress; the wave number is checked but not used further.
    if (a->stageStarted < 0 || wave < 1)
        return fail(kResultInvalid);
    std::int64_t cost = price("Continue");
    if (at(a->account, kAcVoz) < cost)
        return fail(kResultNotEnough);
    put(a->account, kAcVoz, at(a->account, kAcVoz) - cost);
    // Counts continues within the current battle; the price stays the same for each.
    ++a->continues;
    Json::Value data(Json::arrayValue);
    data.append(str(a->continues));
    data.append(a->account[kAcVoz]);
    return {kResultOk, data};
}

Answer GameService::continueCount(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    Json::Value data(Json::arrayValue);
    // The count survives the end of the battle and is reset by the next stageStart.
    data.append(str(a->continues));
    return {kResultOk, data};
}

// ---- social ----

namespace {

// The client reads the number of entries first, as a text, then the entries; an empty list becomes
// ["0"].
Json::Value countedList(const Json::Value& entries) {
    Json::Value data(Json::arrayValue);
    data.append(str(entries.size()));
    for (const Json::Value& e : entries)
        data.append(e);
    return data;
}

// Rebuilds the list without the entries whose text at this position matches, and tells whether
// there were any. Pointers and references to entries do not survive the call, so callers copy what
// they still need.
bool removeWhere(Json::Value& list, int position, const std::string& value) {
    Json::Value kept(Json::arrayValue);
    bool removed = false;
    for (const Json::Value& e : list) {
        if (e[position].asString() == value)
            removed = true;
        else
            kept.append(e);
    }
    list = kept;
    return removed;
}

bool contains(const Json::Value& list, int position, const std::string& value) {
    for (const Json::Value& e : list)
        if (e[position].asString() == value)
            return true;
    return false;
}

} // namespace

Answer GameService::friendList(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    return {kResultOk, countedList(a->friends)};
}

Answer GameService::friendRemove(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    const std::string& other = text(f, "FriendID");
    if (!removeWhere(a->friends, 0, other))
        return fail(kResultInvalid);
    // Friendship is stored on both sides, so the other account's entry goes too. A friend known
    // only from fixtures has no account, and then this side is all there is.
    if (Account* b = find(other))
        removeWhere(b->friends, 0, a->account[kAcId].asString());
    return {kResultOk, ""};
}

namespace {

// A friend entry of the list answers, made from the other player's account and leader card.
Json::Value friendEntry(const Json::Value& account, const Json::Value& character, const Json::Value* leader,
                        const std::string& lastLogin) {
    // Builds the 13 positions of kFriendSize. Positions 3 to 8 are the leader's kind, level, skill
    // level, HP, attack and heal, each "1" when there is no leader card; position 9 is the time
    // that friendAccept returns.
    Json::Value e(Json::arrayValue);
    e.append(account[kAcId]);
    e.append(account[kAcNick]);
    e.append(character[kChLevel]);
    e.append(leader ? (*leader)[kCardData] : Json::Value("1"));
    e.append(leader ? (*leader)[kCardLevel] : Json::Value("1"));
    e.append(leader ? (*leader)[10] : Json::Value("1"));
    e.append(leader ? (*leader)[7] : Json::Value("1"));
    e.append(leader ? (*leader)[8] : Json::Value("1"));
    e.append(leader ? (*leader)[9] : Json::Value("1"));
    e.append(lastLogin);
    e.append("0");
    e.append("0");
    e.append("0000-00-00 00:00:00");
    return e;
}

} // namespace

// Turns a request mail into friend entries for both players and removes the mail.
Answer GameService::friendAccept(const FormFields& f) {
    // The receiver accepts the request mail that the sender sent.
    Account* receiver = find(text(f, "ReceiverID"));
    if (!receiver)
        return fail(kResultUnknownAccount);
    const std::string& senderId = text(f, "SenderID");
    std::string messageId = str(integer(f, "MessageID"));
    // The id, the request kind and the sender must all match, so another mail's id cannot be used
    // to gain a friend.
    const Json::Value* request = nullptr;
    for (const Json::Value& m : receiver->mail)
        if (m[kMailId].asString() == messageId && num(m[kMailKind]) == 1 &&
            m[kMailSenderId].asString() == senderId)
            request = &m;
    // The request is dropped here as well; otherwise it would stay in the mailbox with nothing
    // left to accept.
    if (contains(receiver->friends, 0, senderId)) {
        if (request)
            removeWhere(receiver->mail, kMailId, messageId);
        return fail(4); // already friends
    }
    if (!request)
        return fail(kResultAlreadyDone);
    // Copied before the removal, because that rebuilds the mail list and leaves the pointer
    // dangling.
    Json::Value m = *request;
    removeWhere(receiver->mail, kMailId, messageId);
    Account* sender = find(senderId);
    if (sender) {
        // The leader is the first card of the current deck: deck 3 starts at slots[10]. An empty
        // slot holds 0, finds no card and gives the default entry.
        auto leaderIt = sender->cards.find(sender->slots[(sender->currentDeck - 1) * 5]);
        const Json::Value* leader = leaderIt == sender->cards.end() ? nullptr : &leaderIt->second;
        receiver->friends.append(friendEntry(sender->account, sender->character, leader, nowText()));
        auto ownIt = receiver->cards.find(receiver->slots[(receiver->currentDeck - 1) * 5]);
        const Json::Value* own = ownIt == receiver->cards.end() ? nullptr : &ownIt->second;
        sender->friends.append(friendEntry(receiver->account, receiver->character, own, nowText()));
    } else {
        // A sender known only from the fixture mail: its entry comes from the request.
        Json::Value e(Json::arrayValue);
        // Mail positions 10 to 16 already stand in the order of entry positions 2 to 8, so they
        // are copied straight across after id and name.
        for (int i : {kMailSenderId, kMailSenderName, 10, 11, 12, 13, 14, 15, 16})
            e.append(m[i]);
        e.append(nowText());
        e.append("0");
        e.append("0");
        e.append("0000-00-00 00:00:00");
        receiver->friends.append(e);
    }
    // The new friend's date-time, which the client keeps as the friend's first date.
    Json::Value data(Json::arrayValue);
    // The entry just appended is the last one, and its position 9 holds the time.
    data.append(receiver->friends[receiver->friends.size() - 1][9]);
    return {kResultOk, data};
}

Answer GameService::helperList(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // Strangers only: neither the account itself nor one of its friends.
    Json::Value entries(Json::arrayValue);
    const std::string own = a->account[kAcId].asString();
    for (const Json::Value& e : fixtures_.helpers)
        if (e[0].asString() != own && !contains(a->friends, 0, e[0].asString()))
            entries.append(padded(e, kFriendSize));
    return {kResultOk, countedList(entries)};
}

Answer GameService::messageList(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    return {kResultOk, countedList(a->mail)};
}

Answer GameService::messageRemove(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    // Stored ids are compared as texts, so the field is parsed and printed again: "007" finds mail
    // "7".
    if (!removeWhere(a->mail, kMailId, str(integer(f, "MessageID"))))
        return fail(4); // already removed
    return {kResultOk, ""};
}

Answer GameService::messageRead(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::string id = str(integer(f, "MessageID"));
    for (Json::Value& m : a->mail)
        if (m[kMailId].asString() == id) {
            // Marks the mail and leaves it in place; a gift is handed out by messageReceive.
            m[kMailRead] = "1";
            return {kResultOk, ""};
        }
    return fail(kResultInvalid);
}

// Hands out a mail's gift and removes the mail, so a second request finds nothing and is answered
// as already done.
Answer GameService::messageReceive(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::string id = str(integer(f, "MessageID"));
    const Json::Value* mail = nullptr;
    for (const Json::Value& m : a->mail)
        if (m[kMailId].asString() == id)
            mail = &m;
    if (!mail)
        return fail(kResultAlreadyDone);
    // The removal below invalidates the pointer, so the gift is read from this copy.
    Json::Value m = *mail;
    removeWhere(a->mail, kMailId, id);
    std::int64_t kind = num(m[kMailGiftKind]);
    const std::string giftText = m[kMailGiftValue].asString();
    // Parsing stops at the first dot, so for the dotted card gifts this is the card's kind:
    // "305.4" gives 305.
    std::int64_t value = std::strtoll(giftText.c_str(), nullptr, 10);
    auto add = [&](int position) { put(a->account, position, at(a->account, position) + value); };
    switch (kind) {
    case 1:
        add(kAcVoz);
        break;
    case 2:
        add(kAcGold);
        break;
    case 3:
    case 4:
        add(kAcFriendPoint);
        break;
    case 7:
        add(kAcCardSlot);
        break;
    // A stamina gift fills up to the maximum and no further; the rest is lost.
    case 8:
        put(a->account, kAcStamina, std::min(a->maxStamina, at(a->account, kAcStamina) + value));
        break;
    case 5: {
        // "index.level", cut at the last dot as the client reads it (the level may be missing)
        std::size_t dot = giftText.rfind('.');
        // "305.4" gives level 4 and "305" level 1; the call below also raises a level under 1 to
        // 1.
        std::int64_t level =
            dot == std::string::npos ? 1 : std::strtoll(giftText.c_str() + dot + 1, nullptr, 10);
        addCard(*a, value, std::max<std::int64_t>(1, level));
        break;
    }
    case 6: {
        // An event summon "index.level.row": the card of that index at that level.
        std::size_t first = giftText.find('.');
        std::size_t second = first == std::string::npos ? std::string::npos : giftText.find('.', first + 1);
        // The level lies between the two dots: "305.4.2" gives 4, as parsing stops at the second
        // dot. With fewer than two dots the level is 1.
        std::int64_t level =
            second == std::string::npos ? 1 : std::strtoll(giftText.c_str() + first + 1, nullptr, 10);
        addCard(*a, value, std::max<std::int64_t>(1, level));
        break;
    }
    // A mail without a known gift kind is still removed and answered; nothing is credited.
    default:
        break;
    }
    Json::Value data(Json::arrayValue);
    data.append(m[kMailGiftKind]);
    data.append(m[kMailGiftValue]);
    return {kResultOk, data};
}

// Puts a request mail into the receiver's mailbox, where friendAccept finds it. Friends and
// pending requests are checked first, so a sender has at most one open request there.
Answer GameService::friendRequest(const FormFields& f) {
    Account* sender = find(text(f, "SenderID"));
    if (!sender)
        return fail(kResultUnknownAccount);
    Account* receiver = find(text(f, "ReceiverID"));
    bool fixtureHelper = false;
    // A fixture helper counts when no account has the id; a real account takes precedence and gets
    // the mail.
    for (const Json::Value& e : fixtures_.helpers)
        fixtureHelper = fixtureHelper || (!receiver && e[0].asString() == text(f, "ReceiverID"));
    if ((!receiver && !fixtureHelper) || sender == receiver)
        return fail(kResultNoReceiver);
    // Full when the number of friends has reached the limit held in the sender's account.
    if (at(sender->account, kAcFriendLimit) <= static_cast<std::int64_t>(sender->friends.size()))
        return fail(kResultFriendsFull);
    const std::string senderId = sender->account[kAcId].asString();
    // A fixture helper has no mailbox: the request is only remembered, a second one is a repeat.
    if (fixtureHelper)
        return helperRequests_.emplace(senderId, text(f, "ReceiverID")).second ? Answer{kResultOk, ""}
                                                                               : fail(kResultAlreadyDone);
    if (contains(receiver->friends, 0, senderId))
        return fail(kResultAlreadyDone);
    for (const Json::Value& m : receiver->mail)
        if (num(m[kMailKind]) == 1 && m[kMailSenderId].asString() == senderId)
            return fail(kResultAlreadyDone);
    // The order of these appends is the mail layout: ten positions here and seven from the loop
    // make the 17 of kMailSize.
    Json::Value m(Json::arrayValue);
    m.append("1");
    m.append(text(f, "SenderNickName"));
    m.append(senderId);
    m.append("");
    m.append("0");
    m.append(nowText());
    m.append(str(nextMessage_++));
    m.append("0");
    m.append("0");
    m.append("0");
    // The names must keep this order, as friendAccept copies positions 10 to 16 unseen into the
    // friend entry. Each passes through integer, so an absent or malformed field is stored as "0".
    for (const char* name : {"CharLevel", "CardIndex", "CardLevel", "SkillLevel", "HP", "Attack", "Heal"})
        m.append(str(integer(f, name)));
    receiver->mail.append(m);
    return {kResultOk, ""};
}

// ---- money ----

Answer GameService::restoreStamina(const FormFields& f) {
    Account* a = find(text(f, "AccountID"), text(f, "CharacterID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t cost = price("RestoreStamina");
    if (at(a->account, kAcVoz) < cost)
        return fail(kResultNotEnough);
    put(a->account, kAcVoz, at(a->account, kAcVoz) - cost);
    // Raises stamina to the maximum but does not lower it: 60 of 50 stays 60.
    put(a->account, kAcStamina, std::max(a->maxStamina, at(a->account, kAcStamina)));
    return {kResultOk, ""};
}

Answer GameService::increaseCardSlot(const FormFields& f) {
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return fail(kResultUnknownAccount);
    std::int64_t cost = price("CardSlot");
    if (at(a->account, kAcVoz) < cost)
        return fail(kResultNotEnough);
    // The client's own limit ("MAXIMUM_ACCOUNT_CARD_SLOT"): a full account is refused, uncharged.
    if (at(a->account, kAcCardSlot) >= price("CardSlotMax"))
        return fail(kResultNotEnough);
    put(a->account, kAcVoz, at(a->account, kAcVoz) - cost);
    put(a->account, kAcCardSlot, at(a->account, kAcCardSlot) + price("CardSlotAdd"));
    return {kResultOk, ""};
}

// Credits a bought product once per receipt and updates the account's purchase lists and VIP
// period. Refusals and credits are both recorded, with the receipt shown as a short digest.
Answer GameService::purchase(const FormFields& f) {
    const std::string& info = text(f, "BillInfo");
    const std::string& data = text(f, "Billdata");
    // The record names a receipt by a digest, never by its texts.
    const std::string receipt = RequestSignature::digest(info + '\n' + data).substr(0, 12);
    auto refuse = [&](int code) {
        record("receipt " + receipt + " refused (" + str(code) + ")");
        return fail(code);
    };
    Account* a = find(text(f, "AccountID"));
    if (!a)
        return refuse(kResultUnknownAccount);
    // These checks and the product lookup come before the receipt is stored, so a refused request
    // does not use it up and may be repeated.
    if (integer(f, "PurchaseResultCode") != 1 || info.empty() || data.empty())
        return refuse(kResultInvalid);
    const std::string& code = text(f, "ItemCode");
    const Json::Value& product = fixtures_.shop["Products"][code];
    if (!product.isObject())
        return refuse(kResultInvalid);
    // A receipt is credited once.
    if (!receipts_.insert(info + '\n' + data).second) {
        // Receipts are kept for the whole service, not per account, so one already credited is
        // refused for another account too.
        record("receipt " + receipt + " already credited");
        return fail(kResultAlreadyDone);
    }
    const std::int64_t voz = num(product["Voz"]);
    put(a->account, kAcVoz, at(a->account, kAcVoz) + voz);
    // The account's bought lists and VIP period, as the next login reports them.
    auto listed = [](const std::string& list, const std::string& c) {
        // Compares whole entries between commas: in "a10,b2," the code "a1" is not found, though a
        // plain text search would match it.
        std::size_t begin = 0;
        while (begin < list.size()) {
            std::size_t end = list.find(',', begin);
            if (end == std::string::npos)
                end = list.size();
            if (list.compare(begin, end - begin, c) == 0 && end - begin == c.size())
                return true;
            begin = end + 1;
        }
        return false;
    };
    const std::int64_t type = num(product["Type"]);
    // A type 2 product goes on this list as well as on the general one below.
    if (type == 2)
        a->account[kAcFirstPurchases] = a->account[kAcFirstPurchases].asString() + code + ",";
    // Each code is listed once, however often the product is bought.
    if (!listed(a->account[kAcBought].asString(), code))
        a->account[kAcBought] = a->account[kAcBought].asString() + code + ",";
    if (type == 4) {
        std::time_t t = now_();
        std::tm end{};
        localtime_r(&t, &end);
        // The day may run past the month's end; mktime carries it over, so day 20 plus 30 becomes
        // day 50 and rolls into the next month.
        end.tm_mday += 30;
        // Lets mktime work out daylight saving for the end date, so the period ends at the same
        // clock time even across a change.
        end.tm_isdst = -1;
        const std::time_t until = std::mktime(&end);
        std::tm tm{};
        localtime_r(&until, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        // The period counts from now and replaces the former one; days left over are not added.
        a->account[kAcVipName] = product["Name"].asString();
        a->account[kAcVipStart] = nowText();
        a->account[kAcVipEnd] = std::string(buf);
    }
    record("receipt " + receipt + " credited " + str(voz) + " Voz to " + text(f, "AccountID"));
    return {kResultOk, ""};
}

void GameService::record(const std::string& line) const {
    // Without a receiver for the record, lines are dropped and the request goes on as usual.
    if (record_)
        record_(line);
}

} // namespace gamesrv
