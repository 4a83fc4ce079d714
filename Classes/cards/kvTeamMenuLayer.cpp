/*
 * Drives the card menu: it fills in the button texts from the label table, maps the layout's
 * button names to handlers and changes to the chosen scene. Each handler plays a sound and
 * schedules the next step. Four of them first store their destination in m_targetScene, which the
 * scheduled step reads; the card book instead fetches its data from the network and offers a retry
 * on failure. The tutorial state can replace three of the destinations and selects the animation
 * that follows "OPEN".
 */
#include "cards/kvTeamMenuLayer.h"

#include "cards/kvCardBookMgr.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <cstdio>
#include <string>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvTeamMenuLayer::kvTeamMenuLayer() : kvReloginMgr(this, this) {}

// Layout names and text keys differ, so the table pairs them: the node "LAB_SELL_GCM" gets the
// text stored under "LAB_TITLE_SCSE". Names not in the table go to the base class.
bool kvTeamMenuLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    static const struct {
        const char* member;
        const char* text;
    } labels[] = {
        {"LAB_TITLE_SC", "LAB_CARD"},
        {"LAB_ORGANIZING_GCM", "LAB_TITLE_SCO"},
        {"LAB_CONSOLIDATION_GCM", "LAB_TITLE_SCC"},
        {"LAB_EVOLUTION_GCM", "LAB_TITLE_SCE"},
        {"LAB_SELL_GCM", "LAB_TITLE_SCSE"},
        {"LAB_BOOK_GCM", "LAB_CARD_BOOK_TITLE"},
    };
    if (name)
        for (const auto& l : labels)
            if (LayoutBinding::sameName(name, l.member)) {
                // A node of another type keeps its content, yet the name still counts as handled.
                if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                    text->setString(label(l.text));
                return true;
            }
    return kvCCBLayer::onAssignMember(target, name, node);
}

// A button added to the layout needs a row here, otherwise its name is passed to the base class.
eng::SEL_MenuHandler kvTeamMenuLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    static const struct {
        const char* name;
        eng::SEL_MenuHandler handler;
    } entries[] = {
        {"ORGANIZING_GCM", eng_menu_selector(kvTeamMenuLayer::goToOrganizing)},
        {"CONSOLIDATION_GCM", eng_menu_selector(kvTeamMenuLayer::goToCardReinforce)},
        {"EVOLUTION_GCM", eng_menu_selector(kvTeamMenuLayer::goToCardEvolution)},
        {"SELL_GCM", eng_menu_selector(kvTeamMenuLayer::goToCardSell)},
        {"BOOK_GCM", eng_menu_selector(kvTeamMenuLayer::goToCardBook)},
    };
    if (name)
        for (const auto& e : entries)
            if (std::string(name) == e.name)
                return e.handler;
    return kvCCBLayer::onResolveMenuItemSelector(target, name);
}

void kvTeamMenuLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
}

void kvTeamMenuLayer::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvTeamMenuLayer::CheckRelogin), kStepDelay);
}

void kvTeamMenuLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

// All three conditions must hold: the hero is at this step, the tutorial is not skipped and the
// stored "TutorialStep" is 2. For step -1, a hero at -1 with a stored 2 gets the tutorial scene;
// with a stored 1, or with no stored value, the plain one.
int kvTeamMenuLayer::tutorialOr(int step, int tutorialScene, int plainScene) {
    const kvCharStatus* hero = kvCharStatus::Instance();
    const bool inTutorial = hero->getTutorialNum() == step && !hero->isSkipTutorial() &&
                            eng::Settings::getInstance()->getIntegerForKey("TutorialStep", 0) == 2;
    return inTutorial ? tutorialScene : plainScene;
}

void kvTeamMenuLayer::goToOrganizing(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The tutorial steps count upwards through the menu: -2 for organising, -1 for consolidation
    // and 0 for evolution.
    m_targetScene = tutorialOr(-2, SCENE_TUTORIAL_ORGANIZE, SCENE_ORGANIZE);
    TryToUpdateCardInfo();
}

void kvTeamMenuLayer::goToCardReinforce(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    m_targetScene = tutorialOr(-1, SCENE_TUTORIAL_CONS, SCENE_CONS);
    TryToUpdateCardInfo();
}

void kvTeamMenuLayer::goToCardEvolution(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    m_targetScene = tutorialOr(0, SCENE_TUTORIAL_EVOLUTION, SCENE_EVOLUTION);
    TryToUpdateCardInfo();
}

void kvTeamMenuLayer::goToCardSell(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Selling has no tutorial variant, so the destination is fixed.
    m_targetScene = SCENE_SELL;
    TryToUpdateCardInfo();
}

void kvTeamMenuLayer::goToCardBook(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The book leaves m_targetScene alone, because its own network step names the scene.
    TryToUpdateCardBookInfo();
}

// m_targetScene must be set before this call, since the scheduled step takes its destination from
// there.
void kvTeamMenuLayer::TryToUpdateCardInfo() {
    scheduleOnce(eng_schedule_selector(kvTeamMenuLayer::network_updateCardInfo), kStepDelay);
}

// Despite the name no request is made here; the step only changes the scene.
void kvTeamMenuLayer::network_updateCardInfo(float) {
    kvSceneChangeMgr::instance()->changeScene(m_targetScene, nullptr, true, kFade, false);
}

// This is also the popup's retry callback, so a retry shows the overlay again and waits the same
// delay as the first attempt.
void kvTeamMenuLayer::TryToUpdateCardBookInfo() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvTeamMenuLayer::network_updateCardBookInfo), kStepDelay);
}

void kvTeamMenuLayer::network_updateCardBookInfo(float) {
    // Stays null on success, and otherwise holds the key of the message to show.
    const char* contents = nullptr;
    try {
        kvCardBookMgr::Instance()->updateFromNetwork();
    } catch (kvException e) {
        // A failed connection gets the request error text, any other kvException the relogin text.
        // Both lead to the same two choices.
        contents = e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    }
    // Hidden before the outcome is looked at, so neither the popup nor the next scene appears with
    // the overlay still up.
    hideProgress();
    if (!contents) {
        kvSceneChangeMgr::instance()->changeScene(SCENE_CARD_BOOK, nullptr, true, kFade, false);
        return;
    }
    // The first callback repeats the update, the second gives up and goes to the home scene.
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTeamMenuLayer::TryToUpdateCardBookInfo),
                eng_callfunc_selector(kvTeamMenuLayer::cbGoBackScreen));
}

void kvTeamMenuLayer::cbGoBackScreen() {
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kFade, false);
}

void kvTeamMenuLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    // Only the end of "OPEN" starts the tutorial animation. The sequence started below also ends
    // here, and this test keeps it from starting another.
    if (!kvPlayerStateLink::isTutorial() || !name || !LayoutBinding::sameName(name, "OPEN"))
        return;
    const bool first = eng::Settings::getInstance()->getIntegerForKey("TutorialStep", 0) == 2;
    // Large enough for any int: at most 11 characters, 7 for "_SECOND" and the terminating 0 make
    // 19.
    char sequence[32];
    // With animation number 3 this gives "3_FIRST" while the stored step is 2, and "3_SECOND" for
    // any other value.
    std::snprintf(sequence, sizeof sequence, first ? "%d_FIRST" : "%d_SECOND",
                  kvPlayerStateLink::tutoAnimNum());
    runAnimation(sequence);
}
