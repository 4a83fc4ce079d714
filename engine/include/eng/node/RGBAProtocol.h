#pragma once

#include "eng/base/Color.h"

#include <cstdint>

namespace eng {

// Marks a node that has an opacity and colour of its own. The displayed values combine the node's own
// with those of RGBA ancestors that cascade.
class RGBAProtocol {
public:
    virtual ~RGBAProtocol() = default;

    virtual void setOpacity(std::uint8_t opacity) = 0;
    virtual std::uint8_t getOpacity() const = 0;
    virtual std::uint8_t getDisplayedOpacity() const = 0;
    virtual void setColor(const Color3B& color) = 0;
    virtual const Color3B& getColor() const = 0;
    virtual const Color3B& getDisplayedColor() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity) = 0;
    virtual void updateDisplayedColor(const Color3B& parentColor) = 0;
};

} // namespace eng
