/*
 * Shows the cards of a result screen and, on confirm, refreshes the player's data before leaving
 * it. Confirming starts TryToUpdateCardInfo, and one delayed step then logs in and loads the
 * cards, with m_step recording how far it got. Success hands over to leaveAfterRefresh; failure
 * opens a popup that offers another try or a way out.
 */
#include "cards/kvCardResultBase.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvSmallCardFrame.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Layout names are numbered from 1, so GROUP_MATERIAL_CARD with 1 gives GROUP_MATERIAL_CARD1.
std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

int shown(int dataIndex) {
    // A maximum level of 0 or less marks an index without usable card data; the frame then gets
    // index 0 instead.
    return GetCardInfoByIndex(dataIndex).maxLevel > 0 ? dataIndex : 0;
}

} // namespace

kvCardResultBase::kvCardResultBase() {
    for (int i = 1; i <= kMaterials; ++i) {
        m_members.declare(numbered("GROUP_MATERIAL_CARD", i));
        m_members.declare(numbered("GROUP_MATERIAL_EFFECT", i));
    }
}

kvCardResultBase::~kvCardResultBase() = default;

void kvCardResultBase::addBigCard(eng::Node* group, int dataIndex) {
    if (!group)
        return;
    if (kvBigCardFrame* frame = kvBigCardFrame::getCardFrame()) {
        frame->setDataIndex(shown(dataIndex));
        group->addChild(frame);
    }
}

void kvCardResultBase::showMaterials(const std::array<int, kMaterials>& dataIndexes) {
    for (int i = 0; i < kMaterials; ++i) {
        const int m = dataIndexes[i];
        // Set for empty slots too, before they are skipped, so an unused slot has its effect
        // hidden. Array slot 0 belongs to layout number 1.
        m_members.show(numbered("GROUP_MATERIAL_EFFECT", i + 1), m != 0);
        eng::Node* group = m_members.node(numbered("GROUP_MATERIAL_CARD", i + 1));
        if (m == 0 || !group)
            continue;
        if (kvSmallCardFrame* frame = kvSmallCardFrame::getCardFrame()) {
            frame->setDataIndex(shown(m));
            frame->setCardState(false, CARD_STATE_NONE, false, LABEL_NONE, false);
            group->addChild(frame);
        }
    }
}

void kvCardResultBase::pressedConfirmBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    TryToUpdateCardInfo();
}

void kvCardResultBase::TryToUpdateCardInfo() {
    // A retry comes back through here and therefore logs in again, even if only the card load had
    // failed.
    m_step = LOGIN;
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvCardResultBase::network_updateCardInfo), kStepDelay);
}

void kvCardResultBase::network_updateCardInfo(float) {
    kvUserStatus* user = kvUserStatus::Instance();
    int failure = 0;
    try {
        if (m_step == LOGIN) {
            if (user->login())
                m_step = CARDS;
            else
                failure = kvNetworkSender::Instance()->getLastResultCode();
        }
        // Runs in the same call once the login has moved m_step on, so both requests share one
        // progress display.
        if (!failure && m_step == CARDS) {
            if (user->initCardFromNetwork())
                m_step = DONE;
            else
                failure = kvNetworkSender::Instance()->getLastResultCode();
        }
    } catch (kvException e) {
        // A thrown exception ends the sequence as a failure code and is sorted by the same test as
        // a returned one.
        failure = e;
    }
    hideProgress();
    // Tests the step, not the code: a failed request whose last result code is 0 must still count
    // as a failure.
    if (m_step == DONE) {
        leaveAfterRefresh();
        return;
    }
    // Both popups retry with their first callback. The second closes the popup after a network
    // failure and goes to the home scene after any other.
    if (failure == kvException_NETWORK_FAIL)
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvCardResultBase::TryToUpdateCardInfo),
                    eng_callfunc_selector(kvCardResultBase::closePopup));
    else
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvCardResultBase::TryToUpdateCardInfo),
                    eng_callfunc_selector(kvCardResultBase::cbGoBackScreen));
}

void kvCardResultBase::cbGoBackScreen() {
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kFade, false);
}
