/*
 * Declares the Voz list row and the hooks by which a subclass varies it: the two note keys, the
 * guest popup and the reload. The shared code calls them while it fills the row and reports a
 * purchase, so a subclass need not repeat the purchase steps.
 */
#pragma once

#include "framework/kvListButtonLayer.h"

#include <string>

namespace eng {
class Node;
class TextLabel;
} // namespace eng
class kvListBtnMenu;

// One row of the shop's Voz list: the pack's name, price, note and mark, and its buy button.
class kvVozBtn : public kvListButtonLayer {
public:
    kvVozBtn() = default;

    void setItemData(const std::string& name, const std::string& price, int idx);
    void setTouchAccetableArea(const eng::Rect& rect) override;

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    void pressedBuyVozBtn(eng::Ref* sender);
    void TryToBuyVoz();
    void BuyVoz(float);
    void onBuyResult(float);
    void cbShowPopupSuccessBuyVoz();

    int getItemIndex() const { return idx_; }
    eng::TextLabel* getNameLabel() const { return name_; }
    eng::TextLabel* getPriceLabel() const { return price_; }
    eng::TextLabel* getNoteLabel() const { return note_; }
    kvListBtnMenu* getBuyMenu() const { return buyMenu_; }
    eng::Node* getMark(int productType) const;

protected:
    // Lets a subclass start with a known item index; setItemData overwrites it.
    explicit kvVozBtn(int idx) : idx_(idx) {}
    virtual const char* firstNoteKey() const { return "LAB_FIRST_NOTE"; }
    virtual const char* vipNoteKey() const { return "LAB_VIP_NOTE"; }
    virtual bool showsGuestLogin() const { return true; }
    // The list reload after the success popup's OK.
    virtual void reloadList();

    // Protected, unlike the other bound nodes, so that a subclass can change the note directly.
    eng::TextLabel* note_ = nullptr;

private:
    // The item's own idx in the catalogue, not the row's position in the table; the purchase is
    // made with it.
    int idx_ = 0;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* price_ = nullptr;
    kvListBtnMenu* buyMenu_ = nullptr;
    eng::Node* oneTimeMark_ = nullptr; // GROUP_TYPE2
    eng::Node* firstMark_ = nullptr;   // GROUP_TYPE3
    eng::Node* vipMark_ = nullptr;     // GROUP_TYPE4
};
