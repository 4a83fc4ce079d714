/*
 * Shows one page of the card book by placing icon nodes into a fixed row of slots taken from the
 * layout. Layout nodes arrive through onAssignMember and button names are turned into the pressed
 * handlers, so both depend on names in the layout file. page_ holds the page position, and the
 * icon list is kept beside the slots so that icons can be cleared and refreshed.
 */
#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

#include <array>
#include <vector>

namespace eng {
class MenuItem;
class TextLabel;
} // namespace eng
class kvCardBookIcon;

// The card book (scene 25): every card number of the game, 28 to a page, with the pages wrapping
// both ways.
class kvCardBookLayer : public kvCCBLayer, public kvReloginMgr {
public:
    static constexpr int kSlots = 28;

    static kvCardBookLayer* create();
    kvCardBookLayer();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;

    void CheckRelogin(float dt);
    // At least 1, whatever the configured card count.
    static int getMaxPageNum();
    static int getCardCount();
    void clearAllIcons();
    void refreshCardIcon();
    void refreshCurrentPage();

    void pressedBack(eng::Ref* sender);
    void pressedLeft(eng::Ref* sender);
    void pressedRight(eng::Ref* sender);

    int getPage() const { return page_; }
    const std::vector<kvCardBookIcon*>& getIcons() const { return icons_; }
    // Slots count from 1 here while the array counts from 0: getSlot(28) reads slots_[27], and 0
    // or 29 gives null. A slot within range is also null until a node has been stored in it.
    eng::Node* getSlot(int k) const {
        return k >= 1 && k <= kSlots ? slots_[static_cast<size_t>(k - 1)] : nullptr;
    }
    eng::TextLabel* getRecentPageLabel() const { return recentPage_; }
    eng::TextLabel* getMaxPageLabel() const { return maxPage_; }

    static constexpr float kReloginDelay = 0.1f;

private:
    std::array<eng::Node*, kSlots> slots_{};
    eng::MenuItem* right_ = nullptr;
    eng::MenuItem* left_ = nullptr;
    eng::TextLabel* recentPage_ = nullptr;
    eng::TextLabel* maxPage_ = nullptr;
    eng::TextLabel* title_ = nullptr;
    std::vector<kvCardBookIcon*> icons_; // children of the slots
    int page_ = 0;
};
