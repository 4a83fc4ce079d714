#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class Sprite;
} // namespace eng

// A chain number in sprite digits ("BATTLE_CHAIN_UI.ccbi"), on the board and on the party cards.
class kvChainLayer : public kvCCBLayer {
public:
    static kvChainLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void SetNumber(unsigned int n);

private:
    eng::Sprite* unitsAfter_ = nullptr;
    eng::Sprite* tensAfter_ = nullptr;
    eng::Sprite* unitsBefore_ = nullptr;
    eng::Sprite* tensBefore_ = nullptr;
};
