#pragma once

#include "framework/kvListButtonLayer.h"
#include "social/GAME_USER_INFO.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

// One row of the helper picker: who the helper is, its help window or last play, what borrowing
// it earns, and its lead card. Pressing the row chooses the helper.
class kvFriendSelectBtn : public kvListButtonLayer {
public:
    static constexpr int kRowPriority = -2147483647 - 1 + 2;
    static constexpr int kIconPriority = -2147483647;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void setTouchAccetableArea(const eng::Rect& rect) override;

    // Fills the row for the picker's current order; the record stays the model's.
    void setItemData(GAME_USER_INFO* record, int order);
    void pressedFriendBtn(eng::Ref* sender);
    void pressedShowHelperDetailBtn(eng::Ref* sender);

    const GAME_USER_INFO* getRecord() const { return record_; }
    eng::TextLabel* getNameLabel() const { return name_; }
    eng::TextLabel* getTimeLabel() const { return time_; }
    eng::TextLabel* getRelationLabel() const { return relation_; }
    eng::TextLabel* getPointLabel() const { return points_; }
    eng::TextLabel* getInfoLabel() const { return info_; }
    eng::Node* getPointGroup() const { return pointGroup_; }
    kvListBtnMenu* getIconMenu() const { return iconMenu_; }

private:
    GAME_USER_INFO* record_ = nullptr;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* rank_ = nullptr;
    eng::TextLabel* time_ = nullptr;
    eng::TextLabel* info_ = nullptr;
    eng::TextLabel* relation_ = nullptr;
    eng::TextLabel* points_ = nullptr;
    eng::Node* pointGroup_ = nullptr;
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* attribute_ = nullptr;
    kvListBtnMenu* iconMenu_ = nullptr;
};
