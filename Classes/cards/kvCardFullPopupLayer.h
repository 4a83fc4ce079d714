#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

// Popup 5, the card box is full: extend the box in the shop, make room by consolidating or
// selling (after reloading the cards and decks), or close.
class kvCardFullPopupLayer : public kvCommonPopupLayer {
public:
    static kvCardFullPopupLayer* create();

    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    // The popup shows the layout's own texts.
    void setText(int type, std::string text) override;

    void pressedExtendBtn(eng::Ref* sender);
    void pressedReinforceBtn(eng::Ref* sender);
    void pressedSellBtn(eng::Ref* sender);
    void pressedEndBtn(eng::Ref* sender);

    void TryToUpdateCardInfo();
    void cbGoBackScreen();
    void closePopupMenu();

    int getTargetScene() const { return m_targetScene; }

private:
    void network_updateCardInfo(float);
    void closeSelf();

    int m_targetScene = 0;
};
