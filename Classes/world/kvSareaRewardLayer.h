#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <array>
#include <string>

namespace eng {
class MenuItem;
class Sprite;
class StrokeLabel;
class TextLabel;
} // namespace eng
class kvSmallAreaBtn;

// The stage reward popup: what a stage costs and gives, and the cards it may drop with their
// rates, ten to a page. The stage and the page are kept by the popup manager, so the popup comes
// back on the same page after a card's detail.
class kvSareaRewardLayer : public kvCommonPopupLayer {
public:
    static constexpr int kSlots = 10;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    // The stage list's row of the stage shown; its choice and its card detail run from here.
    void SetSareaListItem(kvSmallAreaBtn* row) { row_ = row; }
    void refreshPage();
    void setCardRate(int slot, const std::string& rateText);
    // The rate's text: a fraction read as a 32-bit float, shown as a whole percentage or, below
    // 1 %, as the small-rate label; a text that is no usable number reads as 0.
    static std::string rateText(const std::string& text);

    void pressedSelect(int slot, eng::Ref* sender);
    void pressedSelect1(eng::Ref* sender) { pressedSelect(0, sender); }
    void pressedSelect2(eng::Ref* sender) { pressedSelect(1, sender); }
    void pressedSelect3(eng::Ref* sender) { pressedSelect(2, sender); }
    void pressedSelect4(eng::Ref* sender) { pressedSelect(3, sender); }
    void pressedSelect5(eng::Ref* sender) { pressedSelect(4, sender); }
    void pressedSelect6(eng::Ref* sender) { pressedSelect(5, sender); }
    void pressedSelect7(eng::Ref* sender) { pressedSelect(6, sender); }
    void pressedSelect8(eng::Ref* sender) { pressedSelect(7, sender); }
    void pressedSelect9(eng::Ref* sender) { pressedSelect(8, sender); }
    void pressedSelect10(eng::Ref* sender) { pressedSelect(9, sender); }
    void pressedLeftArrow(eng::Ref* sender);
    void pressedRightArrow(eng::Ref* sender);
    void pressedChelper(eng::Ref* sender);
    void pressedClose(eng::Ref* sender);
    void ClosePopup();

    int getPage() const { return page_; }
    int getCardCount() const { return cardCount_; }
    int getSlotCard(int slot) const { return slots_[static_cast<std::size_t>(slot)].card; }
    eng::Sprite* getSlotIcon(int slot) const { return slots_[static_cast<std::size_t>(slot)].icon; }
    eng::MenuItem* getSlotButton(int slot) const { return slots_[static_cast<std::size_t>(slot)].button; }
    eng::StrokeLabel* getSlotRate(int slot) const { return slots_[static_cast<std::size_t>(slot)].rate; }
    eng::MenuItem* getLeftArrow() const { return left_; }
    eng::MenuItem* getRightArrow() const { return right_; }
    eng::TextLabel* getText(const char* member) const;

private:
    struct Slot {
        int card = 0;
        eng::Sprite* icon = nullptr;
        eng::Sprite* attribute = nullptr;
        eng::MenuItem* button = nullptr;
        eng::StrokeLabel* rate = nullptr;
    };
    std::string reward(const char* column) const;

    int stage_ = 0;
    int page_ = 0;
    int cardCount_ = 0;
    kvSmallAreaBtn* row_ = nullptr;
    std::array<Slot, kSlots> slots_{};
    eng::MenuItem* left_ = nullptr;
    eng::MenuItem* right_ = nullptr;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* stages_ = nullptr;
    eng::TextLabel* stamina_ = nullptr;
    eng::TextLabel* gold_ = nullptr;
    eng::TextLabel* exp_ = nullptr;
    eng::TextLabel* pageNow_ = nullptr;
    eng::TextLabel* pageCount_ = nullptr;
};
