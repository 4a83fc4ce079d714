/*
 * Runs the party's side of a battle turn. Cards are added with a reference held in cards_;
 * addNumber gives matching cards their attack numbers, powerUp raises these by combo and then by
 * leader skill, getActiveCardGroup picks a target and damage for each active card, and attackCard
 * plays the blow. The plan is stored on the cards and monsters themselves, as planned damage and
 * predicted HP, so it has to be made after the numbers are final and before the blows. Delayed
 * callbacks look the party up again through existingInstance(), because it may be gone when they
 * run.
 */
#include "units/kvBattleCardMgr.h"

#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/AttributeColor.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "units/BattleFormulaUtil.h"
#include "units/COMBO_ATTACK_UP.h"
#include "units/CONTAIN_ATTRIBUTE_CARD_ATTACK_UP.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"
#include "units/MonsterInfomation.h"
#include "units/kvActiveSkillMgr.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvLeaderSkill.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionEase.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Array.h"
#include "eng/input/Touch.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
kvBattleCardMgr* g_mgr = nullptr;
constexpr float kFlightSecondsPerPoint = 0.002f;
const char* const kHaloImage = "images/CD_BT_EF_1_0001.png";

// Text that does not start with a number reads as 0, here and in configInt, so an empty setting
// acts as 0.
float configFloat(const char* key) {
    return std::strtof(kvSqlite3Mgr::sharedInstance()->getConfigTable(key).c_str(), nullptr);
}

int configInt(const char* key) {
    return static_cast<int>(
        std::strtol(kvSqlite3Mgr::sharedInstance()->getConfigTable(key).c_str(), nullptr, 10));
}

float conversionValue() {
    return BattleFormulaUtil::sharedInstance()->damageConversionValue();
}

// Attribute 0 is neutral: the factor is 1 and the target's attribute is not looked at.
float typeFactor(int attacker, int target) {
    return attacker == 0 ? 1.0f : BattleFormulaUtil::sharedInstance()->CalcuCardTypeFactor(attacker, target);
}

// The HP is widened before the defense is added, so the sum is not cut off where unsigned long has
// 32 bits.
std::uint64_t hpAndDefense(const MonsterInfomation* m) {
    return static_cast<std::uint64_t>(m->getPredictedHp()) + m->GetTotalDefenseValue();
}

// Largest number first. The sort is stable, so cards with equal numbers keep their party order.
void byNumber(std::vector<kvBattleCard*>& cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const kvBattleCard* a, const kvBattleCard* b) {
        return a->getNumber().get() > b->getNumber().get();
    });
}

// The first of the list after a stable sort by the order's keys.
template <class Less> MonsterInfomation* firstBy(std::vector<MonsterInfomation*> list, Less less) {
    // The list is a copy, so the caller's order is untouched. Monsters equal on all keys stay in
    // the order in which the monster manager listed them, which decides ties.
    std::stable_sort(list.begin(), list.end(), less);
    return list.empty() ? nullptr : list.front();
}

void retainAll(std::vector<kvBattleCard*>& cards) {
    for (kvBattleCard* c : cards)
        c->retain();
}

// Clearing the list along with the references keeps a second call from releasing the same cards
// again.
void releaseAll(std::vector<kvBattleCard*>& cards) {
    for (kvBattleCard* c : cards)
        c->release();
    cards.clear();
}

// The whole word has to match. "R" gives 1 and "G", at k = 2, gives 3; an unknown word gives 0,
// which typeFactor treats as neutral.
int attributeOfWord(const std::string& word, int cardAttribute) {
    if (word == "card")
        return cardAttribute;
    static const char* const letters[] = {"R", "S", "G", "P", "B"};
    for (int k = 0; k < 5; ++k)
        if (word == letters[k])
            return k + 1;
    return 0;
}
} // namespace

kvBattleCardMgr* kvBattleCardMgr::sharedInstance() {
    // Creates the party on first use. Code that may run after the battle uses existingInstance()
    // instead, so that it does not bring an empty party back.
    if (!g_mgr)
        g_mgr = new kvBattleCardMgr();
    return g_mgr;
}

kvBattleCardMgr* kvBattleCardMgr::existingInstance() {
    return g_mgr;
}

// Drops the current party, so the next sharedInstance() starts with no cards and reads the
// settings anew.
void kvBattleCardMgr::EnableCreateInstance() {
    DeleteInstance();
}

void kvBattleCardMgr::DeleteInstance() {
    delete g_mgr;
    g_mgr = nullptr;
}

kvBattleCardMgr::kvBattleCardMgr() {
    // The four settings are read once and steer SearchTarget and getActiveCardGroup. A changed
    // setting is picked up only by a new instance.
    routines_[0] = configInt("MONSTER_ATTACK_ROUTINE");
    routines_[1] = configInt("MONSTER_ATTACK_ROUTINE_2");
    routines_[2] = configInt("MONSTER_ATTACK_ROUTINE_3");
    routines_[3] = configInt("MONSTER_ATTACK_ROUTINE_4");
    // The party holds its own reference to the texture until the destructor. If loading fails, the
    // pointer is null and ChainMoveEffect leaves out the glow.
    halo_ = eng::TextureCache::getInstance()->addImage(kHaloImage);
    if (halo_)
        halo_->retain();
    // Two lookups are registered: facts about a card, and the card in a slot. Neither captures
    // this object; the second finds the party at call time. A null card yields default facts, and
    // a card with attribute 0 counts as an empty slot.
    kvFiveRocks::setCardSources(
        [](const kvBattleCard* card) {
            kvCardFacts facts;
            if (card) {
                facts.cardIndex = card->getStaticInfo().dataIndex;
                facts.attribute = card->getAttribute();
                facts.level = card->getLevel().get();
                facts.activeSkillIndex = card->getActiveSkillIndex().get();
            }
            return facts;
        },
        [](int slot) -> const kvBattleCard* {
            kvBattleCardMgr* party = existingInstance();
            kvBattleCard* card = party ? party->getCard(slot) : nullptr;
            return card && card->getAttribute() != 0 ? card : nullptr;
        });
}

kvBattleCardMgr::~kvBattleCardMgr() {
    // Only references are given up here. Cards and icons still attached to the screen stay there,
    // so RemoveAllBattleCard has to come first when they should vanish.
    releaseAll(lockedCards_);
    releaseAll(cards_);
    if (halo_)
        halo_->release();
    kvFiveRocks::setCardSources(nullptr, nullptr);
}

kvBattleCard* kvBattleCardMgr::getCard(int slot) const {
    // The slot is an index into cards_, in the order of adding, and not the card's own
    // getPartySlot(). The two agree when slots are added from 0 upward without a gap. Negative
    // values are refused before the cast, which would turn them into huge indexes.
    if (slot < 0 || static_cast<std::size_t>(slot) >= cards_.size())
        return nullptr;
    return cards_[static_cast<std::size_t>(slot)];
}

namespace {
// The icon lands in the slot layer through create(), while the card node becomes a sibling of that
// layer. A slot layer without a parent still yields a card, attached to no node. The adders take
// their own reference to the result.
kvBattleCard* placeCard(eng::Node* slotLayer, int baseNumber, int slot) {
    if (!slotLayer)
        return nullptr;
    kvBattleCard* card = kvBattleCard::create(slotLayer, baseNumber);
    if (!card)
        return nullptr;
    if (eng::Node* parent = slotLayer->getParent())
        parent->addChild(card, 1000);
    card->setPartySlot(slot);
    return card;
}

// Cooldown from the skill's row: the wait after use never goes below 0 turns.
void setCooldown(kvBattleCard* card, kvBattleLayer* battle) {
    // Needs the skill index and skill level already on the card, which is why the adders call it
    // last. Without a skill, a battle layer or a skill manager the counts keep their initial -1.
    const int skill = card->getActiveSkillIndex().get();
    kvActiveSkillMgr* skills = card->getActiveSkillMgr();
    if (skill == 0 || !battle || !skills)
        return;
    STATIC_ACTIVESKILLINFO info;
    if (skills->LoadActiveSkillInfo(skill, info)) {
        // Each skill level above 1 takes one turn off. With coolTime 8 and skill level 3 the wait
        // is 8 + 1 - 3 = 6.
        const int max = std::max(0, info.coolTime + 1 - card->getSkillLevel().get());
        card->setActiveSkillMaxCount(max);
        // A negative first wait counts as larger than the maximum.
        const unsigned first =
            std::min(static_cast<unsigned>(info.firstCoolTime), static_cast<unsigned>(max));
        // The stored count is one above the first wait. With a maximum of 6, a firstCoolTime of 4
        // stores 5, while -1 becomes a huge unsigned value, is cut to 6 and stores 7.
        card->setActiveSkillCount(static_cast<int>(first) + 1);
    }
    card->loadActiveSkill();
}
} // namespace

int kvBattleCardMgr::addBattleCard(eng::Node* slotLayer, int attack, int attribute, int slot,
                                   const std::string& name, int cardType) {
    // This form sets no heal, HP or skills, so those keep their defaults. Attribute 0 makes a
    // placeholder: it keeps its index in cards_ with a hidden image, and the steps that go by
    // attribute pass it over.
    kvBattleCard* card = placeCard(slotLayer, attack, slot);
    if (!card)
        return 0;
    card->setAttack(attack);
    card->setAttribute(attribute);
    card->getStaticInfo().name = name;
    card->getStaticInfo().cardType = cardType;
    if (attribute == 0)
        card->SetCardIcon("");
    card->retain();
    cards_.push_back(card);
    return 1;
}

int kvBattleCardMgr::addBattleCard(eng::Node* slotLayer, const STATIC_CARDINFO& record, int slot, int level,
                                   int skillLevel) {
    // Takes the strength from the card table's own values. The overload below takes it from the
    // player's owned card and uses the record just for the static info and the icon.
    kvBattleCard* card = placeCard(slotLayer, record.atkTable, slot);
    if (!card)
        return 0;
    card->getStaticInfo() = record;
    card->setAttack(record.atkTable);
    card->setAttribute(record.attribute);
    card->SetCardIcon(record.iconImage);
    card->setHeal(record.healTable);
    // A negative table value would turn into an enormous HP in the unsigned type, so it is raised
    // to 0 first.
    card->setHP(static_cast<unsigned long>(std::max(0, record.hpTable)));
    card->setActiveSkillIndex(record.activeSkill);
    card->setLeaderSkillIndex(record.leaderSkill);
    card->setLevel(level);
    card->setSkillLevel(skillLevel);
    setCooldown(card, battleLayer_);
    card->retain();
    cards_.push_back(card);
    return 1;
}

int kvBattleCardMgr::addBattleCard(eng::Node* slotLayer, const STATIC_CARDINFO& record, int slot,
                                   const kvPartySource::OwnedCard& owned) {
    // The owned attack serves both as the base number and as the attack, so addNumber counts from
    // the player's card and not from the table.
    kvBattleCard* card = placeCard(slotLayer, owned.attack, slot);
    if (!card)
        return 0;
    card->getStaticInfo() = record;
    card->setAttack(owned.attack);
    card->setAttribute(owned.attribute);
    card->SetCardIcon(record.iconImage);
    card->setHeal(owned.heal);
    card->setHP(static_cast<unsigned long>(std::max(0, owned.hp)));
    card->setActiveSkillIndex(owned.activeSkill);
    card->setLeaderSkillIndex(owned.leaderSkill);
    card->setLevel(owned.level);
    card->setSkillLevel(owned.skillLevel);
    setCooldown(card, battleLayer_);
    card->retain();
    cards_.push_back(card);
    return 1;
}

void kvBattleCardMgr::RemoveAllBattleCard() {
    // Both lists hold references. Those in cards_ are kept until the loop is done, because
    // removing a card from its parent drops the parent's reference. Stopping the actions cancels
    // blows that attackCard has scheduled.
    releaseAll(lockedCards_);
    for (kvBattleCard* card : cards_) {
        if (kvBattleCardLayer* icon = card->getCardLayer())
            icon->removeFromParent();
        card->stopAllActions();
        card->removeFromParent();
    }
    releaseAll(cards_);
}

kvLeaderSkill* kvBattleCardMgr::leaderSkillOf(int slot) const {
    // The helper's slot counts only when the party has one.
    if (slot == 5 && cards_.size() <= 5)
        return nullptr;
    kvBattleCard* card = getCard(slot);
    if (!card || card->getLeaderSkillIndex().get() == 0)
        return nullptr;
    kvLeaderSkill* skill =
        kvLeaderSkillMgr::sharedInstance()->GetLeaderSkill(card->getLeaderSkillIndex().get());
    // The owner is set on each lookup, so the skill knows its card before the caller hands it any
    // targets.
    if (skill)
        skill->SetOwner(card);
    return skill;
}

eng::Array* kvBattleCardMgr::cardArray() const {
    // A fresh array for each call, so callers can add other targets to it without touching cards_.
    eng::Array* all = eng::Array::create();
    for (kvBattleCard* c : cards_)
        all->addObject(c);
    return all;
}

void kvBattleCardMgr::ApplyLeaderSkill(int slot) {
    kvLeaderSkill* skill = leaderSkillOf(slot);
    if (!skill)
        return;
    // Every card and the battle's lasting settings: card bonuses, will of life, puzzle and burn times.
    eng::Array* targets = cardArray();
    // The battle's settings object travels in the same array as the cards. Without a battle layer
    // the skill gets the cards alone.
    if (battleLayer_ && battleLayer_->getLeaderAttributes())
        targets->addObject(battleLayer_->getLeaderAttributes());
    skill->SetTargets(targets);
}

unsigned long kvBattleCardMgr::GetTotlaCardHP() const {
    unsigned long total = 0;
    for (const kvBattleCard* c : cards_)
        total += c->GetTotalHPValue();
    return total;
}

int kvBattleCardMgr::GetTotalCardHeal() const {
    int total = 0;
    for (const kvBattleCard* c : cards_)
        total += c->GetTotalHealValue();
    return total;
}

void kvBattleCardMgr::setActive(bool active) {
    // A repeated call with the same value does nothing, so numbers gathered since the last change
    // are not released by it.
    if (active == active_)
        return;
    active_ = active;
    for (kvBattleCard* card : cards_) {
        if (card->getAttribute() == 0)
            continue;
        if (active) {
            card->CheckSkillActive();
        } else {
            card->releaseNumber();
            card->ShowSkillIdle(false);
        }
    }
}

void kvBattleCardMgr::addNumber(int attribute, float rate) {
    if (attribute == 0)
        return;
    // Base 333 at rate 1.25 gives 416.25, cut to 416; with a conversion value of 1.5 the card
    // gains 624. The fraction is dropped at both steps.
    const float cv = conversionValue();
    for (kvBattleCard* card : cards_) {
        if (card->getAttribute() != attribute)
            continue;
        const int n = static_cast<int>(static_cast<float>(card->getBaseNumber().get()) * rate);
        // A share that is cut to 0 is skipped altogether: the card is not raised and its real
        // damage does not grow.
        if (n == 0)
            continue;
        const int v = static_cast<int>(cv * static_cast<float>(n));
        // The leader takes its numbers quietly while the party is still active.
        if (card == cards_.front() && active_)
            card->addNumberWithoutEffect(v);
        else
            card->addNumber(v);
        // The real damage uses the total attack and drops no fraction. Continuing the example, a
        // total attack of 400 adds 1.5 * 400 * 1.25 = 750, which is 126 more than the number
        // shown. powerUpAsLeaderSkill later adds that gap.
        card->setRealDamageValue(
            card->getRealDamageValue() +
            static_cast<double>(cv * (static_cast<float>(card->GetTotalAttackValue()) * rate)));
    }
}

void kvBattleCardMgr::setCombo(int combo) {
    // Only the highest combo of the turn counts: reports of 3, 7 and 5 leave 7.
    // powerUpAsLeaderSkill sets it back to 1.
    combo_ = std::max(combo_, combo);
}

void kvBattleCardMgr::powerUp() {
    if (!battleLayer_)
        return;
    // The combo step has to run before the leader step, which resets combo_ and compares numbers
    // that must both carry the combo factor. The delay between them shows the combo result for a
    // while; a negative setting counts as 0.
    const float delay = std::max(0.0f, configFloat("DAMAGE_VIEW_DELAY"));
    battleLayer_->runAction(eng::Sequence::create({eng::CallFunc::create([] {
                                                       if (kvBattleCardMgr* party = existingInstance())
                                                           party->powerUpAsCombo();
                                                   }),
                                                   eng::DelayTime::create(delay), eng::CallFunc::create([] {
                                                       if (kvBattleCardMgr* party = existingInstance())
                                                           party->powerUpAsLeaderSkill();
                                                   })}));
}

void kvBattleCardMgr::powerUpAsCombo() {
    const float f = BattleFormulaUtil::sharedInstance()->CalcuComboScoreFactor(combo_);
    int k = 0;
    for (kvBattleCard* card : cards_) {
        if (!card->isActive())
            continue;
        // Cards pop one after another, 0.1 s apart. Only active cards are counted, so an idle card
        // leaves no gap in the rhythm.
        ++k;
        card->multiplyNumbers(f, static_cast<float>(k) * 0.1f);
        // The real damage gets the same factor as the number, which keeps the leader skill's share
        // in proportion.
        card->setRealDamageValue(card->getRealDamageValue() * static_cast<double>(f));
    }
}

void kvBattleCardMgr::powerUpAsLeaderSkill() {
    for (kvBattleCard* card : cards_) {
        if (!card->isActive())
            continue;
        // The part of the real damage not yet in the number. With 750 against 624 the card gains
        // 126; a card without any surplus is left as it is.
        const double x = card->getRealDamageValue() - static_cast<double>(card->getNumber().get());
        if (x > 0) {
            card->addNumber(static_cast<int>(x));
            card->RunAttackAnimation();
        }
    }
    // The leader's and the helper's slots. Each skill is given two separate target sets, one that
    // carries the final combo count and one for attacks that depend on the attributes contained,
    // so both kinds of effect can answer now that the turn's result is known.
    for (int slot : {0, 5}) {
        kvLeaderSkill* skill = leaderSkillOf(slot);
        if (!skill)
            continue;
        eng::Array* combo = eng::Array::create();
        combo->addObject(COMBO_ATTACK_UP::create(combo_, cardArray()));
        skill->SetTargets(combo);
        eng::Array* contained = eng::Array::create();
        contained->addObject(CONTAIN_ATTRIBUTE_CARD_ATTACK_UP::create(cardArray()));
        skill->SetTargets(contained);
    }
    // Reset only after both skills have used the count. Otherwise the maximum kept by setCombo
    // would carry over into the next turn.
    combo_ = 1;
}

void kvBattleCardMgr::lockCard() {
    std::vector<kvBattleCard*> sorted;
    getActiveCards(sorted, true);
    // The new cards are retained before the old list is released, so a card in both lists never
    // loses its last reference in between. The list is a snapshot, and later changes to the
    // numbers do not reorder it.
    retainAll(sorted);
    releaseAll(lockedCards_);
    lockedCards_ = std::move(sorted);
}

void kvBattleCardMgr::attackCard(kvBattleCard* card, float delay, float interval) {
    if (!card)
        return;
    interval = std::max(0.0f, interval);
    // The callbacks share this reference, so the card outlives the sequence even if the party lets
    // go of it meanwhile.
    eng::RefPtr<kvBattleCard> held(card);
    std::vector<eng::FiniteTimeAction*> steps;
    // All delays count from the moment of the call, so each card waits on its own. For calls with
    // 0.5 and then 1.0, the first fires at 0.5 s; the second waits 0.5 s, clears the aiming, waits
    // the other 0.5 s and fires at 1.0 s.
    if (previousDelay_ != 0.0f) {
        steps.push_back(eng::DelayTime::create(std::max(0.0f, previousDelay_)));
        steps.push_back(eng::CallFunc::create([] {
            if (kvBattleMgr* battle = kvBattleMgr::existingInstance())
                battle->aiming(nullptr);
        }));
        steps.push_back(eng::DelayTime::create(std::max(0.0f, delay - previousDelay_)));
    } else {
        steps.push_back(eng::DelayTime::create(std::max(0.0f, delay)));
    }
    steps.push_back(eng::CallFunc::create([held] {
        if (kvBattleCardMgr* party = existingInstance())
            party->attack(held.get());
        // The number display goes to zero even if the party no longer exists, while the blow
        // itself needs the party.
        held->numberSpriteNumberZero();
    }));
    steps.push_back(eng::DelayTime::create(interval));
    steps.push_back(eng::CallFunc::create([held] {
        if (kvBattleCardMgr* party = existingInstance())
            party->getDownCard(held.get());
    }));
    card->runAction(eng::Sequence::create(steps));
    // Rising delays are remembered for the next call's aiming step. A delay that is not above the
    // last one sets this to 0, and the call after it starts without that step.
    previousDelay_ = (delay > previousDelay_ && previousDelay_ >= 0.0f) ? delay : 0.0f;
}

void kvBattleCardMgr::attack(kvBattleCard* card) {
    // The target is whatever target_ holds when the blow lands, not when it was scheduled. Without
    // one nothing happens, and the planned damage stays on the card.
    MonsterInfomation* target = target_;
    if (!card || !target)
        return;
    kvMonsterGaugeLayer* gauge = target->getGaugeLayer();
    kvMonsterLayer* view = target->getMonsterLayer();
    const double planned = card->getPreCalcuDamage();
    // Zero or negative plans become 0 before the conversion, since a negative double has no valid
    // unsigned value.
    const auto damage = static_cast<unsigned long>(planned > 0 ? planned : 0.0);
    if (gauge) {
        const ATTRIBUTE_COLOR c = GetAttributeColor(card->getAttribute());
        gauge->SetDamageNumberColor(eng::Color3B(c.r, c.g, c.b));
        gauge->getoutDamage(damage);
    }
    kvBattleRecoverMgr::sharedInstance()->LogSingleDamage(damage, card->getAttribute());
    card->RunAttackAnimation();
    // The plan is used up, so a second call deals 0 unless new damage is planned.
    card->setPreCalcuDamage(0.0);
    // Planning had lowered the predicted HP ahead of the blows. It now takes the current HP, read
    // after the gauge was given the damage, and the check for 0 below depends on this order.
    target->setPredictedHp(target->getCurrentHp());
    if (gauge)
        gauge->runAnimation("ANI_MONSTER_DAMAGE");
    if (view) {
        view->runAnimation("BEATEN");
        view->ShowDefeateEffect(card->getAttribute(), target->getRandomAimCenter(false),
                                card->getChainShown());
    }
    // A shot still flying when the battle ends finds no battle manager.
    if (kvBattleMgr* battle = kvBattleMgr::existingInstance()) {
        battle->aimFireEffect();
        if (target->getPredictedHp() == 0) {
            // A target at 0 HP loses the player's aim, which leaves later searches free to choose
            // another monster.
            battle->SetAimTargeting(nullptr);
            target->SetAimTargetVisible(false);
        }
    }
    if (battleLayer_)
        battleLayer_->earthquake();
}

void kvBattleCardMgr::getDownCard(kvBattleCard* card) {
    if (!card)
        return;
    // The resting state is named explicitly, because releaseNumber() without an argument would
    // pass on the state the card is in now.
    card->releaseNumber(BATTLE_CARD_REST);
    card->ShowSkillIdle(false);
    card->SetUpDown(false);
}

void kvBattleCardMgr::ResetAllCard() {
    for (kvBattleCard* card : cards_)
        if (card->isActive())
            getDownCard(card);
}

void kvBattleCardMgr::ShowChainCount(int attribute, int chain) {
    // Placeholder cards have attribute 0 themselves, so without the first test a chain of
    // attribute 0 would show up on them.
    for (kvBattleCard* card : cards_)
        if (attribute != 0 && card->getAttribute() == attribute)
            card->ShowChainCount(chain);
}

void kvBattleCardMgr::ChainMoveEffect(int attribute, eng::Node* blockSprite, bool halo) {
    auto* source = dynamic_cast<eng::Sprite*>(blockSprite);
    if (!source || !battleLayer_ || attribute == 0)
        return;
    for (kvBattleCard* card : cards_) {
        eng::Sprite* type = card->GetIconTypeSprite();
        if (card->getAttribute() != attribute || !type || !card->getCardLayer())
            continue;
        // The lower left corner of the attribute icon in world coordinates. The centre is worked
        // out from it further down.
        const eng::Point origin = type->convertToWorldSpace(eng::Point(0, 0));
        const eng::Point dest(origin.x + 2.0f,
                              origin.y + 7.0f + (card->getFirstSprMovingEffect() ? 40.0f : 0.0f));
        // The icon's world position is used as a position inside the battle layer. The two would
        // not match while the layer is shifted, so it is put back to its origin first.
        battleLayer_->setPosition(0, 0);
        eng::Sprite* copy = eng::Sprite::createWithTexture(source->getTexture(), source->getTextureRect());
        copy->setAnchorPoint(eng::Point(0.5f, 0.5f));
        copy->setPosition(source->getPosition());
        copy->setVisible(true);
        copy->setScale(1.0f);
        copy->setOpacity(180);
        battleLayer_->addChild(copy);
        const eng::Point from = source->getPosition();
        // The time follows the distance, so all copies fly at the same average speed. From (100,
        // 100) to (400, 500) is 500 points, which takes 1 second at 0.002 s per point.
        const float t = std::hypot(dest.x - from.x, dest.y - from.y) * kFlightSecondsPerPoint;
        const eng::Size size = type->getContentSize();
        const eng::Point end(dest.x + size.width * 0.5f, dest.y + size.height * 0.5f);
        // Held by the flight: the card may leave the screen before the copy lands.
        eng::RefPtr<eng::Node> icon(card->getCardLayer());
        // The move and the two halves of the shrinking last equally long, so the copy arrives at
        // half size. Only then does the icon bounce and the sound play, and the copy is removed
        // after its fade.
        copy->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::EaseExponentialIn::create(eng::MoveTo::create(t, end)),
                                 eng::Sequence::create({eng::ScaleTo::create(t * 0.5f, 0.75f),
                                                        eng::ScaleTo::create(t * 0.5f, 0.5f)})}),
             eng::CallFunc::create([icon] {
                 icon->runAction(eng::Sequence::create(
                     {eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f)}));
                 kvSoundMgr::instance()->playSE(SE_BLOCK_CHARGE, false);
             }),
             eng::FadeOut::create(0.3f), eng::CallFunc::create([copy] {
                 // The plain pointer is enough, because this callback is run by the copy's own
                 // action. Any glow goes away with the copy.
                 copy->removeAllChildren();
                 copy->removeFromParent();
             })}));
        if (!halo || !halo_)
            continue;
        eng::Sprite* glow = eng::Sprite::createWithTexture(halo_);
        glow->setBlendFunc(eng::BlendFunc::additive());
        glow->setOpacity(120);
        glow->setScale(1.4f);
        glow->setAnchorPoint(eng::Point(0.5f, 0.5f));
        const eng::Size blockSize = source->getContentSize();
        // As a child of the copy, the glow is placed in the block's own coordinates, in its
        // middle, and it moves and shrinks along with the copy.
        glow->setPosition(blockSize.width * 0.5f, blockSize.height * 0.5f);
        const ATTRIBUTE_COLOR colour = GetAttributeColor(attribute);
        glow->setColor(eng::Color3B(colour.r, colour.g, colour.b));
        glow->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::RotateTo::create(0.3f, 180.0f), eng::RotateTo::create(0.3f, 360.0f)})));
        copy->addChild(glow);
    }
}

bool kvBattleCardMgr::Touch(eng::Touch* touch, bool) {
    if (!touch)
        return false;
    const eng::Point at = touch->getLocation();
    for (kvBattleCard* card : cards_) {
        eng::Sprite* area = card->GetTouchAreaNode();
        if (!area)
            continue;
        const eng::Point origin = area->convertToWorldSpace(eng::Point(0, 0));
        const eng::Size size = area->getContentSize();
        // Points on the edge count as hits. The first card in party order that contains the point
        // takes the touch.
        if (at.x < origin.x || at.y < origin.y || at.x > origin.x + size.width ||
            at.y > origin.y + size.height)
            continue;
        // The skill is ready at 0, so the monsters it would hit are marked before the popup opens.
        if (card->getActiveSkillCount().get() == 0)
            SetVisibleActiveSkillTargetImg(card);
        if (card->getHP() != 0)
            card->ShowPopupOfConfirmToUseSkill();
        // The touch is used up even when the card has no HP and no popup was opened.
        return true;
    }
    return false;
}

double kvBattleCardMgr::CalcuPreAttackDamage(int number, MonsterInfomation* monster, int attribute,
                                             bool ignoreHp, bool ignoreDefense) const {
    if (!monster)
        return 0.0;
    const float factor = typeFactor(attribute, monster->getAttribute());
    const double hp = ignoreHp ? 0.0 : static_cast<double>(monster->getPredictedHp());
    const double defense = ignoreDefense ? 0.0 : static_cast<double>(monster->GetTotalDefenseValue());
    // What is left of the damage after HP and defense; negative when the monster would survive.
    // Number 500 at factor 2 against 600 HP and 100 defense gives 1000 - 700 = 300, or 900 when HP
    // is ignored.
    return static_cast<double>(factor * static_cast<float>(number)) - (hp + defense);
}

MonsterInfomation* kvBattleCardMgr::SearchTarget(int number, int attribute, bool ignoreDefense) {
    MonsterInfomation* aim = kvBattleMgr::sharedInstance()->GetAimTarget();
    // The player's aim wins only while its predicted HP is not 0. Once the planned blows are
    // enough to defeat it, further cards look elsewhere.
    if (aim && aim->getPredictedHp() != 0)
        return aim;
    kvMonsterMgr* monsters = kvMonsterMgr::sharedInstance();
    const bool alternative = routine(4) == 1;
    std::vector<MonsterInfomation*> list;
    if (routine(1) == 0) {
        monsters->getAliveMonsterNextTurn(list, number);
        if (!list.empty()) {
            // The four orders differ in two ways: whether the turn or the toughness is compared
            // first, and whether defense counts as toughness. Take turn 1 with 500, turn 1 with
            // 300 and turn 2 with 900: turn first picks the 500, toughness first picks the 900.
            if (!ignoreDefense && !alternative) // K1
                return firstBy(list, [](const MonsterInfomation* a, const MonsterInfomation* b) {
                    if (a->getTurn() != b->getTurn())
                        return a->getTurn() < b->getTurn();
                    return hpAndDefense(a) > hpAndDefense(b);
                });
            if (!ignoreDefense) // K2
                return firstBy(list, [](const MonsterInfomation* a, const MonsterInfomation* b) {
                    if (hpAndDefense(a) != hpAndDefense(b))
                        return hpAndDefense(a) > hpAndDefense(b);
                    return a->getTurn() < b->getTurn();
                });
            if (!alternative) // K3
                return firstBy(list, [](const MonsterInfomation* a, const MonsterInfomation* b) {
                    if (a->getTurn() != b->getTurn())
                        return a->getTurn() < b->getTurn();
                    return a->getPredictedHp() > b->getPredictedHp();
                });
            return firstBy(list, [](const MonsterInfomation* a, const MonsterInfomation* b) { // K4
                if (a->getPredictedHp() != b->getPredictedHp())
                    return a->getPredictedHp() > b->getPredictedHp();
                return a->getTurn() < b->getTurn();
            });
        }
    }
    list.clear();
    // Reached when the first search is switched off or found nothing. The list is filled again
    // with a threshold argument of 0 in place of the attack number.
    monsters->getAliveMonsterNextTurn(list, 0);
    // The scores must be stored on the monsters before sorting, because both comparisons below
    // read them from there.
    for (MonsterInfomation* m : list)
        m->setPreCalcuDamage(CalcuPreAttackDamage(number, m, attribute, routine(2) == 1, ignoreDefense));
    MonsterInfomation* best = nullptr;
    // The highest score is the monster with the most damage to spare, or the least HP left over if
    // none would fall. Scores of 300 and -200 pick the 300; the turn decides either before that or
    // on a tie.
    if (!alternative) // D1
        best = firstBy(list, [](const MonsterInfomation* a, const MonsterInfomation* b) {
            if (a->getTurn() != b->getTurn())
                return a->getTurn() < b->getTurn();
            return a->getPreCalcuDamage() > b->getPreCalcuDamage();
        });
    else // D2
        best = firstBy(list, [](const MonsterInfomation* a, const MonsterInfomation* b) {
            if (a->getPreCalcuDamage() != b->getPreCalcuDamage())
                return a->getPreCalcuDamage() > b->getPreCalcuDamage();
            return a->getTurn() < b->getTurn();
        });
    // With no monster listed, the player's aim is returned even at a predicted HP of 0. It may
    // also be null, so callers have to check.
    return best ? best : aim;
}

void kvBattleCardMgr::getActiveCards(std::vector<kvBattleCard*>& out, bool sort) const {
    // Copies the whole party, idle cards included, so callers test isActive() themselves. The
    // pointers carry no reference; lockCard adds its own.
    out = cards_;
    if (sort)
        byNumber(out);
}

std::vector<std::vector<kvBattleCard*>> kvBattleCardMgr::getActiveCardGroup(int n) {
    std::vector<std::vector<kvBattleCard*>> groups(static_cast<std::size_t>(std::max(0, n)));
    std::vector<kvBattleCard*> order;
    getActiveCards(order, true);
    // Lets the weakest cards choose first. The order matters, because each choice lowers the
    // predicted HP seen by the next card.
    if (routine(3) == 1)
        std::reverse(order.begin(), order.end());
    std::vector<MonsterInfomation*> alive;
    // Taken once before any damage is planned, so a monster keeps its group index even after its
    // predicted HP reaches 0.
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    for (kvBattleCard* card : order) {
        // Reset for idle cards too, so no plan from an earlier turn remains. GetRemainActiveCards
        // relies on this 0.
        card->setPreCalcuDamage(0.0);
        if (!card->isActive())
            continue;
        const int number = card->getNumber().get();
        MonsterInfomation* target = SearchTarget(number, card->getAttribute(), false);
        if (!target)
            continue;
        double damage = static_cast<double>(typeFactor(card->getAttribute(), target->getAttribute()) *
                                            static_cast<float>(number)) -
                        static_cast<double>(target->GetTotalDefenseValue());
        // Every planned blow deals at least 1. Number 300 at factor 2 against 700 defense would be
        // -100 and becomes 1.
        if (damage <= 0)
            damage = 1.0;
        card->setPreCalcuDamage(damage);
        const auto predicted = static_cast<double>(target->getPredictedHp());
        // Lets the next card see what is already planned. A monster with 500 HP drops to 100 after
        // a plan of 400 and to 0 after one of 250. Comparing before subtracting avoids a negative
        // value in the unsigned type.
        target->setPredictedHp(predicted <= damage ? 0 : static_cast<unsigned long>(predicted - damage));
        const auto at = std::find(alive.begin(), alive.end(), target);
        const auto j = static_cast<std::size_t>(at - alive.begin());
        if (at != alive.end() && j < groups.size())
            groups[j].push_back(card);
    }
    return groups;
}

std::vector<kvBattleCard*> kvBattleCardMgr::GetRemainActiveCards() {
    std::vector<kvBattleCard*> remain;
    for (kvBattleCard* card : cards_) {
        // Has to run after getActiveCardGroup, which leaves 0 on the active cards that found no
        // target.
        if (!card->isActive() || card->getPreCalcuDamage() != 0.0)
            continue;
        // These cards deal their plain number, without type factor or defense. As the value is
        // above 0, a second call does not return the same cards again.
        card->setPreCalcuDamage(static_cast<double>(card->getNumber().get()));
        remain.push_back(card);
    }
    return remain;
}

void kvBattleCardMgr::SetVisibleActiveSkillTargetImg(kvBattleCard* card) {
    if (!card || card->getActiveSkillIndex().get() <= 0)
        return;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const int skill = card->getActiveSkillIndex().get();
    kvActiveSkillMgr* skills = card->getActiveSkillMgr();
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    static const char* const kinds[] = {"mon_R", "mon_S", "mon_G", "mon_P", "mon_B"};
    // A skill row has up to two effects, each with its own target and attribute column. Marks from
    // both add up, while the aimed monster is whatever the later matching entry sets.
    for (int k = 1; k <= 2; ++k) {
        const std::string target = db->getTableDataByTableNameAndIndex("SKILL_Active_DataTable", skill,
                                                                       "target_" + std::to_string(k));
        if (target == "all") {
            for (MonsterInfomation* m : alive)
                m->SetActiveSkillTargetVisible(true);
            // A group target has no single monster to aim at, so an aim left from before is
            // cleared.
            if (skills)
                skills->setAimedMonster(nullptr);
            continue;
        }
        // The kinds stand in attribute order from 1, so "mon_G" at index 2 becomes attribute 3. A
        // result of 0 means that the word names no attribute group.
        int kind = 0;
        for (int a = 0; a < 5; ++a)
            if (target == kinds[a])
                kind = a + 1;
        if (kind != 0) {
            // Both sides have a single bit set, so the test holds just when the monster has the
            // wanted attribute.
            for (MonsterInfomation* m : alive)
                if (((1 << m->getAttribute()) & (1 << kind)) != 0)
                    m->SetActiveSkillTargetVisible(true);
            if (skills)
                skills->setAimedMonster(nullptr);
            continue;
        }
        // Any other word, an empty one included, marks nothing and leaves the aimed monster
        // unchanged.
        if (target != "one")
            continue;
        const std::string word = db->getTableDataByTableNameAndIndex("SKILL_Active_DataTable", skill,
                                                                     "attribute_" + std::to_string(k));
        // The marker may stand anywhere in the attribute text. SearchTarget then ranks monsters
        // without their defense.
        const bool ignoreDefense = word.find("no_defens") != std::string::npos;
        // The search uses the card's total attack, not the number gathered this turn, which may be
        // 0 when the player touches the card. It follows the same rules as normal attacks, so a
        // living aimed monster comes first.
        MonsterInfomation* m = SearchTarget(card->GetTotalAttackValue(),
                                            attributeOfWord(word, card->getAttribute()), ignoreDefense);
        if (!m)
            continue;
        m->SetActiveSkillTargetVisible(true);
        if (skills)
            skills->setAimedMonster(m);
    }
}
