/*
 * Drives the friend screen, where a friend table and a mail table share one area and s_tab decides
 * which is shown. Button handlers change the tab or the friend order, the tables reload
 * themselves, and updateVisibility then brings counts, tab buttons, scroll bar and sort name in
 * line with the new state. Sorting and the visibility refresh are scheduled a moment later instead
 * of running inside the tap handler. Other code reaches the live screen through s_current, for
 * example a friend row after a removal.
 */
#include "social/kvFriendListLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/SortUser.h"
#include "social/kvFriendLayer.h"
#include "social/kvMailLayer.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserMessagesMgr.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <vector>

namespace {

constexpr float kVisibilityDelay = 0.01f;
// Long enough for the progress overlay to be drawn before a sort starts.
constexpr float kStepDelay = 0.1f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

// With 12 and 30 this gives 12, the slash label and 30 between the two bracket labels.
std::string bracketed(int count, int of) {
    return label("LAB_LEFT_BRACKET") + std::to_string(count) + label("LAB_SLASH") + std::to_string(of) +
           label("LAB_RIGHT_BRACKET");
}

} // namespace

// Static because the tab is chosen before the screen exists.
int kvFriendListLayer::s_tab = FRIEND_TAB_FRIENDS;
kvFriendListLayer* kvFriendListLayer::s_current = nullptr;

// kvCCBLayer is the first base and thus already constructed when kvReloginMgr receives this; the
// layer's own members are not initialised yet.
kvFriendListLayer::kvFriendListLayer() : kvReloginMgr(this, this) {}

kvFriendListLayer::~kvFriendListLayer() {
    // Returns the next screen to the friend tab unless InitTabType picks another one afterwards.
    s_tab = FRIEND_TAB_FRIENDS;
    // Leaves the pointer alone if another screen has registered since.
    if (s_current == this)
        s_current = nullptr;
}

bool kvFriendListLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    return bind(name, "LAB_TITLE_SFR", node, title_) || bind(name, "LAB_MAIL_LIST_SFR", node, mailTabText_) ||
           bind(name, "LAB_FRIEND_LIST_SFR", node, friendTabText_) ||
           bind(name, "LAB_USER_SEARCH_SFR", node, search1_) ||
           bind(name, "LAB_SEARCH_USER2_BTN", node, search2_) ||
           bind(name, "TXT_SORT_INFO_SFR", node, sortInfo_) ||
           bind(name, "TXT_FRIEND_LIST_SFR", node, friendCount_) ||
           bind(name, "TXT_MAIL_LIST_SFR", node, mailCount_) ||
           bind(name, "BTN_FRIEND_LIST_SFR", node, friendTab_) ||
           bind(name, "BTN_MAIL_LIST_SFR", node, mailTab_) ||
           bind(name, "TABLIST_MAIL_LIST_SFR", node, mailTable_) ||
           bind(name, "TABLIST_FRIEND_LIST_SFR", node, friendTable_) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFriendListLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    static const LayoutBinding::Selector entries[] = {
        {"FRIEND_BACK_SFR", eng_menu_selector(kvFriendListLayer::pressedBackBtn)},
        {"FRIEND_LIST_SFR", eng_menu_selector(kvFriendListLayer::pressedFriendTabBtn)},
        {"MAIL_LIST_SFR", eng_menu_selector(kvFriendListLayer::pressedMailTabBtn)},
        {"SORT_LEFT_SFR", eng_menu_selector(kvFriendListLayer::pressedPrevSortBtn)},
        {"SORT_RIGHT_SFR", eng_menu_selector(kvFriendListLayer::pressedNextSortBtn)},
        {"SORT_DROP_SFR", eng_menu_selector(kvFriendListLayer::pressedPopupSortBtn)},
        {"FRIEND_REQUEST_SFR", eng_menu_selector(kvFriendListLayer::pressedPopupFriendInviteBtn)},
    };
    // Names missing from the table go to the base class.
    if (eng::SEL_MenuHandler handler = LayoutBinding::findSelector(entries, name))
        return handler;
    return kvCCBLayer::onResolveMenuItemSelector(target, name);
}

void kvFriendListLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    s_current = this;
    OptionalNode::setLabel(title_, label("LAB_FRIEND_TITLE"));
    OptionalNode::setLabel(mailTabText_, label("LAB_MLIST_BTN"));
    OptionalNode::setLabel(friendTabText_, label("LAB_FLIST_BTN"));
    OptionalNode::setLabel(search1_, label("LAB_SEARCH_USER1_BTN"));
    OptionalNode::setLabel(search2_, label("LAB_SEARCH_USER2_BTN"));
    // Comes after the base class has handled the loaded node and the members are bound; reloading
    // earlier would find no tables.
    reloadData();
    updateVisibility();
}

void kvFriendListLayer::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::CheckRelogin), kStepDelay);
}

// Runs shortly after onEnter, so the popup is opened from a scheduled step and not while the
// screen is still being entered.
void kvFriendListLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvFriendListLayer::setAnimation() {
    // Any tab value other than mail counts as the friend tab, the same rule as in reloadData and
    // updateVisibility.
    runAnimation(s_tab == FRIEND_TAB_MAIL ? "ANI_MLIST" : "ANI_FLIST");
}

void kvFriendListLayer::setScrollBars() {
    if (mailTable_)
        mailTable_->addScrollBar();
    if (friendTable_)
        friendTable_->addScrollBar();
}

// Reloads just the table of the current tab; the other one is reloaded when its tab is pressed.
// The counts are refreshed even if the table is absent.
void kvFriendListLayer::reloadData() {
    if (s_tab == FRIEND_TAB_MAIL) {
        if (mailTable_)
            mailTable_->reloadData();
    } else if (friendTable_) {
        friendTable_->reloadData();
    }
    updateVisibility();
}

// Derives the whole display from s_tab and the managers, so it can be repeated at any time without
// side effects on the data.
void kvFriendListLayer::updateVisibility() {
    OptionalNode::setLabel(friendCount_, bracketed(kvUserFriendsMgr::Instance()->getFriendCount(),
                                                   kvUserFriendsMgr::friendCapacity()));
    UpdateMessageCount();
    const bool mail = s_tab == FRIEND_TAB_MAIL;
    // The button of the open tab is disabled and the other enabled: on the friend tab, friendTab_
    // is off and mailTab_ is on.
    if (friendTab_)
        friendTab_->setEnabled(mail);
    if (mailTab_)
        mailTab_->setEnabled(!mail);
    if (friendTable_)
        friendTable_->setVisible(!mail);
    if (mailTable_)
        mailTable_->setVisible(mail);
    // Done after the visibility change, and for the shown table alone. The cast gives both
    // branches the common type kvTableView.
    if (kvTableView* shown = mail ? static_cast<kvTableView*>(mailTable_) : friendTable_)
        shown->refreshScrollBar();
    if (friendTable_)
        OptionalNode::setLabel(sortInfo_, userSortName(friendTable_->getSortMethod()));
}

// Separate from updateVisibility so the unread and total numbers can be renewed without touching
// tabs or tables.
void kvFriendListLayer::UpdateMessageCount() {
    const kvUserMessagesMgr* mail = kvUserMessagesMgr::Instance();
    OptionalNode::setLabel(mailCount_, bracketed(mail->getUnreadMessageCount(), mail->getMessageCount()));
}

// Gives updateVisibility the signature the scheduler needs.
void kvFriendListLayer::updateVisibilityStep(float) {
    updateVisibility();
}

void kvFriendListLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}

void kvFriendListLayer::pressedFriendTabBtn(eng::Ref*) {
    // Has to be set before reloadData and setAnimation, which both read it.
    s_tab = FRIEND_TAB_FRIENDS;
    reloadData();
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::updateVisibilityStep), kVisibilityDelay);
    setAnimation();
}

void kvFriendListLayer::pressedMailTabBtn(eng::Ref*) {
    s_tab = FRIEND_TAB_MAIL;
    reloadData();
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::updateVisibilityStep), kVisibilityDelay);
    setAnimation();
}

// The overlay opened here is closed by stepSort at the end of the scheduled step.
void kvFriendListLayer::pressedPrevSortBtn(eng::Ref*) {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::prevSortStep), kStepDelay);
}

void kvFriendListLayer::pressedNextSortBtn(eng::Ref*) {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::nextSortStep), kStepDelay);
}

void kvFriendListLayer::prevSortStep(float) {
    stepSort(false);
}

void kvFriendListLayer::nextSortStep(float) {
    stepSort(true);
}

// Without a friend table no order changes, but the overlay must still be closed, so hideProgress
// lies outside the test.
void kvFriendListLayer::stepSort(bool forward) {
    if (friendTable_) {
        if (forward)
            friendTable_->setNextSortType();
        else
            friendTable_->setPrevSortType();
    }
    // The sort name is written in updateVisibility, so without this step the label would keep the
    // previous order's name.
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::updateVisibilityStep), kVisibilityDelay);
    hideProgress();
}

// Configures the drop-down through static setters, which have to run before ShowSortMenu opens it.
void kvFriendListLayer::pressedPopupSortBtn(eng::Ref*) {
    std::vector<kvSortDropMenuLayer::SortKey> keys;
    for (int order = 1; order <= 9; ++order)
        keys.emplace_back(order, label(userSortMenuKey(order)));
    const int current = friendTable_ ? friendTable_->getSortMethod() : 1;
    // Orders start at 1 and menu items at 0, so order 3 disables item 2, the entry already in use.
    kvSortDropMenuLayer::setDropMenuDisableItem(current - 1);
    kvSortDropMenuLayer::setReturnCallBack(this, kv_sortmenu_selector(kvFriendListLayer::DropMenuCallback));
    kvSortDropMenuLayer::setDropMenuKeys(keys);
    ShowSortMenu();
}

// Receives the order number that was paired with the label in the key list, from 1 to 9.
void kvFriendListLayer::DropMenuCallback(int order) {
    if (friendTable_)
        friendTable_->setSortType(order);
    scheduleOnce(eng_schedule_selector(kvFriendListLayer::updateVisibilityStep), kVisibilityDelay);
}

void kvFriendListLayer::pressedPopupFriendInviteBtn(eng::Ref*) {
    kvPopUpMgr::instance()->showPopUp(POPUP_FRIEND_REQUEST);
}

// Takes label keys, not finished texts. The popup has to be shown first, since its delegate and
// texts are set on the open popup.
void kvFriendListLayer::showOkPopup(const char* title, const char* contents) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_CONTENTS_OK2);
    popups->setPopupDelegate(POPUP_CONTENTS_OK2, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvFriendListLayer::closePopup));
    // Null if no popup is current; the texts are then skipped.
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        eng::Log::emit("popup", "title \"" + label(title) + "\", contents \"" + label(contents) + "\"");
        popup->setText(POPUP_LABEL_TITLE, label(title));
        popup->setText(POPUP_LABEL_CONTENTS, label(contents));
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
}

// The two cases differ in their label keys alone.
void kvFriendListLayer::ShowPopupFriendCountMax(bool maxed) {
    if (maxed)
        showOkPopup("LAB_FRIENDNUM_MAXED_TITLE", "LAB_FRIENDNUM_MAXED_DESC");
    else
        showOkPopup("LAB_FRIENDNUM_MAX_TITLE", "LAB_FRIENDNUM_MAX_DESC");
}

void kvFriendListLayer::showErrorNotExistFriend() {
    showOkPopup("LAB_ERROR", "LAB_NOT_EXIST_FRIEND_ID");
}

void kvFriendListLayer::ShowErrorNotEnterFriendID() {
    showOkPopup("LAB_ERROR", "LAB_ERROR_NOT_ENTER_FRIENDID");
}

void kvFriendListLayer::showAlreadyFriend() {
    showOkPopup("LAB_ERROR", "LAB_ALREADY_FRIEND_ID");
}

// Takes finished texts, unlike showOkPopup. Without a yes action the popup gets closePopup and no
// second action, so a no action passed alone is ignored.
void kvFriendListLayer::showResultFriendInvite(const std::string& contents, const std::string& title,
                                               eng::SEL_CallFunc yes, eng::SEL_CallFunc no) {
    s_ShowPopup(contents.c_str(), title.c_str(), this,
                yes ? yes : eng_callfunc_selector(kvFriendListLayer::closePopup), yes ? no : nullptr);
}

// Intentionally empty: it gives popups a valid callback when confirming needs no further work.
void kvFriendListLayer::closePopup() {}
