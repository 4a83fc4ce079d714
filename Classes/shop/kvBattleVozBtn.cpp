/*
 * Reloads the Voz list found two parents above the row, then runs its complete delegate.
 */
#include "shop/kvBattleVozBtn.h"

#include "framework/kvPopUpMgr.h"
#include "shop/kvVozSellPopupLayer.h"

void kvBattleVozBtn::reloadList() {
    eng::Node* container = getParent();
    auto* list = dynamic_cast<kvVozSellPopupLayer*>(container ? container->getParent() : nullptr);
    if (!list)
        return;
    // Holds the list through both calls.
    eng::RefPtr<kvVozSellPopupLayer> keep(list);
    list->reloadData();
    list->callCompleteDelegate();
}
