/*
 * Routes the two buttons of the terms popup to the title layer. Each press goes through
 * PopupPress, which disables the button, closes this popup and then calls the owner's step.
 */
#include "front/kvAgreeTermsLayer.h"

#include "framework/kvPopUpMgr.h"
#include "front/PopupPress.h"
#include "front/kvTitleLayer.h"

#include <string>

kvAgreeTermsLayer* kvAgreeTermsLayer::create() {
    auto* layer = new kvAgreeTermsLayer();
    if (!layer->init()) {
        // Plain delete is right here, since the layer has not been handed to the autorelease pool
        // yet.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvAgreeTermsLayer::~kvAgreeTermsLayer() = default;

void kvAgreeTermsLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
}

bool kvAgreeTermsLayer::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return false;
}

void kvAgreeTermsLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}

eng::SEL_MenuHandler kvAgreeTermsLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "TERMS_POPUP")
            return eng_menu_selector(kvAgreeTermsLayer::pressedTermsBtn);
        if (selector == "AGREEMENT_POPUP")
            return eng_menu_selector(kvAgreeTermsLayer::pressedAgreeBtn);
    }
    // Names other than these two, and other targets, are left to the common popup.
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvAgreeTermsLayer::pressedTermsBtn(eng::Ref* sender) {
    // owner_ is copied into the call because this layer is already closed when the step runs.
    // Without an owner the popup just closes.
    PopupPress::closeThenCall(sender, owner_, &kvTitleLayer::showTermsPopup);
}

void kvAgreeTermsLayer::pressedAgreeBtn(eng::Ref* sender) {
    PopupPress::closeThenCall(sender, owner_, &kvTitleLayer::cbShowPopupAgree);
}
