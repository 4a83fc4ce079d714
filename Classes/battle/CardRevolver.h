#pragma once

#include "eng/base/Ref.h"

#include <vector>

class MonsterInfomation;
class kvBattleCard;

// One volley: the cards that shoot one monster, in firing order.
class CardRevolver : public eng::Ref {
public:
    static CardRevolver* create(const std::vector<kvBattleCard*>& cards, MonsterInfomation* target);
    ~CardRevolver() override;

    const std::vector<kvBattleCard*>& getCards() const { return cards_; }
    void addCard(kvBattleCard* card);
    MonsterInfomation* getTarget() const { return target_; }

private:
    CardRevolver() = default;
    std::vector<kvBattleCard*> cards_;    // retained
    MonsterInfomation* target_ = nullptr; // held by the monster manager
};
