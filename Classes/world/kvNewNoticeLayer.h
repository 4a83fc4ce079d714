#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

class kvCommonViewLayer;

namespace eng {
class ScrollView;
} // namespace eng

// Popup 12: today's notice over the home screen, its body in a scroll view that takes touches at
// the popup's own priority; OK is the base popup's confirm.
class kvNewNoticeLayer : public kvCommonPopupLayer {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void SetTexts(const std::string& title, const std::string& text);

    eng::ScrollView* getScrollView() const { return scroll_; }
    kvCommonViewLayer* getTextView() const { return textView_; }

private:
    eng::ScrollView* scroll_ = nullptr;
    kvCommonViewLayer* textView_ = nullptr;
};
