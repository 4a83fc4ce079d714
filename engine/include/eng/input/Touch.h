#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

namespace eng {

// One finger. Locations are in design-box coordinates (y up), with the centring margin removed.
class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location);

    int getID() const { return id_; }
    const Point& getLocation() const { return location_; }
    const Point& getPreviousLocation() const { return previous_; }
    const Point& getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }
    // Moves the touch; the first call after creation also sets the start.
    void setTouchInfo(int id, const Point& location);

private:
    Touch() = default;

    int id_ = 0;
    Point location_, previous_, start_;
    bool started_ = false;
};

} // namespace eng
