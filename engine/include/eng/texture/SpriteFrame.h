#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

#include <string>

namespace eng {

class Texture2D;

// A rectangle of a texture shown by a sprite: the rectangle (points and pixels, equal headless), whether
// it is stored rotated in its atlas, and the offset and original size of the trimmed image.
class SpriteFrame : public Ref {
public:
    // Autoreleased; null without a texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Point& offset, const Size& originalSize);
    // From an image file; null when the image is missing.
    static SpriteFrame* create(const std::string& imageFile, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Point& getOffset() const { return offset_; }
    void setOffset(const Point& offset) { offset_ = offset; }
    const Point& getOffsetInPixels() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }

private:
    friend class SpriteFrameCache; // makes the frames it owns without the pool
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                const Size& originalSize);

    Texture2D* texture_;
    Rect rect_;
    bool rotated_;
    Point offset_;
    Size originalSize_;
};

} // namespace eng
