#include "front/kvTutorialCardView.h"

#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTutorialProgress.h"

#include "eng/node/MenuItem.h"

#include <strings.h>

#include <string>

kvTutorialCardView::kvTutorialCardView(int tutorialNumber, int cardScene)
    : tutorialNumber_(tutorialNumber), cardScene_(cardScene) {}

kvTutorialCardView::~kvTutorialCardView() = default;

bool kvTutorialCardView::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (strcasecmp(name, "BTN_NEXT_STB") == 0) {
        auto* next = dynamic_cast<eng::MenuItem*>(node);
        pages_.setNextButton(next);
        return next != nullptr;
    }
    if (strcasecmp(name, "BTN_SKIP_STB") == 0)
        return (skip_ = dynamic_cast<eng::MenuItem*>(node)) != nullptr;
    return false;
}

eng::SEL_MenuHandler kvTutorialCardView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string selector = name;
    if (selector == "NEXT_STB")
        return eng_menu_selector(kvTutorialCardView::pressedNextBtn);
    if (selector == "SKIP_STB")
        return eng_menu_selector(kvTutorialCardView::pressedSkipBtn);
    return nullptr;
}

void kvTutorialCardView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    setTouchEnabled(false);
    pages_.loaded();
}

void kvTutorialCardView::completedAnimationSequenceNamed(const char* name) {
    pages_.timelineEnded(name);
}

void kvTutorialCardView::pressedNextBtn(eng::Ref*) {
    if (!pages_.turn(*this))
        end();
}

void kvTutorialCardView::pressedSkipBtn(eng::Ref*) {
    if (!kvTutorialProgress::isRunning()) {
        processSkip();
        return;
    }
    if (!skipFlow_)
        skipFlow_ = kvTutorialSkip::create(this, [this] { processSkip(); });
    skipFlow_->press();
}

void kvTutorialCardView::processSkip() {
    if (skip_)
        skip_->setEnabled(false);
    end();
}

void kvTutorialCardView::end() {
    // One scene change, however many ways reach the end.
    if (ended_)
        return;
    ended_ = true;
    if (kvTutorialProgress::number() == tutorialNumber_ && kvTutorialProgress::step() == kStepBefore)
        kvTutorialProgress::setStep(kStepAfter);
    const int scene = kvTutorialProgress::isRunning() ? cardScene_ : SCENE_TUTORIAL_REVIEW;
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, kSceneFade, false);
}
