#pragma once

#include "eng/base/Ref.h"

#include <vector>

namespace eng {
class Array;
} // namespace eng
class MonsterInfomation;

// One set of leader-skill attacks on the monsters.
class ADDITIONAL_ATTACK : public eng::Ref {
public:
    // Keeps the monsters of the array, in order.
    static ADDITIONAL_ATTACK* create(eng::Array* objects);

    std::vector<MonsterInfomation*> monsters; // not owned
    bool done = false;                        // a unit attacked
};
