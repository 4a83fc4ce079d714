/*
 * Declares a friend row whose nodes are bound by name while its layout loads and whose contents
 * come afterwards from setItemData. The row keeps its own copies of the friend's id and card
 * values, so its buttons need no access to the record.
 */
#pragma once

#include "framework/kvListButtonLayer.h"
#include "social/GAME_USER_INFO.h"

#include <string>

namespace eng {
class MenuItem;
class Sprite;
class TextLabel;
} // namespace eng

// One row of the friend table: name, rank, last play, lead card and a delete button.
class kvFriendBtn : public kvListButtonLayer {
public:
    static kvFriendBtn* create();

    // Fills the row for the friend table's current order.
    void setItemData(const GAME_USER_INFO& record, int order);
    void setTouchAccetableArea(const eng::Rect& rect) override;

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    void pressedUserIconBtn(eng::Ref* sender);
    void pressedDeleteBtn(eng::Ref* sender);
    // The declining answer of both popups: it makes the delete button usable again.
    void DoNoting();
    void TryToRemoveFriend();
    // Takes the elapsed time only because the scheduler's callback signature has it.
    void RemoveFriend(float);

    const std::string& getUniqueId() const { return uniqueId_; }
    int getCardIndex() const { return cardIndex_; }
    int getCardLevel() const { return cardLevel_; }
    int getSkillLevel() const { return skillLevel_; }
    eng::TextLabel* getNameLabel() const { return name_; }
    eng::TextLabel* getRankLabel() const { return rank_; }
    eng::TextLabel* getTimeLabel() const { return time_; }
    eng::TextLabel* getInfoLabel() const { return info_; }
    eng::MenuItem* getDeleteButton() const { return deleteButton_; }
    kvListBtnMenu* getIconMenu() const { return iconMenu_; }

private:
    // The id sent with the removal; empty until setItemData runs.
    std::string uniqueId_;
    // The three card values start at the same 1, 1, 1 that setItemData uses for a friend without a
    // lead card.
    int cardIndex_ = 1;
    int cardLevel_ = 1;
    int skillLevel_ = 1;
    // Node pointers stay null if the layout lacks the name, so they are tested before use.
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* rank_ = nullptr;
    eng::TextLabel* time_ = nullptr;
    eng::TextLabel* info_ = nullptr;
    // Both sprites are passed by reference to UserCardIcons::show, which can therefore change the
    // pointers.
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* attribute_ = nullptr;
    kvListBtnMenu* iconMenu_ = nullptr;
    kvListBtnMenu* deleteMenu_ = nullptr;
    eng::MenuItem* deleteButton_ = nullptr;
};
