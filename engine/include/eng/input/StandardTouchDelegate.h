#pragma once

namespace eng {

class TouchSet;

// Receives whole sets of the touches that no swallowing one-by-one handler took. Implementers are Ref
// subclasses.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(TouchSet* touches) {}
    virtual void touchesMoved(TouchSet* touches) {}
    virtual void touchesEnded(TouchSet* touches) {}
    virtual void touchesCancelled(TouchSet* touches) {}
};

} // namespace eng
