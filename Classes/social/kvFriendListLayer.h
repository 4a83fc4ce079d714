/*
 * Declares the friend screen's layer, which is both a layout-bound layer and its own relogin
 * handler. The tab is set through the static InitTabType before the layout loads, since loading
 * already reads it to fill the right table. After that, reloadData refreshes the data of the open
 * tab, while updateVisibility renews just the display.
 */
#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class MenuItem;
class TextLabel;
} // namespace eng
class kvFriendLayer;
class kvMailLayer;

enum FRIEND_TAB_TYPE {
    FRIEND_TAB_FRIENDS = 0,
    FRIEND_TAB_MAIL = 1,
};

// The friend screen's layer: the friend and mail tabs, their counts, the friend order controls,
// the request button and back.
class kvFriendListLayer : public kvCCBLayer, public kvReloginMgr {
public:
    kvFriendListLayer();
    ~kvFriendListLayer() override;

    // The tab the next friend screen opens on.
    static void InitTabType(int tab) { s_tab = tab; }
    static int getTabType() { return s_tab; }
    // Null before a screen has loaded and after the current one is destroyed, so callers have to
    // test it.
    static kvFriendListLayer* currentInstance() { return s_current; }

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;

    void setAnimation();
    void setScrollBars();
    // Call this after the friend or mail records change; it includes updateVisibility.
    void reloadData();
    void updateVisibility();
    void UpdateMessageCount();

    void pressedBackBtn(eng::Ref* sender);
    void pressedFriendTabBtn(eng::Ref* sender);
    void pressedMailTabBtn(eng::Ref* sender);
    void pressedPrevSortBtn(eng::Ref* sender);
    void pressedNextSortBtn(eng::Ref* sender);
    void pressedPopupSortBtn(eng::Ref* sender);
    void pressedPopupFriendInviteBtn(eng::Ref* sender);
    // Called by the sort drop-down with the chosen order.
    void DropMenuCallback(int order);

    // The outcomes of a friend request.
    void ShowPopupFriendCountMax(bool maxed);
    void showErrorNotExistFriend();
    void ShowErrorNotEnterFriendID();
    void showAlreadyFriend();
    // Both actions are called on this layer, so they must be methods of kvFriendListLayer.
    void showResultFriendInvite(const std::string& contents, const std::string& title, eng::SEL_CallFunc yes,
                                eng::SEL_CallFunc no);
    void closePopup();

    kvFriendLayer* getFriendTable() const { return friendTable_; }
    kvMailLayer* getMailTable() const { return mailTable_; }
    eng::TextLabel* getFriendCountLabel() const { return friendCount_; }
    eng::TextLabel* getMailCountLabel() const { return mailCount_; }
    eng::TextLabel* getSortLabel() const { return sortInfo_; }
    eng::MenuItem* getFriendTabButton() const { return friendTab_; }
    eng::MenuItem* getMailTabButton() const { return mailTab_; }

private:
    void CheckRelogin(float);
    void updateVisibilityStep(float);
    void stepSort(bool forward);
    void prevSortStep(float);
    void nextSortStep(float);
    void showOkPopup(const char* title, const char* contents);

    // Shared by all instances and reset to the friend tab by the destructor, so set it after the
    // previous screen is gone.
    static int s_tab;
    // Set in onNodeLoaded, not in the constructor, so it refers to a screen whose nodes are bound.
    static kvFriendListLayer* s_current;

    // Labels, buttons and tables are null until the layout binds them and may stay so; the methods
    // test for that.
    eng::TextLabel* title_ = nullptr;
    eng::TextLabel* mailTabText_ = nullptr;
    eng::TextLabel* friendTabText_ = nullptr;
    eng::TextLabel* search1_ = nullptr;
    eng::TextLabel* search2_ = nullptr;
    eng::TextLabel* sortInfo_ = nullptr;
    eng::TextLabel* friendCount_ = nullptr;
    eng::TextLabel* mailCount_ = nullptr;
    eng::MenuItem* friendTab_ = nullptr;
    eng::MenuItem* mailTab_ = nullptr;
    // Both tables exist side by side; switching tabs changes their visibility and doesn't create
    // or destroy them.
    kvMailLayer* mailTable_ = nullptr;
    kvFriendLayer* friendTable_ = nullptr;
};
