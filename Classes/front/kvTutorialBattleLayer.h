#pragma once

#include "framework/kvCCBLayer.h"
#include "front/kvTutorialPages.h"
#include "front/kvTutorialSkip.h"

#include "eng/base/Ref.h"

namespace eng {
class MenuItem;
}

// Scene 48: the explanation pages before a battle (timelines "1", "2", ... stepped with NEXT),
// after which the battle starts; replayed from the review list it leads back there. While the
// tutorial runs SKIP offers to skip the tutorial.
class kvTutorialBattleLayer : public kvCCBLayer {
public:
    static kvTutorialBattleLayer* create();
    ~kvTutorialBattleLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    // The scene parameter with its sign (negative: a replay of that page set).
    void setStep(int step) { step_ = step; }
    int getStep() const { return step_; }

    void pressNextBtn(eng::Ref* sender = nullptr);
    void pressSkipBtn(eng::Ref* sender = nullptr);
    void gotoNext(float dt = 0);
    void TryToGotoBattle(float dt = 0);
    void gotoBattle(float dt = 0);
    void cbGoBackScreen();
    void retryBattle();

    int getCurrentPage() const { return pages_.getCurrentPage(); }
    int getBattleStep() const { return battleStep_; }
    eng::MenuItem* getNextButton() const { return pages_.getNextButton(); }
    eng::MenuItem* getSkipButton() const { return pages_.getSkipButton(); }
    kvTutorialSkip* getSkip() const { return skipFlow_.get(); }

    static constexpr float kStepDelay = 0.1f;

private:
    kvTutorialBattleLayer() = default;
    void battleFailed(int value);
    void changeTo(int scene);

    int battleStep_ = 0;
    int step_ = 0;
    kvTutorialPages pages_;
    eng::RefPtr<kvTutorialSkip> skipFlow_;
};
