#pragma once

#include "framework/kvCCBLayer.h"

// The chain look on a block ("BATTLE_CHAIN_EF.ccbi"); the block runs its timelines.
class kvChainEffectLayer : public kvCCBLayer {
public:
    static kvChainEffectLayer* create();
};
