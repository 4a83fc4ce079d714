#pragma once

#include "framework/kvCCBLayer.h"

// A help page node embedded in other layouts; its back button does nothing.
class kvHelpLayer : public kvCCBLayer {
public:
    static kvHelpLayer* create();

    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void pressedBackBtn(eng::Ref* sender = nullptr);
};
