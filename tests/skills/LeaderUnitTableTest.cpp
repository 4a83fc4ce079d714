// Each leader-skill unit on a case where it acts and one where it does not, worked by hand from the
// default party: slot k holds a card of kind k + 1 with attack 100 + 20k, HP 100 (k + 1), heal 10.
#include "SkillFixture.h"

#include "battle/BoardRandom.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvStageInfo.h"
#include "units/ADDITIONAL_ATTACK.h"
#include "units/AUTO_HEAL.h"
#include "units/COMBO_ATTACK_UP.h"
#include "units/CONTAIN_ATTRIBUTE_CARD_ATTACK_UP.h"
#include "units/COUNTER_ATTACK.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"
#include "units/REDUCE_DAMAGE.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvLeaderSkillUnit.h"
#include "units/kvLeaderSkillUnitAdditionalAttack.h"
#include "units/kvMonsterLayer.h"

#include "eng/layout/AnimationManager.h"

#include <vector>

namespace {

// Tests here run each unit through use(), which sets the shared unit afresh, then read the change
// from the cards, records or monsters.
class LeaderUnitTable : public SkillFixture {
protected:
    void SetUp() override {
        SkillFixture::SetUp();
        buildParty();
    }
    // The observer and the line draws outlive a test and may hold references to its locals.
    // Clearing them here also covers a test that an ASSERT ended early.
    void TearDown() override {
        kvLeaderSkillUnitAdditionalAttack::setObserver(nullptr);
        BoardRandom::shared().setLineDraws(nullptr);
        kvBattleRecoverMgr::sharedInstance()->ClearData();
        SkillFixture::TearDown();
    }
    // A unit as one skill use sets it: owner, then mask and card type, then the targets.
    static void use(kvLeaderSkillUnit* u, eng::Ref* owner, const char* attribute, const char* cardType,
                    eng::Array* targets) {
        // The unit still holds what its last user set, so all three values are written each time,
        // even when null or empty. SetTargets comes last because it applies the effect at once
        // with whatever is set by then.
        u->SetOwner(owner);
        u->SetAttribute(std::string(attribute));
        u->SetCardType(cardType);
        u->SetTargets(targets);
    }
    static kvLeaderSkillUnit* unit(const char* type) {
        kvLeaderSkillUnit* u = kvLeaderSkillMgr::sharedInstance()->GetLeaderSkillUnit(type);
        // EXPECT instead of ASSERT, since a fatal check can only stand in a function that returns
        // void. A null unit is reported by its text and still returned.
        EXPECT_NE(u, nullptr) << type;
        return u;
    }
    // A missing layer, manager or running sequence becomes an empty text, because building a
    // std::string from a null name is undefined.
    static std::string running(kvCCBLayer* layer) {
        const char* name = layer && layer->getAnimationManager()
                               ? layer->getAnimationManager()->getRunningSequenceName()
                               : nullptr;
        return name ? name : "";
    }
    // The cards of the slots, each given a number for this turn.
    eng::Array* charged(const std::vector<std::pair<int, int>>& slotNumbers) {
        eng::Array* a = eng::Array::create();
        for (const auto& [slot, number] : slotNumbers) {
            // The number has to be set before the array goes into a record, since records leave
            // out cards without one.
            charge(slot, number);
            a->addObject(card(slot));
        }
        return a;
    }
};

TEST_F(LeaderUnitTable, CardUnitsGiveTheirBonusToMatchingCardsOnly) {
    // The default kinds stay as they are. Only the card types are set, so a row can match by type
    // 3 on slot 1 and miss on slot 2.
    card(1)->getStaticInfo().cardType = 3;
    card(2)->getStaticInfo().cardType = 2;
    enum Stat { Attack, HP, Heal };
    // Expected values are totals, not bonuses: slot 1 has attack 120, so x1.5 gives 180, -25 gives
    // 95 and the unsigned 250 replaces it. A lower attack is applied, while a lower HP is not:
    // x0.5 leaves slot 0 at 100.
    const struct {
        const char* type;
        const char* attribute;
        const char* cardType;
        int slot;
        Stat stat;
        long expected;
    } rows[] = {
        {"attattup_x1.5", "R", "", 0, Attack, 150},
        {"attattup_x1.5", "R", "", 1, Attack, 120}, // silver is not red
        {"attattup_x1.5", "All", "", 1, Attack, 180},
        {"attattup_x1.5", "", "3", 1, Attack, 180}, // by card type
        {"attattup_x1.5", "", "3", 2, Attack, 140}, // another card type
        {"attattup_x1.5", "", "", 0, Attack, 100},  // no mask, no card type
        {"attattup_+25", "S", "", 1, Attack, 145},
        {"attattup_-25", "S", "", 1, Attack, 95},
        {"attattup_250", "S", "", 1, Attack, 250},
        {"atthpup_x1.2", "P", "", 3, HP, 480},
        {"atthpup_x1.2", "P", "", 0, HP, 100},
        {"atthpup_+50", "R&G", "", 2, HP, 350},
        {"atthpup_x0.5", "R", "", 0, HP, 100}, // a cut of the HP is no bonus
        {"atthealup_x1.5", "G", "", 2, Heal, 15},
        {"atthealup_x1.5", "G", "", 0, Heal, 10},
        {"atthealup_x2.5", "B", "", 4, Heal, 25},
    };
    for (const auto& r : rows) {
        kvBattleCard* c = card(r.slot);
        kvLeaderSkillUnit* u = unit(r.type);
        use(u, card(0), r.attribute, r.cardType, arrayOf({c}));
        // The three getters do not share one return type, so HP is converted to long to compare
        // with the table.
        const long got = r.stat == Attack ? c->GetTotalAttackValue()
                         : r.stat == HP   ? static_cast<long>(c->GetTotalHPValue())
                                          : c->GetTotalHealValue();
        EXPECT_EQ(got, r.expected) << r.type << " " << r.attribute << " " << r.cardType << " on slot "
                                   << r.slot;
        // The card stores the bonus under the unit that gave it. If it stayed, the next row would
        // start from the raised total: slot 1 would go from 180 to 270 where 180 is expected.
        c->DeleteExtraStat(u);
    }
}

TEST_F(LeaderUnitTable, ThePartySetUpGivesHpAndHealBonuses) {
    // One skill with two units: HP for attribute 4, heal for attributes 3 and 5. The row must be
    // in the table before a card's skill is looked up by index 40.
    sql("INSERT INTO Skill_Leader_DataTable (idx, Name, SkillDesc, Skill_Type_1, target_1, attribute_1, "
        "cardtype_1, Skill_Type_2, target_2, attribute_2, cardtype_2) VALUES (40, 'Bulwark', '', "
        "'atthpup_x1.2', 'card', 'P', '', 'atthealup_x1.5', 'card', 'G&B', '');");
    // The totals before the skill: 100 + 200 + 300 + 400 + 500 HP and five heals of 10. If they
    // differ, the sums below mean nothing, so the test stops.
    ASSERT_EQ(mgr()->GetTotlaCardHP(), 1500u);
    ASSERT_EQ(mgr()->GetTotalCardHeal(), 50);
    card(0)->setLeaderSkillIndex(40);
    mgr()->ApplyLeaderSkill(0);
    EXPECT_EQ(card(3)->GetTotalHPValue(), 480u);
    EXPECT_EQ(mgr()->GetTotlaCardHP(), 1580u) << "100 + 200 + 300 + 480 + 500";
    // Three cards stay at 10 and two rise to 15: 30 + 30 = 60.
    EXPECT_EQ(mgr()->GetTotalCardHeal(), 60) << "green and blue heal 15";
    // The leader itself is red, outside both masks, so giving the skill does not bring it a share.
    EXPECT_EQ(card(0)->GetTotalHealValue(), 10);
}

TEST_F(LeaderUnitTable, RecordUnitsActOnMatchingRecords) {
    // Damage cuts by the attacker's attribute.
    const struct {
        const char* type;
        const char* attribute;
        int attacker;
        unsigned long damage, left;
    } cuts[] = {
        {"dmgreduce_x0.3", "R", 1, 1000, 700},
        {"dmgreduce_x0.3", "R", 5, 1000, 1000},
        {"dmgreduce_x0.3", "All", 4, 1000, 700},
        {"dmgreduce_x0.25", "B", 5, 1001, 751}, // 1001 − trunc(250.25)
        {"dmgreduce_200", "G", 3, 1000, 800},
        {"dmgreduce_+100", "G", 3, 900, 0}, // a cut above the damage leaves 0
    };
    // The operator's result is the cut, which is then taken from the damage. So +100 on 900 is a
    // cut of 1000 and leaves 0, while the unsigned 200 is a cut of 200 and leaves 800.
    for (const auto& c : cuts) {
        REDUCE_DAMAGE* hit = REDUCE_DAMAGE::create(c.damage, c.attacker);
        use(unit(c.type), card(0), c.attribute, "", arrayOf({hit}));
        EXPECT_EQ(hit->damage, c.left) << c.type << " " << c.attribute << " on " << c.attacker;
    }

    // Heals: the owner's heal, or the heal of the record's cards.
    AUTO_HEAL* own = AUTO_HEAL::create(0, arrayOf({card(0), card(1)}));
    use(unit("aheal_byCard_x3"), card(0), "", "", arrayOf({own}));
    EXPECT_EQ(own->heal, 30u);
    // Starting at 7 shows that the record is left alone; from 0, a unit that wrote 0 would look
    // the same.
    AUTO_HEAL* ownerless = AUTO_HEAL::create(7, arrayOf({card(0)}));
    use(unit("aheal_byCard_x3"), nullptr, "", "", arrayOf({ownerless}));
    EXPECT_EQ(ownerless->heal, 7u) << "without an owner card nothing";
    AUTO_HEAL* party = AUTO_HEAL::create(0, arrayOf({card(0), card(1), card(2)}));
    use(unit("aheal_byParty_x0.5"), nullptr, "", "", arrayOf({party}));
    EXPECT_EQ(party->heal, 15u) << "half of 30";
    // The operator works on the cards' 30, so 30 + 5 = 35. The 15 from the use before plays no
    // part.
    use(unit("aheal_byParty_+5"), nullptr, "", "", arrayOf({party}));
    EXPECT_EQ(party->heal, 35u) << "replaced, not added to";

    // The battle's settings.
    LEADER_SKILL_ATTRIBUTE* s = LEADER_SKILL_ATTRIBUTE::create();
    s->Init();
    use(unit("perse_byHPRatio_x0.7"), card(0), "", "", arrayOf({s}));
    EXPECT_FLOAT_EQ(s->hpRatio, 0.7f) << "the first ratio";
    use(unit("perse_byHPRatio_x0.9"), card(0), "", "", arrayOf({s}));
    EXPECT_FLOAT_EQ(s->hpRatio, 0.7f) << "a larger one does not replace it";
    use(unit("perse_byHPRatio_x0.7"), card(0), "", "", arrayOf({s}));
    use(unit("perse_byHPRatio_x0.4"), card(0), "", "", arrayOf({s}));
    EXPECT_FLOAT_EQ(s->hpRatio, 0.4f);
    // The bonus builds on its current value: 0 + 2 + 2 = 4, and the later x1.5 turns 4 into 6. The
    // order of the uses therefore matters.
    use(unit("TTbonus_+2"), card(0), "", "", arrayOf({s}));
    use(unit("TTbonus_+2"), card(0), "", "", arrayOf({s}));
    EXPECT_EQ(s->puzzleTimeBonus, 4);
    use(unit("TTbonus_x1.5"), card(0), "", "", arrayOf({s}));
    EXPECT_EQ(s->puzzleTimeBonus, 6);
    use(unit("ExplTimeReduceA_x0.2"), card(0), "", "", arrayOf({s}));
    EXPECT_FLOAT_EQ(s->blockDestroyFactor, 0.8f);
    use(unit("ExplTimeReduceA_x0.5"), card(0), "", "", arrayOf({s}));
    EXPECT_FLOAT_EQ(s->blockDestroyFactor, 0.6f) << "1 − 0.5 × 0.8";
    // The unsigned form ignores the old 0.6, which the multiplying form would have used.
    use(unit("ExplTimeReduceA_0.3"), card(0), "", "", arrayOf({s}));
    EXPECT_FLOAT_EQ(s->blockDestroyFactor, 0.7f) << "set: 1 − 0.3";

    // A unit given nothing of its sort changes nothing.
    REDUCE_DAMAGE* untouched = REDUCE_DAMAGE::create(1000, 1);
    // Owner and mask would allow an effect here, so only the sort of record can stop the unit.
    // Each array holds two records the unit does not handle.
    use(unit("TTbonus_+2"), card(0), "All", "", arrayOf({untouched, own}));
    use(unit("aheal_byCard_x3"), card(0), "All", "", arrayOf({untouched, s}));
    EXPECT_EQ(untouched->damage, 1000u);
    EXPECT_EQ(s->puzzleTimeBonus, 6);
}

TEST_F(LeaderUnitTable, ComboAndContainedAttributeUnitsRaiseTheTurnsNumbers) {
    // The condition comes from the type text: a combo minimum, or a needed attribute with a count
    // of kinds. Slot k has kind k + 1, so red is slot 0, green slot 2 and blue slot 4. Slots 1, 2
    // and 3 make three kinds but fail rc3 for want of red.
    const struct {
        const char* type;
        int combo;
        std::vector<std::pair<int, int>> cards; // slot (kind slot + 1), number
        bool raised;
    } rows[] = {
        {"comboattup5_x2", 5, {{0, 40}, {1, 30}}, true},
        {"comboattup5_x2", 4, {{0, 40}, {1, 30}}, false},
        {"comboattup3_x2", 9, {{0, 40}}, true},
        // Red needed with three kinds: present and at the count, or short of either.
        {"rc3attup_x2", 0, {{0, 40}, {1, 30}, {2, 20}}, true},
        {"rc3attup_x2", 0, {{0, 40}, {1, 30}}, false},
        {"rc3attup_x2", 0, {{1, 40}, {2, 30}, {3, 20}}, false},
        {"rc4attup_x2", 0, {{0, 40}, {1, 30}, {2, 20}}, false},
        {"rc4attup_x2", 0, {{0, 40}, {1, 30}, {2, 20}, {3, 10}}, true},
        {"bc4attup_x2", 0, {{4, 40}, {1, 30}, {2, 20}, {3, 10}}, true},
        {"bc4attup_x2", 0, {{0, 40}, {1, 30}, {2, 20}, {3, 10}}, false},
        {"gc3attup_x2", 0, {{2, 40}, {1, 30}, {3, 10}}, true},
        {"rc3attup_x2", 0, {{0, 1}, {1, 30}, {2, 20}}, true}, // a red number of 1 is above 0
    };
    for (const auto& r : rows) {
        // Row 1 leaves slots 0 and 1 raised to 80 and 60, and row 2 expects the same cards
        // unraised. All cards are reset, not just those of the coming row, so nothing carries
        // over.
        for (kvBattleCard* c : mgr()->getCards())
            c->releaseNumber(BATTLE_CARD_REST);
        eng::Array* cards = charged(r.cards);
        // The two sorts of unit read different records, and the first letter tells them apart:
        // only the combo texts begin with c. The casts give both branches one pointer type, which
        // the conditional needs.
        eng::Ref* record = r.type[0] == 'c'
                               ? static_cast<eng::Ref*>(COMBO_ATTACK_UP::create(r.combo, cards))
                               : static_cast<eng::Ref*>(CONTAIN_ATTRIBUTE_CARD_ATTACK_UP::create(cards));
        use(unit(r.type), card(0), "", "", arrayOf({record}));
        // The whole record is raised, not just the card that meets the condition: with red
        // present, the silver and green cards double too.
        for (const auto& [slot, number] : r.cards) {
            EXPECT_EQ(card(slot)->getNumber().get(), r.raised ? 2 * number : number)
                << r.type << " combo " << r.combo << " slot " << slot;
            // The comparison works both ways, so a row that is not raised also fails if a card
            // takes the attack pose.
            EXPECT_EQ(running(card(slot)->getCardLayer()) == "ANI_CARD_ATTACK", r.raised)
                << r.type << " combo " << r.combo << " slot " << slot << ": the attack pose";
        }
    }
    // A red card without a number this turn is not in the record: red is missing.
    for (kvBattleCard* c : mgr()->getCards())
        c->releaseNumber(BATTLE_CARD_REST);
    eng::Array* cards = charged({{1, 30}, {2, 20}, {3, 10}});
    // Card 0 is added directly, without charge(). The array then holds four cards with red among
    // them, but the record keeps three, so the count of 3 is met and the attribute is not.
    cards->addObject(card(0));
    use(unit("rc3attup_x2"), card(0), "", "", arrayOf({CONTAIN_ATTRIBUTE_CARD_ATTACK_UP::create(cards)}));
    EXPECT_EQ(card(1)->getNumber().get(), 30);
}

TEST_F(LeaderUnitTable, UnitAttacksDealOverTheDefenseAndSkipAFallenMonster) {
    auto mobs = wave({{.attr = 1, .hp = 1000, .defense = 20},
                      {.attr = 1, .hp = 1000, .defense = 50},
                      {.attr = 1, .hp = 1000, .defense = 200}});
    ASSERT_EQ(mobs.size(), 3u);
    std::vector<std::pair<MonsterInfomation*, unsigned long>> hits;
    // Takes down each hit with its monster and damage, so that later checks can tell a skipped
    // monster from one hit for 1.
    kvLeaderSkillUnitAdditionalAttack::setObserver([&](const kvLeaderSkillUnitAdditionalAttack&,
                                                       MonsterInfomation* m,
                                                       unsigned long d) { hits.emplace_back(m, d); });
    // Owner attack 100 × 0.5 = 50: 30 over defense 20, 1 against 50 and against 200.
    for (MonsterInfomation* each : mobs) {
        each->getMonsterLayer()->initFX(each->getAimCenter());
        // A value far from the real HP, so that the 970 below can only come from the hit updating
        // it.
        each->setPredictedHp(5);
    }
    RECOVER_BATTLE::kvStageInfo* record = kvBattleRecoverMgr::sharedInstance()->AddStageInfo();
    // Set between the hits of 1 and 30, so only the hit on the first monster can raise it.
    record->maxDamage = 20;
    ADDITIONAL_ATTACK* extra = ADDITIONAL_ATTACK::create(arrayOf({mobs[0], mobs[1], mobs[2]}));
    use(unit("addiatt_x0.5"), card(0), "", "", arrayOf({extra}));
    EXPECT_TRUE(extra->done);
    EXPECT_EQ(record->maxDamage, 30u) << "the wave's largest hit";
    EXPECT_EQ(record->maxDamageAttribute, 1);
    EXPECT_EQ(running(card(0)->getCardLayer()), "ANI_SKILL_ATTACK");
    EXPECT_EQ(running(mobs[0]->getGaugeLayer()), "ANI_MONSTER_DAMAGE");
    EXPECT_EQ(running(mobs[0]->getMonsterLayer()), "BEATEN");
    EXPECT_EQ(mobs[0]->getPredictedHp(), 970u) << "the predicted HP follows the hit";
    EXPECT_EQ(mobs[0]->getCurrentHp(), 970u);
    EXPECT_EQ(mobs[1]->getCurrentHp(), 999u);
    EXPECT_EQ(mobs[2]->getCurrentHp(), 999u);
    ADDITIONAL_ATTACK* none = ADDITIONAL_ATTACK::create(arrayOf({}));
    use(unit("addiatt_x0.5"), card(0), "", "", arrayOf({none}));
    EXPECT_FALSE(none->done) << "a record without monsters";

    // Counter: the roll r = x mod 100 + 1 fires at r ≤ chance × 100; the damage taken, times the
    // factor of the unit's attribute against the monster's, over the defense (200 here).
    long next = 0;
    // The generator reads next at each draw, so a row only has to assign it before its use.
    BoardRandom::shared().setLineDraws([&] { return next; });
    // The last column is max(1, taken × value × factor - 200). Blue on red: 300 × 1.0 × 2.0 - 200
    // = 400. Silver on red: 300 × 0.5 = 150, below the defense, so 1.
    const struct {
        const char* type;
        const char* attribute;
        long draw;
        int taken;
        bool fires;
        unsigned long damage;
    } counters[] = {
        {"counteratt25_x1.0", "All", 24, 300, true, 100},  // r = 25
        {"counteratt25_x1.0", "All", 25, 300, false, 0},   // r = 26
        {"counteratt50_x1.0", "All", 149, 300, true, 100}, // r = 50
        {"counteratt50_x1.0", "All", 50, 300, false, 0},   // r = 51
        {"counteratt50_x1.0", "B", 0, 300, true, 400},     // blue on red: 2.0 × 300 − 200
        {"counteratt50_x1.0", "S", 0, 300, true, 1},       // silver on red: 150 against 200
        {"counteratt50_x2", "R", 0, 150, true, 100},       // 300 at 1.0
        {"counteratt50_x2", "R", 0, 100, true, 1},         // 200 equals the defense
    };
    for (const auto& c : counters) {
        hits.clear();
        next = c.draw;
        // The rows strike one monster in turn, so each compares with the HP just before it.
        // Together they take 702 of its 999, and it is still standing at the end.
        const unsigned long hp = mobs[2]->getCurrentHp();
        COUNTER_ATTACK* record = COUNTER_ATTACK::create(c.taken, arrayOf({mobs[2]}), 0.0f);
        use(unit(c.type), card(0), c.attribute, "", arrayOf({record}));
        EXPECT_EQ(record->done, c.fires) << c.type << " " << c.attribute << " draw " << c.draw;
        EXPECT_EQ(hp - mobs[2]->getCurrentHp(), c.damage)
            << c.type << " " << c.attribute << " draw " << c.draw;
    }

    // A delayed counter on a monster that fell in between does nothing when it lands.
    hits.clear();
    next = 0;
    COUNTER_ATTACK* late = COUNTER_ATTACK::create(300, arrayOf({mobs[1]}), 0.5f);
    use(unit("counteratt50_x1.0"), card(0), "All", "", arrayOf({late}));
    // The record is marked as soon as the roll succeeds, not when the damage lands, so done does
    // not show that a monster was hit.
    EXPECT_TRUE(late->done);
    EXPECT_TRUE(hits.empty()) << "it waits";
    // 5000 is more than the 999 HP left, and the HP stops at 0. This happens inside the 0.5 s
    // wait, so the monster was alive when the counter was rolled.
    mobs[1]->getGaugeLayer()->getoutDamage(5000);
    h.advance(0.6);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(mobs[1]->getCurrentHp(), 0u);
    // An additional attack passes over it too, and strikes the others.
    ADDITIONAL_ATTACK* after = ADDITIONAL_ATTACK::create(arrayOf({mobs[1], mobs[0]}));
    use(unit("addiatt_x0.5"), card(0), "", "", arrayOf({after}));
    // The fallen monster stands first in the record, so a single hit on the other one shows that
    // the loop goes on past it.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, mobs[0]);
    EXPECT_EQ(hits[0].second, 30u);

    // A unit attack that finishes the tapped monster clears the aim and its marker, and the dead
    // check marks it dead.
    mobs[0]->getGaugeLayer()->getoutDamage(mobs[0]->getCurrentHp() - 10);
    // The monster has 10 HP left, less than the unit's hit of 30. Aim and marker are set
    // separately, so both are checked after the hit.
    volleys()->SetAimTargeting(mobs[0]);
    mobs[0]->SetAimTargetVisible(true);
    const kvCCBLayer* marker = mobs[0]->getMonsterLayer()->getAimMarker();
    ASSERT_NE(marker, nullptr);
    // The marker has to be visible first, or finding it hidden after the hit would prove nothing.
    ASSERT_TRUE(marker->isVisible());
    use(unit("addiatt_x0.5"), card(0), "", "", arrayOf({ADDITIONAL_ATTACK::create(arrayOf({mobs[0]}))}));
    EXPECT_EQ(mobs[0]->getCurrentHp(), 0u);
    EXPECT_EQ(volleys()->GetAimTarget(), nullptr);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_TRUE(mobs[0]->getIsDead());
    // The monster outside the record still has HP, so the dead check must not mark it.
    EXPECT_FALSE(mobs[2]->getIsDead());
}

TEST_F(LeaderUnitTable, EachTypeTextMakesItsKind) {
    const struct {
        const char* type;
        int kind;
    } rows[] = {
        {"attattup_x1", 0},     {"atthpup_x1", 1},          {"atthealup_x1", 2},
        {"dmgreduce_x1", 3},    {"aheal_byCard_x1", 4},     {"aheal_byParty_x1", 4},
        {"counteratt25_x1", 6}, {"addiatt_x1", 7},          {"perse_byHPRatio_x1", 8},
        {"TTbonus_+1", 9},      {"ExplTimeReduceA_x1", 10}, {"comboattup3_x1", 11},
        {"rc3attup_x1", 12},
    };
    // Only the kind is compared, so the numbers in the texts are arbitrary. The two heal texts
    // share kind 4: whether owner or party heals is not told by the kind.
    for (const auto& r : rows)
        EXPECT_EQ(unit(r.type)->getKind(), r.kind) << r.type;
}

} // namespace
