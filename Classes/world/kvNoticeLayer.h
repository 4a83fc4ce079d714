#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

class kvCommonViewLayer;

namespace eng {
class ScrollView;
class TextLabel;
} // namespace eng

// The notice screen (scene 27): today's notice with its body in a scroll view, and the player's
// group line; its back button leads to the extras screen.
class kvNoticeLayer : public kvCCBLayer {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedBackBtn(eng::Ref* sender);
    // Title and body; the body is laid out for the scroll view's width and shown from its top.
    void SetTexts(const std::string& title, const std::string& text);

    eng::TextLabel* getTitleText() const { return title_; }
    eng::TextLabel* getGroupText() const { return group_; }
    eng::ScrollView* getScrollView() const { return scroll_; }
    kvCommonViewLayer* getTextView() const { return textView_; }

private:
    eng::TextLabel* title_ = nullptr;
    eng::TextLabel* group_ = nullptr;
    eng::ScrollView* scroll_ = nullptr;
    kvCommonViewLayer* textView_ = nullptr;
};
