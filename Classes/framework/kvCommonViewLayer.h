#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class TextLabel;
} // namespace eng

// A long text in one label that sizes the layer to it, so that a scroll view around it scrolls
// through the whole text.
class kvCommonViewLayer : public kvCCBLayer {
public:
    static kvCommonViewLayer* create();
    using kvCCBLayer::init;

    void SetText(const std::string& text);
    // Wraps at the width of the visible area (less a margin) and fits the layer to it.
    void SetText(const std::string& text, const eng::Size& size);
    void FixViewSizeAccordingToSize(const eng::Size& size);

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    eng::TextLabel* getTextLabel() const { return label_; }

    static constexpr float kSideMargin = 20.0f;

private:
    eng::TextLabel* label_ = nullptr;
};
