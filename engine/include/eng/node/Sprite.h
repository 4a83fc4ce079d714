#pragma once

#include "eng/action/Animation.h"
#include "eng/node/BlendFunc.h"
#include "eng/node/NodeRGBA.h"

#include <string>

namespace eng {

class SpriteFrame;
class Texture2D;

// A rectangle of a texture. Its content size is the rectangle's (or the frame's original size). The
// create functions return null when the image or frame is missing; a flip is a negative scale.
class Sprite : public NodeRGBA, public AnimationTarget {
public:
    // An empty sprite without a texture.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    // Re-initialise from an image: the whole image becomes the texture rectangle. False when the image
    // is missing, and then nothing changes.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // A null texture is refused.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // The content size becomes the rectangle's size; a rectangle larger than the texture tiles it.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    const Point& getOffsetPosition() const { return offset_; }

    virtual void setDisplayFrame(SpriteFrame* frame);
    // The frame shown: the one set, or a new one (autoreleased) of the texture and rectangle; null
    // without a texture.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Shows the named frame of the named atlas, loading the atlas when needed; an unknown frame (or
    // atlas) shows the engine's not-found texture. Returns whether the frame was found.
    bool setFrameFromAtlas(const std::string& plist, const std::string& frameName);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Frame animations show sprite frames.
    Ref* currentAnimationFrame() const override;
    void showAnimationFrame(Ref* frame) override;

protected:
    Sprite();
    bool init() override;
    void replaceTexture(Texture2D* texture);

private:
    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr; // the frame last set, while its texture and rectangle are shown
    Rect rect_;
    bool rectRotated_ = false;
    Point offset_;
    BlendFunc blend_;
};

} // namespace eng
