#pragma once

#include "framework/kvCommonPopupLayer.h"

class kvOptionLayer;

// Popup 25: what a transfer does, with the button that asks the service for a transfer id.
class kvTransferInfoLayer : public kvCommonPopupLayer {
public:
    static kvTransferInfoLayer* create();

    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void setOwner(kvOptionLayer* owner) { owner_ = owner; }
    void pressedTransferBtn(eng::Ref* sender);
    void pressedCancelBtn(eng::Ref* sender) override;

private:
    kvOptionLayer* owner_ = nullptr;
};
