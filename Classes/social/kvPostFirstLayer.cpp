#include "social/kvPostFirstLayer.h"

#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "social/PostcardImage.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"

#include <boost/algorithm/string/predicate.hpp>

void kvPostFirstLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    number_ = postcardNumber(kvUserStatus::Instance()->currentSArea);
    loadPostcard(postcard_, number_);
}

bool kvPostFirstLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && boost::algorithm::iequals(name, "IMG_POSTING_CARD_PPF")) {
        postcard_ = dynamic_cast<eng::Sprite*>(node);
        return true;
    }
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvPostFirstLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "POSTING_POPUP")
        return eng_menu_selector(kvPostFirstLayer::pressedPostBtn);
    if (name && std::string(name) == "CLOSE_POPUP")
        return eng_menu_selector(kvPostFirstLayer::pressedCloseBtn);
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvPostFirstLayer::pressedCloseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    ClosePopup();
}

void kvPostFirstLayer::pressedPostBtn(eng::Ref* sender) {
    eng::RefPtr<kvPostFirstLayer> keep(this);
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    sharePostcard(number_);
    claimPostcardReward(kvUserStatus::Instance()->currentSArea);
    ClosePopup();
}

void kvPostFirstLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}
