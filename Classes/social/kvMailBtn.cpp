/*
 * Shows one mail as a list row and carries out the player's action on it. setItemData stores the
 * record and picks the row's look by its kind. View, accept and reject share one path: the press
 * disables the button, a retry method shows progress and schedules a step, and the step enables
 * the button, sends through sendRequest and shows the outcome. Finished mails go through
 * UpdateList, which deletes the record and reloads the friend list screen. That reload can free
 * this row, so the steps that lead there hold a reference to it.
 */
#include "social/kvMailBtn.h"

#include "cards/kvCardDetailLayer.h"
#include "data/STATIC_CARDINFO.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/UserCardIcons.h"
#include "social/kvFriendListLayer.h"
#include "social/kvMailDetailPopupLayer.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserMessagesMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <functional>

namespace {

// Wait between showing the progress overlay and running a step, so that the overlay can appear
// before the request starts.
constexpr float kStepDelay = 0.1f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

// Read when a request is sent instead of being stored in the row, so the id is the one held at
// that moment.
std::string accountId() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info.accountId;
}

// These kinds share the system mail look. Kind 1, the friend request, has its own branch in
// setItemData, and the remaining kinds fall to the last one.
bool isSystemMail(int kind) {
    return kind == 0 || kind == 3 || kind == 4 || kind == 98 || kind == 99;
}

void enable(eng::MenuItem* item, bool on) {
    if (item)
        item->setEnabled(on);
}

// Outcome of one request. When thrown is set, sent is still false and result is 0, so callers can
// test the result code first and look at thrown only for the error text.
struct Request {
    bool sent = false;
    int result = 0; // the server's result code; 0 when nothing was sent
    int thrown = 0;
};

// Sends, keeping what a failed request threw, and hides the progress overlay.
Request sendRequest(const std::function<bool(kvNetworkSender*)>& send) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    Request request;
    try {
        request.sent = send(sender);
    } catch (kvException e) {
        request.thrown = e;
    }
    // Reached after a caught exception as well, so callers can open a popup without the overlay
    // still showing.
    hideProgress();
    // A send that failed gives 0 instead of a code left in the sender, so it cannot match the
    // codes 1, 4, 5 and 8 that callers test for.
    request.result = request.sent ? sender->getLastResultCode() : 0;
    return request;
}

} // namespace

// Returns null when init fails. Otherwise the row is autoreleased, so a caller that wants to keep
// it must retain it or add it to a parent.
kvMailBtn* kvMailBtn::create() {
    auto* row = new kvMailBtn();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

void kvMailBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
}

bool kvMailBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name &&
        (bind(name, "SPR_CICON_IMAGE_LML", node, icon_) ||
         bind(name, "SPR_CICON_TYPE_LML", node, attribute_) || bind(name, "GRA_NEW_LML", node, newMark_) ||
         bind(name, "TXT_FRIEND_RANK_LML", node, rank_) || bind(name, "TXT_FRIEND_NAME_LML", node, name_) ||
         bind(name, "TXT_FRIEND_TIME_LML", node, time_) ||
         bind(name, "TXT_CICON_INFO_LML", node, info_label_) ||
         bind(name, "TXT_FRIEND_MESSAGE_LML", node, message_) ||
         bind(name, "MENU_CICON_SELECT_LML", node, iconMenu_) ||
         bind(name, "MENU_REJECT_LML", node, rejectMenu_) ||
         bind(name, "MENU_ACCEPT_LML", node, acceptMenu_) || bind(name, "MENU_VIEW_LML", node, viewMenu_) ||
         bind(name, "BTN_ACCEPT_LML", node, accept_) || bind(name, "BTN_REJECT_LML", node, reject_) ||
         bind(name, "BTN_VIEW_LML", node, view_)))
        return true;
    return kvListButtonLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvMailBtn::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    static const LayoutBinding::Selector entries[] = {
        {"VIEW_LML", eng_menu_selector(kvMailBtn::pressedViewBtn)},
        {"ACCEPT_LML", eng_menu_selector(kvMailBtn::pressedAcceptBtn)},
        {"REJECT_LML", eng_menu_selector(kvMailBtn::pressedRejectBtn)},
        {"CICON_SELECT_LML", eng_menu_selector(kvMailBtn::pressedIconBtn)},
    };
    // A null handler means the name is not in the table, and the base is asked instead.
    if (eng::SEL_MenuHandler handler = LayoutBinding::findSelector(entries, name))
        return handler;
    return kvListButtonLayer::onResolveMenuItemSelector(target, name);
}

void kvMailBtn::setTouchAccetableArea(const eng::Rect& rect) {
    kvListButtonLayer::setTouchAccetableArea(rect);
    // Limits the row's button menus to the same area as the row itself. Swallowing keeps a press
    // on a button from also reaching what lies behind it.
    for (kvListBtnMenu* menu : {iconMenu_, rejectMenu_, acceptMenu_, viewMenu_}) {
        if (!menu)
            continue;
        menu->setTouchAccetableArea(rect);
        menu->setSwallowTouch(true);
        menu->setUseDrag(false);
    }
}

void kvMailBtn::setItemData(MESSAGE_INFO* info) {
    // The row only points at the record. Deleting the message ends the record, which is why
    // UpdateList sets this back to null and why the steps check it again before sending.
    info_ = info;
    if (!info)
        return;
    if (isSystemMail(info->kind)) {
        runAnimation("ANI_MESSAGE");
        OptionalNode::setLabel(name_, info->senderName);
        OptionalNode::setLabel(time_, info->date);
        OptionalNode::setLabel(message_, info->message);
        if (info_label_)
            info_label_->setVisible(false);
        if (icon_)
            _ExchangeSprite(icon_, "SYSTEM_MAIL_ICON.png", false);
        if (attribute_)
            attribute_->setVisible(false);
    } else if (info->kind == 1) {
        runAnimation("ANI_FRIENDADD");
        OptionalNode::setLabel(rank_, label("LAB_RANK_E") + std::to_string(info->senderLevel));
        OptionalNode::setLabel(name_, info->senderName);
        OptionalNode::setLabel(time_, label("LAB_ADDFRIEND_MAIL"));
        const STATIC_CARDINFO card = GetCardInfoByIndex(info->leaderCardIndex);
        // Card index 0 stands for no lead card, so neither the icon nor the level text is written
        // from the looked-up card.
        if (info->leaderCardIndex != 0) {
            UserCardIcons::show(icon_, attribute_, card);
        }
        if (info_label_) {
            info_label_->setVisible(true);
            // At the card's highest level the number gives way to a text: with maxLevel 50, level
            // 50 shows the LAB_MAX_LEVEL label and level 49 shows "49".
            if (info->leaderCardIndex != 0)
                info_label_->setString(label("LAB_LEVEL_E") + (info->leaderCardLevel == card.maxLevel
                                                                   ? label("LAB_MAX_LEVEL")
                                                                   : std::to_string(info->leaderCardLevel)));
            // Moves the label to order 2 among its siblings, so that it is drawn over those with a
            // lower order.
            if (info_label_->getParent())
                info_label_->getParent()->reorderChild(info_label_, 2);
        }
    } else {
        runAnimation("ANI_MESSAGE");
        OptionalNode::setLabel(message_, info->message);
    }
    if (newMark_)
        newMark_->setVisible(info->readFlag == 0);
}

void kvMailBtn::showRetry(int thrown, eng::SEL_CallFunc again) {
    // 0 means that the send returned false without throwing. That case and a network failure get
    // the general request error, and other exceptions get the relogin text.
    const char* contents = thrown == 0 || thrown == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST"
                                                                             : "LAB_NETWORK_RELOGIN_DESC";
    // Both callbacks are called on this row: again repeats the request, while DoNothing lets the
    // player give up.
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this, again,
                eng_callfunc_selector(kvMailBtn::DoNothing));
}

void kvMailBtn::showOk(const char* contents, const char* title) {
    // Has no target and no callbacks, because the results shown this way offer no retry.
    s_ShowPopup(label(contents).c_str(), label(title).c_str(), nullptr, nullptr, nullptr);
}

// View: the read request, then the detail popup.

void kvMailBtn::pressedViewBtn(eng::Ref*) {
    // Stays disabled until viewStep runs, so a second press cannot schedule another read request
    // meanwhile.
    enable(view_, false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    retryView();
}

// Serves both the first press and the retry popup's callback, so a retry takes the same path
// without the sound.
void kvMailBtn::retryView() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvMailBtn::viewStep), kStepDelay);
}

void kvMailBtn::viewStep(float) {
    // Done before the checks, so that the early returns and the retry path leave the button
    // usable.
    enable(view_, true);
    if (!info_) {
        hideProgress();
        return;
    }
    // The lambda may capture this because sendRequest calls it before returning.
    const Request request = sendRequest(
        [this](kvNetworkSender* sender) { return sender->SendReadMessage(accountId(), info_->messageId); });
    if (!request.sent) {
        showRetry(request.thrown, eng_callfunc_selector(kvMailBtn::retryView));
        return;
    }
    ViewMailDetail();
    // Marks the local copy as read before the screen refreshes its message count below, so that
    // the count can take this mail into account.
    kvUserMessagesMgr::Instance()->SetReadUnreadMessage(info_->messageId);
    if (newMark_)
        newMark_->setVisible(false);
    if (kvFriendListLayer* screen = kvFriendListLayer::currentInstance())
        screen->UpdateMessageCount();
}

// Called by the card detail's confirm button, as registered in ShowCardDetailPopup. The mail
// detail opens from a scheduled step, not inside that button's own callback.
void kvMailBtn::ViewMailDetailDelay() {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvMailBtn::viewMailDetailStep), kStepDelay);
}

void kvMailBtn::viewMailDetailStep(float) {
    ViewMailDetail();
}

void kvMailBtn::ViewMailDetail() {
    // Removes the overlay shown by ViewMailDetailDelay; on the way from viewStep, sendRequest has
    // already hidden it.
    hideProgress();
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_MAIL_DETAIL);
    // Links the new popup to this row. The cast gives null if another kind of popup is current,
    // and then nothing is linked.
    if (auto* popup = dynamic_cast<kvMailDetailPopupLayer*>(popups->getCurrentPopup()))
        popup->SetMailListItem(this);
}

// Accept and reject of a friend request.

void kvMailBtn::pressedAcceptBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Tested before the button is disabled or anything is sent, so a true result ends the press
    // with the button still usable.
    if (CheckMaxFriend(nullptr, nullptr))
        return;
    enable(accept_, false);
    if (!info_ || info_->kind != 1)
        return;
    retryAccept();
}

void kvMailBtn::retryAccept() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvMailBtn::acceptStep), kStepDelay);
}

void kvMailBtn::acceptStep(float) {
    // A success rebuilds the table and with it this row.
    eng::RefPtr<kvMailBtn> keep(this);
    enable(accept_, true);
    if (!info_) {
        hideProgress();
        return;
    }
    const Request request = sendRequest([this](kvNetworkSender* sender) {
        return sender->SendAcceptFriendRequest(info_->senderId, accountId(), info_->messageId);
    });
    // 1 completes the accept. 8, 5 and 4 are answers with a message of their own and no retry.
    // Anything else, including 0 for a request that was not sent, offers to repeat it.
    const int result = request.result;
    if (result == 1) {
        // The new friend's entry is built from the sender and lead card data in the mail. This has
        // to come before UpdateList, which deletes the mail and clears info_.
        FriendInfo f;
        f.accountId = info_->senderId;
        f.nickname = info_->senderName;
        f.level = static_cast<short>(info_->senderLevel);
        f.cardIndex = info_->leaderCardIndex;
        f.cardLevel = static_cast<short>(info_->leaderCardLevel);
        f.skillLevel = static_cast<short>(info_->leaderSkillLevel);
        f.hp = info_->leaderHp;
        f.attack = info_->leaderAttack;
        f.heal = info_->leaderHeal;
        f.firstTime = acceptedFriendTime(kvNetworkMgr::Instance()->getResponseData());
        f.secondTime = "";
        kvUserFriendsMgr::Instance()->onFriendInfoUpdate(&f);
        UpdateList();
    } else if (result == 8) {
        showOk("LAB_FRIENDNUM_MAXED_DESC", "LAB_FRIENDNUM_MAXED_TITLE");
    } else if (result == 5) {
        showOk("LAB_MORE_FRIEND_DESC", "LAB_MORE_FRIEND_TITLE");
    } else if (result == 4) {
        showOk("LAB_MORE_MESSAGE_DESC", "LAB_MORE_MESSAGE_TITLE");
    } else {
        showRetry(request.thrown, eng_callfunc_selector(kvMailBtn::retryAccept));
    }
}

// Takes item 0 of the server's answer as text; acceptStep stores it as the new friend's firstTime,
// which the mail itself does not supply.
std::string kvMailBtn::acceptedFriendTime(const Json::Value& answer) {
    return kvJsonText::toText(kvJsonText::item(answer, 0));
}

void kvMailBtn::pressedRejectBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    enable(reject_, false);
    if (!info_ || info_->kind != 1)
        return;
    retryReject();
}

void kvMailBtn::retryReject() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvMailBtn::rejectStep), kStepDelay);
}

void kvMailBtn::rejectStep(float) {
    // Needed for the same reason as in acceptStep: UpdateList can free the row before this step
    // has returned.
    eng::RefPtr<kvMailBtn> keep(this);
    enable(reject_, true);
    if (!info_) {
        hideProgress();
        return;
    }
    // A rejection is sent as the removal of the message, so it needs the message id but not the
    // sender's.
    const Request request = sendRequest(
        [this](kvNetworkSender* sender) { return sender->SendRemoveMessage(accountId(), info_->messageId); });
    // Only 1 removes the row's mail locally. 4 gets a message without a retry, and other results,
    // 0 included, offer the request again.
    if (request.result == 1)
        UpdateList();
    else if (request.result == 4)
        showOk("LAB_MORE_MESSAGE_DESC", "LAB_MORE_MESSAGE_TITLE");
    else
        showRetry(request.thrown, eng_callfunc_selector(kvMailBtn::retryReject));
}

void kvMailBtn::pressedIconBtn(eng::Ref*) {
    // Only a friend request opens a card from its icon; system mails show a fixed picture there.
    if (!info_ || info_->kind != 1)
        return;
    kvCardDetailLayer::setTargetCardByIndex(info_->leaderCardIndex, info_->leaderCardLevel,
                                            info_->leaderSkillLevel, 1);
    ShowCardDetail();
}

// After a gift.

void kvMailBtn::UpdateList() const {
    if (!info_)
        return;
    // Keep this row until the reload that frees it has returned.
    eng::RefPtr<kvMailBtn> keep(const_cast<kvMailBtn*>(this));
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    // Friend requests are deleted by kind and sender, other mails by message id. The sender's id
    // is passed as a separate string because the record that holds it goes away during the call.
    const bool removed = info_->kind == 1 ? box->deleteMessage(1, std::string(info_->senderId))
                                          : box->deleteMessage(info_->messageId);
    // The record is gone; the row no longer shows a mail.
    const_cast<kvMailBtn*>(this)->info_ = nullptr;
    // If nothing was removed, the list has no change to show and the reload is skipped. info_ is
    // null by now in either case, so later presses on this row send nothing.
    if (!removed)
        return;
    if (kvFriendListLayer* screen = kvFriendListLayer::currentInstance())
        screen->reloadData();
}

void kvMailBtn::ConfirmSucceedToGetRewards() const {
    // Gift kinds 5 and 6 first load the player's cards from the server, and the mail leaves the
    // list only when that succeeds. For other kinds it is removed at once.
    if (info_ && (info_->giftKind == 5 || info_->giftKind == 6))
        TryToUpdateCardInfo();
    else
        UpdateList();
}

void kvMailBtn::TryToUpdateCardInfo() const {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // Scheduling changes the node, so the const of this method has to be cast away.
    const_cast<kvMailBtn*>(this)->scheduleOnce(eng_schedule_selector(kvMailBtn::updateCardStep), kStepDelay);
}

void kvMailBtn::updateCardStep(float dt) {
    // Protects the row for the whole call, since network_updateCardInfo reaches UpdateList after a
    // successful load.
    eng::RefPtr<kvMailBtn> keep(this);
    network_updateCardInfo(dt);
}

void kvMailBtn::network_updateCardInfo(float) const {
    bool loaded = false;
    try {
        loaded = kvUserStatus::Instance()->initCardFromNetwork();
    } catch (kvException) {
        // An exception is treated like a load that returned false; the error text below is chosen
        // by the sender's result code instead.
        loaded = false;
    }
    hideProgress();
    if (loaded) {
        UpdateList();
        return;
    }
    // Each request starts with its result cleared, so 0 means that no answer arrived.
    const char* contents = kvNetworkSender::Instance()->getLastResultCode() != 0 ? "LAB_NETWORK_RELOGIN_DESC"
                                                                                 : "LAB_NETWORK_FAIL_DESC";
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(),
                const_cast<kvMailBtn*>(this), eng_callfunc_selector(kvMailBtn::retryCardInfo),
                eng_callfunc_selector(kvMailBtn::DoNothing));
}

// Gives the popup a non-const callback without arguments, which leads back to the const method.
void kvMailBtn::retryCardInfo() {
    TryToUpdateCardInfo();
}

void kvMailBtn::ShowCardDetailPopup() const {
    if (!info_)
        return;
    // For this gift, giftValue serves as the card index and giftLevel as the card level, while the
    // skill level is fixed at 1.
    kvCardDetailLayer::setTargetCardByIndex(info_->giftValue, info_->giftLevel, 1, 1);
    ShowCardDetail();
    // Registered once the card detail has been opened, so that its confirm button brings the
    // player back to this mail's detail.
    kvPopUpMgr::instance()->setPopupDelegate(POPUP_CARD_DETAIL, POPUP_BTN_CONFIRM,
                                             const_cast<kvMailBtn*>(this),
                                             eng_callfunc_selector(kvMailBtn::ViewMailDetailDelay));
}
