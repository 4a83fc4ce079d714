/*
 * Turns the end of an active skill's hit animation into its battle effect. Each of two slots is
 * sent by its target bits to monsters, the party or the block board. There the current battle
 * numbers are copied into shared working values, the slot's registered property functions change
 * them in order and set effect flags, and an apply step turns the flags into damage, debuffs,
 * healing, buffs or block changes. The apply step then resets the working values and flags,
 * because both slots and all targets of a slot share them.
 */
#include "units/kvActiveSkillLayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPuzzleGame.h"
#include "framework/AttributeColor.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"
#include "units/BattleFormulaUtil.h"
#include "units/MONSTER_INFO.h"
#include "units/MonsterInfomation.h"
#include "units/SKILL_UNIT_TYPE.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvLeaderSkillUnit.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Integer.h"
#include "eng/node/Node.h"

#include <algorithm>
#include <limits>

namespace {
std::uint32_t unsignedOf(long long v) {
    // Negative input becomes 0 and anything above the 32-bit range becomes its maximum: -5 gives 0
    // and 5000000000 gives 4294967295.
    if (v <= 0)
        return 0;
    return static_cast<std::uint32_t>(std::min<long long>(v, std::numeric_limits<std::uint32_t>::max()));
}

// A single-precision product cut toward zero; a negative or undefined one gives 0.
std::uint32_t singleTimes(std::uint32_t a, float f) {
    const float x = static_cast<float>(a) * f;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(x > 0.0f))
        return 0;
    // The limit is tested before the cast, since converting a float outside the integer's range is
    // undefined. Inside it the fraction is dropped: 7 times 0.5 gives 3.
    if (x >= 4294967295.0f)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(x);
}

std::uint32_t exactTimes(std::uint32_t a, std::uint32_t n) {
    // An oversized product wraps instead of stopping at the maximum: 3000000000 times 2 gives
    // 1705032704.
    return a * n; // 32-bit unsigned, as the values are stored
}

std::uint32_t addCapped(std::uint32_t hp, std::uint64_t add, std::uint32_t maxHp) {
    // The sum is made in 64 bits, so it cannot wrap before the cap: 900 plus 300 with a maximum of
    // 1000 gives 1000.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(maxHp, hp + add));
}

kvBattleLayer* battleLayer() {
    // Asking first avoids touching the state machine when no battle is running; callers must
    // handle null.
    return kvBattleFSM::CanUseInstance() ? kvBattleFSM::sharedInstance()->getBattleLayer() : nullptr;
}

bool monsterMatches(int targetBits, const MonsterInfomation* m) {
    // The all-monsters bit wins without a look at the attribute.
    if (targetBits & SKILL_TARGET_ALL)
        return true;
    // The target bits do not follow the attribute numbers: attribute 2 tests 512 and attribute 5
    // tests 64, so a shift cannot replace this switch.
    switch (m->getAttribute()) {
    case 1:
        return (targetBits & SKILL_TARGET_MON_R) != 0;
    case 2:
        return (targetBits & SKILL_TARGET_MON_S) != 0;
    case 3:
        return (targetBits & SKILL_TARGET_MON_G) != 0;
    case 4:
        return (targetBits & SKILL_TARGET_MON_P) != 0;
    case 5:
        return (targetBits & SKILL_TARGET_MON_B) != 0;
    default:
        return false;
    }
}
} // namespace

const std::vector<kvActiveSkillLayer::Property>& kvActiveSkillLayer::propertyTable() {
#define KV_PROPERTY_ROW(keyword, name, family, number) {keyword, #name, &kvActiveSkillLayer::name},
    // The rows come from the same macro list as the method definitions below, so a keyword and its
    // function cannot drift apart. The table is built on the first call and then shared.
    static const std::vector<Property> table = {KV_ACTIVE_SKILL_PROPERTIES(KV_PROPERTY_ROW)};
#undef KV_PROPERTY_ROW
    return table;
}

// Each generated method only forwards its family and number to property. A new row in the list
// therefore needs no code here, but a new family needs its own case there.
#define KV_DEFINE_PROPERTY(keyword, name, family, number)                                                    \
    void kvActiveSkillLayer::name(eng::Ref* slot) {                                                          \
        property(slot, Family::family, number);                                                              \
    }
KV_ACTIVE_SKILL_PROPERTIES(KV_DEFINE_PROPERTY)
#undef KV_DEFINE_PROPERTY

kvActiveSkillLayer* kvActiveSkillLayer::create() {
    auto* layer = new kvActiveSkillLayer();
    if (!layer->init()) {
        // The layer is not yet in the autorelease pool at this point, so a failed init has to
        // delete it directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvActiveSkillLayer::setTargetBits(int slot, int bits) {
    targetBits_[slotIndex(slot)] = bits;
}

int kvActiveSkillLayer::getTargetBits(int slot) const {
    return targetBits_[slotIndex(slot)];
}

void kvActiveSkillLayer::setEffectPropertyApply() {
    // Puts back the placement remembered in the members; the setTarget overloads set the node
    // directly and leave those members alone.
    ignoreAnchorPointForPosition(ignoreAnchor_);
    setScale(effectScale_);
    setPosition(effectPos_);
}

void kvActiveSkillLayer::setTarget(const eng::Point& p, float scale, bool ignoreAnchor) {
    ignoreAnchorPointForPosition(ignoreAnchor);
    setScale(scale);
    setPosition(p);
}

void kvActiveSkillLayer::setTarget(MonsterInfomation* monster, bool ignoreAnchor) {
    // Stored before the null check, so passing null clears the target that the hit and debuff
    // paths read later.
    monster_ = monster;
    ignoreAnchorPointForPosition(ignoreAnchor);
    if (!monster)
        return;
    const kvMonsterLayer* view = monster->getMonsterLayer();
    // The effect follows the size of the monster's view: a view scale of 0.8 with an effect scale
    // of 1.5 gives 1.2. Without a view it keeps its natural size.
    const float scale = view ? view->getScale() * view->getEffectScale() : 1.0f;
    setScale(scale);
    // Both points are world points; the layer sits in its parent's space.
    const eng::Point world = kind_ == kAim ? monster->getAimCenter() : monster->getMonsterFootPos();
    setPosition(getParent() ? getParent()->convertToNodeSpace(world) : world);
}

void kvActiveSkillLayer::addPropertyFunction(int slot, eng::Ref* object, PropertyFunction function) {
    // Incomplete entries are refused here, so runPropertyFunctions can call each pair unchecked.
    // The object must be a kvActiveSkillLayer, because it is cast to one without a test.
    if (!object || !function)
        return;
    functions_[slotIndex(slot)].emplace_back(object, function);
}

// Runs after every apply step. The registered functions and target bits stay, since the next
// monster of the same slot runs the same list again.
void kvActiveSkillLayer::resetValues() {
    values_ = Values();
    flags_ = {};
    modifiers_ = {};
    damageReduceRate_ = 1.0f;
    explosionTimeRate_ = 0.0f;
    blockChangeTarget_ = 0;
}

void kvActiveSkillLayer::resetPropertyFunctions() {
    // Both slots are emptied, and the working values go with them so that no flag of the previous
    // skill remains.
    functions_[0].clear();
    functions_[1].clear();
    resetValues();
}

std::size_t kvActiveSkillLayer::propertyFunctionCount(int slot) const {
    return functions_[slotIndex(slot)].size();
}

void kvActiveSkillLayer::runPropertyFunctions(int slot) {
    // Copied: a callback never changes the lists, but the entries must outlive the calls.
    const auto entries = functions_[slotIndex(slot)];
    // Registration order is execution order, and it matters: a function that multiplies the value
    // sees what the one before it left.
    for (const auto& [object, function] : entries)
        (static_cast<kvActiveSkillLayer*>(object)->*function)(eng::Integer::create(slot));
}

// Takes the snapshot the property functions start from, with the caster's total attack as the
// starting value. Anything whose source is absent keeps its present content.
void kvActiveSkillLayer::setCardProperty(int slot) {
    Modifier& mod = modifiers_[slotIndex(slot)];
    if (owner_) {
        values_.value = unsignedOf(owner_->GetTotalAttackValue());
        values_.casterHeal = unsignedOf(owner_->GetTotalHealValue());
        // The caster's attribute is the default for damage; a later attribute function overrides
        // it.
        mod.attribute = owner_->getAttribute();
    }
    if (kvBattleLayer* battle = battleLayer()) {
        values_.partyMaxHp = unsignedOf(static_cast<long long>(battle->getPartyMaxHp()));
        values_.partyHp = unsignedOf(static_cast<long long>(battle->getPartyHp()));
    }
    // Uses the existing card manager only, so a snapshot never creates one.
    if (kvBattleCardMgr* party = kvBattleCardMgr::existingInstance())
        values_.partyHeal = unsignedOf(party->GetTotalCardHeal());
    values_.filled = true;
}

void kvActiveSkillLayer::setMonsterProperty(int slot, MonsterInfomation* monster) {
    if (monster) {
        // The total includes debuffs already on the monster, so a new reduction works on the
        // defense that is in force now.
        values_.monsterDefense = monster->GetTotalDefenseValue();
        if (const kvMonsterGaugeLayer* gauge = monster->getGaugeLayer()) {
            values_.monsterMaxHp = unsignedOf(static_cast<long long>(gauge->getMaximumHP()));
            values_.monsterHp = unsignedOf(static_cast<long long>(gauge->getCurrentHP()));
            values_.monsterTurn = gauge->getTurn();
        }
    }
    // The caster and party numbers are needed for monster targets too, since damage starts from
    // the caster's attack.
    setCardProperty(slot);
}

void kvActiveSkillLayer::setCustomProperty(int slot) {
    setCardProperty(slot);
}

void kvActiveSkillLayer::property(eng::Ref* slotObject, Family family, double number) {
    auto* slotValue = dynamic_cast<eng::Integer*>(slotObject);
    // An argument that is not an Integer counts as slot 0.
    const std::size_t s = slotIndex(slotValue ? slotValue->getValue() : 0);
    unsigned& flags = flags_[s];
    Modifier& mod = modifiers_[s];
    Values& v = values_;
    // Both forms are prepared because families differ: with 2.5, those using n see 2 and those
    // using f see 2.5.
    const auto n = static_cast<std::uint32_t>(number);
    const auto f = static_cast<float>(number);
    switch (family) {
    case Family::DamageTimes:
        // Multiplies in place, so two such functions compound: an attack of 1200 times 5 gives
        // 6000, and a following times 2 gives 12000.
        v.value = exactTimes(v.value, n);
        flags |= SKILL_UNIT_DAMAGE;
        break;
    case Family::DamageSet:
        // Replaces the caster's attack, together with whatever earlier functions made of it.
        v.value = n;
        flags |= SKILL_UNIT_DAMAGE;
        break;
    case Family::DamageByMonHP:
        // The base is the monster's present HP, not its maximum: 8000 HP at 0.25 gives 2000,
        // whatever the caster's attack.
        v.value = singleTimes(v.monsterHp, f);
        flags |= SKILL_UNIT_DAMAGE;
        break;
    case Family::DamageByHPRatio: {
        // The lower the party's HP, the larger the fixed value: 300 of 1000 lands in the 10000
        // step. With a maximum of 0 there is no ratio, so the value stays as it is.
        if (v.partyMaxHp != 0) {
            // The cast to float decides the borders: 10 of 1000 becomes exactly 0.01f and takes
            // the 100000 step, whereas the double would lie just above it.
            const auto r =
                static_cast<float>(static_cast<double>(v.partyHp) / static_cast<double>(v.partyMaxHp));
            if (r > 0.5f && r <= 1.0f)
                v.value = 5000;
            else if (r > 0.1f && r <= 0.5f)
                v.value = 10000;
            else if (r > 0.01f && r <= 0.1f)
                v.value = 20000;
            else if (r <= 0.01f)
                v.value = 100000;
        }
        flags |= SKILL_UNIT_DAMAGE;
        break;
    }
    case Family::HealFixed:
        // Healing raises only the working copy of the party's HP; applyCardProperty later heals by
        // the difference to the real HP. 900 of 1000 plus 300 becomes 1000, so 100 is healed.
        v.partyHp = addCapped(v.partyHp, n, v.partyMaxHp);
        flags |= SKILL_UNIT_HEAL;
        break;
    case Family::HealByCard:
        v.partyHp = addCapped(v.partyHp, exactTimes(v.casterHeal, n), v.partyMaxHp);
        flags |= SKILL_UNIT_HEAL;
        break;
    case Family::HealByCardAtt:
        // Based on the working value, which is the caster's attack only as long as no earlier
        // function of the slot has changed it.
        v.partyHp = addCapped(v.partyHp, exactTimes(v.value, n), v.partyMaxHp);
        flags |= SKILL_UNIT_HEAL;
        break;
    case Family::HealByParty:
        v.partyHp = addCapped(v.partyHp, exactTimes(v.partyHeal, n), v.partyMaxHp);
        flags |= SKILL_UNIT_HEAL;
        break;
    case Family::HealToMaximum:
        v.partyHp = v.partyMaxHp;
        flags |= SKILL_UNIT_HEAL;
        break;
    case Family::HealByRatio: {
        const float x = static_cast<float>(v.partyHp) + static_cast<float>(v.partyMaxHp) * f;
        // Multiplying 1 by the sum borrows the checked truncation of singleTimes. 200 HP with a
        // maximum of 1000 and a ratio of 0.25 gives 450.
        v.partyHp = std::min(v.partyMaxHp, singleTimes(1, x));
        flags |= SKILL_UNIT_HEAL;
        break;
    }
    case Family::Attribute:
        // The last attribute set is used for damage, while the mask collects them all: 1 and then
        // 3 leave attribute 3 and mask 10. A 6 sets the bit 64 that stands for every attribute.
        mod.attribute = static_cast<int>(n);
        mod.attributeMask |= 1u << n;
        flags |= SKILL_UNIT_ATTRIBUTE;
        break;
    case Family::AttributeOfCard:
        // The range test keeps the shift valid; a caster outside it adds no bit to the mask.
        if (owner_ && owner_->getAttribute() >= 0 && owner_->getAttribute() < 31) {
            mod.attribute = owner_->getAttribute();
            mod.attributeMask |= 1u << static_cast<unsigned>(mod.attribute);
        }
        flags |= SKILL_UNIT_ATTRIBUTE;
        break;
    case Family::IgnoreAttribute:
        mod.ignoreAttribute = 1;
        flags |= SKILL_UNIT_ATTRIBUTE;
        break;
    case Family::IgnoreDefense:
        mod.ignoreDefense = 1;
        flags |= SKILL_UNIT_ATTRIBUTE;
        break;
    case Family::CardType:
        // Card types collect in a mask of their own, which applyCardProperty tests separately from
        // the attributes.
        mod.cardTypeMask |= 1u << n;
        flags |= SKILL_UNIT_ATTRIBUTE;
        break;
    // A defense of 1000 with a share of 0.25 becomes 750. Direct damage in the same slot is
    // reckoned against this lowered defense.
    case Family::DefenseReduce:
        // The keyword names the share removed.
        v.monsterDefense = singleTimes(v.monsterDefense, 1.0f - f);
        flags |= SKILL_UNIT_REDUCE_DEFENSE;
        break;
    case Family::DamageReduce:
        // The stored rate is the share of damage that remains: a reduction of 0.25 is kept as
        // 0.75.
        damageReduceRate_ = 1.0f - f;
        flags |= SKILL_UNIT_REDUCE_DAMAGE;
        break;
    case Family::DamageOverTime:
        // Uses the same working value as direct damage, so in a slot with both families each
        // multiplication affects both.
        v.value = exactTimes(v.value, n);
        flags |= SKILL_UNIT_DOT;
        break;
    case Family::TurnDelay:
        // Adds to the counter read from the gauge, and the new counter also becomes the duration:
        // a counter of 2 delayed by 3 gives 5 for both.
        v.monsterTurn = v.monsterTurn.get() + static_cast<int>(n);
        duration_ = v.monsterTurn.get();
        flags |= SKILL_UNIT_TURN_DELAY;
        break;
    case Family::ExplosionTime:
        explosionTimeRate_ = f;
        flags |= SKILL_UNIT_REDUCE_EXPL_TIME;
        break;
    case Family::PuzzleTime:
        puzzleTimeBonus_ = f;
        flags |= SKILL_UNIT_INCREASE_PUZZLE_TIME;
        break;
    case Family::HealOverTimeByCard:
        // Fixes the amount from the caster's healing at the time of use, so later changes to the
        // card do not alter the running buff.
        healOverTime_ = static_cast<int>(singleTimes(v.casterHeal, f));
        flags |= SKILL_UNIT_HEAL_OVER_TIME;
        break;
    case Family::HealOverTimeByParty:
        healOverTime_ = static_cast<int>(singleTimes(v.partyHeal, f));
        flags |= SKILL_UNIT_HEAL_OVER_TIME;
        break;
    case Family::EnemyTurn:
        // Sets the counter outright, where TurnDelay adds to it.
        v.monsterTurn = static_cast<int>(n);
        flags |= SKILL_UNIT_SET_ENEMY_TURN;
        break;
    case Family::BlockChange:
        // This is the attribute blocks turn into; the ones to be changed come from the attribute
        // mask, set by another function.
        blockChangeTarget_ = static_cast<int>(n);
        flags |= SKILL_UNIT_CHANGE_BLOCK;
        break;
    case Family::BlockChangeHalf:
        blockChangeTarget_ = static_cast<int>(n);
        blockChangeShare_ = 0.5f;
        flags |= SKILL_UNIT_CHANGE_BLOCK;
        break;
    case Family::BlockCountAttack:
        // The number is per block; the count is multiplied in when the value is applied to a
        // monster.
        v.value = n;
        flags |= SKILL_UNIT_DAMAGE | SKILL_UNIT_BY_BLOCK_COUNT;
        break;
    case Family::BlockCountHeal:
        // Not capped here: the amount per block is handed on and the battle layer caps the HP.
        v.partyHp += n;
        flags |= SKILL_UNIT_HEAL | SKILL_UNIT_BY_BLOCK_COUNT;
        break;
    case Family::CardAttackUp:
        // Holds the raised attack for now: 1000 at 1.5 gives 1500, and applyCardProperty turns
        // that back into a rate against the caster's attack.
        v.value = singleTimes(v.value, f);
        flags |= SKILL_UNIT_CARD_ATTACK_UP;
        break;
    }
}

std::uint32_t kvActiveSkillLayer::blockCount(unsigned mask) const {
    return unsignedOf(kvPuzzleGame::sharedInstance()->GetBlockCount(static_cast<int>(mask)));
}

void kvActiveSkillLayer::completedAnimationSequenceNamed(const char* name) {
    // A debuff effect stays on the monster after a sequence ends, so only the other kinds hide
    // themselves.
    if (kind_ != kDebuff)
        setVisible(false);
    if (hiddenNode_)
        hiddenNode_->setVisible(true);
    if (kind_ == kHitMonsters || kind_ == kHitParty) {
        // Held: the effect may end the battle, which removes this layer.
        eng::RefPtr<kvActiveSkillLayer> self(this);
        for (int slot = 0; slot < 2; ++slot) {
            const int bits = targetBits_[static_cast<std::size_t>(slot)];
            // The first matching test wins, so a slot has one kind of target even if several bits
            // are set: one monster, then monster groups, then the party, then the blocks. A slot
            // with none of these bits does nothing.
            if (bits & SKILL_TARGET_ONE)
                setPropertyToMonster(slot, false);
            else if (bits & SKILL_TARGET_MONSTERS)
                setPropertyToMonster(slot, true);
            else if (bits & SKILL_TARGET_USER)
                setPropertyToCard(slot);
            else if (bits & SKILL_TARGET_BLOCK)
                setPropertyToCustom(slot);
        }
    }
    if (kind_ == kDebuff && name && std::string(name) == "end" && monster_ && monster_->getMonsterLayer()) {
        // Removed on the next frame: removing it now would destroy this layer inside its own timeline.
        kvMonsterLayer* view = monster_->getMonsterLayer();
        // The skill id is copied so that the callback does not reach into this layer, which it may
        // destroy.
        const int skill = skillIdx_;
        view->runAction(eng::CallFunc::create([view, skill] { view->RemoveDebuffSkillEffect(skill); }));
    }
}

void kvActiveSkillLayer::setPropertyToMonster(int slot, bool all) {
    // An empty slot applies nothing but still reaches the delayed check below, which can unlock
    // the board.
    if (!functions_[slotIndex(slot)].empty()) {
        std::vector<MonsterInfomation*> targets;
        if (!all) {
            // The chosen monster may have died before the animation ended; it then takes no
            // effect.
            if (monster_ && monster_->isAlive())
                targets.push_back(monster_);
        } else {
            // The targets are gathered before any effect is applied, so a monster dying along the
            // way does not disturb the loop.
            std::vector<MonsterInfomation*> alive;
            kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
            for (MonsterInfomation* m : alive)
                if (monsterMatches(targetBits_[slotIndex(slot)], m))
                    targets.push_back(m);
        }
        for (MonsterInfomation* m : targets) {
            // The snapshot is taken again for each monster because the apply step clears the
            // working values and because every monster has its own defense, HP and turn counter.
            setMonsterProperty(slot, m);
            runPropertyFunctions(slot);
            applyMonsterProperty(slot, m);
        }
    }
    // Once, whatever was applied, so that the board never stays locked.
    eng::RefPtr<kvActiveSkillLayer> self(this);
    // The callback holds a reference, which keeps the layer alive through the half second that
    // lets the hit be seen.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::CallFunc::create([self] { self->deadCheck(); })}));
}

void kvActiveSkillLayer::deadCheck() {
    // The battle may have ended during the delay, so the state machine is checked again before it
    // is used.
    if (!kvBattleFSM::CanUseInstance())
        return;
    // When the check succeeds, the battle moves to its clear state and the board is deliberately
    // left as it is; otherwise the player gets it back.
    if (kvMonsterMgr::sharedInstance()->deadCheck()) {
        kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kClear);
        return;
    }
    if (kvBattleLayer* battle = battleLayer())
        battle->lockBoard(false);
}

void kvActiveSkillLayer::setPropertyToCard(int slot) {
    setCardProperty(slot);
    // Must stand between the snapshot and the apply step: the snapshot would overwrite its
    // results, and the apply step acts only on flags set here.
    runPropertyFunctions(slot);
    applyCardProperty(slot);
    // No monster was hit, so the board is released at once, without the delayed death check.
    if (kvBattleLayer* battle = battleLayer())
        battle->lockBoard(false);
}

void kvActiveSkillLayer::setPropertyToCustom(int slot) {
    // A block change starts from the same caster and party snapshot as a party effect.
    setCustomProperty(slot);
    runPropertyFunctions(slot);
    applyCustomProperty(slot);
    if (kvBattleLayer* battle = battleLayer())
        battle->lockBoard(false);
}

// Works through the flags in a fixed order. Damage comes first, so the debuffs laid by this use
// are not yet in the monster's records when the hit lands.
void kvActiveSkillLayer::applyMonsterProperty(int slot, MonsterInfomation* monster) {
    if (!monster)
        return;
    const std::size_t s = slotIndex(slot);
    const unsigned f = flags_[s];
    const Modifier& mod = modifiers_[s];
    kvMonsterGaugeLayer* gauge = monster->getGaugeLayer();
    if (f & SKILL_UNIT_DAMAGE) {
        std::uint32_t value = values_.value;
        // The value is per block here: 200 with 12 blocks of the masked attributes makes 2400
        // before the attribute factor and defense.
        if (f & SKILL_UNIT_BY_BLOCK_COUNT)
            value = exactTimes(value, blockCount(mod.attributeMask));
        const float a = mod.ignoreAttribute ? 1.0f
                                            : BattleFormulaUtil::sharedInstance()->CalcuCardTypeFactor(
                                                  mod.attribute, monster->getAttribute());
        const double d = mod.ignoreDefense ? 0.0 : static_cast<double>(values_.monsterDefense);
        const auto x = static_cast<double>(a * static_cast<float>(value));
        // Defense never takes a hit below 1. A value of 1000 with a factor of 1.5 deals 1100
        // against a defense of 400, and 1 against 1600.
        const double damage = x <= d ? 1.0 : x - d;
        const unsigned long taken = kvLeaderSkillUnit::toAmount(damage);
        if (gauge) {
            const ATTRIBUTE_COLOR c = GetAttributeColor(mod.attribute);
            gauge->SetDamageNumberColor(eng::Color3B(c.r, c.g, c.b));
            gauge->getoutDamage(taken);
            gauge->runAnimation("ANI_MONSTER_DAMAGE");
        }
        // Logged even without a gauge, outside the branch that shows the number.
        kvBattleRecoverMgr::sharedInstance()->LogSingleDamage(taken, mod.attribute);
    }
    if (f & SKILL_UNIT_REDUCE_DEFENSE) {
        // The record stores the change, not the new defense: lowering 1000 to 750 gives -250. The
        // subtraction is done in 64 bits because both operands are unsigned and would wrap.
        MONSTER_INFO::EXTRA_STAT stat(
            0,
            static_cast<int>(static_cast<long long>(values_.monsterDefense) -
                             static_cast<long long>(monster->GetTotalDefenseValue())),
            0, 0, 0, getDuration());
        stat.kind = SKILL_UNIT_REDUCE_DEFENSE;
        stat.skillIdx = skillIdx_;
        monster->AddExtraStat(stat);
    }
    if (f & SKILL_UNIT_DOT) {
        // The caster's attribute travels with the record to colour the later damage numbers;
        // without a caster it is 0.
        MONSTER_INFO::EXTRA_STAT stat(0, 0, owner_ ? owner_->getAttribute() : 0, values_.value, 0,
                                      getDuration());
        stat.kind = SKILL_UNIT_DOT;
        stat.skillIdx = skillIdx_;
        monster->AddExtraStat(stat);
    }
    if (f & SKILL_UNIT_TURN_DELAY) {
        // The counter is read before setTurn changes it, so the record holds the true difference:
        // from 2 to 5 is a change of 3.
        const int now = gauge ? gauge->getTurn() : 0;
        MONSTER_INFO::EXTRA_STAT stat(0, 0, 0, 0, values_.monsterTurn.get() - now, getDuration());
        stat.kind = SKILL_UNIT_TURN_DELAY;
        stat.skillIdx = skillIdx_;
        monster->AddExtraStat(stat);
        if (gauge) {
            gauge->setTurn(values_.monsterTurn.get());
            gauge->SetDebuffIconTurn(skillIdx_, getDuration());
        }
    }
    if (f & SKILL_UNIT_SET_ENEMY_TURN) {
        if (gauge)
            gauge->setTurn(values_.monsterTurn.get());
        // A delay already on the monster is cut or stretched to the new counter, so its record and
        // icon end together with it.
        if (MONSTER_INFO::EXTRA_STAT* delay = monster->HaveSkillUnit(SKILL_UNIT_TURN_DELAY)) {
            delay->turns = values_.monsterTurn.get();
            if (gauge)
                gauge->SetDebuffIconTurn(delay->skillIdx.get(), delay->turns.get());
        }
    }
    // Brings the predicted HP back in line with the gauge, since this damage did not pass through
    // a prediction here.
    monster->setPredictedHp(monster->getCurrentHp());
    if (kvMonsterLayer* view = monster->getMonsterLayer())
        view->runAnimation("BEATEN");
    if (monster->getCurrentHp() == 0) {
        // A dead monster must not remain the aimed target of later volleys.
        if (kvBattleMgr* volleys = kvBattleMgr::existingInstance())
            volleys->SetAimTargeting(nullptr);
        monster->SetAimTargetVisible(false);
    }
    if (kvBattleLayer* battle = battleLayer())
        battle->earthquake();
    // Flags are only ever OR-ed in, so without this reset the next monster would inherit the
    // effects of this one.
    resetValues();
}

void kvActiveSkillLayer::applyCardProperty(int slot) {
    const std::size_t s = slotIndex(slot);
    const unsigned f = flags_[s];
    // A copy, so the masks do not depend on when the working values are reset.
    const Modifier mod = modifiers_[s];
    kvBattleLayer* battle = battleLayer();
    // Buffs are collected first, so that skill id, turns and ownership are handled in one place
    // for every kind.
    std::vector<BUFF_SKILL_DATA*> made;
    // The working HP is a goal, and the difference to the real HP is the heal; a party already
    // there gets none.
    if ((f & SKILL_UNIT_HEAL) && battle && battle->getPartyHp() < values_.partyHp) {
        unsigned long amount = values_.partyHp - battle->getPartyHp();
        // For block healing that difference is the amount per block: a goal 20 above the present
        // HP with 8 blocks heals 160.
        if (f & SKILL_UNIT_BY_BLOCK_COUNT)
            amount *= blockCount(mod.attributeMask);
        battle->SetHpGaugeHeal(amount, 0.0f, 0.1f);
    }
    if (f & SKILL_UNIT_REDUCE_DAMAGE) {
        // Created with a reference of its own, which the loop below hands to the battle layer or
        // releases.
        auto* buff = new BUFF_REDUCE_DAMAGE();
        buff->setRate(damageReduceRate_);
        // The mask limits which attackers the buff covers; IsAttribute tests it when a hit comes
        // in.
        buff->setAttributeMask(static_cast<int>(mod.attributeMask));
        made.push_back(buff);
    }
    if (f & SKILL_UNIT_REDUCE_EXPL_TIME) {
        auto* buff = new BUFF_REDUCE_EXPLOSION_TIME();
        buff->setRate(explosionTimeRate_);
        made.push_back(buff);
    }
    if (f & SKILL_UNIT_INCREASE_PUZZLE_TIME) {
        auto* buff = new BUFF_INCREASE_PUZZLE_TIME();
        buff->setSeconds(puzzleTimeBonus_);
        made.push_back(buff);
    }
    if (f & SKILL_UNIT_HEAL_OVER_TIME) {
        auto* buff = new BUFF_HEAL();
        // The amount was fixed by the property function, so the buff needs no link to the caster.
        buff->setAmount(healOverTime_);
        made.push_back(buff);
    }
    if (f & SKILL_UNIT_CARD_ATTACK_UP) {
        // The rate is taken on the attack the value was computed from, before the same skill's
        // earlier buff gives its bonus back (else a second use would compound the first).
        const float rate = BUFF_ATTACK_UP::RateFor(static_cast<int>(values_.value),
                                                   owner_ ? owner_->GetTotalAttackValue() : 0);
        if (battle)
            battle->DeleteBuffSkillData(skillIdx_);
        auto* buff = new BUFF_ATTACK_UP();
        buff->setRate(rate);
        buff->setAttributeMask(static_cast<int>(mod.attributeMask));
        buff->setCardTypeMask(static_cast<int>(mod.cardTypeMask));
        if (kvBattleCardMgr* party = kvBattleCardMgr::existingInstance())
            for (kvBattleCard* card : party->getCards()) {
                const int a = card->getAttribute(), t = card->getStaticInfo().cardType;
                // The bounds keep the shift valid and leave out 0. With mask 10, cards of
                // attribute 1 or 3 match.
                const bool byAttribute = a > 0 && a < 31 && (mod.attributeMask & (1u << a));
                const bool byType = t > 0 && t < 31 && (mod.cardTypeMask & (1u << t));
                // One match is enough: a card qualifies by attribute or by type, and bit 64 takes
                // the whole party.
                if ((mod.attributeMask & 64) || byAttribute || byType)
                    buff->SetTarget(card);
            }
        made.push_back(buff);
    }
    for (BUFF_SKILL_DATA* buff : made) {
        // The id is what DeleteBuffSkillData later uses to find the buff, so it is set before the
        // buff is handed over.
        buff->setSkillId(skillIdx_);
        buff->setTurns(getDuration());
        if (battle)
            battle->AddBuffSkillData(buff); // the battle layer owns it from here
        else
            buff->release();
    }
    // Runs after the loop, so the new buffs are already registered when the times are recomputed.
    if (battle) {
        if (f & SKILL_UNIT_REDUCE_EXPL_TIME)
            battle->CalcuModifiedExplTimeWithBuff();
        if (f & SKILL_UNIT_INCREASE_PUZZLE_TIME)
            battle->CalcuModifiedPuzzleTimeWithBuff();
    }
    resetValues();
}

// Changes blocks only when the flag is set, but resets the working values either way.
void kvActiveSkillLayer::applyCustomProperty(int slot) {
    const std::size_t s = slotIndex(slot);
    if (flags_[s] & SKILL_UNIT_CHANGE_BLOCK) {
        kvPuzzleGame* board = kvPuzzleGame::sharedInstance();
        const unsigned mask = modifiers_[s].attributeMask;
        // Bit 64 uses the overload without a source attribute, so the single bits are not looked
        // at.
        if (mask & 64) {
            board->ChangeBlockAttribute(blockChangeTarget_, blockChangeShare_);
        } else {
            // Each source attribute is converted by its own call, so the share applies to each one
            // separately: mask 10 with a share of 0.5 makes one call for attribute 1 and one for
            // attribute 3.
            for (int a = 1; a <= 5; ++a)
                if (mask & (1u << a))
                    board->ChangeBlockAttribute(a, blockChangeTarget_, blockChangeShare_);
        }
    }
    resetValues();
}
