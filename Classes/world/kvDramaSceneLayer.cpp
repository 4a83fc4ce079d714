/*
 * Plays a stage's story through a kvStoryStepper and then routes to the next scene. The loaded
 * layout picks the stage and timing, the database gives the story number, and the stepper receives
 * the buttons, touches and animation ends. The ways out, whether a missing story, an unreadable
 * row, END or the stepper's own end, meet in gotoNextScene, which routes once. From there mode_
 * decides between a battle start, which can be retried from a popup, and the quest map, while a
 * replay returns to the review list.
 */
#include "world/kvDramaSceneLayer.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "platform/kvJavaBridge.h"
#include "social/GAME_USER_INFO.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"

#include <cstdlib>
#include <strings.h>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// A node of another type leaves the member null and reports false, which is why the members are
// tested before use.
template <class T> bool bind(T*& member, eng::Node* node) {
    member = dynamic_cast<T*>(node);
    return member != nullptr;
}

std::string stageColumn(int stage, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("QuestData_SAreaData", stage,
                                                                           column);
}

// A number in a text as the database gives it; 0 for none.
long numberOf(const std::string& text) {
    // Reads leading digits only: "12a" gives 12, while an empty text or "abc" gives 0.
    return std::strtol(text.c_str(), nullptr, 10);
}

kvUserStatus* player() {
    return kvUserStatus::Instance();
}

kvCharStatus* hero() {
    return player()->GetCurrentChar();
}

} // namespace

kvDramaSceneLayer* kvDramaSceneLayer::create() {
    auto* layer = new kvDramaSceneLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvDramaSceneLayer::~kvDramaSceneLayer() = default;

bool kvDramaSceneLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Member names match in any letter case, unlike the selector names below, which must match
    // exactly.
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
    if (is("GROUP_END2_BTN"))
        return bind(end2Group_, node);
    return false;
}

eng::SEL_MenuHandler kvDramaSceneLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string selector = name;
    if (selector == "PREV_SSN")
        return eng_menu_selector(kvDramaSceneLayer::pressedPrevBtn);
    if (selector == "NEXT_SSN")
        return eng_menu_selector(kvDramaSceneLayer::pressedNextBtn);
    if (selector == "SKIP_SSN")
        return eng_menu_selector(kvDramaSceneLayer::pressedSkipBtn);
    if (selector == "END2_SSN")
        return eng_menu_selector(kvDramaSceneLayer::pressedEndBtn);
    return nullptr;
}

// Creates the stepper once, whichever entry point comes first. The controls are handed over as
// they are at that moment, so the layout's members must be assigned before the first call.
void kvDramaSceneLayer::bindStepper() {
    if (stepper_)
        return;
    kvStoryStepper::Options options;
    // SKIP stays as the last step left it; the sprite frames are kept for the next screen.
    options.disableSkipAtEnd = false;
    options.purgeSpriteFrames = false;
    // The callback holds a bare this, and the layer holds the stepper through stepper_.
    stepper_ = kvStoryStepper::create(this, options, [this] { gotoNextScene(); });
    stepper_->setControls({prev_, next_, skip_, nextGroup_, endGroup_});
}

void kvDramaSceneLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    hideProgress();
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
    // During the tutorial the second end group is hidden.
    if (end2Group_ && hero() && hero()->isTutorial())
        end2Group_->setVisible(false);
    bindStepper();
    // A replay takes precedence: with replayStage 7 and current stage 12, the story of stage 7 is
    // loaded; with -1 it is that of stage 12. This comes last because a stage without a story
    // routes away at once, inside this call.
    const int replay = kvPlayerStateLink::replayStage();
    LoadDialogLayer(replay != -1 ? replay : kvPlayerStateLink::currentStage(), player()->storyPhase);
}

int kvDramaSceneLayer::LoadDialogLayer(int stage, int timing) {
    bindStepper();
    // Set before anything can end the story, since gotoNextScene and gotoArea choose the route by
    // it.
    mode_ = timing;
    std::string story;
    if (timing == 1)
        story = stageColumn(stage, "BeforeSceneNumber");
    else if (timing == 2)
        story = stageColumn(stage, "AfterSceneNumber");
    // Empty, "0" and non-numeric texts all become 0 and count as no story; "4001" becomes 4001 and
    // is loaded.
    const long number = story.empty() || story == "0" ? 0 : numberOf(story);
    if (number < 1) {
        // No story to tell: it ends as a told one does.
        gotoNextScene();
        return 0;
    }
    LoadDialogLayerData(static_cast<int>(number));
    // 1 says that a story number was found; the result of loading its data is not passed on.
    return 1;
}

bool kvDramaSceneLayer::LoadDialogLayerData(int story) {
    bindStepper();
    kvStoryStepper::Row row;
    // The row is read before any label changes, so a failed read ends the story with the old
    // chapter texts still in place.
    if (!kvStoryStepper::readRow(story, row)) {
        gotoNextScene();
        return false;
    }
    if (chapterNumber_)
        chapterNumber_->setString(row.chapterNumber);
    if (chapterTitle_)
        setLabelWithStrokeText(chapterTitle_, row.chapterTitle);
    // An unreadable layout ends the story through the stepper's end.
    return stepper_->load(row);
}

std::string kvDramaSceneLayer::getChapterNumber() const {
    return chapterNumber_ ? chapterNumber_->getString() : std::string();
}

std::string kvDramaSceneLayer::getChapterTitle() const {
    return chapterTitle_ ? chapterTitle_->getString() : std::string();
}

void kvDramaSceneLayer::completedAnimationSequenceNamed(const char* name) {
    if (stepper_)
        stepper_->sequenceEnded(name);
}

bool kvDramaSceneLayer::touchBegan(eng::Touch*) {
    if (stepper_)
        stepper_->touchBegan();
    return true;
}

void kvDramaSceneLayer::touchMoved(eng::Touch*) {}

void kvDramaSceneLayer::touchEnded(eng::Touch*) {
    if (stepper_)
        stepper_->touchEnded();
}

void kvDramaSceneLayer::pressedNextBtn(eng::Ref* sender) {
    // Tells the stepper whether a button sent this or code called it with null.
    if (stepper_)
        stepper_->next(sender != nullptr);
}

void kvDramaSceneLayer::pressedPrevBtn(eng::Ref*) {
    if (stepper_)
        stepper_->prev();
}

void kvDramaSceneLayer::pressedSkipBtn(eng::Ref*) {
    if (stepper_)
        stepper_->skip();
}

// Bypasses the stepper's steps; gotoNextScene finishes it.
void kvDramaSceneLayer::pressedEndBtn(eng::Ref*) {
    setTouchEnabled(false);
    gotoNextScene();
}

void kvDramaSceneLayer::IncreaseAniSpeed(float) {
    if (stepper_)
        stepper_->increaseSpeed();
}

void kvDramaSceneLayer::DecreaseAniSpeed(float) {
    if (stepper_)
        stepper_->decreaseSpeed();
}

void kvDramaSceneLayer::gotoNextScene() {
    // One end per story, however many ways reach it.
    if (routed_)
        return;
    // Set before finish(), so that an end callback coming back from the stepper returns at the
    // guard instead of routing twice.
    routed_ = true;
    setTouchEnabled(false);
    kvUserStatus* state = player();
    // Back to the before-story, which the next load of this layer plays unless the phase is set
    // again.
    state->storyPhase = 1;
    if (stepper_)
        stepper_->finish();
    // Checked before mode_, so a replayed story never starts a battle or opens the map.
    if (kvPlayerStateLink::replayStage() != -1) {
        state->storyScene = -1;
        kvSceneChangeMgr::instance()->changeScene(SCENE_SCENARIO_REVIEW, nullptr, true, kSceneFade, false);
        return;
    }
    if (mode_ == 1)
        TryToGotoBattle();
    else if (mode_ == 2)
        scheduleOnce(eng_schedule_selector(kvDramaSceneLayer::gotoArea), kStepDelay);
}

// Also the popup's yes answer, so it stays outside the routed_ guard: a retry has to pass after
// the story has already ended. The start itself waits kStepDelay behind the progress display.
void kvDramaSceneLayer::TryToGotoBattle() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvDramaSceneLayer::gotoBattle), kStepDelay);
}

void kvDramaSceneLayer::gotoBattle(float) {
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    // Runs on each attempt, so a retry notifies the chosen helper again.
    if (GAME_USER_INFO* helper = helpers ? helpers->getHelper() : nullptr)
        helpers->notifyUseHelper(helper->uniqueId);
    bool started = false;
    try {
        // Failure comes in two forms, an exception or false. Both hide the progress and ask again;
        // the exception picks its text by its own value, false by the sender's last result code.
        started = kvPlayerStateLink::startBattle(kvPlayerStateLink::currentStage());
    } catch (kvException e) {
        hideProgress();
        askAgain(e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC");
        return;
    }
    hideProgress();
    if (!started) {
        askAgain(kvNetworkSender::Instance()->getLastResultCode() == 0 ? "LAB_ERROR_TO_REQUEST"
                                                                       : "LAB_NETWORK_RELOGIN_DESC");
        return;
    }
    SCENARIO_AREA_INFO progress;
    if (hero())
        hero()->getScenarioAreaInfo(progress);
    const bool skipped = hero() && hero()->isSkipTutorial();
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    // The tutorial battle needs a hero with no area progress who has not skipped the tutorial.
    // With no hero, the normal battle opens.
    if (hero() && static_cast<int>(progress.areaOrder) <= 0 && !skipped) {
        // The number itself travels in the pointer argument: getTutoAnimNum() of 3 passes 4. The
        // receiver must cast it back and not dereference it.
        const std::intptr_t pages = hero()->getTutoAnimNum() + 1;
        scenes->changeScene(SCENE_TUTORIAL_BATTLE, reinterpret_cast<void*>(pages), true, kSceneFade, false);
    } else {
        scenes->changeScene(SCENE_BATTLE, nullptr, true, kSceneFade, false);
    }
}

void kvDramaSceneLayer::askAgain(const char* text) {
    // The label temporaries live until the end of this statement, so their c_str() pointers are
    // good only during the call.
    s_ShowPopup(label(text).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvDramaSceneLayer::TryToGotoBattle),
                eng_callfunc_selector(kvDramaSceneLayer::backToArea));
}

// The popup's callback takes no argument, and gotoArea's default value does not change its
// signature, hence this wrapper.
void kvDramaSceneLayer::backToArea() {
    gotoArea();
}

void kvDramaSceneLayer::gotoArea(float) {
    int target = kvPlayerStateLink::currentStage();
    // Only after an after-story: if the current stage's story is 4001, the map opens at stage
    // 4012; otherwise it opens at the current stage.
    if (mode_ == 2 && numberOf(stageColumn(target, "AfterSceneNumber")) == kRedirectedAfterStory)
        target = kRedirectedStage;
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(target);
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, kSceneFade, false);
}

void kvDramaSceneLayer::onExit() {
    // Leaving never keeps the game at the story's speed.
    if (stepper_)
        stepper_->stopSpeed();
    kvCCBLayer::onExit();
}
