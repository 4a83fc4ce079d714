#pragma once

#include "framework/kvCCBLayer.h"

// The layout under each block sprite ("BATTLE_BLOCK.ccbi"): it plays the colour-change and grey
// timelines; the block runs them.
class kvBlockLayer : public kvCCBLayer {
public:
    static kvBlockLayer* create();
};
