#pragma once

#include "framework/kvCCBLayer.h"

// Scene 47: the start screen shown after the first tutorial story when a resource update is due;
// its tap starts the update (or, with none due, the title).
class kvTutorialTitleLayer : public kvCCBLayer {
public:
    static kvTutorialTitleLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void pressTutoStart(eng::Ref* sender = nullptr);
    void gotoNext(float dt = 0);

    static constexpr float kNextDelay = 0.5f;
    static constexpr float kSceneFade = 0.2f;
};
