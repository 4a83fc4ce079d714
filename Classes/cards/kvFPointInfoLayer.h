#pragma once

#include "framework/kvCommonPopupLayer.h"

namespace eng {
class BitmapLabel;
class StrokeLabel;
class TextLabel;
} // namespace eng

// Popup 13: the friend points collected at the last login, the points held, and how many
// friend-point summons they pay for or how many points one still needs. Every member is optional.
class kvFPointInfoLayer : public kvCommonPopupLayer {
public:
    static kvFPointInfoLayer* create();
    ~kvFPointInfoLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void pressedConfirmBtn(eng::Ref* sender) override;

    void SetFPoint(int collected, int held);

    eng::TextLabel* getSummonLine() const { return summon1_; }
    eng::TextLabel* getMissingLine() const { return summon2_; }
    eng::BitmapLabel* getCollectedLabel() const { return collected_; }
    eng::BitmapLabel* getHeldLabel() const { return held_; }
    eng::StrokeLabel* getTitle() const { return title_; }

private:
    eng::StrokeLabel* title_ = nullptr;
    eng::StrokeLabel* collectedCaption_ = nullptr;
    eng::StrokeLabel* heldCaption_ = nullptr;
    eng::TextLabel* summon1_ = nullptr;
    eng::TextLabel* summon2_ = nullptr;
    eng::BitmapLabel* collected_ = nullptr;
    eng::BitmapLabel* held_ = nullptr;
};
