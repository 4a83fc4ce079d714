#pragma once

#include "framework/kvCCBIScene.h"

// The shop: a non-null parameter opens it on the card-slot tab, null on the Voz tab.
class kvItemShopScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    kvCCBLayer* getLayer() const { return layer_; }
    int getTabType() const { return tabType_; }

protected:
    kvCCBLayer* layer_ = nullptr;
    int tabType_ = 0;
};
