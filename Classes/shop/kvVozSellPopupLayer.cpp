/*
 * Builds the Voz list with battle rows and runs a stored completion callback. Names, row count and
 * placeholders come from the base class, so the two lists differ only in row class and layout.
 */
#include "shop/kvVozSellPopupLayer.h"

#include "framework/addLayerFromCCBIReader.h"
#include "shop/kvBattleVozBtn.h"
#include "shop/kvIapMgr.h"

eng::Node* kvVozSellPopupLayer::tableCellAtIndex(unsigned int index) {
    const kvIapMgr::IAP_ITEM* item = kvIapMgr::Instance()->getItemAtForTableView(static_cast<int>(index));
    auto* row = item ? addLayerFromCCBIReader<kvBattleVozBtn>("LIST_BATTLE_SHOP_VOZ.ccbi", getContainer(), "",
                                                              true, nullptr, true, nullptr)
                     : nullptr;
    if (!row)
        return placeholderRow("LIST_BATTLE_SHOP_VOZ.ccbi");
    row->setItemData(rowName(static_cast<int>(index)), item->price_text, item->idx);
    rows_.push_back(row);
    return row;
}

void kvVozSellPopupLayer::setCompleteDelegate(eng::Ref* target, eng::SEL_CallFunc selector) {
    // No reference is taken, so the target has to outlive the delegate or be replaced with null
    // first.
    target_ = target;
    selector_ = selector;
}

void kvVozSellPopupLayer::callCompleteDelegate() {
    if (target_ && selector_)
        scheduleOnce(eng_schedule_selector(kvVozSellPopupLayer::runCompleteDelegate), 0.1f);
}

void kvVozSellPopupLayer::runCompleteDelegate(float) {
    // Tested again because the delegate may have been changed or cleared during the 0.1 s wait;
    // the one set now is run.
    if (target_ && selector_)
        (target_->*selector_)();
}
