#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/ui/ScrollViewDelegate.h"

namespace eng {
class BitmapLabel;
class ScrollView;
class TextLabel;
} // namespace eng

class kvCommonViewLayer;

// Scene 30: the credits, scrolling slowly upwards until their end; a drag by hand holds the
// automatic scroll off until 0.3 s after the last movement.
class kvCreditLayer : public kvCCBLayer, public eng::ScrollViewDelegate {
public:
    static kvCreditLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;

    void CheckAutoScrollDone(float dt = 0);
    void pressedBackBtn(eng::Ref* sender = nullptr);

    eng::ScrollView* getScrollView() const { return scroll_; }
    bool isAutoScrolling() const;

    static constexpr float kPointsPerSecond = 19.84f;
    static constexpr float kCheckInterval = 0.3f;

private:
    eng::TextLabel* title_ = nullptr;
    eng::ScrollView* scroll_ = nullptr;
    eng::BitmapLabel* back_ = nullptr;
    kvCommonViewLayer* text_ = nullptr;
};
