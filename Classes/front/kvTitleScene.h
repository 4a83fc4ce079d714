#pragma once

#include "framework/kvCCBIScene.h"

// The title: a boolean parameter (whatever its value) takes the relogin path straight on to home.
class kvTitleScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    bool isRelogin() const { return relogin_; }

private:
    bool relogin_ = false;
};
