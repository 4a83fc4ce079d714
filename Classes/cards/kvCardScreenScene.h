#pragma once

#include "cards/kvCardScreenBuilder.h"
#include "framework/kvCCBIScene.h"

// A card-list screen: its view with the header and the carousel, and the card controller.
class kvCardScreenScene : public kvCCBIScene {
public:
    void onExit() override;
    kvCCBLayer* getScreenView() const { return parts_.screenView; }
    const kvCardScreenParts& getParts() const { return parts_; }

protected:
    void buildScreen(const char* rootName, const char* file, kvCardScreenBuilder::Options options) {
        parts_ = kvCardScreenBuilder::build(this, rootName, file, options);
    }

private:
    kvCardScreenParts parts_;
};
