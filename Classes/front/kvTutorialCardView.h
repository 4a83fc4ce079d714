#pragma once

#include "framework/TouchModifier.h"
#include "framework/kvCCBLayer.h"
#include "front/kvTutorialPages.h"
#include "front/kvTutorialSkip.h"

#include "eng/base/Ref.h"

namespace eng {
class MenuItem;
}

// The explanation pages shown before a card screen the first time the tutorial leads there
// (timelines "1", "2", ... stepped with NEXT). Their end moves "TutorialStep" on and opens the
// real card screen; replayed from the tutorial review list they lead back to the list. The
// gesture classifier is the card screens' own; these pages take no touches.
class kvTutorialCardView : public kvCCBLayer, public TouchModifier {
public:
    ~kvTutorialCardView() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void pressedNextBtn(eng::Ref* sender = nullptr);
    void pressedSkipBtn(eng::Ref* sender = nullptr);
    // Disables SKIP, then the end.
    void processSkip();

    int getCurrentPage() const { return pages_.getCurrentPage(); }
    int getTutorialNumber() const { return tutorialNumber_; }
    int getCardScene() const { return cardScene_; }
    eng::MenuItem* getNextButton() const { return pages_.getNextButton(); }
    eng::MenuItem* getSkipButton() const { return pages_.getSkipButton(); }
    kvTutorialSkip* getSkip() const { return skipFlow_.get(); }

    static constexpr float kSceneFade = 0.2f;
    // "TutorialStep" while the pages are due, and once they were seen.
    static constexpr int kStepBefore = 2;
    static constexpr int kStepAfter = 3;

protected:
    // tutorialNumber: the hero's tutorial number these pages belong to; cardScene: the real screen.
    kvTutorialCardView(int tutorialNumber, int cardScene);

private:
    void end();

    const int tutorialNumber_;
    const int cardScene_;
    kvTutorialPages pages_;
    bool ended_ = false;
    eng::RefPtr<kvTutorialSkip> skipFlow_;
};
