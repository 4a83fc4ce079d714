#pragma once

#include "eng/base/Geometry.h"

#include <sys/time.h>

// Names the direction of each drag step beyond the configured distance and recognises a double
// tap. Card screens keep one as a member and feed it their touches.
class TouchModifier {
public:
    enum TouchType {
        TOUCH_ENDED = -1,
        TOUCH_NONE = 0,
        TOUCH_UP = 1,       // only y beyond, toward larger y
        TOUCH_DOWN = 2,     // only y beyond, toward smaller y
        TOUCH_RIGHT = 3,    // only x beyond, toward larger x
        TOUCH_LEFT = 4,     // only x beyond, toward smaller x
        TOUCH_UP_RIGHT = 5, // both toward larger values
        TOUCH_DOWN_RIGHT = 6,
        TOUCH_UP_LEFT = 7,
        TOUCH_DOWN_LEFT = 8,
        TOUCH_DOUBLE_TAP = 10,
    };

    TouchModifier();

    // On touch begin and on every move, with the touch location.
    void updateCurrentState(const eng::Point& point);
    // On touch end.
    void setStateEnd();
    int getCurrentTouchType() const { return currentType_; }
    bool isScrolling() const { return currentType_ >= TOUCH_UP && currentType_ <= TOUCH_DOWN_LEFT; }
    float getDragThreshold() const { return threshold_; }

    static constexpr long long kDoubleTapMicros = 300000;

private:
    float threshold_ = 0.0f;
    timeval lastEnd_{};
    eng::Point previous_;
    int currentType_ = TOUCH_NONE;
};
