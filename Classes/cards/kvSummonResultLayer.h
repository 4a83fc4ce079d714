#pragma once

#include "cards/kvSummonResultBase.h"

// The premium summon's result: the summoned card, the summon video, and the way back to the
// premium summon.
class kvSummonResultLayer : public kvSummonResultBase {
public:
    ~kvSummonResultLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void VideoStart(float);
    void videoEnded() {}

protected:
    int summonScene() const override;
};
