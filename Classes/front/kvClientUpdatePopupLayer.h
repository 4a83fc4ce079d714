#pragma once

#include "framework/kvCommonPopupLayer.h"

// Popup 37: the installed application is too old. OK opens its store page; the popup stays.
class kvClientUpdatePopupLayer : public kvCommonPopupLayer {
public:
    static kvClientUpdatePopupLayer* create();
    ~kvClientUpdatePopupLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedOkBtn(eng::Ref* sender);
};
