#pragma once

#include "cards/kvCardBookMgr.h"
#include "framework/kvCCBLayer.h"

namespace eng {
class BitmapLabel;
class Sprite;
} // namespace eng

// One card of a card-book page: its icon, attribute and a lock mark for a card never owned; a
// touch opens the card's detail at level 1.
class kvCardBookIcon : public kvCCBLayer {
public:
    static kvCardBookIcon* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    void setData(int cardIndex, OWNERSHIP_STATE state);
    void pressedSelect(eng::Ref* sender);

    int getCardIndex() const { return cardIndex_; }
    OWNERSHIP_STATE getState() const { return state_; }
    eng::Sprite* getIcon() const { return icon_; }
    eng::Sprite* getAttribute() const { return attribute_; }
    eng::Node* getLock() const { return lock_; }

    static constexpr const char* kLayout = "COMMON_CARD_BOOK.ccbi";

private:
    int cardIndex_ = -1;
    OWNERSHIP_STATE state_ = OWNERSHIP_NEVER;
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* attribute_ = nullptr;
    eng::Node* lock_ = nullptr;
    eng::BitmapLabel* invite_ = nullptr;
};
