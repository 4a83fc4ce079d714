/*
 * Runs one friend row, from layout binding to the removal of the friend. setItemData copies the id
 * and card values out of the record, and the button handlers later work from these copies, not
 * from the record. Deleting goes through a confirmation popup, a progress overlay and a delayed
 * request; success reloads the friend screen, failure offers the same request again. The delete
 * button stays disabled along this path until the player declines.
 */
#include "social/kvFriendBtn.h"

#include "cards/kvCardDetailLayer.h"
#include "data/STATIC_CARDINFO.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "framework/LayoutBinding.h"
#include "framework/TimeLabel.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/UserCardIcons.h"
#include "social/kvFriendListLayer.h"
#include "social/kvUserFriendsMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

} // namespace

// Returns null if init fails. Otherwise the row is autoreleased, so the caller has to add it to a
// parent or retain it to keep it.
kvFriendBtn* kvFriendBtn::create() {
    auto* row = new kvFriendBtn();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// The chain stops at the first bind that accepts the name; names it doesn't know, and a null name,
// go on to the base class.
bool kvFriendBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name &&
        (bind(name, "TXT_FRIEND_NAME_LFL", node, name_) || bind(name, "TXT_FRIEND_RANK_LFL", node, rank_) ||
         bind(name, "TXT_FRIEND_TIME_LFL", node, time_) || bind(name, "TXT_CICON_INFO_LFL", node, info_) ||
         bind(name, "SPR_CICON_IMAGE_LFL", node, icon_) ||
         bind(name, "SPR_CICON_TYPE_LFL", node, attribute_) ||
         bind(name, "MENU_CICON_SELECT_LFL", node, iconMenu_) ||
         bind(name, "MENU_DELETE_LFL", node, deleteMenu_) ||
         bind(name, "BTN_DELETE_LFL", node, deleteButton_)))
        return true;
    return kvListButtonLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFriendBtn::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // These names come from the layout and must match it exactly, otherwise the button falls
    // through to the base class.
    if (name && std::string(name) == "DELETE_LFL")
        return eng_menu_selector(kvFriendBtn::pressedDeleteBtn);
    if (name && std::string(name) == "CICON_SELECT_LFL")
        return eng_menu_selector(kvFriendBtn::pressedUserIconBtn);
    return kvListButtonLayer::onResolveMenuItemSelector(target, name);
}

void kvFriendBtn::setItemData(const GAME_USER_INFO& record, int order) {
    UserCardIcons::showSortInfo(info_, record, order);
    if (rank_)
        rank_->setString(label("LAB_RANK_E") + std::to_string(record.rank));
    if (name_)
        name_->setString(record.nickName);
    // A row without a lead card still removes the friend by its own id.
    uniqueId_ = record.uniqueId;
    // Card index 0 marks a record without a lead card. All three values then become 1 together,
    // whatever level the record holds, so the icon and the detail screen have a card to show.
    const bool hasCard = record.cardIndex != 0;
    cardIndex_ = hasCard ? record.cardIndex : 1;
    cardLevel_ = hasCard ? record.cardLevel : 1;
    skillLevel_ = hasCard ? record.skillLevel : 1;
    if (time_)
        time_->setString(getTimeLabelFromString(record.lastLogin));
    const STATIC_CARDINFO card = GetCardInfoByIndex(cardIndex_);
    UserCardIcons::show(icon_, attribute_, card);
}

// The row's two inner menus get the same touch area as the row itself. Either may be absent from
// the layout.
void kvFriendBtn::setTouchAccetableArea(const eng::Rect& rect) {
    kvListButtonLayer::setTouchAccetableArea(rect);
    for (kvListBtnMenu* menu : {iconMenu_, deleteMenu_}) {
        if (!menu)
            continue;
        menu->setTouchAccetableArea(rect);
        menu->setSwallowTouch(true);
        menu->setUseDrag(false);
    }
}

void kvFriendBtn::pressedUserIconBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The target card has to be set before the detail screen opens.
    kvCardDetailLayer::setTargetCardByIndex(cardIndex_, cardLevel_, skillLevel_, 1);
    ShowCardDetail();
}

void kvFriendBtn::pressedDeleteBtn(eng::Ref* sender) {
    // Blocks a second tap while the popup is open; DoNoting enables the button again if the player
    // declines.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    s_ShowPopup(label("LAB_FRIEND_REMOVE_DESC").c_str(), label("LAB_FRIEND_REMOVE_TITLE").c_str(), this,
                eng_callfunc_selector(kvFriendBtn::TryToRemoveFriend),
                eng_callfunc_selector(kvFriendBtn::DoNoting));
}

void kvFriendBtn::DoNoting() {
    if (deleteButton_)
        deleteButton_->setEnabled(true);
}

// Also the retry action of the failure popup. The delay lets the progress overlay appear before
// RemoveFriend waits for its result.
void kvFriendBtn::TryToRemoveFriend() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvFriendBtn::RemoveFriend), 0.1f);
}

void kvFriendBtn::RemoveFriend(float) {
    // A successful removal rebuilds the table and with it this row.
    eng::RefPtr<kvFriendBtn> keep(this);
    const bool removed = kvUserFriendsMgr::Instance()->removeFriend(uniqueId_);
    // Closed before the outcome is handled, so neither the reload nor the failure popup runs under
    // the overlay.
    hideProgress();
    if (removed) {
        // The friend screen may already be gone when the request returns; there is nothing to
        // reload then.
        if (kvFriendListLayer* screen = kvFriendListLayer::currentInstance())
            screen->reloadData();
        return;
    }
    // A non-zero result code selects the text about logging in again; a failure with code 0 gets
    // the general request error.
    const char* contents = kvNetworkSender::Instance()->getLastResultCode() != 0 ? "LAB_NETWORK_RELOGIN_DESC"
                                                                                 : "LAB_ERROR_TO_REQUEST";
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvFriendBtn::TryToRemoveFriend),
                eng_callfunc_selector(kvFriendBtn::DoNoting));
}
