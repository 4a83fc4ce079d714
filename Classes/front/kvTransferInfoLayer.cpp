/*
 * Wires the two buttons of a popup through PopupPress: the transfer button passes the option
 * layer's transfer setup as the follow-up, the cancel button passes none.
 */
#include "front/kvTransferInfoLayer.h"

#include "front/PopupPress.h"
#include "front/kvOptionLayer.h"

#include <string>

kvTransferInfoLayer* kvTransferInfoLayer::create() {
    auto* layer = new kvTransferInfoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::SEL_MenuHandler kvTransferInfoLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Only names aimed at this popup resolve here; a null name, another target or an unknown name
    // falls through to the base class.
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "TRANSFER_POPUP")
            return eng_menu_selector(kvTransferInfoLayer::pressedTransferBtn);
        if (selector == "CANCEL_POPUP")
            return eng_menu_selector(kvTransferInfoLayer::pressedCancelBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvTransferInfoLayer::pressedTransferBtn(eng::Ref* sender) {
    PopupPress::closeThenCall(sender, owner_, &kvOptionLayer::pressedTransferSetup);
}

void kvTransferInfoLayer::pressedCancelBtn(eng::Ref* sender) {
    PopupPress::closeThen(sender, nullptr);
}
