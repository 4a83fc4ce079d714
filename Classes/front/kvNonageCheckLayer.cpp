/*
 * Asks whether the player is a minor and sends the two answers down different paths. The minor's
 * button swaps this popup for the birth date input, while the adult's goes straight to
 * AgeRegistration.
 */
#include "front/kvNonageCheckLayer.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/AgeRegistration.h"
#include "front/PopupPress.h"
#include "shop/kvIapMgr.h"

#include <string>

kvNonageCheckLayer* kvNonageCheckLayer::create() {
    auto* layer = new kvNonageCheckLayer();
    // A layer whose init fails is deleted by hand, as autorelease has not yet taken it over.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::SEL_MenuHandler kvNonageCheckLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Names are matched in exact case and only for this layer; other targets, null and unknown
    // names go to the base popup.
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "NONAGE_POPUP")
            return eng_menu_selector(kvNonageCheckLayer::pressedNonAgeBtn);
        if (selector == "FULLAGE_POPUP")
            return eng_menu_selector(kvNonageCheckLayer::pressedFullAgeBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvNonageCheckLayer::pressedNonAgeBtn(eng::Ref* sender) {
    // A press that take refuses ends here, with no sound and no popup change.
    if (!PopupPress::take(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr::instance()->cleanupPopup();
    kvIapMgr::Instance()->showNonageInput();
}

void kvNonageCheckLayer::pressedFullAgeBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    paymentRegisterAge();
}

void kvNonageCheckLayer::paymentRegisterAge() {
    AgeRegistration::start("", false);
}
