// The six target orders told apart, their tie-breaks, the defense in a volley's planning and the
// active-skill target preview. All monsters are red and the shooting cards red, green or purple, so
// the attribute factor is 1.0 unless a row says otherwise.
#include "skills/SkillFixture.h"

#include "units/kvActiveSkillMgr.h"
#include "units/kvMonsterLayer.h"

#include <string>
#include <vector>

namespace {

using Mob = StageRows::Mob;

class TargetOrder : public SkillFixture {
protected:
    void SetUp() override {
        SkillFixture::SetUp();
        buildParty();
    }
    void routines(int r1, int r2, int r3, int r4) {
        mgr()->setRoutine(1, r1);
        mgr()->setRoutine(2, r2);
        mgr()->setRoutine(3, r3);
        mgr()->setRoutine(4, r4);
    }
    static std::string nameOf(const std::vector<MonsterInfomation*>& m, const MonsterInfomation* x,
                              const char* names) {
        for (std::size_t i = 0; i < m.size(); ++i)
            if (m[i] == x)
                return std::string(1, names[i]);
        return x ? "?" : "none";
    }
    struct Pick {
        const char* order;
        int r1, r2, r4, number;
        bool ignoreDefense;
        char expected;
    };
    void expectPicks(const std::vector<MonsterInfomation*>& m, const char* names,
                     const std::vector<Pick>& picks) {
        for (const Pick& p : picks) {
            routines(p.r1, p.r2, 0, p.r4);
            for (MonsterInfomation* each : m)
                each->setPredictedHp(each->getCurrentHp());
            EXPECT_EQ(nameOf(m, mgr()->SearchTarget(p.number, 1, p.ignoreDefense), names),
                      std::string(1, p.expected))
                << p.order << " with " << p.number;
        }
    }
};

TEST_F(TargetOrder, KillableOrdersAndTheirTieBreaks) {
    // HP, turns, defense: A 100/2/60 (160 with defense), B 120/1/0, C 90/1/40 (130), D 125/3/0.
    const auto m = wave({Mob::of(100, 2, 60), Mob::of(120, 1, 0), Mob::of(90, 1, 40), Mob::of(125, 3, 0)});
    ASSERT_EQ(m.size(), 4u);
    expectPicks(m, "ABCD",
                {
                    // 150 can finish all four.
                    {"K1: fewest turns (B, C), then most HP + defense", 0, 0, 0, 150, false, 'C'},
                    {"K2: most HP + defense", 0, 0, 1, 150, false, 'A'},
                    {"K3: fewest turns (B, C), then most HP", 0, 0, 0, 150, true, 'B'},
                    {"K4: most HP", 0, 0, 1, 150, true, 'D'},
                    // 110 can finish only A and C: the defense does not count for what is killable.
                    {"K1 of A and C", 0, 0, 0, 110, false, 'C'},
                    {"K2 of A and C", 0, 0, 1, 110, false, 'A'},
                    {"K4 of A and C", 0, 0, 1, 110, true, 'A'},
                    // The second routine only shapes the damage rule.
                    {"K1 with HP ignored for damage", 0, 1, 0, 150, false, 'C'},
                });
}

TEST_F(TargetOrder, TiesOnTheFirstKeyGoToTheTieBreak) {
    // E 100/2/30 and F 130/1/0 have the same HP + defense; G 100/3/0 and H 100/1/0 the same HP.
    const auto m = wave({Mob::of(100, 2, 30), Mob::of(130, 1, 0), Mob::of(100, 3, 0), Mob::of(100, 1, 0)});
    ASSERT_EQ(m.size(), 4u);
    expectPicks(m, "EFGH",
                {
                    {"K2: E and F at 130, F has fewer turns", 0, 0, 1, 130, false, 'F'},
                    {"K4: F at 130", 0, 0, 1, 130, true, 'F'},
                    {"K4 without F: E, G, H at 100, H has fewest turns", 0, 0, 1, 100, true, 'H'},
                    {"K1: F and H at 1 turn, F has more HP + defense", 0, 0, 0, 130, false, 'F'},
                    {"K3: F and H at 1 turn, F has more HP", 0, 0, 0, 130, true, 'F'},
                });
}

TEST_F(TargetOrder, DamageOrdersAndTheDefenseInThem) {
    // P 150/2/0, Q 150/1/100, R 180/1/0; 100 finishes none, so every routine uses the damage rule.
    // Planned damage 100 − (HP + defense): P −50, Q −150, R −80; defense ignored: P −50, Q −50,
    // R −80; HP ignored: P 100, Q 0, R 100.
    const auto m = wave({Mob::of(150, 2, 0), Mob::of(150, 1, 100), Mob::of(180, 1, 0)});
    ASSERT_EQ(m.size(), 3u);
    expectPicks(m, "PQR",
                {
                    {"D1: fewest turns (Q, R), then most damage", 1, 0, 0, 100, false, 'R'},
                    {"D1 falls back from the killable rule", 0, 0, 0, 100, false, 'R'},
                    {"D2: most damage", 1, 0, 1, 100, false, 'P'},
                    {"D1 with defense ignored", 1, 0, 0, 100, true, 'Q'},
                    {"D2 with defense ignored: P and Q tie, Q has fewer turns", 1, 0, 1, 100, true, 'Q'},
                    {"D2 with HP ignored: P and R tie, R has fewer turns", 1, 1, 1, 100, false, 'R'},
                    {"D1 with HP ignored", 1, 1, 0, 100, false, 'R'},
                });
    // The planned damage is written on each monster of the list.
    routines(1, 0, 0, 0);
    mgr()->SearchTarget(100, 1, false);
    EXPECT_DOUBLE_EQ(m[0]->getPreCalcuDamage(), -50.0);
    EXPECT_DOUBLE_EQ(m[1]->getPreCalcuDamage(), -150.0);
    EXPECT_DOUBLE_EQ(m[2]->getPreCalcuDamage(), -80.0);
    // A blue card doubles against red, a silver one halves.
    mgr()->SearchTarget(100, 5, false);
    EXPECT_DOUBLE_EQ(m[0]->getPreCalcuDamage(), 50.0);
    mgr()->SearchTarget(100, 2, false);
    EXPECT_DOUBLE_EQ(m[0]->getPreCalcuDamage(), -100.0);
}

TEST_F(TargetOrder, TheDefenseInAVolleysPlanningChangesTheNextCardsPick) {
    // X 100 HP in 1 turn with defense 50, Y 100 HP in 2 turns. The 120 card takes X (fewest turns)
    // and plans 120 − 50 = 70, so X is left at 30; the 100 card then takes X again, planning 50.
    const auto m = wave({Mob::of(100, 1, 50), Mob::of(100, 2, 0)});
    ASSERT_EQ(m.size(), 2u);
    routines(0, 0, 0, 0);
    for (MonsterInfomation* each : m)
        each->setPredictedHp(each->getCurrentHp());
    charge(0, 120);
    charge(2, 100);
    const auto groups = mgr()->getActiveCardGroup(2);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0], card(0));
    EXPECT_EQ(groups[0][1], card(2));
    EXPECT_TRUE(groups[1].empty());
    EXPECT_DOUBLE_EQ(card(0)->getPreCalcuDamage(), 70.0);
    EXPECT_DOUBLE_EQ(card(2)->getPreCalcuDamage(), 50.0);
    EXPECT_EQ(m[0]->getPredictedHp(), 0u);
    EXPECT_EQ(m[1]->getPredictedHp(), 100u);

    // Weakest first: the 100 card takes X and plans 50, leaving 50; the 120 card then finds X and Y
    // both killable, takes X (fewest turns) and plans 70.
    for (MonsterInfomation* each : m)
        each->setPredictedHp(each->getCurrentHp());
    routines(0, 0, 1, 0);
    const auto reversed = mgr()->getActiveCardGroup(2);
    ASSERT_EQ(reversed[0].size(), 2u);
    EXPECT_EQ(reversed[0][0], card(2));
    EXPECT_EQ(reversed[0][1], card(0));
    EXPECT_EQ(m[0]->getPredictedHp(), 0u);
}

TEST_F(TargetOrder, VolleyPlanningCountsTheDefenseInTheOrderAndTheFloor) {
    // U 80 HP with defense 40 and V 100 HP without, both in 1 turn: the 150 card takes U, the one
    // with more HP + defense (K1), and plans 110.
    const auto m = wave({Mob::of(80, 1, 40), Mob::of(100, 1, 0)});
    ASSERT_EQ(m.size(), 2u);
    routines(0, 0, 0, 0);
    auto plan = [&](int number, MonsterInfomation* aim, int n, int slot = 0) {
        for (MonsterInfomation* each : m)
            each->setPredictedHp(each->getCurrentHp());
        for (kvBattleCard* each : mgr()->getCards())
            each->releaseNumber(BATTLE_CARD_REST);
        volleys()->SetAimTargeting(aim);
        charge(slot, number);
        return mgr()->getActiveCardGroup(n);
    };
    auto groups = plan(150, nullptr, 2);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], std::vector<kvBattleCard*>{card(0)});
    EXPECT_TRUE(groups[1].empty());
    EXPECT_DOUBLE_EQ(card(0)->getPreCalcuDamage(), 110.0);
    // A number equal to the tapped monster's defense plans 0, which becomes 1.
    groups = plan(40, m[0], 2);
    EXPECT_EQ(groups[0], std::vector<kvBattleCard*>{card(0)});
    EXPECT_DOUBLE_EQ(card(0)->getPreCalcuDamage(), 1.0);
    EXPECT_EQ(m[0]->getPredictedHp(), 79u);
    // Silver on red at 0.5: 81 × 0.5 − 40 = 0.5 is above 0 and stays 0.5.
    groups = plan(81, m[0], 2, 1);
    EXPECT_EQ(groups[0], std::vector<kvBattleCard*>{card(1)});
    EXPECT_DOUBLE_EQ(card(1)->getPreCalcuDamage(), 0.5);
    EXPECT_EQ(m[0]->getPredictedHp(), 79u) << "80 − 0.5, cut";
    // Fewer groups than living monsters: a card aimed at the second is in none.
    groups = plan(40, m[1], 1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].empty());
    EXPECT_EQ(m[1]->getPredictedHp(), 60u);
    volleys()->SetAimTargeting(nullptr);
}

TEST_F(TargetOrder, SkillTargetPreviewMarks) {
    // Red M1 80 HP in 1 turn, red M2 60 HP in 1 turn with defense 40, silver M3, blue M4.
    activeSkill(301, "mon_S", "damage_x1", "");
    activeSkill(302, "user", "heal_300", "", "", "mon_R", "damage_x1");
    activeSkill(303, "one", "damage_x1", "card");
    activeSkill(304, "one", "damage_x1", "card&no_defense");
    activeSkill(305, "one", "damage_x1", "B");
    activeSkill(306, "block", "BlockChange_R", "G");
    const auto m =
        wave({Mob::of(80, 1, 0), Mob::of(60, 1, 40), Mob::of(500, 2, 0, 2), Mob::of(500, 2, 0, 5)});
    ASSERT_EQ(m.size(), 4u);
    for (MonsterInfomation* each : m)
        each->getMonsterLayer()->initFX(each->getAimCenter());
    routines(0, 0, 0, 0);
    auto marked = [&] {
        std::string out;
        for (std::size_t i = 0; i < m.size(); ++i) {
            const kvCCBLayer* marker = m[i]->getMonsterLayer()->getSkillTargetMarker();
            if (marker && marker->isVisible())
                out += static_cast<char>('1' + i);
        }
        return out;
    };
    kvActiveSkillMgr* skills = card(0)->getActiveSkillMgr();
    const struct {
        const char* what;
        int skill;
        const char* marked;
        int aimed; // index into m, -1 none, -2 the one set before
    } rows[] = {
        {"silver monsters", 301, "3", -1},
        {"red monsters of the second slot", 302, "12", -1},
        // The caster's 100 attack can finish both red ones: K1 ties on turns, M2 has more HP + defense.
        {"one, defense counted", 303, "2", 1},
        {"one, defense ignored: more HP", 304, "1", 0},
        // Blue against red doubles, which the killable list does not look at: the same K1 pick.
        {"one with a letter", 305, "2", 1},
        {"a board skill marks nothing", 306, "", -2},
    };
    for (const auto& r : rows) {
        for (MonsterInfomation* each : m) {
            each->SetActiveSkillTargetVisible(false);
            each->setPredictedHp(each->getCurrentHp());
        }
        card(0)->setActiveSkillIndex(r.skill);
        skills->setAimedMonster(m[3]);
        mgr()->SetVisibleActiveSkillTargetImg(card(0));
        EXPECT_EQ(marked(), r.marked) << r.what;
        MonsterInfomation* aimed = r.aimed == -2  ? m[3]
                                   : r.aimed >= 0 ? m[static_cast<std::size_t>(r.aimed)]
                                                  : nullptr;
        EXPECT_EQ(skills->getAimedMonster(), aimed) << r.what;
    }
    // Nothing with HP left to find: the aimed monster stays as it was and nothing is marked.
    for (MonsterInfomation* each : m) {
        each->SetActiveSkillTargetVisible(false);
        each->setPredictedHp(0);
    }
    card(0)->setActiveSkillIndex(303);
    skills->setAimedMonster(m[2]);
    mgr()->SetVisibleActiveSkillTargetImg(card(0));
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(skills->getAimedMonster(), m[2]);
    // The tapped monster wins the preview too.
    for (MonsterInfomation* each : m)
        each->setPredictedHp(each->getCurrentHp());
    volleys()->SetAimTargeting(m[3]);
    mgr()->SetVisibleActiveSkillTargetImg(card(0));
    EXPECT_EQ(marked(), "4");
    EXPECT_EQ(skills->getAimedMonster(), m[3]);
    volleys()->SetAimTargeting(nullptr);
}

} // namespace
