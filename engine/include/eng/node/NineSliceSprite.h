#pragma once

#include "eng/node/NodeRGBA.h"

#include <string>

namespace eng {

class Texture2D;

// An image stretched by its nine slices to any content size (headless: the geometry only). The cap
// insets are the centre slice's rectangle inside the image rectangle; a zero rectangle means the
// middle third on each axis.
class NineSliceSprite : public NodeRGBA {
public:
    // Null when the image is missing.
    static NineSliceSprite* create(const std::string& file);
    static NineSliceSprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName);
    ~NineSliceSprite() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getImageRect() const { return rect_; }
    const Size& getOriginalSize() const { return rect_.size; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The widths of the four border slices.
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    // The preferred size is the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

protected:
    NineSliceSprite();
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    Rect capInsets_;
};

} // namespace eng
