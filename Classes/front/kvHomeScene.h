#pragma once

#include "framework/kvCCBIScene.h"

class kvHomeLayer;

// Scene 5: the home screen's layout, then the menu bar.
class kvHomeScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    kvHomeLayer* getLayer() const { return layer_; }

protected:
    kvHomeLayer* layer_ = nullptr;
};
