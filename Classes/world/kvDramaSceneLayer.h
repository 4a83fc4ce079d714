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

// Scene 38: the story of a stage, before it (its end starts the battle), after it (its end opens
// the quest map at the stage) or replayed from the story review list (its end returns there).
// Stepped by taps, NEXT, PREV, a held touch and SKIP; END ends it at once.
class kvDramaSceneLayer : public kvCCBLayer {
public:
    static kvDramaSceneLayer* create();
    ~kvDramaSceneLayer() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;
    void onExit() override;

    // The story of a stage at a timing (1 before, 2 after); 0 when there is none to play (the
    // end routing has then run).
    int LoadDialogLayer(int stage, int timing);
    // Loads story n and starts its first step; false (and the end routing) when it cannot be read.
    bool LoadDialogLayerData(int story);
    void pressedNextBtn(eng::Ref* sender);
    void pressedPrevBtn(eng::Ref* sender = nullptr);
    void pressedSkipBtn(eng::Ref* sender = nullptr);
    void pressedEndBtn(eng::Ref* sender = nullptr);
    void IncreaseAniSpeed(float dt = 0);
    void DecreaseAniSpeed(float dt = 0);
    void gotoNextScene();
    void TryToGotoBattle();
    void gotoBattle(float dt = 0);
    void gotoArea(float dt = 0);
    void gotoStoryTest() {}

    int getMode() const { return mode_; }
    kvStoryStepper* getStepper() const { return stepper_.get(); }
    eng::MenuItem* getPrevButton() const { return prev_; }
    eng::MenuItem* getNextButton() const { return next_; }
    eng::MenuItem* getSkipButton() const { return skip_; }
    eng::Node* getNextGroup() const { return nextGroup_; }
    eng::Node* getEndGroup() const { return endGroup_; }
    eng::Node* getEnd2Group() const { return end2Group_; }
    std::string getChapterNumber() const;
    std::string getChapterTitle() const;

    static constexpr float kStepDelay = 0.1f;
    static constexpr float kSceneFade = 0.2f;
    // The after-story of this stage leads to the map at another stage.
    static constexpr int kRedirectedAfterStory = 4001;
    static constexpr int kRedirectedStage = 4012;

private:
    kvDramaSceneLayer() = default;
    void bindStepper();
    // The battle-start failure: yes tries again, no goes back to the map.
    void askAgain(const char* text);
    void backToArea();

    int mode_ = 1;
    bool routed_ = false;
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
    eng::Node* end2Group_ = nullptr;
};
