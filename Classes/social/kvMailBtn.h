/*
 * Declares a mail table row that displays a borrowed MESSAGE_INFO and takes the presses made on
 * it. setItemData gives the row its mail, and the popup that shows the mail's details reads it
 * back through getMessageInfo. That popup holds the row as const, so the steps it starts are const
 * or have a plain wrapper for use as callbacks.
 */
#pragma once

#include "framework/kvListButtonLayer.h"
#include "social/MESSAGE_INFO.h"

#include <string>

namespace Json {
class Value;
}

namespace eng {
class MenuItem;
class Sprite;
class TextLabel;
} // namespace eng

// One row of the mail table: a mail drawn by its kind, with view, accept, reject and the card
// icon; it also runs the steps that follow a received gift.
class kvMailBtn : public kvListButtonLayer {
public:
    static kvMailBtn* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    // Part of the list button interface; the rectangle comes from the caller, since the row does
    // not know the visible area of its table.
    void setTouchAccetableArea(const eng::Rect& rect) override;

    // The row keeps a plain pointer and does not own the mail, so the mail has to stay in the
    // mailbox for as long as the row may read it.
    void setItemData(MESSAGE_INFO* info);
    // Null until setItemData has run, so callers check the result before reading the mail.
    MESSAGE_INFO* getMessageInfo() const { return info_; }

    void pressedViewBtn(eng::Ref* sender);
    void pressedAcceptBtn(eng::Ref* sender);
    // The new friend's first date-time text in an accepted request's answer (position 0).
    static std::string acceptedFriendTime(const Json::Value& answer);
    void pressedRejectBtn(eng::Ref* sender);
    void pressedIconBtn(eng::Ref* sender);

    void ViewMailDetailDelay();
    void ViewMailDetail();
    void UpdateList() const;
    void ConfirmSucceedToGetRewards() const;
    void TryToUpdateCardInfo() const;
    // Const, so that the detail popup can call it through its const row pointer after closing
    // itself.
    void ShowCardDetailPopup() const;
    void DoNothing() {}
    // Popup callbacks into the const steps above.
    void confirmRewards() { ConfirmSucceedToGetRewards(); }
    // Not const because a popup callback is a pointer to a non-const member function, which a
    // const method such as UpdateList does not convert to.
    void removeMail() { UpdateList(); }

    eng::TextLabel* getNameLabel() const { return name_; }
    eng::TextLabel* getRankLabel() const { return rank_; }
    eng::TextLabel* getTimeLabel() const { return time_; }
    eng::TextLabel* getMessageLabel() const { return message_; }
    eng::TextLabel* getInfoLabel() const { return info_label_; }
    eng::Sprite* getIcon() const { return icon_; }
    eng::Sprite* getAttributeIcon() const { return attribute_; }
    eng::Sprite* getNewMark() const { return newMark_; }
    eng::MenuItem* getViewButton() const { return view_; }
    eng::MenuItem* getAcceptButton() const { return accept_; }
    eng::MenuItem* getRejectButton() const { return reject_; }

private:
    // The retry methods take no argument, which makes them fit the SEL_CallFunc that showRetry
    // expects.
    void retryView();
    void retryAccept();
    void retryReject();
    void retryCardInfo();
    // The float parameter gives these steps the signature of a scheduled callback.
    void viewStep(float);
    void acceptStep(float);
    void rejectStep(float);
    void viewMailDetailStep(float);
    void updateCardStep(float);
    void network_updateCardInfo(float) const;
    void showRetry(int thrown, eng::SEL_CallFunc again);
    void showOk(const char* contents, const char* title);

    MESSAGE_INFO* info_ = nullptr; // owned by the mailbox
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* attribute_ = nullptr;
    eng::Sprite* newMark_ = nullptr;
    eng::TextLabel* rank_ = nullptr;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* time_ = nullptr;
    eng::TextLabel* info_label_ = nullptr;
    eng::TextLabel* message_ = nullptr;
    kvListBtnMenu* iconMenu_ = nullptr;
    kvListBtnMenu* rejectMenu_ = nullptr;
    kvListBtnMenu* acceptMenu_ = nullptr;
    kvListBtnMenu* viewMenu_ = nullptr;
    eng::MenuItem* accept_ = nullptr;
    eng::MenuItem* reject_ = nullptr;
    eng::MenuItem* view_ = nullptr;
};
