#pragma once

#include "eng/base/Ref.h"

// One monster hit on the party, about to be taken.
class REDUCE_DAMAGE : public eng::Ref {
public:
    static REDUCE_DAMAGE* create(unsigned long damage, int attribute);

    unsigned long damage = 0;
    int attribute = 0; // the attacking monster's
};
