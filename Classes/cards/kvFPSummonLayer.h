#pragma once

#include "cards/kvSummonScreenBase.h"

// The friend-point summon: one card for friend points, taken off the player state when the
// server accepts the summon.
class kvFPSummonLayer : public kvSummonScreenBase {
public:
    kvFPSummonLayer();
    ~kvFPSummonLayer() override;

    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void updateVisibility();

    void pressedSummonBtn(eng::Ref* sender);
    void TryToFPSummon();
    void sendFPSSummonInfoToNetwork(float);

    eng::StrokeLabel* getPriceLabel() const { return price_; }
    eng::StrokeLabel* getPointsLabel() const { return points_; }

private:
    eng::StrokeLabel* price_ = nullptr;
    eng::StrokeLabel* points_ = nullptr;
};
