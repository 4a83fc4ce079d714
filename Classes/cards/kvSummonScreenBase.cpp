/*
 * Runs the shared part of a summon, from the check for a free card slot to the change to the
 * result scene. scheduleSummon locks the button and shows the overlay, and its callback runs a
 * step later. sendSummon turns the request's outcome into true, a popup or an unlocked button.
 * After true, showSummoned starts the result animation, whose end triggers the scene change. The
 * steps are joined by callbacks, so the button and overlay state has to stay consistent between
 * them.
 */
#include "cards/kvSummonScreenBase.h"

#include "cards/SummonSteps.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;
// The exception value that sendSummon answers with the box-full popup instead of a network
// message.
constexpr int kCardBoxFull = 15;

} // namespace

kvSummonScreenBase::kvSummonScreenBase(SCENE_TYPE resultScene)
    : kvReloginMgr(this, this), resultScene_(resultScene) {}

kvSummonScreenBase::~kvSummonScreenBase() = default;

// The chain stops at the first bind that returns true. The rune's layout name takes no suffix,
// unlike the three texts: with suffix "_A" the count is looked up as "TXT_CARDCOUNT_A".
bool kvSummonScreenBase::bindShared(const char* name, eng::Node* node, const std::string& suffix) {
    return LayoutBinding::bind(name, "SPR_RESULT_RUNE_ICON", node, rune_) ||
           LayoutBinding::bind(name, "TXT_CARDCOUNT" + suffix, node, cardCount_) ||
           LayoutBinding::bind(name, "TXT_CARDCOUNT_MAX" + suffix, node, cardSlot_) ||
           LayoutBinding::bind(name, "TXT_SUMMON_STATE1" + suffix, node, state_);
}

void kvSummonScreenBase::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    setTouchEnabled(false);
}

void kvSummonScreenBase::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvSummonScreenBase::CheckRelogin), kStepDelay);
}

void kvSummonScreenBase::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

// The button goes off first, so a second press during the delay cannot schedule another request.
// The delay gives the overlay time to be drawn before send runs.
void kvSummonScreenBase::scheduleSummon(const char* progress, eng::SEL_SCHEDULE send) {
    if (summonButton_)
        summonButton_->setEnabled(false);
    showProgress(progress);
    scheduleOnce(send, kStepDelay);
}

void kvSummonScreenBase::showBoxCount() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    // Without a card manager the count shows as 0, whereas roomInBox then reports no room.
    if (cardCount_)
        cardCount_->setString(std::to_string(cards ? cards->getCardCount() : 0));
    if (cardSlot_)
        cardSlot_->setString(std::to_string(user.cardSlot));
}

bool kvSummonScreenBase::roomInBox() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    // Strictly less, because the summon adds a card: with 50 slots, 49 cards pass and 50 bring up
    // the popup.
    if (cards && cards->getCardCount() < user.cardSlot)
        return true;
    kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    return false;
}

void kvSummonScreenBase::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_SUMMON_MAIN, nullptr, true, kFade, false);
}

// The request runs inside the try block, and a thrown kvException is kept as a number so that one
// chain below handles it together with an unreadable answer.
bool kvSummonScreenBase::sendSummon(const std::function<bool()>& send, eng::SEL_CallFunc retry) {
    int failure = 0;
    bool summoned = false;
    try {
        summoned = send();
        // The answer is examined only after a successful send; a plain refusal keeps failure at 0
        // and is told apart further down.
        if (summoned && !SummonSteps::answerReadable())
            failure = kvException_UNREADABLE_ANSWER;
    } catch (kvException e) {
        failure = e;
    }
    hideProgress();
    const std::string title = SummonSteps::label("LAB_NETWORK_FAIL_TITLE");
    if (failure == kCardBoxFull) {
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    } else if (failure == kvException_NETWORK_FAIL) {
        // The popup's first callback is the caller's retry, its second unlocks the summon button.
        s_ShowPopup(SummonSteps::label("LAB_ERROR_TO_REQUEST").c_str(), title.c_str(), this, retry,
                    eng_callfunc_selector(kvSummonScreenBase::closePopupMenu));
    } else if (failure != 0) {
        // The remaining failures offer no retry, only the way back to the title scene.
        s_ShowPopup(SummonSteps::label("LAB_NETWORK_RELOGIN_DESC").c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvSummonScreenBase::restartApp), nullptr);
    } else if (!summoned) {
        closePopupMenu();
    }
    // Both parts are needed, since an unreadable answer leaves summoned true.
    return summoned && failure == 0;
}

// Call it only after sendSummon returned true, because the card index is taken from that answer.
void kvSummonScreenBase::showSummoned(const char* report, int price) {
    const int dataIndex = SummonSteps::answerDataIndex();
    SummonSteps::showRune(rune_, dataIndex);
    SummonSteps::disableMenuBar();
    kvFiveRocks::instance()->Send5Rocks_Summon(dataIndex, report, price, 1);
    runAnimation("ANI_SUMMON_RESULT");
}

void kvSummonScreenBase::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    // Other sequences ending on this layer must not leave the screen. The null test comes first,
    // as a std::string cannot be built from a null pointer.
    if (name && std::string(name) == "ANI_SUMMON_RESULT")
        kvSceneChangeMgr::instance()->changeScene(resultScene_, nullptr, false, 0, false);
}

void kvSummonScreenBase::closePopupMenu() {
    if (summonButton_)
        summonButton_->setEnabled(true);
}

void kvSummonScreenBase::restartApp() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, 0, false);
}
