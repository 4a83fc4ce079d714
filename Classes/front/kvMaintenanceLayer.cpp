/*
 * Fills a popup with the maintenance texts held in the user status and handles one button of its
 * own. The press closes the popup first and then asks the owning logo layer for the web page;
 * other selectors and all layout members go to the base class.
 */
#include "front/kvMaintenanceLayer.h"

#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvSceneLogoLayer.h"

#include "eng/node/MenuItem.h"

#include <string>

kvMaintenanceLayer* kvMaintenanceLayer::create() {
    auto* layer = new kvMaintenanceLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvMaintenanceLayer::~kvMaintenanceLayer() = default;

void kvMaintenanceLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    // The base registers the swallowing touch handler above everything below it.
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    kvUserStatus* user = kvUserStatus::Instance();
    setText(POPUP_LABEL_TITLE, user->getSystemSub());
    setText(POPUP_LABEL_CONTENTS, user->getSystemComment());
}

eng::SEL_MenuHandler kvMaintenanceLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // The null test precedes the std::string, which must not be built from a null pointer.
    if (target == this && name && std::string(name) == "TWITTER_POPUP")
        return eng_menu_selector(kvMaintenanceLayer::pressedTwitterBtn);
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

bool kvMaintenanceLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

void kvMaintenanceLayer::pressedTwitterBtn(eng::Ref* sender) {
    // ClosePopup may drop the last other reference to this layer; the local one keeps it alive
    // until the method returns.
    eng::RefPtr<kvMaintenanceLayer> keep(this);
    // A disabled item cannot be tapped a second time while the popup closes.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Taken before the close, so the call below depends neither on owner_ nor on the popup still
    // existing.
    eng::RefPtr<kvSceneLogoLayer> owner = owner_;
    // Closing comes first, so the cleanup cannot remove what showTwitterPopup opens.
    ClosePopup();
    if (owner)
        owner->showTwitterPopup();
}

void kvMaintenanceLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}
