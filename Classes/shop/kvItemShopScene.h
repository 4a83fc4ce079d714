#pragma once

#include "framework/kvCCBIScene.h"

class kvItemShopLayer;

// The item shop: a non-null parameter opens it on the card-slot tab, null on the Voz tab.
class kvItemShopScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    kvItemShopLayer* getLayer() const { return layer_; }
    int getTabType() const { return tabType_; }

private:
    void checkReloginStep(float);

    kvItemShopLayer* layer_ = nullptr;
    int tabType_ = 0;
};
