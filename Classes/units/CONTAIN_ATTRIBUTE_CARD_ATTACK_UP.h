#pragma once

#include "eng/base/Ref.h"

#include <vector>

namespace eng {
class Array;
} // namespace eng
class kvBattleCard;

// The cards that gathered a number this card turn.
class CONTAIN_ATTRIBUTE_CARD_ATTACK_UP : public eng::Ref {
public:
    // Keeps the battle cards of the array whose number is above 0, in order.
    static CONTAIN_ATTRIBUTE_CARD_ATTACK_UP* create(eng::Array* objects);

    std::vector<kvBattleCard*> cards; // not owned
};
