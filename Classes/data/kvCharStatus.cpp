/*
 * Holds one status record per hero, made on first use and owned by a map in this unit, and answers
 * questions about level, progress, tutorial and decks from it. getCharInfoFromNetwork asks the
 * server, reads the positional answer into locals and then overwrites the members, also updating
 * the maximum stamina in kvUserStatus and a setting. Instance() follows the hero that kvUserStatus
 * calls current, so its result can change between calls. DeleteAll destroys the records, after
 * which pointers obtained earlier must not be used.
 */
#include "data/kvCharStatus.h"

#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "platform/kvJavaBridge.h"

#include <json/value.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// A function-local static, built at the first call, so it is ready even if called during the
// start-up of other globals.
std::map<int, std::unique_ptr<kvCharStatus>>& records() {
    static std::map<int, std::unique_ptr<kvCharStatus>> all;
    return all;
}

// Reads the full unsigned 32-bit range and keeps the bits: 4294967295 comes back as -1.
int unsignedValue(const Json::Value& v) {
    std::uint32_t out = 0;
    kvJsonText::JSONStringToULong(&v, &out);
    return static_cast<int>(out);
}

// Shared by all heroes: the event goes out once until DeleteAll resets this.
bool partytrackReported = false;

} // namespace

kvCharStatus* kvCharStatus::getChar(HEROTYPE hero) {
    // operator[] adds an empty entry for an unknown hero, which the test below then fills.
    std::unique_ptr<kvCharStatus>& record = records()[hero];
    if (!record) {
        record.reset(new kvCharStatus());
        record->Init();
    }
    return record.get();
}

kvCharStatus* kvCharStatus::Instance() {
    return kvUserStatus::Instance()->GetCurrentChar();
}

void kvCharStatus::DeleteAll() {
    records().clear();
    partytrackReported = false;
}

void kvCharStatus::Init() {
    // 0 marks an empty slot, the same value GetDeckCard gives for a bad position.
    for (auto& deck : m_decks)
        deck.fill(0);
    m_skipTutorial = eng::Settings::getInstance()->getBoolForKey("SkipTutorial", false);
}

bool kvCharStatus::getCharInfoFromNetwork() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    // The answer is fetched from kvNetworkMgr right after this returns true, so no other request
    // may come in between.
    if (!kvNetworkSender::Instance()->SendSelectCharacter(user.accountId, 0))
        return false;
    const Json::Value& d = kvNetworkMgr::Instance()->getResponseData();
    if (!d.isArray())
        return false;

    // Everything is read first, so that nothing changes when the request fails.
    const short level = kvJsonText::toShort(kvJsonText::item(d, 2));
    const int exp = kvJsonText::toInt(kvJsonText::item(d, 3));
    const bool complete = kvJsonText::toShort(kvJsonText::item(d, 9)) != 0;
    const short goddess = kvJsonText::toShort(kvJsonText::item(d, 10));
    const int maxCost = kvJsonText::toInt(kvJsonText::item(d, 12));
    const Json::Value& scenario = kvJsonText::item(d, 13);
    const Json::Value& technical = kvJsonText::item(d, 14);
    const Json::Value& cleared = kvJsonText::item(d, 15);
    const std::string maxScenarioText = kvSqlite3Mgr::sharedInstance()->getConfigTable("MAX_SCENARIO_NUM");
    // The whole part of the configured value; beyond the 32-bit range it caps nothing.
    const double configured = std::strtod(maxScenarioText.c_str(), nullptr);
    // Converting NaN or an out-of-range double to an integer is undefined, so those cases are
    // sorted out before the cast. "12.9" gives 12, and text without a number gives 0 through
    // strtod.
    const long maxScenario = configured != configured      ? 0L // not a number
                             : configured >= 2147483647.0  ? 2147483647L
                             : configured <= -2147483648.0 ? -2147483648L
                                                           : static_cast<long>(configured);
    const int stamina = kvSqlite3Mgr::sharedInstance()->getCharStamina(level, HEROTYPE_DAZO);

    m_charId = kvJsonText::toText(kvJsonText::item(d, 0));
    m_level = level;
    kvUserStatus::Instance()->maxStamina() = stamina;
    m_exp = exp;
    m_tutorialComplete = complete;
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey("godessType", goddess);
    settings->flush();
    m_maxCost = maxCost;

    m_scenario.areaOrder = unsignedValue(kvJsonText::item(scenario, 0));
    m_scenario.sareaOrder = unsignedValue(kvJsonText::item(scenario, 1));
    // Capped at the configured maximum: a received 70 with a maximum of 60 becomes 60. The min is
    // taken as long because the two operands differ in type.
    m_scenario.mapArea =
        static_cast<int>(std::min<long>(unsignedValue(kvJsonText::item(scenario, 2)), maxScenario));
    m_scenario.third = unsignedValue(kvJsonText::item(scenario, 3));
    m_scenarioReceived = true;
    m_technical.areaOrder = unsignedValue(kvJsonText::item(technical, 0));
    m_technical.sareaOrder = unsignedValue(kvJsonText::item(technical, 1));
    m_technical.fourth = unsignedValue(kvJsonText::item(technical, 2));
    m_technical.third = unsignedValue(kvJsonText::item(technical, 3));
    m_technicalReceived = true;

    // Emptied even when the answer holds no list, so areas from an earlier answer do not linger.
    m_spAreas.clear();
    if (cleared.isArray()) {
        for (const Json::Value& pair : cleared) {
            SPAreaCleared record;
            record.areaIdx = unsignedValue(kvJsonText::item(pair, 0));
            record.clearedOrder = unsignedValue(kvJsonText::item(pair, 1));
            m_spAreas.push_back(record);
        }
    }
    return true;
}

void kvCharStatus::getCharInfo(CHAR_INFO& out) const {
    out.charId = m_charId;
    out.level = m_level;
    out.exp = m_exp;
    out.maxCost = m_maxCost;
}

// The tutorial runs while the number is 0 or less, and at 1 until the completion flag is set. The
// first call that finds it over also sends the tracking event, so this query has a side effect.
bool kvCharStatus::isTutorial() const {
    const int n = getTutorialNum();
    if (n <= 0 || (n == 1 && !m_tutorialComplete))
        return true;
    if (!partytrackReported) {
        // Set before the event is sent, so that it is not sent twice.
        partytrackReported = true;
        partytrackEvent(37689);
    }
    return false;
}

bool kvCharStatus::isTutorialNum(int n) const {
    if (getTutorialNum() != n)
        return false;
    // Number 1 covers both the last step and the time after it; the completion flag tells them
    // apart.
    return n != 1 || !m_tutorialComplete;
}

int kvCharStatus::getTutoAnimNum() const {
    const int n = getTutorialNum();
    // Shifts -3 to 1 onto 1 to 5; 0 is left to mean no animation.
    return n >= -3 && n <= 1 ? n + 4 : 0;
}

void kvCharStatus::setTutorialComplete() {
    // Changes memory only; the next successful getCharInfoFromNetwork replaces it with the
    // server's value.
    m_tutorialComplete = true;
    unlockAchievement("achievement_tutorial_complete");
}

void kvCharStatus::SetSkipTutorial() {
    // Kept both here and in the settings, from which Init restores it for records made later.
    m_skipTutorial = true;
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setBoolForKey("SkipTutorial", true);
    settings->flush();
}

// -1 asks for the current deck, yet as a result -1 means there is no such deck, so callers test
// for a negative value before indexing.
int kvCharStatus::deckIndex(int deck) const {
    if (deck == -1)
        return m_currentDeck;
    return deck >= 0 && deck < kDecks ? deck : -1;
}

void kvCharStatus::changeDeck(int deck) {
    // A number out of range is ignored, because getCurrentDeck indexes with m_currentDeck
    // unchecked.
    if (deck >= 0 && deck < kDecks)
        m_currentDeck = deck;
}

// Returns a copy; edits must go through SetDeckCard.
std::array<int, kvCharStatus::kDeckSize> kvCharStatus::getCurrentDeck() const {
    return m_decks[m_currentDeck];
}

int kvCharStatus::GetDeckCard(int position, int deck) const {
    const int d = deckIndex(deck);
    if (d < 0 || position < 0 || position >= kDeckSize)
        return 0;
    return m_decks[d][position];
}

void kvCharStatus::SetDeckCard(int position, int handle, int deck) {
    const int d = deckIndex(deck);
    if (d < 0 || position < 0 || position >= kDeckSize)
        return;
    m_decks[d][position] = handle;
}

// Looks through every deck, not just the current one. Handle 0 matches any empty slot, so ask only
// about real cards.
bool kvCharStatus::isDeckCard_Multi(int handle) const {
    for (const auto& deck : m_decks)
        for (int h : deck)
            if (h == handle)
                return true;
    return false;
}

int kvCharStatus::getSPAreaClearedSAreaOrder(int areaIdx) const {
    for (const SPAreaCleared& r : m_spAreas)
        if (r.areaIdx == areaIdx)
            return r.clearedOrder;
    // An area without a record answers 1, not 0.
    return 1;
}

bool kvCharStatus::isSPAreaLastSAreaStarted(int areaIdx) const {
    for (const SPAreaCleared& r : m_spAreas)
        if (r.areaIdx == areaIdx)
            return r.lastStarted;
    // An area the server did not list counts as not started.
    return false;
}
