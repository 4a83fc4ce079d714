#pragma once

#include "eng/node/Node.h"
#include "eng/node/RGBAProtocol.h"

namespace eng {

// A node with an opacity and colour of its own (sprites, labels and bars derive from it).
class NodeRGBA : public Node, public RGBAProtocol {
public:
    static NodeRGBA* create();

    void setOpacity(std::uint8_t opacity) override { Node::setOpacity(opacity); }
    std::uint8_t getOpacity() const override { return Node::getOpacity(); }
    std::uint8_t getDisplayedOpacity() const override { return displayedOpacity(); }
    void setColor(const Color3B& color) override { Node::setColor(color); }
    const Color3B& getColor() const override { return Node::getColor(); }
    const Color3B& getDisplayedColor() const override { return displayedColor(); }
    void setCascadeOpacityEnabled(bool enabled) override { setCascadeOpacity(enabled); }
    bool isCascadeOpacityEnabled() const override { return cascadeOpacity(); }
    void setCascadeColorEnabled(bool enabled) override { setCascadeColor(enabled); }
    bool isCascadeColorEnabled() const override { return cascadeColor(); }
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override { applyParentOpacity(parentOpacity); }
    void updateDisplayedColor(const Color3B& parentColor) override { applyParentColor(parentColor); }

protected:
    NodeRGBA() = default;
};

} // namespace eng
