#pragma once

#include "eng/input/StandardTouchDelegate.h"
#include "eng/input/TargetedTouchDelegate.h"
#include "eng/node/Node.h"

namespace eng {

// A full-screen node that can take touches. Touch registration happens in onEnter (before the children
// enter) and is removed in onExit; enabling touches on a layer that is not running only sets the flag.
class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // One by one: a swallowing one-by-one handler at the layer's priority; else a whole-set handler.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    bool init() override;

private:
    void reRegister();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
};

} // namespace eng
