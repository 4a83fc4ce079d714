/*
 * Shows the postcard of the current SArea and shares it when the post button is pressed. The
 * number is worked out once on loading and used again for the share, so the shared postcard is the
 * one shown. Subclasses choose the picture's layout name and add a step through afterShare.
 */
#include "social/kvPostLayer.h"

#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "social/PostcardImage.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"

void kvPostLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    number_ = postcardNumber(kvUserStatus::Instance()->currentSArea);
    loadPostcard(postcard_, number_);
}

bool kvPostLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // The name was given to the constructor, and only its pointer is stored, so it must stay valid
    // as a string literal does.
    if (name && LayoutBinding::sameName(name, postcardMember_)) {
        postcard_ = dynamic_cast<eng::Sprite*>(node);
        return true;
    }
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvPostLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "POSTING_POPUP")
        return eng_menu_selector(kvPostLayer::pressedPostBtn);
    if (name && std::string(name) == "CLOSE_POPUP")
        return eng_menu_selector(kvPostLayer::pressedCloseBtn);
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvPostLayer::pressedCloseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    ClosePopup();
}

void kvPostLayer::pressedPostBtn(eng::Ref* sender) {
    // Keeps the popup alive through afterShare and ClosePopup, either of which may lead to its
    // release.
    eng::RefPtr<kvPostLayer> keep(this);
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    sharePostcard(number_);
    afterShare();
    ClosePopup();
}

void kvPostLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}
