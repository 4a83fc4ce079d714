#pragma once

#include "eng/base/Ref.h"

// The leader-skill settings of the whole battle, owned by the battle layer and filled when the
// party is built.
class LEADER_SKILL_ATTRIBUTE : public eng::Ref {
public:
    static LEADER_SKILL_ATTRIBUTE* create();
    void Init();

    float hpRatio = 1.0f;            // will of life; 1.0: none
    int puzzleTimeBonus = 0;         // seconds added to the puzzle timer
    float blockDestroyFactor = 1.0f; // times a burning block's explosion time
};
