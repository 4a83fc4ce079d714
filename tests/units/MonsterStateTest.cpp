// The debuff record and what a monster makes of its records: totals, merges, the turn count and
// damage over time, on monsters built from fixture rows.

#include "MonsterFixture.h"

#include "battle/kvSkillDebuffIconLayer.h"
#include "framework/AttributeColor.h"
#include "framework/PopNumber.h"

#include "eng/node/Sprite.h"
#include "units/kvActiveSkillLayer.h"

#include <cstring>

namespace {

using Stat = MONSTER_INFO::EXTRA_STAT;

// Checks the debuff record first by itself, for merging, copying and its raw bytes, and then on a
// monster that collects such records. The helper builds a record and sets its kind and skill id,
// which the constructor does not take. The monster stores records by kind, merges a second one of
// the same kind and derives its attack, defense and damage over time from those with turns left.
// Turns pass only when a test counts them down, on the monster or through the manager; delayed
// hits and effect animations need the harness clock as well.
Stat stat(unsigned kind, int attack, int defense, int attribute, unsigned long dot, int turns,
          int skill = 0) {
    Stat s(attack, defense, attribute, dot, 0, turns);
    s.kind = kind;
    s.skillIdx = skill;
    return s;
}

TEST(MonsterExtraStat, MergeSumsAndTakesAttributeAndTurnsFromTheRight) {
    Stat left = stat(512, 5, -10, 1, 30, 2, 77);
    Stat right = stat(16, 7, -4, 3, 50, 4, 88);
    right.turnChange = 2;
    // The + works in place: it changes its left operand and returns a reference to it, not a new
    // record.
    Stat& merged = left + right;
    EXPECT_EQ(&merged, &left);
    // Kinds are bit flags and are joined: 512 | 16 = 528.
    EXPECT_EQ(left.kind, 512u | 16u);
    EXPECT_EQ(left.attack, 12);
    EXPECT_EQ(left.defense, -14);
    EXPECT_EQ(left.dotDamage, 80u);
    EXPECT_EQ(left.turnChange, 2);
    // Attribute and turns are replaced by the right record's, while the skill id stays the left
    // one's.
    EXPECT_EQ(left.attribute, 3);
    EXPECT_EQ(left.turns, 4);
    EXPECT_EQ(left.skillIdx, 77);

    // Turns below -1 read as -1, on merge and on copy.
    Stat low = stat(1, 0, 0, 0, 0, -5);
    Stat base = stat(1, 0, 0, 0, 0, 3);
    // The result can be dropped because base itself has changed: its 3 turns are replaced by -5,
    // which reads as -1.
    base + low;
    EXPECT_EQ(base.turns, -1);
    Stat copy(low);
    EXPECT_EQ(copy.turns, -1);
    Stat assigned;
    assigned = low;
    EXPECT_EQ(assigned.turns, -1);
    EXPECT_EQ(Stat().turns, -1);
}

TEST(MonsterExtraStat, RawRecordIsFiftyTwoBytesAndTravelsWithItsPairs) {
    Stat s = stat(256, -3, 40, 5, 1234, 6, 42);
    s.turnChange = 2;
    unsigned char bytes[Stat::kSize];
    s.toBytes(bytes);
    // Word 0 the kind; the attribute is the plain word at byte 20; the skill id's pair XORs to 42.
    std::uint32_t word[13];
    // Copied rather than cast, which avoids alignment and aliasing trouble. The 13 words of 4
    // bytes make up the 52.
    std::memcpy(word, bytes, sizeof word);
    EXPECT_EQ(word[0], 256u);
    EXPECT_EQ(static_cast<int>(word[5]), 5);
    EXPECT_EQ(word[6], 1234u);
    EXPECT_EQ(static_cast<int>(word[11] ^ word[12]), 42);
    // A masked field takes two neighbouring words, and their XOR gives the value, also for
    // negative numbers.
    EXPECT_EQ(static_cast<int>(word[1] ^ word[2]), -3);
    EXPECT_EQ(static_cast<int>(word[1] ^ word[2]), -3);
    EXPECT_EQ(word[11], static_cast<std::uint32_t>(s.skillIdx.maskedWord()));

    Stat back;
    ASSERT_TRUE(back.fromBytes(bytes, sizeof bytes));
    unsigned char again[Stat::kSize];
    back.toBytes(again);
    // The second writing is identical byte for byte, so the loaded record keeps the stored pairs
    // instead of masking its values afresh.
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    EXPECT_EQ(back.defense, 40);
    EXPECT_EQ(back.turns, 6);
    // One byte short of the full record is refused.
    EXPECT_FALSE(back.fromBytes(bytes, sizeof bytes - 1));
}

class MonsterState : public MonsterFixture {
protected:
    // Loads a stage with a single monster and returns it, or null if none was made, so callers
    // assert on the result. Rows a test adds to the database must be there before this call.
    MonsterInfomation* one(Mob mob = {}) {
        loadStage(stageOf({mob}));
        auto wave = addWave();
        return wave.empty() ? nullptr : wave[0];
    }
};

TEST_F(MonsterState, TotalsCountOnlyLiveRecordsAndDefenseStopsAtZero) {
    MonsterInfomation* m = one({.attack = 100, .defense = 30});
    ASSERT_NE(m, nullptr);
    // Each record here has its own kind, so none of them merge.
    Stat cut = stat(512, 0, -20, 0, 0, 2);
    m->AddExtraStat(cut);
    EXPECT_EQ(m->GetTotalDefenseValue(), 10u);
    Stat deep = stat(1024, 0, -50, 0, 0, 2);
    m->AddExtraStat(deep);
    EXPECT_EQ(m->GetTotalDefenseValue(), 0u);
    // Zero is applied as a floor after each record. Summing first would give 30 - 20 - 50 + 25 =
    // -15 and so 0 instead of 25.
    Stat raise = stat(2048, 15, 25, 0, 0, 1);
    m->AddExtraStat(raise);
    // Step by step: 30 - 20 = 10, then 0 (the cut is larger than what is left), then + 25.
    EXPECT_EQ(m->GetTotalDefenseValue(), 25u);
    EXPECT_EQ(m->GetTotalAttackValue(), 115);

    // Records with 0 or -1 turns count for nothing and never expire.
    Stat idle = stat(4096, 500, 500, 0, 500, 0);
    // The large values would show in the totals at once if a record without live turns were
    // counted.
    Stat none = stat(8192, 500, 500, 0, 500, -1);
    m->AddExtraStat(idle);
    m->AddExtraStat(none);
    EXPECT_EQ(m->GetTotalAttackValue(), 115);
    EXPECT_FALSE(m->ApplyDebuff());
    for (int t = 0; t < 3; ++t)
        m->TurnDownExtraStat();
    EXPECT_EQ(m->getExtraStats().count(4096), 1u);
    EXPECT_EQ(m->getExtraStats().count(8192), 1u);
    EXPECT_EQ(m->getExtraStats().count(512), 0u);
    // The counted records had one or two turns, so three countdowns remove them all and the base
    // defense is back.
    EXPECT_EQ(m->GetTotalDefenseValue(), 30u);
}

TEST_F(MonsterState, SameKindMergesKeepingTheStoredTurnsAndTheNewSkill) {
    MonsterInfomation* m = one({.defense = 100});
    ASSERT_NE(m, nullptr);
    Stat first = stat(512, 0, -20, 2, 0, 3, 11);
    m->AddExtraStat(first);
    // The outcome equals second + first: defense -20 - 30 = -50, turns 3 and attribute 2 from the
    // stored record, skill 12 from the new one. Casting again therefore does not extend the
    // debuff.
    Stat second = stat(512, 0, -30, 4, 0, 5, 12);
    m->AddExtraStat(second);
    ASSERT_EQ(m->getExtraStats().size(), 1u);
    const Stat& kept = m->getExtraStats().at(512);
    EXPECT_EQ(kept.defense, -50);
    EXPECT_EQ(kept.turns, 3);
    EXPECT_EQ(kept.attribute, 2);
    EXPECT_EQ(kept.skillIdx, 12);
    EXPECT_EQ(m->GetTotalDefenseValue(), 50u);
    // The lookup takes a mask and finds a record that shares a bit with it: 512 | 16 matches the
    // stored 512, while 16 alone gives null.
    EXPECT_EQ(m->HaveSkillUnit(512 | 16), &m->getExtraStats().at(512));
    EXPECT_EQ(m->HaveSkillUnit(16), nullptr);
    m->TurnDownExtraStat();
    m->TurnDownExtraStat();
    EXPECT_EQ(m->HaveSkillUnit(512), &m->getExtraStats().at(512)) << "live on its last turn";
}

TEST_F(MonsterState, DamageOverTimeMergesHitsOnceAPerTurnAndExpires) {
    MonsterInfomation* m = one({.hp = 1000});
    ASSERT_NE(m, nullptr);
    kvMonsterGaugeLayer* gauge = m->getGaugeLayer();
    Stat a = stat(16, 0, 0, 3, 30, 2);
    // Merged with the first record this deals 30 + 50 = 80 a turn, for the first record's 2 turns
    // and in its attribute 3.
    Stat b = stat(16, 0, 0, 5, 50, 4);
    m->AddExtraStat(a);
    m->AddExtraStat(b);

    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    mgr->ApplyDebuff(0.5f);
    h.advance(0.4);
    EXPECT_EQ(gauge->getCurrentHP(), 1000u) << "the hit waits for its delay";
    // Now 0.6 seconds in, past the delay of 0.5: 1000 - 80 = 920.
    h.advance(0.2);
    EXPECT_EQ(gauge->getCurrentHP(), 920u);
    EXPECT_EQ(gauge->getDamageNumber()->getValue(), 80u);
    const ATTRIBUTE_COLOR green = GetAttributeColor(3);
    EXPECT_EQ(gauge->getDamageNumber()->getDigit(PopNumber::kSlots - 1)->getColor(),
              eng::Color3B(green.r, green.g, green.b))
        << "coloured by the first record's attribute";

    mgr->monsterTurnDown();
    // Called on the monster itself the hit lands at once, without the manager's delay: 920 - 80 =
    // 840.
    EXPECT_TRUE(m->ApplyDebuff());
    EXPECT_EQ(gauge->getCurrentHP(), 840u);
    mgr->monsterTurnDown();
    EXPECT_TRUE(m->getExtraStats().empty()) << "the merged record lasts the first record's turns";
    EXPECT_FALSE(m->ApplyDebuff());

    // A defeated monster takes none, and the delayed step's dead check takes it out of play.
    Stat big = stat(16, 0, 0, 1, 5000, 3);
    // 5000 is far more than the 840 HP left, and the gauge has to stop at 0 instead of wrapping
    // round.
    m->AddExtraStat(big);
    mgr->ApplyDebuff(0.0f);
    h.step(2);
    EXPECT_EQ(gauge->getCurrentHP(), 0u);
    EXPECT_TRUE(m->getIsDead());
    // The record still has turns left, so it is the monster's death that stops the damage.
    EXPECT_FALSE(m->ApplyDebuff());
}

TEST_F(MonsterState, IconedDebuffShowsItsEffectAndIconUntilItsTurnsRunOut) {
    // The last two arguments are the back and front effect files. Skill 10 has an icon and a front
    // file; skill 11 has both files but no icon, which is enough to show nothing.
    addSkill(10, "BT_MBUFF_FRAME.png", "2", "", "FX_TEST_DEBUFF.ccbi");
    addSkill(11, "", "2", "FX_TEST_DEBUFF.ccbi", "FX_TEST_DEBUFF.ccbi");
    // The layout must be in the writable folder before the debuff is added, as the effect is built
    // from it.
    writeTestLayout("FX_TEST_DEBUFF.ccbi",
                    R"({"layout": 1, "root": {"class": "kvActiveSkillLayer", "size": [10, 10]},
        "sequences": [{"name": "start", "length": 0.2}, {"name": "end", "length": 0.2}], "autoplay": null})");
    MonsterInfomation* m = one();
    ASSERT_NE(m, nullptr);
    kvMonsterLayer* view = m->getMonsterLayer();
    kvMonsterGaugeLayer* gauge = m->getGaugeLayer();

    Stat plain = stat(512, 0, -5, 0, 0, 2, 11);
    m->AddExtraStat(plain);
    EXPECT_TRUE(view->debuffEffects().empty()) << "no icon text, no effect";
    EXPECT_TRUE(gauge->debuffIcons().empty());
    // The record itself is kept and counts, even though nothing is shown for it.
    EXPECT_EQ(m->getExtraStats().count(512), 1u);

    Stat shown = stat(16, 0, 0, 1, 10, 2, 10);
    m->AddExtraStat(shown);
    ASSERT_EQ(view->debuffEffects().count(10), 1u);
    ASSERT_EQ(view->debuffEffects().at(10).size(), 1u) << "only the front file is set";
    kvActiveSkillLayer* effect = view->debuffEffects().at(10)[0];
    EXPECT_EQ(effect->getParent(), view->getFXFront());
    EXPECT_EQ(effect->getKind(), kvActiveSkillLayer::kDebuff);
    ASSERT_EQ(gauge->debuffIcons().count(10), 1u);
    EXPECT_EQ(gauge->debuffIcons().at(10)->getShownTurns(), 2u);

    kvMonsterMgr::sharedInstance()->monsterTurnDown();
    EXPECT_EQ(gauge->debuffIcons().at(10)->getShownTurns(), 1u);
    kvMonsterMgr::sharedInstance()->monsterTurnDown();
    // The icon goes as soon as the turns reach 0, whereas the effect stays for its end sequence of
    // 0.2 seconds.
    EXPECT_TRUE(gauge->debuffIcons().empty());
    EXPECT_EQ(view->debuffEffects().count(10), 1u) << "the effect plays its end first";
    h.advance(0.4);
    EXPECT_TRUE(view->debuffEffects().empty()) << "its end asks the view to remove it";
}

TEST_F(MonsterState, BossDebuffEffectUsesTheBossFile) {
    // The row names FX_TEST_BACK.ccbi, but only the _BOSS layout is written below, so the effect
    // can come only from the boss name.
    addSkill(20, "BT_MBUFF_FRAME.png", "3", "FX_TEST_BACK.ccbi", "");
    const char* layout = R"({"layout": 1, "root": {"class": "kvActiveSkillLayer", "size": [10, 10]},
        "sequences": [{"name": "start", "length": 0.2}], "autoplay": null})";
    writeTestLayout("FX_TEST_BACK_BOSS.ccbi", layout);
    loadStage(stageOf({{.mobIdx = 6}}));
    // The second argument makes the monster a boss; that flag is what selects the other file.
    MonsterInfomation* boss = addWave(0, true)[0];
    ASSERT_NE(boss, nullptr);
    Stat s = stat(512, 0, -1, 0, 0, 3, 20);
    boss->AddExtraStat(s);
    ASSERT_EQ(boss->getMonsterLayer()->debuffEffects().count(20), 1u);
    kvActiveSkillLayer* effect = boss->getMonsterLayer()->debuffEffects().at(20)[0];
    EXPECT_EQ(effect->getFileName(), "FX_TEST_BACK_BOSS.ccbi");
    // A back file hangs under the bottom node, a front file under the front one.
    EXPECT_EQ(effect->getParent(), boss->getMonsterLayer()->getFXBottom());
}

} // namespace
