/*
 * Shows the popup whose OK button sends the player to the store page. The layout hooks pass
 * through to the common popup, except that the OK selector is bound to this class's own handler.
 */
#include "front/kvClientUpdatePopupLayer.h"

#include "framework/kvDeploymentConfig.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include <string>

kvClientUpdatePopupLayer* kvClientUpdatePopupLayer::create() {
    auto* layer = new kvClientUpdatePopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvClientUpdatePopupLayer::~kvClientUpdatePopupLayer() = default;

void kvClientUpdatePopupLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
}

eng::SEL_MenuHandler kvClientUpdatePopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // OK_POPUP is caught before the common popup sees it; any other name or target takes the base
    // class's route.
    if (target == this && name && std::string(name) == "OK_POPUP")
        return eng_menu_selector(kvClientUpdatePopupLayer::pressedOkBtn);
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

bool kvClientUpdatePopupLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

void kvClientUpdatePopupLayer::pressedOkBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The page address comes from the deployment configuration. Nothing closes the popup or
    // disables the button, so OK can be pressed again after returning.
    showOpenUrl(kvDeploymentConfig::instance()->getStorePage().c_str());
}
