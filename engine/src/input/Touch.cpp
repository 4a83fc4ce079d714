/*
 * Records a touch's start, previous and current points; the first update sets all three alike, so
 * its movement is zero.
 */
#include "eng/input/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Point& location) {
    auto* t = new Touch();
    t->setTouchInfo(id, location);
    t->autorelease();
    return t;
}

void Touch::setTouchInfo(int id, const Point& location) {
    id_ = id;
    previous_ = started_ ? location_ : location;
    location_ = location;
    if (!started_) {
        start_ = location;
        started_ = true;
    }
}

} // namespace eng
