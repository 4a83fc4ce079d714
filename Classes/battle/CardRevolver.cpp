/*
 * Builds a volley that retains each card it is given, in order, and releases them all on
 * destruction; null cards are skipped and the target is kept as a plain pointer without a retain.
 */
#include "battle/CardRevolver.h"

#include "units/kvBattleCard.h"

CardRevolver* CardRevolver::create(const std::vector<kvBattleCard*>& cards, MonsterInfomation* target) {
    auto* revolver = new CardRevolver();
    revolver->target_ = target;
    for (kvBattleCard* card : cards)
        revolver->addCard(card);
    revolver->autorelease();
    return revolver;
}

CardRevolver::~CardRevolver() {
    for (kvBattleCard* card : cards_)
        card->release();
}

void CardRevolver::addCard(kvBattleCard* card) {
    if (!card)
        return;
    card->retain();
    cards_.push_back(card);
}
