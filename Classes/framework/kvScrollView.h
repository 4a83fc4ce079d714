#pragma once

#include "eng/ui/ScrollView.h"
#include "eng/ui/ScrollViewDelegate.h"

#include <cstddef>

// The engine's scroll view with a stricter touch begin (only inside its view, at most three held
// touches, none while a move is going on) and a move to a target point of its content.
class kvScrollView : public eng::ScrollView, public eng::ScrollViewDelegate {
public:
    // Null when the engine refuses the size.
    static kvScrollView* create(const eng::Size& viewSize);

    bool touchBegan(eng::Touch* touch) override;
    void setNextTargetPos(const eng::Point& target) { nextTarget_ = target; }
    const eng::Point& getNextTargetPos() const { return nextTarget_; }
    void moveToNextTarget();

    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;

    std::size_t heldTouchCount() const { return touches_.size(); }
    float getTouchLength() const { return touchLength_; }
    const eng::Point& getTouchPoint() const { return touchPoint_; }

    static constexpr float kTargetLift = 200.0f;

private:
    kvScrollView() = default;
    eng::Point nextTarget_;
};
