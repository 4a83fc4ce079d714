/*
 * Plays one tutorial story and then opens the scene that follows it. The layout's nodes are bound
 * first, then bindStepper hands the controls to a kvStoryStepper, and LoadDialogLayer gives it the
 * story's row. Buttons, touches and timeline ends are passed on to the stepper, which calls
 * gotoNextScene through its callback. That method schedules gotoNext, which picks the scene by the
 * story number kept in mode_.
 */
#include "front/kvTutorialSceneLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/storage/Settings.h"

#include <strings.h>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Stores the node when it has the member's type; otherwise the member becomes null and the result
// is false.
template <class T> bool bind(T*& member, eng::Node* node) {
    member = dynamic_cast<T*>(node);
    return member != nullptr;
}

} // namespace

kvTutorialSceneLayer* kvTutorialSceneLayer::create() {
    auto* layer = new kvTutorialSceneLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTutorialSceneLayer::~kvTutorialSceneLayer() = default;

// Returns true only for a known name whose node has the expected type. The members stay null when
// the layout lacks them, so later uses check first.
bool kvTutorialSceneLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    const auto is = [name](const char* member) { return strcasecmp(name, member) == 0; };
    if (is("TXT_CHAPTER_SSN"))
        return bind(chapterNumber_, node);
    if (is("TXT_CHAPTER_NAME_SSN"))
        return bind(chapterTitle_, node);
    if (is("LAB_PREV_SSN"))
        return bind(prevCaption_, node);
    if (is("LAB_NEXT_SSN"))
        return bind(nextCaption_, node);
    if (is("LAB_OK_SSN"))
        return bind(okCaption_, node);
    if (is("BTN_PREV_SSN"))
        return bind(prev_, node);
    if (is("BTN_NEXT_SSN"))
        return bind(next_, node);
    if (is("BTN_SKIP_SSN"))
        return bind(skip_, node);
    if (is("GROUP_NEXT_BTN"))
        return bind(nextGroup_, node);
    if (is("GROUP_END_BTN"))
        return bind(endGroup_, node);
    return false;
}

eng::SEL_MenuHandler kvTutorialSceneLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Only selectors aimed at this layer are resolved, because the handlers are its own methods.
    if (target != this || !name)
        return nullptr;
    const std::string selector = name;
    if (selector == "PREV_SSN")
        return eng_menu_selector(kvTutorialSceneLayer::pressedPrevBtn);
    if (selector == "NEXT_SSN")
        return eng_menu_selector(kvTutorialSceneLayer::pressedNextBtn);
    if (selector == "SKIP_SSN")
        return eng_menu_selector(kvTutorialSceneLayer::pressedSkipBtn);
    return nullptr;
}

// Runs from both onNodeLoaded and LoadDialogLayer, so a stepper exists whichever comes first; the
// second call returns at once.
void kvTutorialSceneLayer::bindStepper() {
    if (stepper_)
        return;
    kvStoryStepper::Options options;
    options.disableSkipAtEnd = true;
    options.purgeSpriteFrames = true;
    // The stepper reports the story's end through this callback, which starts the delayed scene
    // change.
    stepper_ = kvStoryStepper::create(this, options, [this] { gotoNextScene(); });
    // The pointers are handed over once, so the layout's members must be bound by now; a control
    // bound later would not reach the stepper.
    stepper_->setControls({prev_, next_, skip_, nextGroup_, endGroup_});
}

// Sets the state before the first step: SKIP is usable, NEXT and PREV are locked, and the NEXT
// group shows in place of the end group.
void kvTutorialSceneLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // One touch at a time, matching the single-touch handlers below.
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    if (skip_)
        skip_->setEnabled(true);
    if (okCaption_)
        okCaption_->setVisible(true);
    if (nextGroup_)
        nextGroup_->setVisible(true);
    if (endGroup_)
        endGroup_->setVisible(false);
    if (prevCaption_)
        setLabelWithStrokeText(prevCaption_, label("LAB_PREV"));
    if (nextCaption_)
        setLabelWithStrokeText(nextCaption_, label("LAB_NEXT"));
    if (next_)
        next_->setEnabled(false);
    if (prev_)
        prev_->setEnabled(false);
    bindStepper();
}

int kvTutorialSceneLayer::LoadDialogLayer(int story) {
    bindStepper();
    // Set before the row is read, because the path without a row also ends in gotoNext, which
    // chooses by this value.
    mode_ = story;
    kvStoryStepper::Row row;
    if (!kvStoryStepper::readRow(story, row)) {
        // No story to tell: it ends as a told one does.
        gotoNextScene();
        return 1;
    }
    if (chapterNumber_)
        chapterNumber_->setString(row.chapterNumber);
    if (chapterTitle_)
        setLabelWithStrokeText(chapterTitle_, row.chapterTitle);
    // Comes after the chapter number and title are set, so the heading is in place when the
    // stepper gets the row.
    stepper_->load(row);
    return 1;
}

void kvTutorialSceneLayer::completedAnimationSequenceNamed(const char* name) {
    if (stepper_)
        stepper_->sequenceEnded(name);
}

bool kvTutorialSceneLayer::touchBegan(eng::Touch*) {
    if (stepper_)
        stepper_->touchBegan();
    // Returns true with or without a stepper, so the touch is accepted and its end can release
    // what its start began.
    return true;
}

void kvTutorialSceneLayer::touchMoved(eng::Touch*) {}

void kvTutorialSceneLayer::touchEnded(eng::Touch*) {
    if (stepper_)
        stepper_->touchEnded();
}

void kvTutorialSceneLayer::pressedNextBtn(eng::Ref* sender) {
    // Tells the stepper whether a button sent this; a call with a null sender counts as no button
    // press.
    if (stepper_)
        stepper_->next(sender != nullptr);
}

void kvTutorialSceneLayer::pressedPrevBtn(eng::Ref*) {
    if (stepper_)
        stepper_->prev();
}

void kvTutorialSceneLayer::pressedSkipBtn(eng::Ref*) {
    if (stepper_)
        stepper_->skip();
}

// The unused float gives this and DecreaseAniSpeed the shape of a scheduler callback.
void kvTutorialSceneLayer::IncreaseAniSpeed(float) {
    if (stepper_)
        stepper_->increaseSpeed();
}

void kvTutorialSceneLayer::DecreaseAniSpeed(float) {
    if (stepper_)
        stepper_->decreaseSpeed();
}

// Reached from the stepper's callback and from a story without a row. Touches go off first, so no
// tap steps the story during the wait.
void kvTutorialSceneLayer::gotoNextScene() {
    setTouchEnabled(false);
    if (stepper_)
        stepper_->finish();
    // The scene changes half a second later, in gotoNext.
    scheduleOnce(eng_schedule_selector(kvTutorialSceneLayer::gotoNext), kEndDelay);
}

void kvTutorialSceneLayer::gotoNext(float) {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    switch (mode_) {
    case 1:
        // After story 1 a nonzero "gotoUpdate" leads to the tutorial title; zero or a missing
        // value starts the title scene.
        if (eng::Settings::getInstance()->getIntegerForKey("gotoUpdate", 0) != 0)
            scenes->changeScene(SCENE_TUTORIAL_TITLE, nullptr, true, 0.2f, false);
        else
            scenes->startTitleScene();
        return;
    case 2:
        scenes->changeScene(SCENE_GODDESS_SELECT, nullptr, true, 0.2f, false);
        return;
    // Other story numbers lead to no scene change.
    default:
        return;
    }
}

void kvTutorialSceneLayer::onExit() {
    // Leaving never keeps the game at the story's speed.
    if (stepper_)
        stepper_->stopSpeed();
    kvCCBLayer::onExit();
}
