/*
 * Raises the attack of cards by a rate and undoes it on destruction. SetTarget gives each card a
 * bonus keyed by this buff, and the destructor removes it by the same key. Saving covers the rate
 * and masks, not the targets.
 */
#include "units/BUFF_ATTACK_UP.h"

#include "battle/ResumeBytes.h"
#include "units/BATTLE_CARD.h"
#include "units/kvBattleCard.h"

BUFF_ATTACK_UP::~BUFF_ATTACK_UP() {
    for (kvBattleCard* card : targets_) {
        // The bonus goes before the release, which may free the card.
        card->DeleteExtraStat(this);
        card->release();
    }
}

bool BUFF_ATTACK_UP::SaveData(ResumeBytes& out) const {
    BUFF_SKILL_DATA::SaveData(out);
    out.putPair(rate_);
    out.putInt(attributeMask_);
    out.putInt(cardTypeMask_);
    return true;
}

bool BUFF_ATTACK_UP::LoadData(ResumeBytes& in) {
    SecureInt rate;
    std::int32_t attributes = 0, types = 0;
    if (!BUFF_SKILL_DATA::LoadData(in) || !in.getPair(rate, "attack-up rate") ||
        !in.getInt(attributes, "attack-up attribute mask") || !in.getInt(types, "attack-up card-type mask"))
        return false;
    // Assigned only after every read succeeded, in the order SaveData wrote them.
    rate_ = rate;
    attributeMask_ = attributes;
    cardTypeMask_ = types;
    return true;
}

float BUFF_ATTACK_UP::RateFor(int value, int casterAttack) {
    if (casterAttack == 0)
        return 1.0f;
    return static_cast<float>(value) / static_cast<float>(casterAttack);
}

void BUFF_ATTACK_UP::SetTarget(kvBattleCard* card) {
    if (!card)
        return;
    const auto a = static_cast<unsigned int>(card->GetTotalAttackValue());
    const float scaled = static_cast<float>(a) * getRate();
    const auto e = scaled > 0.0f ? static_cast<unsigned int>(scaled) : 0U;
    // An attack of 200 at rate 1.5 gives e = 300 and a bonus of 100.
    BATTLE_CARD::EXTRA_STAT bonus(static_cast<int>(e - a), 0, 0);
    bonus.kind = kAttackUp;
    card->AddExtraStat(this, bonus);
    card->retain();
    targets_.push_back(card);
}
