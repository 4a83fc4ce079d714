/*
 * Declares the sell screen around one array of ten handles, m_targets, which the drag callbacks
 * fill and the sell request reads. Parallel arrays of icons, types, levels and prices use the same
 * slot index. The refresh methods copy the handles' state to the nodes, and the total is kept from
 * the last such pass.
 */
#pragma once

#include "cards/kvCardScreenView.h"

#include <array>

namespace eng {
class BitmapLabel;
class MenuItem;
class Sprite;
class StrokeLabel;
} // namespace eng

// The sell screen: up to ten cards dragged from the carousel onto the targets, their prices and
// total, and one sell request for all of them.
class kvSellView : public kvCardScreenView {
public:
    // Sizes the handle array and the four node arrays, so a slot index runs from 0 to 9.
    static constexpr int kTargets = 10;

    static kvSellView* create();
    kvSellView();
    ~kvSellView() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    int hasTouchResponse(kvCardController* controller, const eng::Point& point) override;
    void didSelectionDecided(kvCardController* controller, int cardHandle, int target) override;
    int ctrlTouchBegan(eng::TouchSet* touches) override;
    int ctrlTouchMoved(eng::TouchSet* touches) override;

    bool isTargetCard(int handle) const;
    int getDeckIconIndexThatContainsPoint(const eng::Point& world) const;
    void refreshTargetIcons();
    void refreshCards(bool force) override;
    void refreshHideMaterialBtn() override;
    void initializeSellTargets();
    void confirmSell();
    void showPopupSellResult(float);

    void pressedCardSellBtn(eng::Ref* sender);

    // A read-only reference to the live array, so later changes show through it.
    const std::array<int, kTargets>& getTargets() const { return m_targets; }
    // The value from the last refreshTargetIcons, not worked out on call.
    int getTotalPrice() const { return m_totalPrice; }
    eng::MenuItem* getSellButton() const { return m_sellBtn; }
    // The index is not checked, so position must be 0 to 9; the same goes for the level and icon
    // accessors.
    eng::BitmapLabel* getMoneyLabel(int position) const { return m_money[position]; }
    eng::BitmapLabel* getLevelLabel(int position) const { return m_level[position]; }
    eng::Sprite* getIcon(int position) const { return m_icon[position]; }
    eng::BitmapLabel* getTotalLabel() const { return m_getMoney; }
    eng::BitmapLabel* getGoldLabel() const { return m_myMoney; }
    eng::StrokeLabel* getFilterCaption() const { return m_optionCaption; }

    // The price of one owned card: its level times its kind's sell factor, unrounded.
    static float priceOf(int handle);

protected:
    int slotIconCard(int slot) const override;

private:
    void sendSellInfoToServer(float);
    void refreshGoldLabel();

    // 0 marks an empty slot, and empty slots may lie between filled ones.
    std::array<int, kTargets> m_targets{};
    // Sum of the slot prices, rounded up once.
    int m_totalPrice = 0;

    std::array<eng::Sprite*, kTargets> m_icon{};
    std::array<eng::Sprite*, kTargets> m_type{};
    std::array<eng::BitmapLabel*, kTargets> m_level{};
    std::array<eng::BitmapLabel*, kTargets> m_money{};
    eng::MenuItem* m_sellBtn = nullptr;
    eng::BitmapLabel* m_getMoney = nullptr;
    eng::BitmapLabel* m_myMoney = nullptr;
    eng::StrokeLabel* m_optionCaption = nullptr;
};
