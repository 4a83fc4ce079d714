// Leader skills: the unit factory, the masks and the operator, each unit's effect, and the leader
// and helper in the battle layer's damage pipeline and leader-skill turn.
#include "SkillFixture.h"

#include "battle/BoardRandom.h"
#include "units/ADDITIONAL_ATTACK.h"
#include "units/AUTO_HEAL.h"
#include "units/COMBO_ATTACK_UP.h"
#include "units/COUNTER_ATTACK.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"
#include "units/REDUCE_DAMAGE.h"
#include "units/kvLeaderSkill.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvLeaderSkillUnit.h"
#include "units/kvLeaderSkillUnitComboAttUp.h"
#include "units/kvLeaderSkillUnitContainAttributeCardAttUp.h"
#include "units/kvLeaderSkillUnitCounterAttack.h"

#include "eng/base/Array.h"

namespace {

// Tests here share one rule: units belong to the manager and outlive the step that set them, so
// owner, mask and card type must be set before the SetTargets call that relies on them.
class LeaderSkill : public SkillFixture {
protected:
    // Gives null for a text whose kind is unknown. A known text gives the same object on each
    // call, so two calls in one test act on one unit.
    kvLeaderSkillUnit* unit(const std::string& type) {
        return kvLeaderSkillMgr::sharedInstance()->GetLeaderSkillUnit(type);
    }
};

TEST_F(LeaderSkill, TypeTextsGiveKindOperatorAndValue) {
    const struct {
        const char* text;
        int kind;
        OPERATOR_TYPE op;
        float value;
    } rows[] = {
        {"dmgreduce_x0.3", 3, OPERATOR_MULTIPLY, 0.3f},
        {"TTbonus_+2", 9, OPERATOR_ADD, 2.0f},
        {"counteratt50_x1.5", 6, OPERATOR_MULTIPLY, 1.5f},
        {"attattup_1.5", 0, OPERATOR_SET, 1.5f}, // no sign: set with the number found
        {"atthealup_-20", 2, OPERATOR_SUBTRACT, 20.0f},
        {"comboattup10_x2", 11, OPERATOR_MULTIPLY, 2.0f},       // none of the keywords for 3 to 9
        {"dmgreduce_atthpup_x0.5", 3, OPERATOR_MULTIPLY, 0.5f}, // the first kind in table order
        {"atthpup_xabc", 1, OPERATOR_MULTIPLY, 0.0f},           // no leading number: 0
        {"ExplTimeReduceA_x0.2", 10, OPERATOR_MULTIPLY, 0.2f},
        {"perse_byHPRatio_x0.5", 8, OPERATOR_MULTIPLY, 0.5f},
        {"bc4attup_x2", 12, OPERATOR_MULTIPLY, 2.0f},
    };
    // ASSERT_NE ends the test on a null unit, because the getters below would dereference it.
    for (const auto& r : rows) {
        kvLeaderSkillUnit* u = unit(r.text);
        ASSERT_NE(u, nullptr) << r.text;
        EXPECT_EQ(u->getKind(), r.kind) << r.text;
        EXPECT_EQ(u->getOperatorType(), r.op) << r.text;
        EXPECT_FLOAT_EQ(u->getValue(), r.value) << r.text;
    }
    // The digits before the underscore are a percentage, so 50 becomes a chance of 0.5, while the
    // 1.5 after the operator stays the unit's value. The cast also checks that the text made the
    // counter class.
    EXPECT_FLOAT_EQ(dynamic_cast<kvLeaderSkillUnitCounterAttack*>(unit("counteratt50_x1.5"))->getChance(),
                    0.5f);
    EXPECT_EQ(dynamic_cast<kvLeaderSkillUnitComboAttUp*>(unit("comboattup10_x2"))->getNeededCombo(), 10);
    // The text packs two conditions in front of the keyword: the letter b is attribute 5, and the
    // digit 4 is the needed count.
    auto* blue = dynamic_cast<kvLeaderSkillUnitContainAttributeCardAttUp*>(unit("bc4attup_x2"));
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getNeededAttribute(), 5);
    EXPECT_EQ(blue->getNeededCount(), 4);
    EXPECT_EQ(unit("nothing_known"), nullptr) << "an unknown kind is no unit";
    EXPECT_EQ(unit(""), nullptr);
    // One unit per exact text, shared: its mask follows the last skill that set it.
    kvLeaderSkillUnit* shared = unit("attattup_x1.5");
    // The lookup goes by the characters, not by the number they spell: x1.5 and x1.50 mean the
    // same value but are two units, each with its own mask.
    EXPECT_EQ(unit("attattup_x1.5"), shared);
    EXPECT_NE(unit("attattup_x1.50"), shared);
    shared->SetAttribute(std::string("R"));
    // The second call replaces the mask. B alone is bit 5, so 32; had the bits been joined with
    // R's, the result would be 34, as for "B&R" in the next test.
    shared->SetAttribute(std::string("B"));
    EXPECT_EQ(shared->getAttributeMask(), 32u);
}

TEST_F(LeaderSkill, MasksCardTypesAndTheOperatorWithTruncation) {
    kvLeaderSkillUnit* u = unit("attattup_x1.5");
    // Attribute n is bit n: R is 2, S is 4, G is 8, B is 32 and All is 64. R&G&Q gives 2 + 8 = 10,
    // because Q adds no bit. GetAttribute gives the highest set bit whatever the order of the
    // letters, so B&R gives 5, and an empty mask gives 0.
    const struct {
        const char* text;
        unsigned mask;
        int attribute;
    } masks[] = {{"R&G&Q", 10, 3}, {"All", 64, 6}, {"", 0, 0}, {"S", 4, 2}, {"B&R", 34, 5}};
    for (const auto& m : masks) {
        u->SetAttribute(std::string(m.text));
        EXPECT_EQ(u->getAttributeMask(), m.mask) << m.text;
        EXPECT_EQ(u->GetAttribute(), m.attribute) << m.text;
    }
    // The leading digits are read and the rest is dropped. An empty text puts the type back to 0,
    // which matters on a shared unit that still holds 3.
    u->SetCardType("3abc");
    EXPECT_EQ(u->getCardType(), 3);
    u->SetCardType("");
    EXPECT_EQ(u->getCardType(), 0);
    // op(v, x) for v = 1.5 and x = 101, cut toward zero; negative amounts give 0.
    EXPECT_EQ(kvLeaderSkillUnit::toSigned(unit("attattup_x1.5")->op(101.0f)), 151);
    EXPECT_EQ(kvLeaderSkillUnit::toSigned(unit("attattup_+1.5")->op(101.0f)), 102);
    EXPECT_EQ(kvLeaderSkillUnit::toSigned(unit("attattup_-1.5")->op(101.0f)), 99);
    // Without a sign the operand is ignored: the result is 1.5 itself, cut to 1.
    EXPECT_EQ(kvLeaderSkillUnit::toSigned(unit("attattup_1.5")->op(101.0f)), 1);
    EXPECT_EQ(kvLeaderSkillUnit::toSigned(unit("attattup_-200")->op(101.0f)), -99);
    // The same -99 as above, but toAmount has no negative range and stops at 0 instead of wrapping
    // round to a huge unsigned number.
    EXPECT_EQ(kvLeaderSkillUnit::toAmount(unit("attattup_-200")->op(101.0f)), 0u);
}

TEST_F(LeaderSkill, CardBonusesDamageCutsWillOfLifeAndTimes) {
    buildParty();
    kvBattleCard* red = card(0); // attack 100, kind 1
    // An odd attack makes the product 151.5, so the checks below can see the truncation, which 100
    // would hide.
    red->setAttack(101);
    kvLeaderSkillUnit* attack = unit("attattup_x1.5");
    attack->SetAttribute(std::string("R"));
    attack->SetTargets(arrayOf({red, card(1)}));
    EXPECT_EQ(red->GetTotalAttackValue(), 151) << "a bonus of trunc(151.5) - 101";
    EXPECT_EQ(card(1)->GetTotalAttackValue(), 120) << "another kind keeps its attack";
    // The mask R is still set from before. The second use starts from the total of 151:
    // trunc(226.5) is 226. Counting from the base attack again would add 50 once more and give
    // 201.
    attack->SetTargets(arrayOf({red}));
    EXPECT_EQ(red->GetTotalAttackValue(), 226) << "the helper's second bonus is computed on 151";

    kvLeaderSkillUnit* cut = unit("dmgreduce_x0.3");
    cut->SetAttribute(std::string("R"));
    REDUCE_DAMAGE* redHit = REDUCE_DAMAGE::create(1000, 1);
    REDUCE_DAMAGE* blueHit = REDUCE_DAMAGE::create(1000, 5);
    // The unit writes the result into the record itself: 1000 - trunc(0.3 × 1000) = 700. The
    // second argument of create is the attacker's attribute, and 5 is outside the mask R.
    cut->SetTargets(arrayOf({redHit, blueHit}));
    EXPECT_EQ(redHit->damage, 700u);
    EXPECT_EQ(blueHit->damage, 1000u);
    // No sign means the cut is 5000 whatever the damage. The damage is unsigned, so the
    // subtraction has to stop at 0.
    kvLeaderSkillUnit* big = unit("dmgreduce_5000");
    big->SetAttribute(std::string("All"));
    REDUCE_DAMAGE* small = REDUCE_DAMAGE::create(300, 2);
    big->SetTargets(arrayOf({small}));
    EXPECT_EQ(small->damage, 0u) << "a cut larger than the damage leaves 0";

    LEADER_SKILL_ATTRIBUTE* settings = LEADER_SKILL_ATTRIBUTE::create();
    settings->Init();
    unit("perse_byHPRatio_x0.5")->SetTargets(arrayOf({settings}));
    unit("perse_byHPRatio_x0.3")->SetTargets(arrayOf({settings}));
    EXPECT_FLOAT_EQ(settings->hpRatio, 0.3f);
    // Init must run again here. The smaller ratio is kept, so with 0.3 left over from above
    // neither 0.5 nor 0.7 would be taken.
    settings->Init();
    unit("perse_byHPRatio_x0.5")->SetTargets(arrayOf({settings}));
    unit("perse_byHPRatio_x0.7")->SetTargets(arrayOf({settings}));
    EXPECT_FLOAT_EQ(settings->hpRatio, 0.5f);
    // The factor becomes 1 minus the operator's result on the old factor: 1 - 0.2 × 1.0 = 0.8.
    unit("ExplTimeReduceA_x0.2")->SetTargets(arrayOf({settings}));
    EXPECT_FLOAT_EQ(settings->blockDestroyFactor, 0.8f);
    unit("TTbonus_+2")->SetTargets(arrayOf({settings}));
    EXPECT_EQ(settings->puzzleTimeBonus, 2);
}

TEST_F(LeaderSkill, HealsCombosAndAttacks) {
    buildParty(); // heals 10 each
    kvLeaderSkillUnit* own = unit("aheal_byCard_x3");
    AUTO_HEAL* heal = AUTO_HEAL::create(0, arrayOf({card(0), card(1), card(2)}));
    own->SetTargets(arrayOf({heal}));
    // This check has to come before SetOwner, since the unit keeps its owner for later uses.
    EXPECT_EQ(heal->heal, 0u) << "without an owner card nothing";
    own->SetOwner(card(0));
    // Only the owner's heal counts, 3 × 10 = 30, although the record lists three cards.
    own->SetTargets(arrayOf({heal}));
    EXPECT_EQ(heal->heal, 30u);
    // The party form needs no owner. It works from the cards' 30, not from the heal of 30 already
    // in the record, and overwrites that.
    unit("aheal_byParty_x0.5")->SetTargets(arrayOf({heal}));
    EXPECT_EQ(heal->heal, 15u) << "half the heal of the record's three cards";

    charge(0, 40);
    charge(1, 0);
    COMBO_ATTACK_UP* combo = COMBO_ATTACK_UP::create(4, arrayOf({card(0), card(1)}));
    ASSERT_EQ(combo->cards.size(), 1u) << "a card without a number is not in the record";
    unit("comboattup5_x2")->SetTargets(arrayOf({combo}));
    EXPECT_EQ(card(0)->getNumber().get(), 40) << "4 combos are not 5";
    // The digits in the text are a minimum, so 4 combos satisfy 3. The unit doubles the card's
    // number for this turn, not its attack.
    unit("comboattup3_x2")->SetTargets(arrayOf({combo}));
    EXPECT_EQ(card(0)->getNumber().get(), 80);

    auto mobs = wave({{.attr = 1, .hp = 1000, .defense = 50}, {.attr = 2, .hp = 1000, .defense = 500}});
    kvLeaderSkillUnit* extra = unit("addiatt_x0.5");
    extra->SetOwner(card(0)); // attack 100: r = 50
    ADDITIONAL_ATTACK* attack = ADDITIONAL_ATTACK::create(arrayOf({mobs[0], mobs[1]}));
    // The raw hit is 0.5 × 100 = 50. Against defense 50 nothing is left, and against 500 the
    // difference is negative; both are raised to the minimum of 1.
    extra->SetTargets(arrayOf({attack}));
    EXPECT_TRUE(attack->done);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 999u) << "50 against defense 50 deals 1";
    EXPECT_EQ(mobs[1]->getCurrentHp(), 999u);
}

TEST_F(LeaderSkill, CounterAttackRollsOnTheBoardGeneratorAndStrikesOverTheDefense) {
    buildParty();
    auto mobs = wave({{.attr = 1, .hp = 1000, .defense = 200}});
    int draws = 0;
    long next = 0;
    // The function refers to the locals draws and next, so it is taken off the shared generator at
    // the end of the test, before they go out of scope.
    BoardRandom::shared().setLineDraws([&] {
        ++draws;
        return next;
    });
    auto* counter = dynamic_cast<kvLeaderSkillUnitCounterAttack*>(unit("counteratt50_x1.0"));
    ASSERT_NE(counter, nullptr);
    counter->SetOwner(card(0));
    counter->SetAttribute(std::string("All"));
    counter->SetTargets(arrayOf({}));
    EXPECT_EQ(draws, 1) << "the roll is drawn even when nothing is there";
    next = 50; // r = 51: above 50
    COUNTER_ATTACK* missed = COUNTER_ATTACK::create(200, arrayOf({mobs[0]}), 0.0f);
    counter->SetTargets(arrayOf({missed}));
    EXPECT_FALSE(missed->done);
    // Only the remainder by 100 counts: 149 mod 100 + 1 = 50, the last roll that still fires at a
    // chance of 50.
    next = 149; // r = 50
    COUNTER_ATTACK* hit = COUNTER_ATTACK::create(200, arrayOf({mobs[0]}), 0.0f);
    counter->SetTargets(arrayOf({hit}));
    EXPECT_TRUE(hit->done);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 999u) << "damage equal to the defense deals exactly 1";
    // The draw is still 149, so this one fires too. Its hit of 500 - 200 = 300 lands after 0.5 s,
    // which takes 999 down to 699.
    COUNTER_ATTACK* later = COUNTER_ATTACK::create(500, arrayOf({mobs[0]}), 0.5f);
    counter->SetTargets(arrayOf({later}));
    EXPECT_EQ(mobs[0]->getCurrentHp(), 999u) << "a delayed counter waits";
    h.advance(0.6);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 699u);
    BoardRandom::shared().setLineDraws(nullptr);
}

TEST_F(LeaderSkill, SkillRowsStopAtTheFirstEmptyTypeAndSkipUnknownKinds) {
    kvLeaderSkillMgr* mgr = kvLeaderSkillMgr::sharedInstance();
    EXPECT_EQ(mgr->GetLeaderSkill(0), nullptr);
    EXPECT_EQ(mgr->GetLeaderSkill(-3), nullptr);
    kvLeaderSkill* rally = mgr->GetLeaderSkill(9);
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->getUnits().size(), 1u) << "an empty second type column ends the units";
    kvLeaderSkill* warband = mgr->GetLeaderSkill(10);
    ASSERT_EQ(warband->getUnits().size(), 2u) << "an unknown kind adds nothing and the loop goes on";
    // The card type is kept as text with the skill's own entry, because the unit object may be
    // shared with other skills.
    EXPECT_EQ(warband->getUnits()[1].cardType, "2");
    EXPECT_EQ(mgr->GetLeaderSkill(10), warband);
    EXPECT_EQ(mgr->GetLeaderSkill(1)->getName(), "Fire Pact");
}

// The battle layer: the leader then the helper, will of life and the leader-skill turn.
TEST_F(LeaderSkill, LeaderAndHelperInTheDamagePipeline) {
    // The helper has to be in the party data before buildParty makes the cards. It then takes slot
    // 5, behind the five party cards.
    defaultParty();
    party.hasHelper = true;
    party.friendly = true;
    party.helperCard.cardIndex = 1;
    party.helperCard.uniqueId = "7";
    party.helperCard.attack = 100;
    party.helperCard.hp = 100;
    party.helperCard.heal = 10;
    buildParty();
    ASSERT_EQ(mgr()->getCards().size(), 6u);
    auto mobs = wave({{.attr = 1, .attack = 1000}, {.attr = 5, .attack = 1000}});
    // A leader without leader skill and a helper with a cut: only the helper's cut, from the full damage.
    card(5)->setLeaderSkillIndex(8); // 30% off red and blue
    card(0)->setLeaderSkillIndex(0);
    EXPECT_EQ(battle->GetModifiedDamageWithLeaderSkill(mobs[0]), 700u);
    // The cuts are chained, not added: 1000 × 0.7 = 700, then 700 - 210 = 490. Two cuts of 30%
    // added up would leave 400.
    card(0)->setLeaderSkillIndex(8);
    EXPECT_EQ(battle->GetModifiedDamageWithLeaderSkill(mobs[1]), 490u)
        << "the leader's cut first, then the helper's";

    // Will of life at half HP: a lethal hit leaves 1 HP; below half the party falls.
    battle->setPartyMaxHp(1000);
    // The line is at 0.5 × 1000 = 500 HP, and exactly 500 still counts as saved. The functions
    // return the damage to take, so 499 out of 500 leaves 1, while a hit that is not lethal passes
    // unchanged.
    battle->getLeaderAttributes()->hpRatio = 0.5f;
    battle->setPartyHp(500);
    EXPECT_EQ(battle->ApplyWillOfLife(500), 499u);
    EXPECT_EQ(battle->ApplyWillOfLife(100), 100u);
    battle->setPartyHp(499);
    // At 499 HP there is no saving, but the damage is still capped at the HP, so the party ends at
    // 0.
    EXPECT_EQ(battle->ApplyWillOfLife(600), 499u);
    // Both cuts are taken off so that the full 1000 reaches ApplyDamage.
    card(0)->setLeaderSkillIndex(0);
    card(5)->setLeaderSkillIndex(0);
    battle->setPartyHp(500);
    battle->ApplyDamage(mobs[0]);
    EXPECT_EQ(battle->getPartyHp(), 1u) << "saved by will of life";
    // With a ratio of 1.0 only a full party is saved, and 500 of 1000 is not full.
    battle->getLeaderAttributes()->hpRatio = 1.0f;
    battle->setPartyHp(500);
    battle->ApplyDamage(mobs[0]);
    EXPECT_EQ(battle->getPartyHp(), 0u);

    // Both counters fire: the leader's after the damage effect's time, the helper's 0.4 s later.
    BoardRandom::shared().setLineDraws([] { return 0L; });
    card(0)->setLeaderSkillIndex(1);
    card(5)->setLeaderSkillIndex(1);
    const unsigned long full = mobs[0]->getCurrentHp();
    // A draw of 0 is a roll of 1, so neither counter depends on luck. The checks at 0.55, 0.85 and
    // 0.95 s place the helper's hit between the last two.
    battle->ApplyCounterAttack(100, mobs[0]);
    h.advance(0.55);
    const unsigned long afterLeader = mobs[0]->getCurrentHp();
    EXPECT_LT(afterLeader, full);
    h.advance(0.3);
    EXPECT_EQ(mobs[0]->getCurrentHp(), afterLeader) << "the helper's waits 0.4 s more";
    h.advance(0.1);
    EXPECT_LT(mobs[0]->getCurrentHp(), afterLeader);
    BoardRandom::shared().setLineDraws(nullptr);

    // The leader-skill turn: the leader's and the helper's heals, capped at the maximum.
    card(0)->setLeaderSkillIndex(2); // half the party's heal (60): 30
    card(5)->setLeaderSkillIndex(2);
    // The maximum is still the 1000 set above. Each heal is 30, so 900 becomes 960, and 990 + 60
    // is cut to 1000.
    battle->setPartyHp(900);
    EXPECT_FLOAT_EQ(battle->ApplyCardHeal(), 1.0f);
    EXPECT_EQ(battle->getPartyHp(), 960u);
    battle->setPartyHp(990);
    battle->ApplyCardHeal();
    EXPECT_EQ(battle->getPartyHp(), 1000u);
}

} // namespace
