/*
 * Shows a text in the label that the layout binds as TEXT_VIEW and makes the layer tall enough for
 * it. After loading, the label's own string goes back through SetText, so its carriage returns
 * become line feeds too. The sized SetText sets the wrap width, then the text, then fits the
 * layer, because the height depends on both. Without a bound label these calls do nothing.
 */
#include "framework/kvCommonViewLayer.h"

#include "framework/LayoutBinding.h"
#include "framework/TextUtil.h"

#include "eng/node/TextLabel.h"

#include <algorithm>

kvCommonViewLayer* kvCommonViewLayer::create() {
    auto* layer = new kvCommonViewLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvCommonViewLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (name && LayoutBinding::sameName(name, "TEXT_VIEW"))
        label_ = dynamic_cast<eng::TextLabel*>(node);
    return true;
}

void kvCommonViewLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    if (label_)
        SetText(label_->getString());
}

void kvCommonViewLayer::SetText(const std::string& text) {
    if (!label_)
        return;
    std::string shown = text;
    replaceAll(shown, "\r", "\n");
    label_->setString(shown);
}

void kvCommonViewLayer::SetText(const std::string& text, const eng::Size& size) {
    if (!label_)
        return;
    // A visible width of 620 wraps the text at 600.
    label_->setDimensions(eng::Size(size.width - kSideMargin, 0));
    SetText(text);
    FixViewSizeAccordingToSize(size);
}

void kvCommonViewLayer::FixViewSizeAccordingToSize(const eng::Size& size) {
    if (!label_)
        return;
    label_->setDimensions(eng::Size(size.width - kSideMargin, 0));
    eng::Point position = label_->getPosition();
    float labelHeight = label_->getContentSize().height;
    // With a visible height of 600, a label 900 high makes the layer 900 high and keeps its place;
    // one 200 high gives 600 and moves up by 400.
    eng::Size fitted(getContentSize().width, std::max(size.height, labelHeight));
    // A short text starts at the top of the visible area.
    if (size.height > labelHeight)
        label_->setPosition(eng::Point(position.x, position.y + size.height - labelHeight));
    setContentSize(fitted);
}
