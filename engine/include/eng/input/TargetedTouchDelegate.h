#pragma once

namespace eng {

class Touch;

// Receives touches one by one. A touch claimed in touchBegan (by returning true) brings its moved, ended
// and cancelled events to this handler. Implementers are Ref subclasses.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}
};

} // namespace eng
