/*
 * Turns the presses of a small choice popup into calls on the title layer that owns it. The layout
 * loader resolves button names to the press handlers; two of them hand the sender, the owner and a
 * title-layer method to PopupPress, while the third closes through the popup manager. setOwner has
 * to run before a press can reach the title layer.
 */
#include "front/kvInquiryPopupLayer.h"

#include "framework/kvPopUpMgr.h"
#include "front/PopupPress.h"
#include "front/kvTitleLayer.h"

#include <string>

kvInquiryPopupLayer* kvInquiryPopupLayer::create() {
    auto* layer = new kvInquiryPopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvInquiryPopupLayer::~kvInquiryPopupLayer() = default;

void kvInquiryPopupLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
}

// Returns false for every name without asking the base class, so no layout node is bound through
// this popup.
bool kvInquiryPopupLayer::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return false;
}

void kvInquiryPopupLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}

eng::SEL_MenuHandler kvInquiryPopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "TRANSFER_PIY")
            return eng_menu_selector(kvInquiryPopupLayer::pressedTransferBtn);
        if (selector == "INQUIRY_PIY")
            return eng_menu_selector(kvInquiryPopupLayer::pressedInquiryBtn);
        if (selector == "CLOSE_POPUP")
            return eng_menu_selector(kvInquiryPopupLayer::pressedCloseBtn);
    }
    // A null name, another target or an unmatched selector falls through to the base popup's own
    // handling.
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvInquiryPopupLayer::pressedTransferBtn(eng::Ref* sender) {
    PopupPress::closeThenCall(sender, owner_, &kvTitleLayer::showTransferPopup);
}

void kvInquiryPopupLayer::pressedInquiryBtn(eng::Ref* sender) {
    PopupPress::closeThenCall(sender, owner_, &kvTitleLayer::showInquiryPopup);
}

void kvInquiryPopupLayer::pressedCloseBtn(eng::Ref* sender) {
    // A press that take() refuses ends here, before the popup is cleaned up.
    if (!PopupPress::take(sender))
        return;
    ClosePopup();
}
