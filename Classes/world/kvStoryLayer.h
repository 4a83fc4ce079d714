#pragma once

#include "framework/kvCCBLayer.h"

// The story screen: the main theme and a back button to the extras screen.
class kvStoryLayer : public kvCCBLayer {
public:
    static kvStoryLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    void pressedBackBtn(eng::Ref* sender = nullptr);

    static constexpr float kSceneFade = 0.2f;
};
