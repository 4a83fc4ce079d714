/*
 * Runs the menu bar during a tutorial: it plays guidance timelines, refreshes the gauges once per
 * interval and moves the player's step counter as buttons are pressed. Timeline names combine an
 * animation number with an ordinal taken from the step. The step lives in kvTutorialProgress, not
 * in this layer, so it carries over when a button changes the scene. Card, summon, quest and shop
 * presses do nothing while disabled_ is set.
 */
#include "front/kvTutoMenuBarLayer.h"

#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvTutorialProgress.h"
#include "platform/kvFiveRocks.h"

#include <cstdio>

namespace {

struct TutorialRow {
    int tutorialNum;
    int animation;
};
// Pairs a tutorial number with its animation number; -1 gives 3, for example. Lookups compare the
// number, so the order of rows does not affect animationNumber.
const TutorialRow kRows[] = {{-3, 1}, {-2, 2}, {-1, 3}, {0, 4}, {1, 5}};

const char* const kOrdinals[] = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH"};

int tutorialStep() {
    return kvTutorialProgress::step();
}

void storeTutorialStep(int step) {
    kvTutorialProgress::setStep(step);
}

// The step counter moves from one value to the next; any other value stays.
void advanceStep(int from) {
    if (tutorialStep() == from)
        storeTutorialStep(from + 1);
}

int currentAnimation() {
    return kvTutorialProgress::animationNumber();
}

} // namespace

int kvTutoMenuBarLayer::animationNumber(int tutorialNum) {
    for (const TutorialRow& row : kRows)
        if (row.tutorialNum == tutorialNum)
            return row.animation;
    // No row uses 0, so it clearly means that the number was not found.
    return 0;
}

std::string kvTutoMenuBarLayer::guidanceName(int n, int ordinal) {
    // The bound must follow the size of kOrdinals, which has six entries. For n = 3 and ordinal 1
    // the result is "3_SECOND".
    if (ordinal < 0 || ordinal > 5)
        return "";
    return std::to_string(n) + "_" + kOrdinals[ordinal];
}

eng::SEL_MenuHandler kvTutoMenuBarLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "NEXT_STB")
        return eng_menu_selector(kvTutoMenuBarLayer::pressedTutoAniButton);
    return kvMenuBarBase::onResolveMenuItemSelector(target, name);
}

void kvTutoMenuBarLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    buildCommon();
    // The common parts are built first, since each tick updates the gauges.
    schedule(eng_schedule_selector(kvTutoMenuBarLayer::onSchedule), kRefreshSeconds);
}

void kvTutoMenuBarLayer::onSchedule(float) {
    updateStemina();
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // Stamina is updated on every tick, but the Voz display only when the amount differs from the
    // one last shown.
    if (info.voz != shownVoz_) {
        updateVoz();
        shownVoz_ = info.voz;
    }
}

void kvTutoMenuBarLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    if (!name || !LayoutBinding::sameName(name, "ANI_IN"))
        return;
    const int tutorialNum = kvTutorialProgress::number();
    for (const TutorialRow& row : kRows) {
        if (row.tutorialNum != tutorialNum) {
            runAnimation("1_SECOND");
            continue;
        }
        const std::string timeline = guidanceName(row.animation, tutorialStep());
        // A step outside 0 to 5 gives an empty name, and then no timeline is started.
        if (!timeline.empty())
            runAnimation(timeline.c_str());
        break;
    }
}

void kvTutoMenuBarLayer::pressedTutoAniButton(eng::Ref*) {
    const int old = tutorialStep();
    // The step is stored before the range test, so it advances even when no timeline follows.
    storeTutorialStep(old + 1);
    const int n = currentAnimation();
    if (old < -1 || old > 4)
        return;
    // The test above keeps old + 1 within 0 to 5, so the name is never empty. With old = 0 and n =
    // 1 this plays "1_SECOND" and reports "tutorial_steps 1-2", because the reported step counts
    // from 1.
    runAnimation(guidanceName(n, old + 1).c_str());
    char step[48];
    std::snprintf(step, sizeof step, "tutorial_steps %d-%d", n, old + 2);
    kvFiveRocks::instance()->Send5Rocks_Tutorial(step, 1);
}

void kvTutoMenuBarLayer::pressedCardButton(eng::Ref*) {
    if (disabled_)
        return;
    // Moves step 1 to 2 before the scene changes; at any other step the press only navigates.
    advanceStep(1);
    startSceneChange();
    changeScene(SCENE_TEAM_MENU);
}

void kvTutoMenuBarLayer::pressedSummonButton(eng::Ref*) {
    if (disabled_)
        return;
    advanceStep(1);
    startSceneChange();
    changeScene(SCENE_SUMMON_MAIN);
}

void kvTutoMenuBarLayer::pressedQuestButton(eng::Ref*) {
    if (disabled_)
        return;
    startSceneChange();
    const int step = tutorialStep();
    // The quest button moves the tutorial at two points, 1 to 2 and 3 to 4.
    if (step == 1 || step == 3)
        storeTutorialStep(step + 1);
    goToQuest();
}

void kvTutoMenuBarLayer::pressedShopButton(eng::Ref*) {
    // The shop opens only in the summon tutorial.
    if (disabled_ || currentAnimation() != 5)
        return;
    startSceneChange();
    changeScene(SCENE_ITEM_SHOP);
}
