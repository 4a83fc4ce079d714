#include "cards/ConsMaterialRules.h"
#include "cards/EvolutionRules.h"
#include "data/kvCharStatus.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"

#include "../framework/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <array>
#include <string>
#include <vector>

namespace {

// One owned card as the card-list answer carries it.
struct Held {
    int handle;
    int dataIndex;
    int level = 1;
    int exp = 0;
    int skill = 1;
};

// The fixture database and a fresh player state holding the given cards; decks empty.
struct Rules {
    Rules() {
        kvUserStatus::DeleteInstance();
        kvCharStatus::DeleteAll();
    }
    ~Rules() { kvUserStatus::DeleteInstance(); }

    void hold(const std::vector<Held>& cards, std::vector<int> deck = {}) {
        Json::Value list(Json::arrayValue);
        for (const Held& c : cards) {
            Json::Value row(Json::arrayValue);
            for (int v : {c.handle, c.dataIndex, 0, 0, 0, c.level, c.exp, 100, 50, 20, c.skill})
                row.append(std::to_string(v));
            list.append(row);
        }
        kvUserCardMgr::Instance()->readCardList(list);
        for (int p = 0; p < static_cast<int>(deck.size()); ++p)
            kvCharStatus::Instance()->SetDeckCard(p, deck[p], 2);
    }
    void gold(int value) { kvUserStatus::Instance()->gold() = value; }

    FrameworkFixture base;
};

// Kinds of the fixture database used below (attribute, base experience, maximum level):
// 1 Flame Knight (1, 12.5, 30; skill group 3, max 10), 2 Sun Sprite (2, 8, 20; no skill),
// 3 Forest Sage (3, 30, 40; exp curve 7), 4 Night Owl (4, 20, 35; group 1), 5 Flame Lord (1, 40, 50;
// group 3), 7 Gate Hound (3, 10), 71 Spark Stone (type 7; 2, 50), 72 Evolve Leaf (type 8),
// 73 Brook Imp (5, 10), 213/214 a skill without level-up group.

TEST(ConsRules, MaterialExperience) {
    Rules r;
    r.hold({{1, 1, 5}, {2, 2}});
    const struct {
        int target, level, attr;
        float base, exp;
    } rows[] = {
        {0, 3, 1, 10.0f, 30.0f},  // no target: the normal factor, even for attribute 1
        {1, 3, 1, 12.5f, 56.25f}, // shared attribute: x 1.5
        {1, 4, 2, 8.0f, 32.0f},   // other attribute
        {2, 2, 2, 0.1f, 0.3f},    // float, multiplied level x base x factor
        {99, 2, 1, 10.0f, 20.0f}, // a target not owned counts as none
    };
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(calcConsMaterialExp(row.target, row.level, &row.attr, &row.base), row.exp)
            << row.target << " " << row.level;
    EXPECT_EQ(calcConsMaterialExp(2, 2, &rows[3].attr, &rows[3].base), static_cast<float>(2) * 0.1f * 1.5f);
}

TEST(ConsRules, CostMaximumAndSkill) {
    Rules r;
    r.hold({{1, 1, 5},         // target below its maximum, skill group 3
            {2, 72, 1},        // type 8
            {3, 2, 20},        // no active skill, at its maximum level
            {4, 2, 19},        // one below
            {5, 1, 30, 0, 9},  // maximum level, skill below its maximum
            {6, 1, 30, 0, 10}, // skill at its maximum
            {7, 5, 1},         // group 3
            {8, 4, 1},         // group 1
            {9, 213, 1},       // group 0
            {10, 214, 1}});    // group 0
    EXPECT_EQ(ConsMaterialRules::cost(1, 2), 100 * 5 * 2);
    EXPECT_EQ(ConsMaterialRules::cost(1, 0), 0);
    EXPECT_EQ(ConsMaterialRules::cost(0, 3), 0);

    const std::vector<std::pair<int, bool>> maximum = {{1, false}, {2, true}, {3, true},  {4, false},
                                                       {5, false}, {6, true}, {99, false}};
    for (const auto& [handle, expected] : maximum) {
        EXPECT_EQ(ConsMaterialRules::isMaximum(handle), expected) << handle;
        if (kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle)) {
            EXPECT_EQ(isConsFilterCard(card), !expected) << handle;
        }
    }

    const struct {
        int target, material;
        bool skill;
    } skills[] = {{1, 7, true}, {1, 8, false}, {1, 1, false}, {0, 7, false}, {9, 10, false}, {7, 1, true}};
    for (const auto& row : skills)
        EXPECT_EQ(ConsMaterialRules::isSkillLevelMaterial(row.target, row.material), row.skill)
            << row.target << " " << row.material;
}

TEST(ConsRules, CandidatesAndMargin) {
    Rules r;
    r.hold({{1, 200}, {2, 201}, {3, 205}, {4, 206}, {5, 207}, {6, 3}, {7, 2}, {8, 4}, {9, 72}, {10, 71}});
    const std::vector<std::pair<int, bool>> rows = {
        {1, true},  {2, false}, {3, false}, {4, true}, // type 7 inside and around 201..205
        {5, false},                                    // type 7 that evolves
        {6, false}, {7, true},  {8, true},             // ordinary types by rarity 3, 1, 2
        {9, false}, {10, true}};                       // type 8; type 7
    for (const auto& [handle, candidate] : rows)
        EXPECT_EQ(ConsMaterialRules::isCandidate(handle), candidate) << handle;
    EXPECT_FALSE(ConsMaterialRules::isCandidate(99)) << "not owned";

    for (const auto& [need, margin] : std::vector<std::pair<float, float>>{
             {3000.0f, 300.0f},
             {8000.0f, 500.0f},
             {1234.0f, 123.0f},
             {5000.0f, 500.0f},
             {-55.0f, -5.0f},
             // Needs that are not whole: 123.45, 499.99 and 500.01 (over the cap)
             {1234.5f, 123.0f},
             {4999.9f, 499.0f},
             {5000.1f, 500.0f}})
        EXPECT_EQ(ConsMaterialRules::margin(need), margin) << need;
}

// Target: a Forest Sage (attribute 3) 100 experience below its maximum; margin 10, limit 110.
TEST(ConsRules, Recommendation) {
    const int targetExp = 15600 - 100;
    const struct {
        const char* what;
        std::vector<Held> cards;
        std::vector<int> deck;
        std::array<int, 5> picked;
    } rows[] = {
        {"the shared attribute first; an overshoot beyond a quarter of the gain skipped, a smaller later one "
         "taken",
         // gains: 2 -> 15 (Gate Hound, shared), 3 -> 150, 4 -> 80, 5 -> 24, 6 -> 16; 7 in a deck
         {{1, 3, 39, targetExp}, {2, 7, 1}, {3, 71, 3}, {4, 73, 8}, {5, 2, 3}, {6, 2, 2}, {7, 73, 20}},
         {7},
         // 15 (15), 150 skipped (65 > 37.5), 80 (95), 24 skipped (119: 19 > 6), 16 skipped (111: 11 > 4)
         {2, 4, 0, 0, 0}},
        {"equal gains keep the handle order",
         {{1, 3, 39, targetExp}, {30, 73, 10}, {20, 73, 10}},
         {},
         {20, 0, 0, 0, 0}},
        {"greater gains first, then none, then a loss (levels as the answer gives them)",
         {{1, 3, 39, 0}, {2, 73, 0}, {3, 73, -2}, {4, 73, 1}},
         {},
         {4, 2, 3, 0, 0}},
        {"a sum of exactly the need and its margin is taken",
         // Brook Imp gains 10 a level: 80 (80), then 30 (110 = 100 + 10, though 10 / 30 > 0.25)
         {{1, 3, 39, targetExp}, {2, 73, 8}, {3, 73, 3}},
         {},
         {2, 3, 0, 0, 0}},
        {"an overshoot of exactly a quarter of the gain is taken",
         // Sun Sprite gains 8 a level: 64 (64), then 48 (112 over 110, but 12 / 48 = 0.25)
         {{1, 3, 39, targetExp}, {2, 2, 8}, {3, 2, 6}},
         {},
         {2, 3, 0, 0, 0}},
        {"at most five",
         {{1, 3, 39, 0}, {2, 73, 1}, {3, 73, 1}, {4, 73, 1}, {5, 73, 1}, {6, 73, 1}, {7, 73, 1}},
         {},
         {2, 3, 4, 5, 6}},
        {"a target at its maximum experience takes none",
         {{1, 3, 39, 15600}, {2, 73, 1}},
         {},
         {0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        Rules r;
        r.hold(row.cards, row.deck);
        EXPECT_EQ(ConsMaterialRules::recommend(1), row.picked) << row.what;
        EXPECT_EQ(ConsMaterialRules::recommendTarget(), 0) << row.what;
    }
}

// Outside a recommendation there is no target: the greater gain alone goes first.
TEST(ConsRules, OrderWithoutTarget) {
    Rules r;
    r.hold({{1, 73, 3}, {2, 2, 1}, {3, 73, 3}});
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    EXPECT_TRUE(_compareByExp(cards->getCard(1), cards->getCard(2))); // 30 before 8
    EXPECT_FALSE(_compareByExp(cards->getCard(2), cards->getCard(1)));
    EXPECT_FALSE(_compareByExp(cards->getCard(1), cards->getCard(3))); // equal
}

TEST(EvolRules, CostAndStates) {
    Rules r;
    // 210 needs 2, 2 and 4 (cost 30 x 10 x 3 = 900); 215 needs one of its own kind.
    r.hold(
        {{1, 210, 10}, {5, 2}, {6, 2}, {7, 2}, {8, 4}, {9, 210, 9}, {10, 215, 10}, {11, 2, 1}, {12, 1, 30}},
        {7});
    EXPECT_EQ(calcEvolutionCost(1), 900);
    EXPECT_EQ(calcEvolutionCost(12), 30 * 30 * 2);
    EXPECT_EQ(calcEvolutionCost(11), 0);
    EXPECT_EQ(calcEvolutionCost(0), 0);

    const struct {
        const char* what;
        int handle, gold, result;
        bool cannot;
        std::array<int, 5> counts, handles;
    } rows[] = {
        {"a repeated material takes a second copy; the deck copy never",
         1,
         900,
         3,
         false,
         {3, 2, 1, 0, 0},
         {5, 6, 8, 0, 0}},
        {"gold short comes before the level", 9, 899, 2, false, {3, 2, 1, 0, 0}, {5, 6, 8, 0, 0}},
        {"level below the maximum", 9, 900, 1, false, {3, 2, 1, 0, 0}, {5, 6, 8, 0, 0}},
        {"the card itself is never its own material", 10, 900, 0, false, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"no evolution result", 11, 900, 4, true, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        r.gold(row.gold);
        EVOL_STATE state;
        checkEvolState(row.handle, state);
        EXPECT_EQ(state.result, row.result) << row.what;
        EXPECT_EQ(state.cannotEvolve, row.cannot) << row.what;
        EXPECT_EQ(std::to_array(state.counts), row.counts) << row.what;
        EXPECT_EQ(std::to_array(state.handles), row.handles) << row.what;
    }
    // One copy for a material named twice: the first slot takes it, the second finds none.
    r.gold(900);
    r.hold({{1, 210, 10}, {5, 2}, {8, 4}});
    EVOL_STATE missing;
    checkEvolState(1, missing);
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(std::to_array(missing.counts), (std::array<int, 5>{1, 0, 1, 0, 0}));
    EXPECT_EQ(std::to_array(missing.handles), (std::array<int, 5>{5, 0, 8, 0, 0}));
}

TEST(EvolRules, CarouselFilter) {
    const struct {
        const char* what;
        std::vector<Held> cards;
        int gold;
        bool listed;
    } rows[] = {
        {"ready", {{1, 210, 10}, {5, 2}, {6, 2}, {8, 4}}, 900, true},
        {"a copy short", {{1, 210, 10}, {5, 2}, {8, 4}}, 900, false},
        {"short of gold, whatever its level", {{1, 210, 3}, {5, 2}, {6, 2}, {8, 4}}, 899, true},
        {"enough gold below the maximum level", {{1, 210, 3}, {5, 2}, {6, 2}, {8, 4}}, 900, false},
        {"no evolution result", {{1, 2, 20}}, 900, false},
        // kept as given: the card itself counts as its own material here
        {"itself as the only copy", {{1, 215, 10}}, 900, true},
    };
    for (const auto& row : rows) {
        Rules r;
        r.hold(row.cards);
        r.gold(row.gold);
        EXPECT_EQ(isEvolFilterCard(kvUserCardMgr::Instance()->getCard(1)), row.listed) << row.what;
        // A carousel rebuild reads everything once and comes to the same verdict.
        EvolutionRules::FilterScope readings;
        EXPECT_EQ(isEvolFilterCard(kvUserCardMgr::Instance()->getCard(1)), row.listed)
            << row.what << " (scope)";
    }
}

TEST(EvolRules, PreviewFromTheCurvesAtTheDefaultLevel) {
    Rules r;
    // Flame Lord: curves 2, level 1 of "EVOL_DEFAULT_LEVEL".
    const EvolutionRules::Preview p = EvolutionRules::preview(5);
    EXPECT_EQ(p.hp, 200);
    EXPECT_EQ(p.attack, 80);
    EXPECT_EQ(p.heal, 30);
    const EvolutionRules::Preview none = EvolutionRules::preview(9999);
    EXPECT_EQ(none.hp + none.attack + none.heal, 0);
}

} // namespace
