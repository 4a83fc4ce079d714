// Party buffs on the battle screen: damage cuts by attribute, the attack bonus and its removal, turns
// running out, the time buffs recomputed only while the battle's machine is there.
#include "board/BoardFixture.h"

#include "battle/ResumeBytes.h"
#include "battle/kvUserInfo.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"

namespace {

// The returned buff carries the one reference that new gave it, and whoever calls has to release
// it or pass it on. The mask holds one bit for each attribute, so 1 << 5 covers attribute 5.
BUFF_REDUCE_DAMAGE* reduce(float rate, int mask, int turns = 3) {
    auto* b = new BUFF_REDUCE_DAMAGE();
    b->setRate(rate);
    b->setAttributeMask(mask);
    b->setTurns(turns);
    return b;
}

class BuffFixture : public BoardFixture {};

} // namespace

// A buff cuts only a hit whose attribute is in its mask: bits 1 and 5 leave attribute 4 at the
// full 1001, while mask 64 matches here for 2 and 3, although neither of their bits is set in it.
TEST(BuffRules, DamageCutsByAttributeInOrderAndTruncated) {
    const int redBlue = (1 << 1) | (1 << 5);
    const struct {
        const char* name;
        std::vector<std::pair<float, int>> buffs;
        unsigned long damage;
        int attribute;
        unsigned long expected;
    } cases[] = {
        {"0.5 on red and blue, red", {{0.5f, redBlue}}, 1001, 1, 500},
        {"0.5 on red and blue, blue", {{0.5f, redBlue}}, 1001, 5, 500},
        {"0.5 on red and blue, purple", {{0.5f, redBlue}}, 1001, 4, 1001},
        {"0.5 then 0.25 on all", {{0.5f, 64}, {0.25f, 64}}, 1000, 3, 125},
        {"rate 0", {{0.0f, 64}}, 999, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each buff works on what the one before it left, and the fraction goes at every step:
        // 1001 * 0.5 = 500.5 becomes 500, and 1000 goes to 500 and then to 125.
        unsigned long d = c.damage;
        for (const auto& [rate, mask] : c.buffs) {
            // The pointer takes a reference of its own, so releasing the one from new leaves it as
            // sole owner and the buff goes at the end of the pass.
            eng::RefPtr<BUFF_REDUCE_DAMAGE> b(reduce(rate, mask));
            b->release();
            if (b->IsAttribute(c.attribute))
                d = b->CalcuDamage(d);
        }
        EXPECT_EQ(d, c.expected);
    }
    // A new reduce-damage buff: rate 1.0, no attribute.
    BUFF_REDUCE_DAMAGE fresh;
    EXPECT_EQ(fresh.getRate(), 1.0f);
    EXPECT_FALSE(fresh.IsAttribute(1));
    // The rate is the first number over the second, 300 / 200 = 1.5. A zero second number gives
    // the neutral 1.0 instead of a division by zero.
    EXPECT_EQ(BUFF_ATTACK_UP::RateFor(300, 0), 1.0f);
    EXPECT_EQ(BUFF_ATTACK_UP::RateFor(300, 200), 1.5f);
}

TEST(BuffRules, EveryKindReadsBackWhatItSaved) {
    ::srand48(3);
    // The 24 bytes are three masked pairs of 8: skill id, turns and amount. The kind is not among
    // them, so the reader has to know it beforehand and create the matching class before it calls
    // LoadData.
    auto* heal = new BUFF_HEAL();
    heal->setSkillId(21);
    heal->setTurns(4);
    heal->setAmount(333);
    ResumeBytes out;
    ASSERT_TRUE(heal->SaveData(out));
    EXPECT_EQ(out.bytes().size(), 24u);
    ResumeBytes in(out.bytes());
    eng::RefPtr<BUFF_SKILL_DATA> back(RECOVER_BATTLE::kvUserInfo::CreateBuff(8192));
    back->release();
    ASSERT_TRUE(back->LoadData(in));
    EXPECT_EQ(back->getKind(), 8192);
    EXPECT_EQ(back->getSkillId(), 21);
    EXPECT_EQ(back->getTurns(), 4);
    EXPECT_EQ(static_cast<BUFF_HEAL*>(back.get())->getAmount(), 333);
    heal->release();
    // Each kind is a single bit. A new buff starts with one turn, and a number that belongs to no
    // kind, such as 64 below, gives null instead of a base object.
    for (std::uint32_t kind : {128u, 2048u, 4096u, 8192u, 32768u}) {
        eng::RefPtr<BUFF_SKILL_DATA> b(RECOVER_BATTLE::kvUserInfo::CreateBuff(kind));
        b->release();
        EXPECT_EQ(static_cast<std::uint32_t>(b->getKind()), kind);
        EXPECT_EQ(b->getTurns(), 1);
    }
    EXPECT_EQ(RECOVER_BATTLE::kvUserInfo::CreateBuff(64), nullptr);
}

TEST_F(BuffFixture, AttackUpGivesEMinusAAndItsEndTakesTheBonusBack) {
    buildParty();
    kvBattleCard* c = card(0);
    ASSERT_NE(c, nullptr);
    // The total holds more than the card's own attack, so the difference is taken off first. With
    // 10 from elsewhere the card would get 991, and the total is 1001 whatever the party adds.
    c->setAttack(1001 - (c->GetTotalAttackValue() - c->getAttack().get()));
    ASSERT_EQ(c->GetTotalAttackValue(), 1001);
    auto* up = new BUFF_ATTACK_UP();
    up->setSkillId(5);
    up->setRate(1.5f);
    // Setting the target applies the bonus at once, before the battle knows the buff: 1001 * 1.5 =
    // 1501.5, cut to 1501. The bonus is filed under the buff's own pointer, which is how its
    // removal finds it.
    up->SetTarget(c);
    EXPECT_EQ(c->GetTotalAttackValue(), 1501); // bonus 500
    ASSERT_EQ(c->getExtraStats().count(up), 1u);
    EXPECT_EQ(c->getExtraStats().at(up).kind, 32768);
    // A caster without attack: rate 1.0, no bonus.
    auto* flat = new BUFF_ATTACK_UP();
    flat->setSkillId(6);
    flat->setRate(BUFF_ATTACK_UP::RateFor(400, 0));
    flat->SetTarget(c);
    EXPECT_EQ(c->GetTotalAttackValue(), 1501);
    battle->AddBuffSkillData(up);
    battle->AddBuffSkillData(flat);
    // Removal goes by skill id, so only the buff with id 5 leaves and the flat one stays listed.
    // From here on the old pointer serves as a map key and is not followed.
    battle->DeleteBuffSkillData(5);
    EXPECT_EQ(c->GetTotalAttackValue(), 1001);
    EXPECT_EQ(c->getExtraStats().count(up), 0u);
    battle->RemoveAllBuffSkillData();
    EXPECT_TRUE(battle->GetBuffSkillData().empty());
}

TEST_F(BuffFixture, TurnsRunDownAndReduceDamageCutsTheMonstersHit) {
    // The three turns read 2 and 1 after the first two calls, and the third takes the buff out.
    // The hit of 1001 is then whole again, where it was 500 with the buff in place.
    battle->AddBuffSkillData(reduce(0.5f, 64, 3));
    auto* instant = new BUFF_HEAL();
    instant->setTurns(0);
    instant->setAmount(50);
    battle->AddBuffSkillData(instant);
    EXPECT_TRUE(battle->HaveThisSkillBuffType(8192)); // kind only, whatever the turns
    EXPECT_EQ(battle->GetModifiedDamageWithBuff(1001, 2), 500u);
    const int expected[] = {2, 1};
    for (int left : expected) {
        battle->TurnDownBuffSkillData();
        ASSERT_EQ(battle->GetBuffSkillData().size(), 1u);
        EXPECT_EQ(battle->GetBuffSkillData()[0]->getTurns(), left);
        EXPECT_FALSE(battle->HaveThisSkillBuffType(8192)); // the 0-turn heal went at the first
    }
    battle->TurnDownBuffSkillData();
    EXPECT_TRUE(battle->GetBuffSkillData().empty());
    EXPECT_EQ(battle->GetModifiedDamageWithBuff(1001, 2), 1001u);
}

TEST_F(BuffFixture, TimeBuffsRecomputeWhileTheMachineIsThere) {
    auto* a = new BUFF_REDUCE_EXPLOSION_TIME();
    a->setRate(0.3f);
    a->setTurns(1);
    auto* b = new BUFF_REDUCE_EXPLOSION_TIME();
    b->setRate(0.5f);
    b->setTurns(2);
    battle->AddBuffSkillData(a);
    battle->AddBuffSkillData(b);
    // This has to be a copy taken before the recompute, because the recompute scales the battle's
    // own list and there would be nothing left to compare with.
    const std::vector<float> base = battle->chainExistTimes();
    ASSERT_FALSE(base.empty());
    // Each rate is the share taken away, and what remains is multiplied: (1 - 0.3) * (1 - 0.5) =
    // 0.35. Once the first buff has gone, 0.5 is left.
    EXPECT_FLOAT_EQ(battle->CalcuModifiedExplTimeWithBuff(), 0.35f);
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_FLOAT_EQ(battle->chainExistTimes()[i], base[i] * 0.35f);
    auto* p = new BUFF_INCREASE_PUZZLE_TIME();
    p->setSeconds(2.0f);
    p->setTurns(1);
    battle->AddBuffSkillData(p);
    // Puzzle time is added to, not scaled: 4.5 seconds plus the buff's 2.0. It falls back to 4.5
    // when the buff ends.
    EXPECT_FLOAT_EQ(battle->CalcuModifiedPuzzleTimeWithBuff(), 6.5f);
    // The first turn-down ends a and p: their going recomputes both times.
    battle->TurnDownBuffSkillData();
    EXPECT_FLOAT_EQ(battle->getExplosionTime(), 0.5f);
    EXPECT_FLOAT_EQ(battle->GetModifiedPuzzleTimeWithBuff(), 4.5f);
    // Without the machine a going buff recomputes nothing.
    kvBattleFSM::DeleteInstance();
    EXPECT_FALSE(kvBattleFSM::CanUseInstance());
    // A value no recompute would give, so finding it unchanged after the last buff has gone shows
    // that nothing was recalculated.
    battle->setExplosionTime(9.0f);
    battle->TurnDownBuffSkillData();
    EXPECT_TRUE(battle->GetBuffSkillData().empty());
    EXPECT_FLOAT_EQ(battle->getExplosionTime(), 9.0f);
    kvBattleFSM::EnableCreateInstance();
    EXPECT_FALSE(kvBattleFSM::CanUseInstance()); // until a machine is made again
    kvBattleFSM::sharedInstance();
    EXPECT_TRUE(kvBattleFSM::CanUseInstance());
}
