/*
 * Shows the card of the kept summon answer and runs the refresh behind the OK button.
 * TryToUpdateCardInfo shows the progress and schedules network_UserInfo, which moves m_step from 1
 * (log in) through 2 (reload the cards) to 3 (done). Step 3 changes the scene; anything less opens
 * a popup whose retry goes back to TryToUpdateCardInfo. A subclass supplies its button names
 * through resolve and its return scene through summonScene.
 */
#include "cards/kvSummonResultBase.h"

#include "cards/SummonSteps.h"
#include "cards/kvBigCardFrame.h"
#include "cards/kvCardDetailLayer.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"

#include <string>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

} // namespace

kvSummonResultBase::~kvSummonResultBase() = default;

bool kvSummonResultBase::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && LayoutBinding::sameName(name, "GROUP_SUMMON_CARD")) {
        m_cardGroup = node;
        return true;
    }
    return kvCCBLayer::onAssignMember(target, name, node);
}

// Null means the name is not one of these buttons, so a subclass can go on to its base. The three
// button names are compared with a std::string and must not be null.
eng::SEL_MenuHandler kvSummonResultBase::resolve(const char* name, const char* ok, const char* detail,
                                                 const char* detail1) {
    if (!name)
        return nullptr;
    const std::string n(name);
    if (n == ok)
        return eng_menu_selector(kvSummonResultBase::pressedConfirmBtn);
    if (n == detail || n == detail1)
        return eng_menu_selector(kvSummonResultBase::pressedShowDetailBtn);
    return nullptr;
}

void kvSummonResultBase::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    // Kept in members so that the detail button later opens the same card and level.
    m_dataIndex = SummonSteps::answerDataIndex();
    m_level = SummonSteps::answerLevel();
    kvBigCardFrame* card = kvBigCardFrame::getCardFrame();
    if (card) {
        card->setDataIndex(m_dataIndex);
        card->setPosition(eng::Point(320, 480));
    }
    // The group is emptied even when no card frame could be made, so nothing the layout put there
    // remains.
    if (m_cardGroup) {
        m_cardGroup->removeAllChildrenWithCleanup(true);
        if (card)
            m_cardGroup->addChild(card);
    }
}

void kvSummonResultBase::onEnter() {
    kvCCBLayer::onEnter();
    // The summon screens change here without a fade, and only a fade's end gives touches back:
    // without this the result screen could not be left.
    eng::Director::instance()->getTouchDispatcher()->setDispatchEvents(true);
}

void kvSummonResultBase::pressedShowDetailBtn(eng::Ref*) {
    // The target is set first because ShowCardDetail is not told which card to show.
    kvCardDetailLayer::setTargetCardByIndex(m_dataIndex, m_level, 1, true);
    ShowCardDetail();
}

void kvSummonResultBase::pressedConfirmBtn(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Disabling the item keeps a second press from scheduling another refresh; the pointer is kept
    // so closePopupMenu can enable it again.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender)) {
        m_confirm = item;
        item->setEnabled(false);
    }
    TryToUpdateCardInfo();
}

void kvSummonResultBase::TryToUpdateCardInfo() {
    // A retry starts from the login again, even if only the card reload had failed.
    m_step = 1;
    showProgress(SummonSteps::label("LAB_CONNECT_SERVER").c_str());
    // The delay gives the progress a chance to be drawn before the network calls, which return
    // their result directly and hold up this thread meanwhile.
    scheduleOnce(eng_schedule_selector(kvSummonResultBase::network_UserInfo), kStepDelay);
}

void kvSummonResultBase::network_UserInfo(float) {
    int failure = 0;
    try {
        kvUserStatus* player = kvUserStatus::Instance();
        if (m_step == 1) {
            if (player->login())
                m_step = 2;
            else
                failure = kvNetworkSender::Instance()->getLastResultCode();
        }
        // This is not an else: a login that succeeds goes straight on to the card reload in the
        // same call.
        if (m_step == 2) {
            // A failed reload keeps the owned cards and every deck as they were.
            if (player->initCardFromNetwork())
                m_step = 3;
            else
                failure = kvNetworkSender::Instance()->getLastResultCode();
        }
    } catch (kvException e) {
        // An exception leaves m_step at the step that threw, so the failure path below runs with
        // its code.
        failure = e;
    }
    hideProgress();
    if (m_step == 3) {
        if (kvPlayerStateLink::isTutorial()) {
            if (kvCharStatus* hero = kvCharStatus::Instance())
                hero->setTutorialComplete();
            kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kFade, false);
        } else {
            kvSceneChangeMgr::instance()->changeScene(summonScene(), nullptr, true, kFade, false);
        }
        refreshed();
        return;
    }
    // Both popups retry the same way and differ in the refusal: after kvException_NETWORK_FAIL the
    // player stays here with OK enabled again, after other codes the game goes home.
    const std::string title = SummonSteps::label("LAB_NETWORK_FAIL_TITLE");
    if (failure == kvException_NETWORK_FAIL)
        s_ShowPopup(SummonSteps::label("LAB_ERROR_TO_REQUEST").c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvSummonResultBase::TryToUpdateCardInfo),
                    eng_callfunc_selector(kvSummonResultBase::closePopupMenu));
    else
        s_ShowPopup(SummonSteps::label("LAB_NETWORK_RELOGIN_DESC").c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvSummonResultBase::TryToUpdateCardInfo),
                    eng_callfunc_selector(kvSummonResultBase::cbGoBackScreen));
}

void kvSummonResultBase::cbGoBackScreen() {
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kFade, false);
}

void kvSummonResultBase::closePopupMenu() {
    // Declining the retry gives OK back, so the player can try the refresh again.
    if (m_confirm)
        m_confirm->setEnabled(true);
}
