#pragma once

#include "eng/action/ActionProgress.h"
#include "eng/node/NodeRGBA.h"

namespace eng {

class Sprite;

// A sprite shown in part: a bar that grows from its midpoint along the change-rate axes, or a radial
// sweep. The percentage (0 to 100) is what progress actions drive and what callers read back.
class ProgressBar : public NodeRGBA, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    // Null without a sprite.
    static ProgressBar* create(Sprite* sprite);
    ~ProgressBar() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to [0, 100].
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    // Each coordinate clamped to [0, 1].
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The part of the content a bar shows: on each axis with change rate r the shown length is
    // 1 − r·(1 − p/100) of the size, placed so that the midpoint stays fixed. A radial bar reports the
    // whole content.
    Rect getShownRect() const;

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    ProgressBar();

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
    bool reverse_ = false;
};

} // namespace eng
