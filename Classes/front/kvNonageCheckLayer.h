#pragma once

#include "framework/kvCommonPopupLayer.h"

// Popup 30: the service has no age for this player; a minor goes on to the birth date, an adult
// registers at once.
class kvNonageCheckLayer : public kvCommonPopupLayer {
public:
    static kvNonageCheckLayer* create();

    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void pressedNonAgeBtn(eng::Ref* sender);
    void pressedFullAgeBtn(eng::Ref* sender);
    void paymentRegisterAge();
};
