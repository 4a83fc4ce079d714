/*
 * Drives one stage row from the press to the helper list. A press stores the stage in the shared
 * s_pressed, checks the stamina, writes the choice into the player state and asks for helpers,
 * whose arrival opens the helper list. When stamina is short the path turns into popups: a
 * confirmed refill tests the Voz, sends the request a step later and ends in a success or retry
 * popup. The reward button sets the same s_pressed, so the stage chosen from its popup is the one
 * chooseStage uses.
 */
#include "world/kvSmallAreaBtn.h"

#include "cards/kvCardDetailLayer.h"
#include "data/ConfigNumber.h"
#include "data/SAREA_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "shop/StaminaRefill.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSareaRewardLayer.h"

#include "eng/base/Log.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <string>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kSceneFade = 0.2f;
// The stamina-event kind of the area events: stages there cost half, rounded up.
constexpr int kStaminaEvent = 2;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

// A matching name counts as handled even when bind yields no label; the text is then simply not
// set.
bool bindLabel(const char* name, const char* member, eng::Node* node, const char* key) {
    eng::TextLabel* fixed = nullptr;
    if (!bind(name, member, node, fixed))
        return false;
    if (fixed)
        fixed->setString(label(key));
    return true;
}

using OptionalNode::setLabel;
using OptionalNode::setShown;

// Returns a snapshot: later changes to the player state do not show in it.
USER_INFO userInfo() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info;
}

} // namespace

// Shared by all rows. chooseStage and checkStamina read this and not the row's own tag, so it must
// be set before either is called.
int kvSmallAreaBtn::s_pressed = 0;

void kvSmallAreaBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
    setCallBack(this, eng_menu_selector(kvSmallAreaBtn::pressedSmallAreaBtn));
    // Loading resets both flags, so showNewIcon or showClearIcon has to be called after it to
    // last.
    new_ = false;
    cleared_ = false;
}

bool kvSmallAreaBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // The chain stops at the first name that matches; names matching none of these go on to the
    // base class.
    if (name &&
        (bind(name, "TXT_AREA_NAME_LS", node, name_) || bind(name, "TXT_BATTLENUM_GBI", node, battles_) ||
         bind(name, "TXT_STAMINANUM_GBI", node, stamina_) ||
         bind(name, "GRA_SAREA_NEW_LSA", node, newMark_) ||
         bind(name, "GRA_SAREA_CLEAR_LSA", node, clearMark_) ||
         bind(name, "GRA_SAREA_ATTRIBUTE_LSA", node, boss_) ||
         bind(name, "MENU_REWARDINFO_LSA", node, rewardMenu_) ||
         bindLabel(name, "LAB_BATTLE_GBI", node, "LAB_STAGENUM_PSR") ||
         bindLabel(name, "LAB_STAMINA_GBI", node, "LAB_STAMINA_PSR") ||
         bindLabel(name, "LAB_MONSTER_ATTR_LSA", node, "LAB_MONSTER_ATTR") ||
         bindLabel(name, "LAB_REWARDINFO1", node, "LAB_REWARDINFO1") ||
         bindLabel(name, "LAB_REWARDINFO2", node, "LAB_REWARDINFO2")))
        return true;
    return kvListButtonLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvSmallAreaBtn::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name && std::string(name) == "REWARDINFO_LSA")
        return eng_menu_selector(kvSmallAreaBtn::pressedRewardInfoBtn);
    return kvListButtonLayer::onResolveMenuItemSelector(target, name);
}

void kvSmallAreaBtn::setTouchAccetableArea(const eng::Rect& rect) {
    kvListButtonLayer::setTouchAccetableArea(rect);
    if (kvListBtnMenu* menu = getMenu())
        menu->setTouchAccetableArea(rect);
    // The information button answers before the row under it.
    if (rewardMenu_) {
        // A menu at -128 puts the button at -129, the same value used when the row has no menu.
        rewardMenu_->setTouchPriority(getMenu() ? getMenu()->getTouchPriority() - 1 : -129);
        rewardMenu_->setSwallowTouch(true);
        rewardMenu_->setTouchAccetableArea(rect);
        rewardMenu_->setUseDrag(false);
    }
}

void kvSmallAreaBtn::setAreaData(const char* name, int battles, int stamina, const char* image) {
    setLabel(name_, name ? name : "");
    setLabel(battles_, std::to_string(battles));
    setLabel(stamina_, std::to_string(stamina));
    // Names from the stage rows: only plain relative names are opened.
    const std::string file = image ? image : "";
    // A refused or empty image name leaves the sprite as it was.
    if (boss_ && isPlainImageName(file))
        _ExchangeSprite(boss_, file, false);
}

// The new and cleared marks exclude each other, so each of the two methods sets both flags and
// both nodes. The flags later decide what chooseStage records.
void kvSmallAreaBtn::showNewIcon() {
    new_ = true;
    cleared_ = false;
    setShown(newMark_, true);
    setShown(clearMark_, false);
}

void kvSmallAreaBtn::showClearIcon() {
    new_ = false;
    cleared_ = true;
    setShown(newMark_, false);
    setShown(clearMark_, true);
}

// The row, its menu and the reward button take touches separately, so all three are switched.
// chargeStamina turns them back on before it looks at the answer, which keeps the row usable after
// a failure.
void kvSmallAreaBtn::setRowTouches(bool on) {
    setTouchEnabled(on);
    if (kvListBtnMenu* menu = getMenu())
        menu->setEnabled(on);
    if (rewardMenu_)
        rewardMenu_->setEnabled(on);
}

// The stage choice.

void kvSmallAreaBtn::pressedSmallAreaBtn(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The tag holds the stage index. A call without a node as sender falls back to the row's own
    // tag.
    if (auto* node = dynamic_cast<eng::Node*>(sender))
        s_pressed = node->getTag();
    else
        s_pressed = getTag();
    chooseStage();
}

void kvSmallAreaBtn::chooseStage() {
    // On a failed check nothing is recorded, so the player state keeps its earlier choice; the
    // check has already opened the popup.
    if (!checkStamina())
        return;
    kvUserStatus* user = kvUserStatus::Instance();
    user->selectSArea = s_pressed;
    // A cleared row records skipStory 1, isFirstPlay 0, isCleared 1; a new row records 0, 1, 0; a
    // row with neither mark records 0, 0, 0.
    user->skipStory = (cleared_ && !new_) ? 1 : 0;
    user->isFirstPlay = new_ ? 1 : 0;
    user->isCleared = cleared_ ? 1 : 0;
    eng::Log::emit("quest", "stage " + std::to_string(s_pressed) + " chosen" + (new_ ? " (new)" : "") +
                                (cleared_ ? " (cleared)" : ""));
    // The stage is recorded before the helpers are requested; openHelperSelectLayer carries on as
    // the callback.
    kvUserHelperMgr::Instance()->updateHelperList(
        kvMoveAreaLayer::getLiveLayer(), this, eng_callfunc_selector(kvSmallAreaBtn::openHelperSelectLayer));
}

bool kvSmallAreaBtn::checkStamina() {
    const USER_INFO info = userInfo();
    SAREA_INFO stage;
    kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, s_pressed);
    int need = stage.requiredStamina;
    if (kvEventMgr::Instance()->getAreaEventAtArea(kvStaticSAreaDB::Instance()->getBAreaIdx()) ==
        kStaminaEvent)
        need -= need / 2;
    eng::Log::emit("quest", "stamina check: need " + std::to_string(need) + ", have " +
                                std::to_string(info.stamina) + " of " + std::to_string(info.maxStamina));
    // Tested before the current stamina, because a refill cannot help when the cost is above the
    // maximum. With a cost of 30 and a maximum of 25 the player gets the plain notice and no offer
    // to spend Voz.
    if (need > info.maxStamina) {
        showLessMaxStaminaPopup();
        return false;
    }
    if (need > info.stamina) {
        showLessStaminaPopup();
        return false;
    }
    return true;
}

void kvSmallAreaBtn::openHelperSelectLayer() {
    // The list is reloaded before the opening animation starts, so it slides in with the new
    // helpers. Either layer may be gone by the time the callback runs.
    if (kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer())
        helpers->reloadData();
    if (kvMoveAreaLayer* quest = kvMoveAreaLayer::getLiveLayer())
        quest->runAnimation("HELPER_OPEN");
}

// The stage's rewards.

void kvSmallAreaBtn::pressedRewardInfoBtn(eng::Ref*) {
    // Sets the shared stage first, because the reward popup can call chooseStage on this row,
    // which reads s_pressed.
    s_pressed = getTag();
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->setSareaidx(s_pressed);
    popups->showPopUp(POPUP_SAREA_REWARD);
    // Hands the popup this row, through which it reaches the card detail and the stage choice.
    if (auto* reward = dynamic_cast<kvSareaRewardLayer*>(popups->getCurrentPopup()))
        reward->SetSareaListItem(this);
}

void kvSmallAreaBtn::ShowCardDetailPopup() const {
    // The detail popup is opened first and its confirm button is then tied to
    // SmallAreaDetailDelay, which brings the rewards back after a short wait. The delegate needs a
    // non-const target, hence the cast.
    ShowCardDetail();
    kvPopUpMgr::instance()->setPopupDelegate(POPUP_CARD_DETAIL, POPUP_BTN_CONFIRM,
                                             const_cast<kvSmallAreaBtn*>(this),
                                             eng_callfunc_selector(kvSmallAreaBtn::SmallAreaDetailDelay));
}

void kvSmallAreaBtn::SmallAreaDetailDelay() {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvSmallAreaBtn::SmallAreaDetail), kStepDelay);
}

void kvSmallAreaBtn::SmallAreaDetail(float) {
    // Takes down the progress display that SmallAreaDetailDelay put up. The stage index is not
    // passed to the popup manager again; it relies on the one set by pressedRewardInfoBtn.
    hideProgress();
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_SAREA_REWARD);
    if (auto* reward = dynamic_cast<kvSareaRewardLayer*>(popups->getCurrentPopup()))
        reward->SetSareaListItem(this);
}

// Popups.

void kvSmallAreaBtn::okPopup(const char* title, const char* contents, eng::SEL_CallFunc ok) {
    // Takes label keys, not finished texts. With a null ok no delegate is set here for the confirm
    // button.
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_CONTENTS_OK2);
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, label(title));
        popup->setText(POPUP_LABEL_CONTENTS, label(contents));
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
    if (ok)
        popups->setPopupDelegate(POPUP_CONTENTS_OK2, POPUP_BTN_CONFIRM, this, ok);
}

void kvSmallAreaBtn::showLessStaminaPopup() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_STAMINA_LESS);
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, label("LAB_TITLE_STAMINA_LESS"));
        popup->setText(POPUP_LABEL_CONTENTS, label("LAB_CONTENTS_STAMINA_LESS"));
        popup->setText(POPUP_LABEL_YES, label("LAB_USE_BTN"));
        popup->setText(POPUP_LABEL_NO, label("LAB_CANCEL_BTN"));
    }
    // Confirm alone gets a handler here; cancelling starts no refill.
    popups->setPopupDelegate(POPUP_STAMINA_LESS, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvSmallAreaBtn::cbStaminaUse));
}

void kvSmallAreaBtn::showLessMaxStaminaPopup() {
    okPopup("LAB_MAX_STAMINA_LESS_TITLE", "LAB_MAX_STAMINA_LESS_DESC",
            eng_callfunc_selector(kvSmallAreaBtn::LessMaxStaminaPopupSuccess));
}

void kvSmallAreaBtn::showPopupChargeStaminaSuccess() {
    okPopup("LAB_FULL_STAMINA_TITLE", "LAB_FULL_STAMINA", nullptr);
}

// The refill with Voz.

void kvSmallAreaBtn::cbStaminaUse() {
    const USER_INFO info = userInfo();
    const int price = ConfigNumber::readInt("STAMINA_FULL_VOZ");
    // Tested locally before any request is sent. Having exactly the price is enough: 5 Voz pass
    // for a price of 5, 4 do not.
    if (info.voz < price) {
        // This runs from a popup's button, so the next popup is opened a step later instead of
        // inside that callback.
        scheduleOnce(eng_schedule_selector(kvSmallAreaBtn::cbPopupLessVoz), kStepDelay);
        return;
    }
    // The send returns its answer directly, so the progress display goes up and the touches go off
    // now and the request follows after kStepDelay. Without the touch lock the row could be
    // pressed again during the wait.
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    setRowTouches(false);
    scheduleOnce(eng_schedule_selector(kvSmallAreaBtn::chargeStamina), kStepDelay);
}

void kvSmallAreaBtn::cbPopupLessVoz(float) {
    okPopup("LAB_TITLE_NEEDRUA", "LAB_CONTENTS_NEEDRUA",
            eng_callfunc_selector(kvSmallAreaBtn::cbGotoVozShop));
}

void kvSmallAreaBtn::cbGotoVozShop() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_ITEM_SHOP, nullptr, true, kSceneFade, false);
}

void kvSmallAreaBtn::chargeStamina(float) {
    // Taken before the request, so it still holds the old Voz count for apply and for the log line
    // once the refill has gone through.
    const USER_INFO info = userInfo();
    const int price = ConfigNumber::readInt("STAMINA_FULL_VOZ");
    const StaminaRefill::Answer answer = StaminaRefill::send(info);
    // Undone ahead of the result test, so success and failure both leave the progress display
    // hidden and the row active.
    hideProgress();
    setRowTouches(true);
    if (answer.accepted) {
        StaminaRefill::apply(info, price);
        kvUserStatus* user = kvUserStatus::Instance();
        eng::Log::emit("quest", "stamina refilled: Voz " + std::to_string(info.voz) + " -> " +
                                    std::to_string(static_cast<int>(user->voz())) + ", stamina " +
                                    std::to_string(user->getStamina()));
        showPopupChargeStaminaSuccess();
        return;
    }
    // An exception is retryable when it is the network failure. Without one, the last result code
    // decides: 0 is retryable, other codes are not.
    if (answer.exception != 0)
        failurePopup(answer.exception == kvException_NETWORK_FAIL);
    else
        failurePopup(kvNetworkSender::Instance()->getLastResultCode() == 0);
}

// Both ask again; "yes" runs the Voz test once more.
void kvSmallAreaBtn::failurePopup(bool retryable) {
    // The flag changes the message and what "no" does: a retryable failure just closes the popup,
    // the other one leaves for the home screen.
    if (retryable)
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvSmallAreaBtn::cbStaminaUse),
                    eng_callfunc_selector(kvSmallAreaBtn::closePopupMenu));
    else
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvSmallAreaBtn::cbStaminaUse),
                    eng_callfunc_selector(kvSmallAreaBtn::cbGoBackScreen));
}

void kvSmallAreaBtn::cbGoBackScreen() {
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kSceneFade, false);
}
