#pragma once

#include "eng/base/Ref.h"

#include <vector>

namespace eng {
class Array;
} // namespace eng
class MonsterInfomation;

// A counter to one monster hit the party survived.
class COUNTER_ATTACK : public eng::Ref {
public:
    // Keeps the monsters of the array (the attacker), in order.
    static COUNTER_ATTACK* create(int damage, eng::Array* objects, float delay);

    std::vector<MonsterInfomation*> monsters; // not owned
    int damage = 0;                           // the damage the party took
    bool done = false;                        // the counter fired
    float delay = 0.0f;                       // seconds before it strikes
};
