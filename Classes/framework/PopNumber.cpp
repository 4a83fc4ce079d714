/*
 * Draws a number of at most 99999999 as eight digit sprites that share ten frames cut from one
 * strip image. textOf turns the value into characters, right-aligned with blanks in front, and
 * character i drives slot i. initializeNumber has to come first, because resetNumber and
 * ApplyAlign return early until the frames exist. resetNumber then stores the value, realigns the
 * slots for the new digit count and shows, hides or animates the sprites. Opacity carries the
 * visible state: a hidden slot fades to 0, and the fade methods act only on digits at 255.
 */
#include "framework/PopNumber.h"

#include "eng/action/ActionInterval.h"
#include "eng/action/Animation.h"
#include "eng/node/Sprite.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr float kHideFade = 0.5f;
constexpr float kShowFade = 0.15f;
constexpr float kSlotStagger = 0.1f;
constexpr float kSwell = 1.5f;
constexpr float kSwellTime = 0.15f;
constexpr float kSettleHold = 0.1f;

// A one-frame animation sets the sprite to this frame and holds it for the delay, which lets a
// frame change take its place in a Sequence.
eng::Animate* oneFrame(eng::SpriteFrame* frame, float delay) {
    return eng::Animate::create(eng::Animation::create({frame}, delay));
}

} // namespace

// The node is autoreleased, so a caller that wants to keep it must add it to a parent or retain
// it.
PopNumber* PopNumber::create() {
    auto* node = new PopNumber();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Defaulted here, where the sprite, frame and texture types are complete; the header only
// forward-declares them.
PopNumber::~PopNumber() = default;

// The width of 8 pads on the left, so 1234 gives four blanks and then "1234". A value above
// kMaxValue would give more than eight characters, which is why resetNumber clamps first.
std::string PopNumber::textOf(std::uint32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.lu", static_cast<unsigned long>(value));
    return text;
}

// Counts the non-blank characters: 1234 gives 4, and 0 gives 0.
int PopNumber::digitCount() const {
    std::string text = textOf(value_);
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

eng::Sprite* PopNumber::getDigit(int slot) const {
    return slot >= 0 && slot < kSlots ? digits_[slot].get() : nullptr;
}

eng::SpriteFrame* PopNumber::getFrame(int digit) const {
    return digit >= 0 && digit < 10 ? frames_[digit].get() : nullptr;
}

bool PopNumber::initializeNumber(const std::string& image, float frameWidth, float frameHeight,
                                 float digitWidth) {
    if (isInitialized())
        return false;
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image);
    if (!texture)
        return false;
    digitWidth_ = static_cast<int>(digitWidth);
    texture_ = texture;
    // The frame of digit d starts at x = d * frameWidth. Filling frames_[0] also turns
    // isInitialized() true, which ApplyAlign relies on below.
    for (int d = 0; d < 10; ++d)
        frames_[d] = eng::SpriteFrame::createWithTexture(
            texture, eng::Rect(static_cast<float>(d) * frameWidth, 0, frameWidth, frameHeight));
    // resetNumber has no effect before initialisation, so the slots are built from the starting
    // value 12345678.
    std::string text = textOf(value_);
    for (int i = 0; i < kSlots; ++i) {
        char c = text[static_cast<size_t>(i)];
        bool blank = c == ' ';
        eng::Sprite* digit = eng::Sprite::createWithSpriteFrame(frames_[blank ? 0 : c - '0'].get());
        if (blank) {
            if (popAnimation_)
                digit->runAction(eng::FadeOut::create(kHideFade));
            else
                digit->setOpacity(0);
        }
        digit->setPosition(static_cast<float>(i * digitWidth_ - kSlots * digitWidth_), 0);
        addChild(digit);
        digits_[i] = digit;
    }
    // Has to follow the loop, since it dereferences all eight digits; it replaces the positions
    // set there with those of alignType_.
    ApplyAlign();
    return true;
}

void PopNumber::ApplyAlign() {
    if (!isInitialized())
        return;
    // Blank slots keep their place in the row, so the whole row is shifted instead. With w = 20
    // and the value 123, n is 3 and b is 5: left gives x0 = -100 and puts slot 5, the first digit,
    // at 0; centre gives -130 and puts it at -30; right gives -140 and puts slot 7, the last
    // digit, at 0.
    int w = digitWidth_;
    int n = digitCount();
    int b = kSlots - n;
    int x0 = 0;
    switch (alignType_) {
    case eALIGN_LEFT:
        x0 = -b * w;
        break;
    case eALIGN_CENTER:
        x0 = -(b * w + n * w / 2);
        break;
    case eALIGN_RIGHT:
        x0 = -(kSlots - 1) * w;
        break;
    }
    for (int i = 0; i < kSlots; ++i)
        digits_[i]->setPosition(static_cast<float>(x0 + i * w), 0);
}

eng::Point PopNumber::GetLeftBottomPoint() const {
    int w = digitWidth_;
    int n = digitCount();
    int b = kSlots - n;
    // The left and centre cases repeat the x0 formulas of ApplyAlign, so a change to one belongs
    // in both.
    switch (alignType_) {
    case eALIGN_LEFT:
        return eng::Point(static_cast<float>(-b * w), 0);
    case eALIGN_CENTER:
        return eng::Point(static_cast<float>(-(b * w + n * w / 2)), 0);
    case eALIGN_RIGHT:
        return eng::Point(static_cast<float>(-(n + 1) * w), 0);
    }
    return eng::Point(0, 0);
}

void PopNumber::resetNumber(std::uint32_t value) {
    if (!isInitialized())
        return;
    // The value is stored before ApplyAlign runs, because the alignment depends on its digit
    // count.
    value_ = std::min(value, kMaxValue);
    ApplyAlign();
    std::string text = textOf(value_);
    // textOf gives only blanks for 0, so the last slot gets its digit here; zeroHide_ may still
    // hide it in the loop.
    if (value_ == 0)
        text[kSlots - 1] = '0';
    for (int i = 0; i < kSlots; ++i) {
        eng::Sprite* digit = digits_[i].get();
        char c = text[static_cast<size_t>(i)];
        if (c == ' ' || (zeroHide_ && value_ == 0)) {
            if (!popAnimation_)
                digit->setOpacity(0);
            else if (digit->getOpacity() == 255)
                digit->runAction(eng::FadeOut::create(kHideFade));
            continue;
        }
        eng::SpriteFrame* frame = frames_[c - '0'].get();
        if (popAnimation_) {
            // Every non-blank slot rolls, even when its digit stays the same. Fade-in, roll and
            // swell run together: ten frames take about 0.27 s, the swell 0.3 s.
            std::vector<eng::FiniteTimeAction*> together;
            if (digit->getOpacity() < 255)
                together.push_back(eng::FadeIn::create(kShowFade));
            std::vector<eng::Ref*> roll(10);
            for (int d = 0; d < 10; ++d)
                roll[static_cast<size_t>(d)] = frames_[d].get();
            together.push_back(eng::Animate::create(eng::Animation::create(roll, kRollFrameDelay)));
            together.push_back(eng::Sequence::create(
                {eng::ScaleTo::create(kSwellTime, kSwell), eng::ScaleTo::create(kSwellTime, 1.0f)}));
            // The last slot starts at once and each slot to its left 0.1 s later, up to 0.7 s for
            // slot 0. The roll ends on 9, so the closing one-frame animation is what sets the real
            // digit.
            digit->runAction(
                eng::Sequence::create({eng::DelayTime::create(static_cast<float>(7 - i) * kSlotStagger),
                                       eng::Spawn::create(together), oneFrame(frame, kSettleHold)}));
        } else {
            // Shown at once; a roll still running from an earlier pop would overwrite the digit.
            digit->stopAllActions();
            digit->setScale(1.0f);
            digit->setOpacity(255);
            digit->setDisplayFrame(frame);
        }
    }
}

void PopNumber::resetNumber(std::uint32_t value, float delay) {
    if (delay > 0) {
        // value_ keeps the old number until the timer fires. A further delayed call before then
        // overwrites pendingValue_, so the timer shows the newer number.
        pendingValue_ = value;
        scheduleOnce(eng_schedule_selector(PopNumber::applyNumber), delay);
    } else {
        resetNumber(value);
    }
}

void PopNumber::applyNumber(float) {
    resetNumber(pendingValue_);
}

void PopNumber::SetAlignType(eALIGN_TYPE type) {
    if (type == alignType_)
        return;
    alignType_ = type;
    ApplyAlign();
}

// Reaches only existing sprites; a colour set before initializeNumber is not remembered.
void PopNumber::SetColor(const eng::Color3B& color) {
    for (auto& digit : digits_)
        if (digit)
            digit->setColor(color);
}

void PopNumber::FadeOut(float delay, float duration) {
    for (auto& digit : digits_)
        if (digit && digit->getOpacity() == 255)
            digit->runAction(
                eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeOut::create(duration)}));
}

// Replays the appearance of digits that are fully visible now. Blank slots, at opacity 0, are
// skipped and so stay hidden, as are digits that FadeOut has already hidden.
void PopNumber::FadeIn(float delay, float duration) {
    for (auto& digit : digits_) {
        if (!digit || digit->getOpacity() != 255)
            continue;
        digit->setOpacity(0);
        digit->runAction(
            eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(duration)}));
    }
}

// The digits get the same anchor as the node, but only once they exist, so this belongs after
// initializeNumber.
void PopNumber::setAnchorPoint(const eng::Point& anchor) {
    for (auto& digit : digits_)
        if (digit)
            digit->setAnchorPoint(anchor);
    eng::Node::setAnchorPoint(anchor);
}

void PopNumber::ignoreAnchorPointForPosition(bool ignore) {
    for (auto& digit : digits_)
        if (digit)
            digit->ignoreAnchorPointForPosition(ignore);
    eng::Node::ignoreAnchorPointForPosition(ignore);
}
