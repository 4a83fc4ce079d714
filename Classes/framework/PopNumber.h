#pragma once

#include "eng/base/Ref.h"
#include "eng/node/Node.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {
class Sprite;
class SpriteFrame;
class Texture2D;
} // namespace eng

enum eALIGN_TYPE {
    eALIGN_LEFT = 0,
    eALIGN_CENTER = 1,
    eALIGN_RIGHT = 2,
};

// A number of up to eight digits drawn as sprites cut from a strip of the ten digits, with an
// optional roll-and-swell animation of the digits that change.
class PopNumber : public eng::Node {
public:
    static PopNumber* create();

    static constexpr int kSlots = 8;
    static constexpr std::uint32_t kMaxValue = 99999999;

    // Cuts the strip into frames of fw × fh and builds the eight slots once; false when already
    // initialised or when the image is missing.
    bool initializeNumber(const std::string& image, float frameWidth, float frameHeight, float digitWidth);
    void resetNumber(std::uint32_t value);
    // A delay above 0 shows the value when the delay has passed; otherwise at once.
    void resetNumber(std::uint32_t value, float delay);
    void applyNumber(float dt = 0);

    void setPopAnimation(bool on) { popAnimation_ = on; }
    bool getPopAnimation() const { return popAnimation_; }
    void setZeroHide(bool on) { zeroHide_ = on; }
    bool getZeroHide() const { return zeroHide_; }
    void SetAlignType(eALIGN_TYPE type);
    eALIGN_TYPE GetAlignType() const { return alignType_; }
    void SetColor(const eng::Color3B& color);
    void FadeOut(float delay, float duration);
    void FadeIn(float delay, float duration);
    eng::Point GetLeftBottomPoint() const;

    void setAnchorPoint(const eng::Point& anchor) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    bool isInitialized() const { return static_cast<bool>(frames_[0]); }
    std::uint32_t getValue() const { return value_; }
    std::uint32_t getPendingValue() const { return pendingValue_; }
    int getDigitWidth() const { return digitWidth_; }
    eng::Sprite* getDigit(int slot) const;
    eng::SpriteFrame* getFrame(int digit) const;
    // The eight characters a value shows before the zero rule ("%8.lu": 0 gives blanks only).
    static std::string textOf(std::uint32_t value);

    static constexpr float kRollFrameDelay = 0.02727273f;

    ~PopNumber() override;

private:
    PopNumber() = default;
    void ApplyAlign();
    int digitCount() const;

    eng::RefPtr<eng::Texture2D> texture_;
    std::array<eng::RefPtr<eng::SpriteFrame>, 10> frames_;
    std::array<eng::RefPtr<eng::Sprite>, kSlots> digits_;
    bool popAnimation_ = false; // off until a screen asks for it
    bool zeroHide_ = true;
    std::uint32_t value_ = 12345678;
    std::uint32_t pendingValue_ = 0;
    int digitWidth_ = 0;
    eALIGN_TYPE alignType_ = eALIGN_RIGHT;
};
