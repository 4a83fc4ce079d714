#pragma once

#include "eng/base/Ref.h"

#include <vector>

namespace eng {
class Array;
} // namespace eng
class kvBattleCard;

// The combo of this card turn and the cards that gathered a number.
class COMBO_ATTACK_UP : public eng::Ref {
public:
    // Keeps the battle cards of the array whose number is above 0, in order.
    static COMBO_ATTACK_UP* create(int combo, eng::Array* objects);

    int combo = 0;
    std::vector<kvBattleCard*> cards; // not owned
};
