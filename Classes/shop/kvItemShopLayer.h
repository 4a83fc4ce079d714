/*
 * Declares the shop screen's layer, which binds the nodes of a loaded layout to members and
 * answers its menu buttons. The open tab lives in a static, so every instance shares it and it
 * outlasts the layer; kvItemShopScene stores it after loading the layout and before calling
 * updateVisibility, setAnimation and setScrollBars. The two paid actions are each split into a
 * pressed handler, a Try step and a step that takes a float, the shape of a scheduler callback.
 */
#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

#include <cstdint>

namespace eng {
class MenuItem;
class TextLabel;
} // namespace eng
namespace tessel {
class Balance;
class TransactionHistory;
} // namespace tessel
class kvVozSellLayer;

enum ITEM_TAB_TYPE {
    ITEM_TAB_VOZ = 0,
    ITEM_TAB_STAMINA = 1,
    ITEM_TAB_CARDSLOT = 2,
};

// The item shop's layer: the Voz, stamina and card-slot tabs, the stamina refill and the card-slot
// extension for Voz, the purchase history pages and the terms page.
class kvItemShopLayer : public kvCCBLayer, public kvReloginMgr {
public:
    kvItemShopLayer();
    ~kvItemShopLayer() override;

    // Stores the number and nothing more: the range is not checked and a live layer is not
    // touched, so the call belongs before the layer's refresh calls.
    static void InitTabType(int tab) { s_tab = tab; }
    static int getTabType() { return s_tab; }
    // The history stops after this many pages even when the last says there are more.
    static constexpr int kMaxHistoryPages = 100;
    // With the page cap above, full pages bound a history at 100 * 20 = 2000 entries.
    static constexpr int kHistoryPageSize = 20;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void updateVisibility();
    void setAnimation();
    void setScrollBars();
    // Also called from outside: by kvVozBtn after a purchase and by kvItemShopScene when the
    // receipt queue got shorter. Rows can be replaced during the call, so a row that starts it
    // must hold a reference to itself.
    void UpdateTableView();
    // The float lets the scheduler run this; kvItemShopScene calls it directly with 0 and then
    // looks for an open popup before it goes on.
    void CheckRelogin(float);
    void restartApp();
    void DoNothing();
    void popupWebView(int linkMode, int popupType);
    void onSchedule(float);

    void pressedVozTabBtn(eng::Ref* sender);
    void pressedStaminaTabBtn(eng::Ref* sender);
    void pressedSlotTabBtn(eng::Ref* sender);

    void pressedChargeStaminaBtn(eng::Ref* sender);
    void TryToChargeStamina();
    void ChargeStamina(float);

    void pressedExtendSlotBtn(eng::Ref* sender);
    void TryToExtendSlot();
    void ExtendSlot(float);

    void showPopupChargeStaminaNoVoz();
    void showPopupChargeStaminaFull();
    void showPopupChargeStaminaSuccess();
    void showPopupExtendSlotFull();
    void showPopupExtendSlotSuccess();
    void cbShowPopupPopupChargeStaminaNoVoz();
    void cbShowPopupPopupChargeStaminaFull();
    void cbShowPopupChargeStaminaSuccess();
    void cbShowPopupPopupExtendSlotFull();
    void cbShowPopupExtendSlotSuccess();

    void pressedShopPurchaseListBtn(eng::Ref* sender);
    void pressedShopTermsBtn(eng::Ref* sender);
    void paymentQueryBalance();
    void paymentQueryTransactionHistory();
    void onBalance(const tessel::Balance& balance);
    void onHistory(const tessel::TransactionHistory& history);

    eng::TextLabel* getSlotCountLabel() const { return slotCount_; }
    eng::TextLabel* getStaminaPriceLabel() const { return staminaPrice_; }
    eng::TextLabel* getSlotPriceLabel() const { return slotPrice_; }
    eng::MenuItem* getVozTabButton() const { return vozTab_; }
    eng::MenuItem* getSlotTabButton() const { return slotTab_; }
    eng::MenuItem* getStaminaTabButton() const { return staminaTab_; }
    eng::MenuItem* getStaminaBuyButton() const { return staminaBuy_; }
    eng::MenuItem* getSlotBuyButton() const { return slotBuy_; }
    kvVozSellLayer* getVozList() const { return vozList_; }

private:
    void chooseTab(int tab);
    void okPopup(const char* title, const char* contents, eng::SEL_CallFunc ok);
    // The failure table of the two paid requests, from the kvException caught (0: none); retry is
    // the road's Try step.
    void requestFailed(int exception, eng::SEL_CallFunc retry);
    void historyStep(float);
    void setSlotBuyByLimit();

    static int s_tab;

    // Plain pointers that start null, so the getters can return null and callers have to test for
    // a node the layout did not supply.
    eng::TextLabel* slotCount_ = nullptr;
    eng::TextLabel* staminaPrice_ = nullptr;
    eng::TextLabel* slotPrice_ = nullptr;
    eng::MenuItem* vozTab_ = nullptr;
    eng::MenuItem* slotTab_ = nullptr;
    eng::MenuItem* staminaTab_ = nullptr;
    eng::MenuItem* staminaBuy_ = nullptr;
    eng::MenuItem* slotBuy_ = nullptr;
    kvVozSellLayer* vozList_ = nullptr;
    // Zero is also the starting value, so it does not by itself show that a balance has arrived.
    std::int32_t paidBalance_ = 0;
    std::int32_t freeBalance_ = 0;
};
