#pragma once

#include "framework/kvCommonPopupLayer.h"

#include "eng/base/Ref.h"

class kvSceneLogoLayer;

// Popup 24: the server's maintenance title and comment. Its one button opens the product's social
// page through the logo layer that showed it; the web view's close shows this popup again.
class kvMaintenanceLayer : public kvCommonPopupLayer {
public:
    static kvMaintenanceLayer* create();
    ~kvMaintenanceLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedTwitterBtn(eng::Ref* sender);
    void ClosePopup();
    void setOwner(kvSceneLogoLayer* owner) { owner_ = owner; }

private:
    eng::RefPtr<kvSceneLogoLayer> owner_;
};
