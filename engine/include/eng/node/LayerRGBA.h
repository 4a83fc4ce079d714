#pragma once

#include "eng/node/Layer.h"
#include "eng/node/RGBAProtocol.h"

namespace eng {

// A layer with an opacity and colour of its own, which it can cascade to its RGBA children.
class LayerRGBA : public Layer, public RGBAProtocol {
public:
    static LayerRGBA* create();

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
    LayerRGBA() = default;
};

} // namespace eng
