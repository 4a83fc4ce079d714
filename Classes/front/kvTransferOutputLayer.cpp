/*
 * Shows the account id and Voz held under temporary settings keys and asks the player to confirm
 * or cancel. onNodeLoaded reads the keys into the labels; OK closes the popup and lets the title
 * layer finish the migration, while cancel puts the keys back to their empty values. The settings
 * are thus the shared state between this popup and whoever filled them.
 */
#include "front/kvTransferOutputLayer.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/PopupPress.h"
#include "front/kvTitleLayer.h"

#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <strings.h>

#include <string>

kvTransferOutputLayer* kvTransferOutputLayer::create() {
    auto* layer = new kvTransferOutputLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvTransferOutputLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // A failed cast stores null, so a wrong node type is reported as false and onNodeLoaded later
    // skips that label.
    if (name && strcasecmp(name, "LAB_ID_POPUP") == 0)
        return (idLabel_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (name && strcasecmp(name, "LAB_VOZ_POPUP") == 0)
        return (vozLabel_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvTransferOutputLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "TRANSFER_POPUP")
            return eng_menu_selector(kvTransferOutputLayer::pressedOkBtn);
        if (selector == "CANCEL_POPUP")
            return eng_menu_selector(kvTransferOutputLayer::pressedCancelBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvTransferOutputLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    eng::Settings* store = eng::Settings::getInstance();
    // A missing key reads as "0", the same value that cancel writes, so both cases look alike on
    // screen.
    if (idLabel_)
        idLabel_->setString(store->getStringForKey("UniqueIDTemp", "0"));
    if (vozLabel_)
        vozLabel_->setString(std::to_string(store->getIntegerForKey("VozTemp", 0)));
}

void kvTransferOutputLayer::pressedOkBtn(eng::Ref* sender) {
    if (!PopupPress::take(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The owner is copied out first because closing may destroy this popup, after which owner_
    // must not be read. The temporary keys are left as they are for the owner.
    kvTitleLayer* owner = owner_;
    kvPopUpMgr::instance()->cleanupPopup();
    if (owner)
        owner->showMigrationCompletion();
}

void kvTransferOutputLayer::pressedCancelBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    eng::Settings* store = eng::Settings::getInstance();
    // All three keys are reset together and flushed before the popup closes, so no part of a
    // cancelled account stays behind.
    store->setStringForKey("UniqueIDTemp", "0");
    store->setStringForKey("CharIDTemp", "0");
    store->setIntegerForKey("VozTemp", 0);
    store->flush();
    kvPopUpMgr::instance()->cleanupPopup();
}
