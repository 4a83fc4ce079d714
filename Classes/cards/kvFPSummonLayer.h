#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItem;
class Sprite;
class StrokeLabel;
class TextLabel;
} // namespace eng

// The friend-point summon: one card for friend points, taken off the player state when the
// server accepts the summon.
class kvFPSummonLayer : public kvCCBLayer, public kvReloginMgr {
public:
    kvFPSummonLayer();
    ~kvFPSummonLayer() override;

    void onEnter() override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void updateVisibility();
    void CheckRelogin(float);

    void pressedBackBtn(eng::Ref* sender);
    void pressedSummonBtn(eng::Ref* sender);
    void TryToFPSummon();
    void sendFPSSummonInfoToNetwork(float);
    void closePopupMenu();
    void restartApp();

    eng::MenuItem* getSummonButton() const { return summonButton_; }
    eng::Sprite* getRune() const { return rune_; }
    eng::StrokeLabel* getStateLabel() const { return state_; }
    eng::StrokeLabel* getPriceLabel() const { return price_; }
    eng::StrokeLabel* getPointsLabel() const { return points_; }
    eng::TextLabel* getCardCountLabel() const { return cardCount_; }
    eng::TextLabel* getCardSlotLabel() const { return cardSlot_; }

private:
    eng::Sprite* rune_ = nullptr;
    eng::TextLabel* cardCount_ = nullptr;
    eng::TextLabel* cardSlot_ = nullptr;
    eng::StrokeLabel* price_ = nullptr;
    eng::StrokeLabel* points_ = nullptr;
    eng::StrokeLabel* state_ = nullptr;
    eng::MenuItem* summonButton_ = nullptr;
};
