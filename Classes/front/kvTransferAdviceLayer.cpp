/*
 * Shows the player's migration code in a popup and closes it on OK. The label is bound by name
 * first, and onNodeLoaded fills it once the base class has done its own work.
 */
#include "front/kvTransferAdviceLayer.h"

#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"

#include "eng/node/TextLabel.h"

#include <strings.h>

#include <string>

kvTransferAdviceLayer* kvTransferAdviceLayer::create() {
    auto* layer = new kvTransferAdviceLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvTransferAdviceLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // The name matches in any letter case; a node that is not a TextLabel leaves idLabel_ null and
    // returns false.
    if (name && strcasecmp(name, "TXT_ID_POPUP") == 0)
        return (idLabel_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvTransferAdviceLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Selector names, unlike member names, must match exactly, case included.
    if (target == this && name && std::string(name) == "OK_POPUP")
        return eng_menu_selector(kvTransferAdviceLayer::pressedOkBtn);
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvTransferAdviceLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    if (idLabel_)
        idLabel_->setString(kvUserStatus::Instance()->migrationCode);
}

void kvTransferAdviceLayer::pressedOkBtn(eng::Ref*) {
    kvPopUpMgr::instance()->cleanupPopup();
}
