#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class TextLabel;
}
class kvScenarioLayer;

// Scene 39: the stories the current hero has unlocked, each replayed from its row. Entering it
// drops the downloaded story files, so a replayed story is always fetched again.
class kvScenarioReviewLayer : public kvCCBLayer {
public:
    static kvScenarioReviewLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setScrollBars();
    void pressedBackBtn(eng::Ref* sender = nullptr);
    // Deletes the cache folder's "story/" when it exists (links inside removed, never followed).
    static void RemoveScenarioLocalData();

    kvScenarioLayer* getList() const { return list_; }

    static constexpr float kSceneFade = 0.2f;

private:
    kvScenarioLayer* list_ = nullptr;
};
