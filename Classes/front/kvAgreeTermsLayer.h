#pragma once

#include "framework/kvCommonPopupLayer.h"

class kvTitleLayer;

// Popup 23: the terms page or the agreement; each button disables itself so a double press acts once.
class kvAgreeTermsLayer : public kvCommonPopupLayer {
public:
    static kvAgreeTermsLayer* create();
    ~kvAgreeTermsLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setOwner(kvTitleLayer* owner) { owner_ = owner; }
    void pressedTermsBtn(eng::Ref* sender);
    void pressedAgreeBtn(eng::Ref* sender);
    void ClosePopup();

private:
    kvTitleLayer* owner_ = nullptr;
};
