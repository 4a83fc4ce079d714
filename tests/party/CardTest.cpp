// One battle card and the party's numbers: bonus records, the attack number of a turn, block power,
// the combo and leader power-up, and the active skill's countdown.
#include "PartyBattleFixture.h"

#include "framework/PopNumber.h"
#include "units/BATTLE_CARD.h"
#include "units/kvBattleCardLayer.h"

namespace {

using Stat = BATTLE_CARD::EXTRA_STAT;

TEST(CardExtraStat, MergeSumsAttackAndHpAndTakesTheRightHeal) {
    Stat stored(30, 5, 100);
    stored.kind = 0x8000;
    Stat added(12, 9, 40);
    added.kind = 0x1;
    Stat sum = Stat(added) + stored;
    EXPECT_EQ(sum.kind, 0x8001);
    EXPECT_EQ(sum.attack, 42);
    EXPECT_EQ(sum.heal, 5);
    EXPECT_EQ(sum.hp, 140u);
    // A copy reads the same values.
    const Stat copy(sum);
    EXPECT_EQ(copy.attack, 42);
    EXPECT_EQ(copy.heal, 5);
    EXPECT_EQ(copy.kind, 0x8001);
}

TEST_F(PartyBattleFixture, ExtraStatsPerSourceMergeIntoTheTotals) {
    buildParty();
    kvBattleCard* c = card(0); // attack 100, HP 100, heal 10
    int leader = 0, buff = 0;
    c->AddExtraStat(&leader, Stat(20, 4, 50));
    c->AddExtraStat(&buff, Stat(5, 1, 0));
    // The same source again: attack and HP summed, the stored heal kept.
    c->AddExtraStat(&leader, Stat(10, 9, 25));
    EXPECT_EQ(c->getExtraStats().size(), 2u);
    EXPECT_EQ(c->GetTotalAttackValue(), 135);
    EXPECT_EQ(c->GetTotalHealValue(), 15);
    EXPECT_EQ(c->GetTotalHPValue(), 175u);
    EXPECT_TRUE(c->DeleteExtraStat(&buff));
    EXPECT_FALSE(c->DeleteExtraStat(&buff));
    EXPECT_EQ(c->GetTotalAttackValue(), 130);
    EXPECT_EQ(mgr()->GetTotlaCardHP(), 100u + 200 + 300 + 400 + 500 + 75);
}

TEST_F(PartyBattleFixture, FirstNumberRaisesTheCardAndMultiplyingDropsTheFraction) {
    buildParty();
    kvBattleCard* c = card(0);
    EXPECT_EQ(c->getState(), BATTLE_CARD_REST);
    c->addNumber(3);
    EXPECT_EQ(c->getState(), BATTLE_CARD_RAISED);
    EXPECT_STREQ(c->getCardLayer()->getAnimationManager()->getRunningSequenceName(), "ANI_CARD_UP");
    EXPECT_TRUE(c->getNumberSprite()->isVisible());
    EXPECT_TRUE(c->getFirstSprMovingEffect());
    h.advance(0.3); // the rise ends
    EXPECT_FALSE(c->getFirstSprMovingEffect());
    c->multiplyNumbers(1.25f);
    EXPECT_EQ(c->getNumber(), 3);
    c->addNumber(7); // no second rise
    EXPECT_EQ(c->getNumber(), 10);
    c->multiplyNumbers(1.25f);
    EXPECT_EQ(c->getNumber(), 12);
    EXPECT_EQ(c->getNumberSprite()->getValue(), 12u);
    c->setRealDamageValue(12.5);
    c->releaseNumber(BATTLE_CARD_REST);
    EXPECT_EQ(c->getNumber(), 0);
    EXPECT_EQ(c->getRealDamageValue(), 0.0);
    EXPECT_FALSE(c->getNumberSprite()->isVisible());
    EXPECT_FLOAT_EQ(c->getNumberSprite()->getPositionY(), -27.0f);
    EXPECT_TRUE(c->getFirstSprMovingEffect());
}

TEST_F(PartyBattleFixture, BlockPowerByKindWithTheLeaderQuietWhileActive) {
    // Slot 0 and 2 are of kind 1; slot 2's base attack 3 gives no number from a run of rate 0.3.
    defaultParty();
    party.owned[3].attribute = 1;
    party.owned[3].attack = 3;
    buildParty();
    int buff = 0;
    card(0)->AddExtraStat(&buff, Stat(20, 0, 0)); // real damage counts the total attack
    struct Case {
        bool active;
        float rate;
        int leaderNumber, leaderState;
        double leaderDamage, otherDamage;
    } cases[] = {
        // n = trunc(100 × 1.25) = 125, v = trunc(0.25 × 125) = 31; damage 0.25 × 120 × 1.25; slot 2:
        // n = 3 but v = 0, its damage 0.25 × 3 × 1.25 still counts
        {false, 1.25f, 31, BATTLE_CARD_RAISED, 37.5, 0.9375},
        // while the party is active the leader gets its number without rising
        {true, 1.25f, 31, BATTLE_CARD_REST, 37.5, 0.9375},
        // slot 2: trunc(3 × 0.3) = 0, skipped, no damage either
        {false, 0.3f, 7, BATTLE_CARD_RAISED, 9.0, 0.0},
    };
    for (const Case& c : cases) {
        for (kvBattleCard* each : mgr()->getCards())
            each->releaseNumber(BATTLE_CARD_REST);
        mgr()->setActive(c.active);
        mgr()->addNumber(1, c.rate);
        EXPECT_EQ(card(0)->getNumber(), c.leaderNumber) << c.rate;
        EXPECT_EQ(card(0)->getState(), c.leaderState) << c.active;
        EXPECT_NEAR(card(0)->getRealDamageValue(), c.leaderDamage, 1e-5) << c.rate;
        EXPECT_EQ(card(2)->getNumber(), 0);
        EXPECT_NEAR(card(2)->getRealDamageValue(), c.otherDamage, 1e-6) << c.rate;
        EXPECT_EQ(card(1)->getNumber(), 0); // another kind
    }
}

TEST_F(PartyBattleFixture, ComboPopsOneTenthApartThenLeaderPowerTopsUpToTheDamage) {
    buildParty();
    int buff = 0;
    card(1)->AddExtraStat(&buff, Stat(40, 0, 0)); // kind 2: attack 120 + 40
    mgr()->addNumber(1, 1.25f);                   // 31, damage 31.25
    mgr()->addNumber(2, 1.25f);                   // trunc(0.25 × 150) = 37, damage 0.25 × 160 × 1.25 = 50
    mgr()->setCombo(4);
    mgr()->setCombo(2); // the turn keeps its highest combo
    ASSERT_EQ(mgr()->getCombo(), 4);
    mgr()->powerUp(); // combo 4 over the threshold 2 at 0.1 a step: × 1.2, from the next frame
    h.advance(0.05);
    EXPECT_EQ(card(0)->getNumber(), 37); // trunc(31 × 1.2)
    EXPECT_EQ(card(1)->getNumber(), 44); // trunc(37 × 1.2)
    EXPECT_EQ(card(0)->getNumberSprite()->getValue(), 31u);
    h.advance(0.1); // the first card pops at 0.1 s, the second at 0.2 s
    EXPECT_EQ(card(0)->getNumberSprite()->getValue(), 37u);
    EXPECT_EQ(card(1)->getNumberSprite()->getValue(), 37u);
    h.advance(0.1);
    EXPECT_EQ(card(1)->getNumberSprite()->getValue(), 44u);
    // "DAMAGE_VIEW_DELAY" later the numbers rise to the exact damage: 37.5 → 37, 60 → 60.
    h.advance(0.35);
    EXPECT_EQ(card(0)->getNumber(), 37);
    EXPECT_EQ(card(1)->getNumber(), 60);
    EXPECT_NEAR(card(1)->getRealDamageValue(), 60.0, 1e-4);
    EXPECT_EQ(mgr()->getCombo(), 1);
}

TEST_F(PartyBattleFixture, CooldownFromTheSkillRowAndItsLevel) {
    // Skill 1 waits 5 turns after use and 8 at first; skill 2 has a negative wait and a first wait
    // that is no number; skill 3 has no wait.
    struct Case {
        int skill, level, max, count;
    } cases[] = {
        {1, 1, 5, 6}, {1, 2, 4, 5},
        {1, 6, 0, 1}, {1, 9, 0, 1}, // a level above the wait + 1 never gives a negative wait
        {2, 1, 0, 1}, {3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        party.owned.clear();
        party.owned[1] = {1, 1, 1, 100, 100, 10, 1, c.skill, 0, c.level};
        party.deck = {1, 0, 0, 0, 0};
        buildParty();
        EXPECT_EQ(card(0)->getActiveSkillMaxCount(), c.max) << c.skill << " level " << c.level;
        EXPECT_EQ(card(0)->getActiveSkillCount(), c.count) << c.skill << " level " << c.level;
    }
}

TEST_F(PartyBattleFixture, SkillCountsDownEachTurnAndReturnsToItsWaitOnUse) {
    party.owned.clear();
    party.owned[1] = {1, 1, 1, 100, 100, 10, 1, 1, 0, 4}; // wait 2, first count 3
    party.deck = {1, 0, 0, 0, 0};
    buildParty();
    kvBattleCard* c = card(0);
    ASSERT_EQ(c->getActiveSkillCount(), 3);
    const int expected[] = {2, 1, 0, 0};
    for (int turn = 0; turn < 4; ++turn) {
        mgr()->setActive(true);
        EXPECT_EQ(c->getActiveSkillCount(), expected[turn]) << turn;
        if (expected[turn] > 0) {
            EXPECT_EQ(c->getNumberSprite()->getValue(), static_cast<std::uint32_t>(expected[turn]));
            EXPECT_FLOAT_EQ(c->getNumberSprite()->getPositionY(), 15.0f);
        }
        mgr()->setActive(false);
    }
    mgr()->setActive(true);
    // Ready: the idle look shows in the select node, and no count.
    ASSERT_NE(c->getSkillIdleEffect(), nullptr);
    EXPECT_EQ(c->getSkillIdleEffect()->getParent(), c->getCardLayer()->GetIconLayer());
    EXPECT_TRUE(c->getSkillIdleEffect()->isVisible());
    EXPECT_FALSE(c->getNumberSprite()->isVisible());
    c->activateActiveSkill();
    EXPECT_EQ(c->getActiveSkillCount(), 2);
    EXPECT_FALSE(c->getSkillIdleEffect()->isVisible());
    EXPECT_TRUE(c->getNumberSprite()->isVisible());
    EXPECT_EQ(volleys()->GetCardSkillUseNum(0), 1);
    // Empty slots and cards without a skill keep no countdown.
    EXPECT_EQ(card(1)->getActiveSkillCount(), -1);
}

} // namespace
