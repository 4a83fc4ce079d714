#pragma once

#include "cards/kvCardScreenBuilder.h"
#include "framework/kvCCBIScene.h"

// A card-list screen: its view with the header and the carousel, and the card controller.
class kvOrganizeScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    kvCCBLayer* getScreenView() const { return parts_.screenView; }
    const kvCardScreenParts& getParts() const { return parts_; }

private:
    kvCardScreenParts parts_;
};
