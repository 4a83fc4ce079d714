#pragma once

#include "cards/kvSummonResultBase.h"

// The friend-point summon's result: the summoned card and the way back to the friend-point
// summon; each successful refresh unlocks the friend-point summon achievement.
class kvFPSummonResultLayer : public kvSummonResultBase {
public:
    ~kvFPSummonResultLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    virtual void videoEnded() {}

protected:
    int summonScene() const override;
    void refreshed() override;
};
