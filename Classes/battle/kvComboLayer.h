#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class Sprite;
} // namespace eng

// A combo number in sprite digits ("BATTLE_COMBO_UI.ccbi", "BATTLE_COMBO2_UI.ccbi"), which can count
// to a new value over a time.
class kvComboLayer : public kvCCBLayer {
public:
    static kvComboLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void SetNumber(unsigned int n);
    void ToNumber(unsigned int n, float duration);
    void MoveToNumber(float dt = 0);

    unsigned int shownNumber() const { return shownNumber_; }
    unsigned int targetNumber() const { return targetNumber_; }

private:
    eng::Sprite* unitsAfter_ = nullptr;
    eng::Sprite* tensAfter_ = nullptr;
    eng::Sprite* unitsBefore_ = nullptr;
    eng::Sprite* tensBefore_ = nullptr;
    unsigned int shownNumber_ = 0;
    unsigned int targetNumber_ = 0;
};
