/*
 * Shows the issued transfer id, takes a password for it and passes that to the option layer for
 * registration. Each text change is stored in password_ and refreshes the notice; OK repeats the
 * length test and goes on only if it passes. Cancel closes the popup without calling the owner.
 */
#include "front/kvTransferSetupLayer.h"

#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/PopupEditBox.h"
#include "front/PopupPress.h"
#include "front/kvOptionLayer.h"

#include "eng/base/Utf8.h"
#include "eng/node/TextLabel.h"

#include <strings.h>

kvTransferSetupLayer* kvTransferSetupLayer::create() {
    auto* layer = new kvTransferSetupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTransferSetupLayer::~kvTransferSetupLayer() {
    // The password lives nowhere else; leave no copy in freed memory.
    password_.assign(password_.size(), '\0');
}

bool kvTransferSetupLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && strcasecmp(name, "TXT_ID_POPUP") == 0)
        return (idLabel_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (name && strcasecmp(name, "LAB_NOTICE_POPUP") == 0)
        return (noticeLabel_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (name && strcasecmp(name, "TXT_INPUT_PASSWORD_SNIC") == 0)
        return (passwordAnchor_ = node) != nullptr;
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvTransferSetupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "TRANSFER_POPUP")
            return eng_menu_selector(kvTransferSetupLayer::pressedOkBtn);
        if (selector == "CANCEL_POPUP")
            return eng_menu_selector(kvTransferSetupLayer::pressedCancelBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvTransferSetupLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    if (idLabel_)
        idLabel_->setString(kvUserStatus::Instance()->migrationCode);
    // Options must be complete before create is called. With at most 16 here and kShortestPassword
    // at 8, the accepted range is 8 to 16.
    PopupEditBox::Options options;
    options.maxLength = 16;
    options.password = true;
    options.centred = false;
    options.height = 30;
    passwordBox_ = PopupEditBox::create(passwordAnchor_, this, options);
    if (passwordBox_)
        passwordBox_->openKeyboard();
}

void kvTransferSetupLayer::updateNotice() {
    // Length counts code points, not bytes: "passwör" takes 8 bytes in UTF-8 but has 7 code
    // points, so the notice stays up. This first runs on a text change or on OK; until then the
    // layout's own visibility stands.
    if (noticeLabel_)
        noticeLabel_->setVisible(eng::Utf8::length(password_) < kShortestPassword);
}

void kvTransferSetupLayer::editBoxTextChanged(eng::EditBox* box, const std::string& text) {
    // Text from any other box, or from none, must not replace the password.
    if (box != passwordBox_)
        return;
    password_ = text;
    updateNotice();
}

bool kvTransferSetupLayer::touchBegan(eng::Touch* touch) {
    if (PopupEditBox::hits(passwordBox_, touch))
        passwordBox_->openKeyboard();
    return true;
}

void kvTransferSetupLayer::pressedOkBtn(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Judged on the text as it stands now, so a shortened password is refused again.
    updateNotice();
    // The length test comes before PopupPress::take, so a press with a short password returns
    // without taking the button and the player can correct the text and press again.
    if (eng::Utf8::length(password_) < kShortestPassword)
        return;
    if (!PopupPress::take(sender))
        return;
    // The popup is not closed here, so password_ is still alive when it is passed on.
    if (owner_)
        owner_->paymentRegisterMigrationPassword(password_);
}

void kvTransferSetupLayer::pressedCancelBtn(eng::Ref*) {
    kvPopUpMgr::instance()->cleanupPopup();
}
