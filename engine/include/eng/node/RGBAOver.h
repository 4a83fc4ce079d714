#pragma once

#include "eng/node/Node.h"
#include "eng/node/RGBAProtocol.h"

#include <cstdint>

namespace eng {

// Gives a node class (Node or one of its subclasses) an opacity and colour of its own, which it
// can cascade to its RGBA children: the RGBA calls go to the node's own colour state.
template <class Base> class RGBAOver : public Base, public RGBAProtocol {
public:
    void setOpacity(std::uint8_t opacity) override { this->Node::setOpacity(opacity); }
    std::uint8_t getOpacity() const override { return this->Node::getOpacity(); }
    std::uint8_t getDisplayedOpacity() const override { return this->displayedOpacity(); }
    void setColor(const Color3B& color) override { this->Node::setColor(color); }
    const Color3B& getColor() const override { return this->Node::getColor(); }
    const Color3B& getDisplayedColor() const override { return this->displayedColor(); }
    void setCascadeOpacityEnabled(bool enabled) override { this->setCascadeOpacity(enabled); }
    bool isCascadeOpacityEnabled() const override { return this->cascadeOpacity(); }
    void setCascadeColorEnabled(bool enabled) override { this->setCascadeColor(enabled); }
    bool isCascadeColorEnabled() const override { return this->cascadeColor(); }
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override {
        this->applyParentOpacity(parentOpacity);
    }
    void updateDisplayedColor(const Color3B& parentColor) override { this->applyParentColor(parentColor); }

protected:
    RGBAOver() = default;
    bool isRGBA() const override { return true; }
};

} // namespace eng
