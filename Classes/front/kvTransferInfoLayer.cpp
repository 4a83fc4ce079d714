#include "front/kvTransferInfoLayer.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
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
    if (!PopupPress::take(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvOptionLayer* owner = owner_;
    kvPopUpMgr::instance()->cleanupPopup();
    if (owner)
        owner->pressedTransferSetup();
}

void kvTransferInfoLayer::pressedCancelBtn(eng::Ref* sender) {
    if (!PopupPress::take(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr::instance()->cleanupPopup();
}
