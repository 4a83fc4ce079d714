/*
 * Runs a set of explanation pages and picks the scene that follows them. The layout's buttons and
 * timelines are handed to pages_, which does the page stepping. NEXT on the last page and SKIP
 * both reach end(), which may advance the stored step and then changes scene once.
 */
#include "front/kvTutorialCardView.h"

#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTutorialProgress.h"

#include "eng/node/MenuItem.h"

#include <string>

kvTutorialCardView::kvTutorialCardView(int tutorialNumber, int cardScene)
    : tutorialNumber_(tutorialNumber), cardScene_(cardScene) {}

kvTutorialCardView::~kvTutorialCardView() = default;

bool kvTutorialCardView::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    return pages_.assignButton(name, node);
}

eng::SEL_MenuHandler kvTutorialCardView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    return kvTutorialPages::buttonSelector(name, eng_menu_selector(kvTutorialCardView::pressedNextBtn),
                                           eng_menu_selector(kvTutorialCardView::pressedSkipBtn));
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
    // turn() returns false when no further page exists, so NEXT on the last page ends the screen.
    if (!pages_.turn(*this))
        end();
}

void kvTutorialCardView::pressedSkipBtn(eng::Ref*) {
    // Outside a running tutorial SKIP acts at once, without the skip flow.
    if (!kvTutorialProgress::isRunning()) {
        processSkip();
        return;
    }
    // Created on the first press and reused by later ones; processSkip runs only when the flow
    // calls back.
    if (!skipFlow_)
        skipFlow_ = kvTutorialSkip::create(this, [this] { processSkip(); });
    skipFlow_->press();
}

void kvTutorialCardView::processSkip() {
    if (eng::MenuItem* skip = pages_.getSkipButton())
        skip->setEnabled(false);
    end();
}

void kvTutorialCardView::end() {
    // One scene change, however many ways reach the end.
    if (ended_)
        return;
    ended_ = true;
    // The step moves only from 2 to 3, and only at this screen's own tutorial number, so a hero at
    // another point keeps the stored step.
    if (kvTutorialProgress::number() == tutorialNumber_ && kvTutorialProgress::step() == kStepBefore)
        kvTutorialProgress::setStep(kStepAfter);
    const int scene = kvTutorialProgress::isRunning() ? cardScene_ : SCENE_TUTORIAL_REVIEW;
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, kSceneFade, false);
}
