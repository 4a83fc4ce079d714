/*
 * Collects a transfer id and a password in two edit boxes and passes both to the title layer. The
 * layout supplies two anchor nodes, onNodeLoaded builds a box on each, and every text change is
 * mirrored into id_ or password_. OK reads those mirrors, not the boxes, and calls the owner only
 * after the popup has closed.
 */
#include "front/kvTransferInputLayer.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/PopupEditBox.h"
#include "front/PopupPress.h"
#include "front/kvTitleLayer.h"

#include "eng/ui/EditBox.h"

#include <strings.h>

kvTransferInputLayer* kvTransferInputLayer::create() {
    auto* layer = new kvTransferInputLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTransferInputLayer::~kvTransferInputLayer() {
    id_.assign(id_.size(), '\0');
    password_.assign(password_.size(), '\0');
}

bool kvTransferInputLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // Any node type will do as an anchor, so there is no cast; only a null node makes the binding
    // fail.
    if (name && strcasecmp(name, "TXT_INPUT_ID_SNIC") == 0)
        return (idAnchor_ = node) != nullptr;
    if (name && strcasecmp(name, "TXT_INPUT_PASSWORD_SNIC") == 0)
        return (passwordAnchor_ = node) != nullptr;
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvTransferInputLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "TRANSFER_POPUP")
            return eng_menu_selector(kvTransferInputLayer::pressedOkBtn);
        if (selector == "CANCEL_POPUP")
            return eng_menu_selector(kvTransferInputLayer::pressedCancelBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvTransferInputLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    PopupEditBox::Options options;
    options.maxLength = 20;
    idBox_ = PopupEditBox::create(idAnchor_, this, options);
    // The same options serve both boxes, so this must stay after the id box is created, or the id
    // would be masked too.
    options.password = true;
    passwordBox_ = PopupEditBox::create(passwordAnchor_, this, options);
    if (idBox_)
        idBox_->openKeyboard();
}

void kvTransferInputLayer::editBoxTextChanged(eng::EditBox* box, const std::string& text) {
    // The null test on box matters: if a box was not created, its pointer is null and would
    // otherwise match a null sender.
    if (box && box == idBox_)
        id_ = text;
    else if (box && box == passwordBox_)
        password_ = text;
}

bool kvTransferInputLayer::touchBegan(eng::Touch* touch) {
    if (PopupEditBox::hits(idBox_, touch))
        idBox_->openKeyboard();
    else if (PopupEditBox::hits(passwordBox_, touch))
        passwordBox_->openKeyboard();
    // True is returned even when neither box was hit.
    return true;
}

void kvTransferInputLayer::pressedOkBtn(eng::Ref* sender) {
    if (!PopupPress::take(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvTitleLayer* owner = owner_;
    const std::string id = id_;
    const std::string password = password_;
    // Closing frees this popup and its copies of the texts.
    kvPopUpMgr::instance()->cleanupPopup();
    // Without an owner the popup still closes and the texts are dropped. Either text may be empty
    // here, since nothing above checks them.
    if (owner)
        owner->pressedTransferInputOK(id, password);
}

void kvTransferInputLayer::pressedCancelBtn(eng::Ref*) {
    kvPopUpMgr::instance()->cleanupPopup();
}
