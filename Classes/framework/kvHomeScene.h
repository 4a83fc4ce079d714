/*
 * A scene that keeps the layer its initScene loaded, null before that.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvHomeScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    kvCCBLayer* getLayer() const { return layer_; }

protected:
    kvCCBLayer* layer_ = nullptr;
};
