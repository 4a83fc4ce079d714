/*
 * A window-sized node that can receive touches. Its touch settings are merely stored while it
 * isn't running; onEnter() and onExit() add it to and remove it from the dispatcher, and a setter
 * called in between updates the registration at once.
 */
#include "eng/node/Layer.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"

namespace eng {

namespace {
TouchDispatcher* dispatcher() {
    return Director::instance()->getTouchDispatcher();
}
} // namespace

Layer::Layer() {
    setAnchorPoint(Point(0.5f, 0.5f));
    // The position then names the unscaled, unrotated layer's corner, while scaling and rotation
    // still work about the centre.
    ignoreAnchorPointForPosition(true);
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    setContentSize(Director::instance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::OneByOne)
        dispatcher()->addTargetedDelegate(this, touchPriority_, true);
    else
        dispatcher()->addStandardDelegate(this, touchPriority_);
}

void Layer::unregisterWithTouchDispatcher() {
    // Removed under both delegate types: setTouchMode() has already changed touchMode_ when this
    // runs, so the existing registration may be of the other kind.
    dispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher()->removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::reRegister() {
    if (touchEnabled_ && isRunning()) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    // Outside a running tree the flag is enough, as onEnter() reads it.
    if (!isRunning())
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode)
        return;
    touchMode_ = mode;
    reRegister();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority)
        return;
    touchPriority_ = priority;
    reRegister();
}

void Layer::onEnter() {
    // Before the children enter, so that among equal priorities the children's handlers come first.
    if (touchEnabled_)
        registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_)
        unregisterWithTouchDispatcher();
    Node::onExit();
}

} // namespace eng
