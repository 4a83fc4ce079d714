/*
 * Turns game moments into analytics events. Battle events first read plain facts through the
 * installed source functions, then pass category, name, two text parameters and named numbers to
 * track(), which hands them to the installed SDK. The sources are shared by the whole program and
 * may be replaced separately, so the battle and the party can each install their own. Without an
 * SDK the event is dropped, while without a quest source it is still sent with default facts.
 */
#include "platform/kvFiveRocks.h"

#include "platform/kvAnalyticsSdk.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

kvFiveRocks::QuestSource g_quest;
kvFiveRocks::CardSource g_card;
kvFiveRocks::PartySource g_party;

std::string num(int v) {
    return std::to_string(v);
}

void track(const char* category, const char* name, const std::string& p1, const std::string& p2,
           std::vector<kvAnalyticsSdk::ValuePair> values = {}) {
    // The text pointers and the values belong to the caller's arguments and are good only during
    // this call; an SDK that needs them later has to copy them.
    if (kvAnalyticsSdk* sdk = kvAnalyticsSdk::get())
        sdk->trackEvent(category, name, p1.c_str(), p2.c_str(), values);
}

// Whole seconds from the quest's start to now.
std::int64_t playTime(const kvQuestFacts& q) {
    kvDateTime now;
    now.setNow();
    return now - q.startTime;
}

} // namespace

kvFiveRocks* kvFiveRocks::instance() {
    static kvFiveRocks* s = new kvFiveRocks();
    return s;
}

void kvFiveRocks::setCardSources(CardSource card, PartySource party) {
    g_card = std::move(card);
    g_party = std::move(party);
}

void kvFiveRocks::setQuestSource(QuestSource quest) {
    g_quest = std::move(quest);
}

void kvFiveRocks::setSources(QuestSource quest, CardSource card, PartySource party) {
    g_quest = std::move(quest);
    g_card = std::move(card);
    g_party = std::move(party);
}

kvQuestFacts kvFiveRocks::quest(const kvBattleLayer* layer) const {
    // An empty std::function would throw when called, so a missing source yields default facts:
    // stage 0, turns 0 and combo 0.
    return g_quest ? g_quest(layer) : kvQuestFacts{};
}

void kvFiveRocks::SendUserCohort(int index, const char* text) {
    if (kvAnalyticsSdk* sdk = kvAnalyticsSdk::get())
        sdk->setUserCohortVariable(index, text);
}

void kvFiveRocks::SendUserLevel(int level) {
    if (kvAnalyticsSdk* sdk = kvAnalyticsSdk::get())
        sdk->setUserLevel(level);
}

void kvFiveRocks::SendPurchase(const char* product, const char* currency, double price,
                               const char* campaign) {
    if (kvAnalyticsSdk* sdk = kvAnalyticsSdk::get())
        sdk->trackPurchase(product, currency, price, campaign);
}

void kvFiveRocks::Send5Rocks_Tutorial(const char* step, int value) {
    // The step text is the name of the value, not a parameter: a step "x" with value 3 is sent as
    // the pair x = 3. A null step becomes an empty name, because building a std::string from null
    // is undefined.
    track("tutorial", "tutorial_progress", "", "", {{step ? step : "", value}});
}

void kvFiveRocks::Send5Rocks_UseGem(const char* item, int amount) {
    track("currency", "consumption", "item_id", item ? item : "", {{"total_hard_currency", amount}});
}

void kvFiveRocks::Send5Rocks_Start(const kvBattleLayer* layer) {
    const kvQuestFacts q = quest(layer);
    track("quest", "quest_play", num(q.stage), "",
          {{"is_cleared", q.clearedBefore ? 1 : 0}, {"is_first_play", q.newestStage ? 1 : 0}});
}

void kvFiveRocks::Send5Rocks_End(const kvBattleLayer* layer, const char* result) {
    const kvQuestFacts q = quest(layer);
    track("quest", "quest_play_done", num(q.stage), result ? result : "",
          {{"is_cleared", q.clearedBefore ? 1 : 0}, {"play_time", playTime(q)}, {"max_combo", q.maxCombo}});
}

void kvFiveRocks::Send5Rocks_Fail(const kvBattleLayer* layer) {
    const kvQuestFacts q = quest(layer);
    // The second parameter is the number of turns here and in Send5Rocks_Continue, whereas
    // Send5Rocks_End puts the result text there.
    track("quest", "quest_loss", num(q.stage), num(q.turns),
          {{"play_time", playTime(q)}, {"max_combo", q.maxCombo}});
}

void kvFiveRocks::Send5Rocks_Continue(const kvBattleLayer* layer) {
    const kvQuestFacts q = quest(layer);
    track("quest", "continue", num(q.stage), num(q.turns),
          {{"play_time", playTime(q)}, {"max_combo", q.maxCombo}});
}

// Shared by the leader and supporter events, which differ in slot, event name and the name given
// to the level value.
void kvFiveRocks::questCard(const kvBattleLayer* layer, const char* result, int partyIndex, const char* name,
                            const char* levelName) {
    // No party source or an empty slot drops the event entirely. A missing card source does not:
    // the event then goes out with zero card values.
    const kvBattleCard* card = g_party ? g_party(partyIndex) : nullptr;
    if (!card)
        return;
    const kvCardFacts c = g_card ? g_card(card) : kvCardFacts{};
    const kvQuestFacts q = quest(layer);
    track("quest", name, num(q.stage), result ? result : "",
          {{"unit_id", c.cardIndex}, {"attribute", c.attribute}, {levelName, c.level}});
}

void kvFiveRocks::Send5Rocks_Leader(const kvBattleLayer* layer, const char* result) {
    // Slot 0 of the party is the leader.
    questCard(layer, result, 0, "leader", "leader_level");
}

void kvFiveRocks::Send5Rocks_Friend(const kvBattleLayer* layer, const char* result) {
    questCard(layer, result, 5, "supporter", "friend_level");
}

void kvFiveRocks::Send5Rocks_UseSkill(const kvBattleLayer* layer, const kvBattleCard* card) {
    const kvQuestFacts q = quest(layer);
    // Unlike questCard, a null card does not stop the event; it is sent with unit and skill 0.
    const kvCardFacts c = card && g_card ? g_card(card) : kvCardFacts{};
    track("quest", "skill", num(q.stage), num(q.turns),
          {{"unit_id", c.cardIndex}, {"skill_id", c.activeSkillIndex}});
}

void kvFiveRocks::Send5Rocks_Reinforce(int a, int b, int levelAfter, int levelBefore) {
    track("enhance", "enhance", num(a), num(b), {{"after_level", levelAfter}, {"before_level", levelBefore}});
}

void kvFiveRocks::Send5Rocks_Evolution(int a, int b) {
    // Evolution has no named values, so track() passes its default empty list.
    track("enhance", "evolve", num(a), num(b));
}

void kvFiveRocks::Send5Rocks_Summon(int card, const char* kind, int amount, int count) {
    track("gacha", "gacha", num(card), kind ? kind : "", {{"amount", amount}, {"acquirement_number", count}});
}
