#pragma once

#include "eng/base/Ref.h"

#include <vector>

namespace eng {
class Array;
} // namespace eng
class kvBattleCard;

// The leader-skill heal of one turn.
class AUTO_HEAL : public eng::Ref {
public:
    // Keeps the battle cards of the array, in order.
    static AUTO_HEAL* create(unsigned long heal, eng::Array* objects);

    unsigned long heal = 0;
    std::vector<kvBattleCard*> cards; // not owned
};
