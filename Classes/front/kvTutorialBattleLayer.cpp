/*
 * Steps through explanation pages and then either starts a tutorial battle or returns to the
 * review list. pages_ handles the buttons and timelines; when it has no further page, gotoNext
 * takes over. From there TryToGotoBattle shows the progress display and gotoBattle does the server
 * work in stages tracked by battleStep_. A failure opens a popup that leads to a retry or back
 * out, and SKIP joins the same path through gotoNext.
 */
#include "front/kvTutorialBattleLayer.h"

#include "data/CHAR_INFO.h"
#include "data/ConfigNumber.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTutorialProgress.h"
#include "platform/kvJavaBridge.h"
#include "social/kvUserHelperMgr.h"

#include "eng/node/MenuItem.h"

#include <cstdlib>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvTutorialBattleLayer* kvTutorialBattleLayer::create() {
    auto* layer = new kvTutorialBattleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTutorialBattleLayer::~kvTutorialBattleLayer() = default;

bool kvTutorialBattleLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    return pages_.assignButton(name, node);
}

eng::SEL_MenuHandler kvTutorialBattleLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Unlike the popups, this layer gives no other target a handler and does not ask the base
    // class.
    if (target != this || !name)
        return nullptr;
    return kvTutorialPages::buttonSelector(name, eng_menu_selector(kvTutorialBattleLayer::pressNextBtn),
                                           eng_menu_selector(kvTutorialBattleLayer::pressSkipBtn));
}

void kvTutorialBattleLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    hideProgress();
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    pages_.loaded();
}

void kvTutorialBattleLayer::completedAnimationSequenceNamed(const char* name) {
    pages_.timelineEnded(name);
}

void kvTutorialBattleLayer::pressNextBtn(eng::Ref*) {
    // turn returning false means that no page was turned, so the press ends the explanation.
    if (!pages_.turn(*this))
        gotoNext();
}

void kvTutorialBattleLayer::gotoNext(float) {
    // SKIP is disabled first so that it cannot start a second exit during the delays that follow.
    if (eng::MenuItem* skip = pages_.getSkipButton())
        skip->setEnabled(false);
    // The sign only marks a replay, so steps 1 and -1 both select the configured area. This has to
    // happen before gotoBattle, which reads selectSArea.
    if (std::abs(step_) == 1)
        kvUserStatus::Instance()->selectSArea = ConfigNumber::readInt("TUTO_SAREA_INDEX_1");
    // With no tutorial running there is no battle to start, so the pages lead straight to the
    // review list.
    if (!kvTutorialProgress::isRunning()) {
        changeTo(SCENE_TUTORIAL_REVIEW);
        return;
    }
    scheduleOnce(eng_schedule_selector(kvTutorialBattleLayer::TryToGotoBattle), kStepDelay);
}

void kvTutorialBattleLayer::TryToGotoBattle(float) {
    // Every attempt starts again at stage 1. retryBattle comes through here too, so a retry after
    // a failure in stage 3 also repeats the area and helper stages.
    battleStep_ = 1;
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // The delay lets the call return first, so the progress display can be drawn before the server
    // work begins.
    scheduleOnce(eng_schedule_selector(kvTutorialBattleLayer::gotoBattle), kStepDelay);
}

void kvTutorialBattleLayer::retryBattle() {
    TryToGotoBattle();
}

void kvTutorialBattleLayer::gotoBattle(float) {
    kvUserStatus* player = kvUserStatus::Instance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    USER_INFO user;
    player->getUserInfo(user);
    CHAR_INFO hero;
    if (kvCharStatus* current = player->GetCurrentChar())
        current->getCharInfo(hero);
    try {
        // battleStep_ holds the next stage: 1 sets the area, 2 reports the helper, 3 sends the
        // battle start and 4 means done. The tests are separate ifs, so a run from 1 passes
        // through all of them in one call.
        if (battleStep_ == 1) {
            if (!player->setCurrentSAreaInfo(user.accountId, hero.charId, player->selectSArea)) {
                battleFailed(sender->getLastResultCode());
                return;
            }
            battleStep_ = 2;
        }
        if (battleStep_ == 2) {
            kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
            // Having no helper is allowed; the stage is then simply passed.
            if (GAME_USER_INFO* helper = helpers->getHelper())
                helpers->notifyUseHelper(helper->uniqueId);
            battleStep_ = 3;
        }
        if (battleStep_ == 3) {
            // gotoNext tested this as well, but two delays of 0.1 s lie between the tests. If the
            // tutorial has ended by then, no start request is sent.
            if (kvTutorialProgress::isRunning()) {
                const bool started = sender->SendStartBattle(user.accountId, hero.charId,
                                                             static_cast<short>(player->selectSArea));
                hideProgress();
                if (!started) {
                    battleFailed(sender->getLastResultCode());
                    return;
                }
            }
            battleStep_ = 4;
        }
    } catch (kvException e) {
        // An exception from any stage ends in the same popup as a refused request, and the scene
        // does not change.
        battleFailed(e);
        return;
    }
    setTouchEnabled(true);
    hideProgress();
    changeTo(SCENE_BATTLE);
}

void kvTutorialBattleLayer::battleFailed(int value) {
    setTouchEnabled(true);
    hideProgress();
    // Only the text depends on the error value; both cases offer the same retry and way back.
    const char* contents =
        value == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTutorialBattleLayer::retryBattle),
                eng_callfunc_selector(kvTutorialBattleLayer::cbGoBackScreen));
}

void kvTutorialBattleLayer::cbGoBackScreen() {
    kvSoundMgr::instance()->stopBGM();
    // Leaving goes home during the tutorial, but back to the review list in a replay.
    changeTo(kvTutorialProgress::isRunning() ? SCENE_HOME : SCENE_TUTORIAL_REVIEW);
}

void kvTutorialBattleLayer::pressSkipBtn(eng::Ref*) {
    // Created on the first press and reused afterwards. The callback holds a bare this, so it may
    // run only while the layer is alive.
    if (!skipFlow_)
        skipFlow_ = kvTutorialSkip::create(this, [this] { gotoNext(); });
    skipFlow_->press();
}

void kvTutorialBattleLayer::changeTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, false);
}
