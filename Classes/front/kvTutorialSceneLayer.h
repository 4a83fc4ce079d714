#pragma once

#include "framework/kvCCBLayer.h"
#include "front/kvStoryStepper.h"

#include "eng/base/Ref.h"

namespace eng {
class BitmapLabel;
class MenuItem;
class StrokeLabel;
class Touch;
} // namespace eng

// Scene 46: one of the tutorial's two stories (1 before the title on the first start, 2 before
// the starter choice), stepped by taps, NEXT, PREV, a held touch and SKIP; its end leads by the
// story number to the tutorial title or the title (1) or to the starter choice (2).
class kvTutorialSceneLayer : public kvCCBLayer {
public:
    static kvTutorialSceneLayer* create();
    ~kvTutorialSceneLayer() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;
    void onExit() override;

    // Loads story n and starts its first step; returns 1.
    int LoadDialogLayer(int story);
    void pressedNextBtn(eng::Ref* sender);
    void pressedPrevBtn(eng::Ref* sender = nullptr);
    void pressedSkipBtn(eng::Ref* sender = nullptr);
    void IncreaseAniSpeed(float dt = 0);
    void DecreaseAniSpeed(float dt = 0);
    void gotoNextScene();
    void gotoNext(float dt = 0);

    int getMode() const { return mode_; }
    kvStoryStepper* getStepper() const { return stepper_.get(); }
    eng::MenuItem* getPrevButton() const { return prev_; }
    eng::MenuItem* getNextButton() const { return next_; }
    eng::MenuItem* getSkipButton() const { return skip_; }
    eng::Node* getNextGroup() const { return nextGroup_; }
    eng::Node* getEndGroup() const { return endGroup_; }

    static constexpr float kEndDelay = 0.5f;

private:
    kvTutorialSceneLayer() = default;
    void bindStepper();

    int mode_ = 0;
    eng::RefPtr<kvStoryStepper> stepper_;
    eng::BitmapLabel* chapterNumber_ = nullptr;
    eng::StrokeLabel* chapterTitle_ = nullptr;
    eng::StrokeLabel* prevCaption_ = nullptr;
    eng::StrokeLabel* nextCaption_ = nullptr;
    eng::StrokeLabel* okCaption_ = nullptr;
    eng::MenuItem* prev_ = nullptr;
    eng::MenuItem* next_ = nullptr;
    eng::MenuItem* skip_ = nullptr;
    eng::Node* nextGroup_ = nullptr;
    eng::Node* endGroup_ = nullptr;
};
