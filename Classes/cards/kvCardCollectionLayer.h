#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

// The card collection menu layer: it binds nothing of its own and checks the game day on entering.
class kvCardCollectionLayer : public kvCCBLayer, public kvReloginMgr {
public:
    static kvCardCollectionLayer* create();
    kvCardCollectionLayer();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onEnter() override;

    void CheckRelogin(float dt);
    void pressedBackBtn(eng::Ref* sender);

    static constexpr float kReloginDelay = 0.1f;
};
