#pragma once

#include "framework/kvCCBIScene.h"

// A card screen: the screen view with the card list inside it.
class kvConsScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    kvCCBLayer* getScreenView() const { return screenView_; }

private:
    kvCCBLayer* screenView_ = nullptr;
};
