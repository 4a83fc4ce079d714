#include "front/kvInquiryPopupLayer.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTitleLayer.h"

#include "eng/node/MenuItem.h"

#include <string>

namespace {

// The button is off before anything starts, so a second press in the same frame does nothing.
bool takePress(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (item && !item->isEnabled())
        return false;
    if (item)
        item->setEnabled(false);
    return true;
}

} // namespace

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
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvInquiryPopupLayer::pressedTransferBtn(eng::Ref* sender) {
    if (!takePress(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvTitleLayer* owner = owner_;
    ClosePopup();
    if (owner)
        owner->showTransferPopup();
}

void kvInquiryPopupLayer::pressedInquiryBtn(eng::Ref* sender) {
    if (!takePress(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvTitleLayer* owner = owner_;
    ClosePopup();
    if (owner)
        owner->showInquiryPopup();
}

void kvInquiryPopupLayer::pressedCloseBtn(eng::Ref* sender) {
    if (!takePress(sender))
        return;
    ClosePopup();
}
