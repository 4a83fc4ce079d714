/*
 * Holds what the effect units have in common: reading the attribute and type texts, applying the
 * operator to a stat, and giving the result to matching cards. giveCardBonus ties these together:
 * it filters with matchesCard, runs op on the card's current total, cuts the result to an integer
 * and passes on only the difference. The factory sets operator and value once, while owner, mask
 * and card type change with each skill that uses the unit.
 */
#include "units/kvLeaderSkillUnit.h"

#include "units/BATTLE_CARD.h"
#include "units/kvBattleCard.h"

#include "eng/base/Array.h"
#include "eng/base/Float.h"

#include <cmath>
#include <cstdlib>
#include <limits>

kvLeaderSkillUnit::~kvLeaderSkillUnit() {
    if (value_)
        value_->release();
}

// Adds to the mask without clearing it; TARGET_ATTRIBUTE_ALL is 6, and 1 << 6 is 64, the same bit
// as kAllMask.
void kvLeaderSkillUnit::SetAttribute(TARGET_ATTRIBUTE attribute) {
    attributeMask_ |= 1u << static_cast<unsigned>(attribute);
}

// "R&G" gives 2 | 8 = 10. Tokens must match exactly, and an unknown one adds no bit.
void kvLeaderSkillUnit::SetAttribute(const std::string& text) {
    attributeMask_ = 0;
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        // Without the cut to size(), the npos of the last token plus 1 would wrap to 0 and the
        // loop would start over.
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string token = text.substr(start, end - start);
        if (token == "All")
            attributeMask_ |= kAllMask;
        else if (token == "R")
            attributeMask_ |= 2;
        else if (token == "S")
            attributeMask_ |= 4;
        else if (token == "G")
            attributeMask_ |= 8;
        else if (token == "P")
            attributeMask_ |= 16;
        else if (token == "B")
            attributeMask_ |= 32;
        start = end + 1;
    }
}

void kvLeaderSkillUnit::SetCardType(const std::string& text) {
    cardType_ = text.empty() ? 0 : static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// A mask of 10 (R and G) gives 3, since the search runs from the top down.
int kvLeaderSkillUnit::GetAttribute() const {
    if (attributeMask_ & kAllMask)
        return 6;
    for (int a = 5; a >= 1; --a)
        if (attributeMask_ & (1u << a))
            return a;
    return 0;
}

void kvLeaderSkillUnit::SetValue(eng::Float* value) {
    if (value)
        value->retain();
    if (value_)
        value_->release();
    value_ = value;
}

float kvLeaderSkillUnit::getValue() const {
    return value_ ? value_->getValue() : 0.0f;
}

float kvLeaderSkillUnit::op(float x) const {
    const float v = getValue();
    switch (operator_) {
    case OPERATOR_MULTIPLY:
        return v * x;
    case OPERATOR_ADD:
        return v + x;
    case OPERATOR_SUBTRACT:
        return x - v;
    case OPERATOR_SET:
        break;
    }
    return v;
}

unsigned long kvLeaderSkillUnit::toAmount(double x) {
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(x > 0.0))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<unsigned long>::max()))
        return std::numeric_limits<unsigned long>::max();
    return static_cast<unsigned long>(x);
}

int kvLeaderSkillUnit::toSigned(double x) {
    if (std::isnan(x))
        return 0;
    // The limits are checked before the cast because converting an out-of-range double to an
    // integer is undefined.
    if (x >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

bool kvLeaderSkillUnit::matchesCard(const kvBattleCard* card) const {
    if (!card)
        return false;
    if (attributeMask_ & kAllMask)
        return true;
    // Attribute and type are alternatives: one match is enough. The range test keeps the shift
    // valid and stops attribute 0, an empty slot, from matching here.
    const int a = card->getAttribute();
    if (a > 0 && a < 31 && (attributeMask_ & (1u << a)))
        return true;
    return cardType_ != 0 && cardType_ == card->getStaticInfo().cardType;
}

kvBattleCard* kvLeaderSkillUnit::ownerCard() const {
    return dynamic_cast<kvBattleCard*>(owner_);
}

void kvLeaderSkillUnit::giveCardBonus(eng::Array* targets, CardStat stat) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets) {
        auto* card = dynamic_cast<kvBattleCard*>(o);
        if (!matchesCard(card))
            continue;
        BATTLE_CARD::EXTRA_STAT bonus;
        switch (stat) {
        case CardStat::Attack: {
            // Only the change is stored: a total of 200 with multiply 1.5 gives 300 and a bonus of
            // 100, and with multiply 0.5 a bonus of -100.
            const int x = card->GetTotalAttackValue();
            bonus.attack = toSigned(op(static_cast<float>(x))) - x;
            break;
        }
        case CardStat::Heal: {
            const int x = card->GetTotalHealValue();
            bonus.heal = toSigned(op(static_cast<float>(x))) - x;
            break;
        }
        case CardStat::HP: {
            // The record holds HP as unsigned: an HP cut gives no bonus rather than a wrapped one.
            const unsigned long x = card->GetTotalHPValue();
            const unsigned long y = toAmount(op(static_cast<float>(x)));
            bonus.hp = static_cast<std::uint32_t>(y > x ? y - x : 0);
            break;
        }
        }
        card->AddExtraStat(this, bonus);
    }
}
