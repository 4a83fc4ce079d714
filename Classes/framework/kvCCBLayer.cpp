/*
 * Plays the sequences of one layout through its animation manager, which the layer retains.
 * Immediate runs go straight to the manager; a delayed run stores its name and tween and lets the
 * scheduler call back into the tween overload. There is one slot for a delayed run, so a newer
 * request replaces the one still waiting. Without a manager the run calls only show the layer.
 */
#include "framework/kvCCBLayer.h"

#include "eng/director/Director.h"
#include "eng/sched/Scheduler.h"

namespace {
// The inner cast picks the float overload among the four named runAnimation. Scheduling and
// unscheduling both use this selector, so they refer to the same entry.
eng::SEL_SCHEDULE delayedRunStep() {
    return static_cast<eng::SEL_SCHEDULE>(
        static_cast<void (kvCCBLayer::*)(float)>(&kvCCBLayer::runAnimation));
}
} // namespace

kvCCBLayer* kvCCBLayer::create() {
    auto* layer = new kvCCBLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A waiting delayed run is cancelled so that the scheduler never calls a deleted layer. The
// delegate is cleared only if it is still this layer, since the manager may have been given
// another one.
kvCCBLayer::~kvCCBLayer() {
    eng::Director::instance()->getScheduler()->unschedule(delayedRunStep(), this);
    if (animationManager_) {
        if (animationManager_->getDelegate() == this)
            animationManager_->setDelegate(nullptr);
        animationManager_->release();
    }
}

void kvCCBLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

eng::SEL_MenuHandler kvCCBLayer::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvCCBLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

bool kvCCBLayer::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return false;
}

void kvCCBLayer::completedAnimationSequenceNamed(const char*) {}

// The new manager is retained before the old one is released; setting the same manager again
// leaves its count unchanged.
void kvCCBLayer::setAnimationManager(eng::AnimationManager* manager) {
    if (manager == animationManager_)
        return;
    if (manager)
        manager->retain();
    if (animationManager_)
        animationManager_->release();
    animationManager_ = manager;
}

void kvCCBLayer::runAnimation(const char* name) {
    setVisible(true);
    if (animationManager_ && name)
        animationManager_->runAnimationsForSequenceNamed(name);
}

void kvCCBLayer::runAnimation(const char* name, float tween) {
    setVisible(true);
    if (animationManager_ && name)
        animationManager_->runAnimationsForSequenceNamedTweenDuration(name, tween);
}

// For runAnimation("OPEN", 0.2f, 1.5f) the name and 0.2 are stored, and after a delay of 1.5 the
// step runs once, with zero repeats. The layer is not shown until then.
void kvCCBLayer::runAnimation(const char* name, float tween, float delay) {
    delayedName_ = name ? name : "";
    delayedTween_ = tween;
    eng::Scheduler* scheduler = eng::Director::instance()->getScheduler();
    eng::SEL_SCHEDULE step = delayedRunStep();
    scheduler->unschedule(step, this);
    scheduler->schedule(step, this, 0.0f, 0, delay, false);
}

void kvCCBLayer::runAnimation(float) {
    // Works on a copy because the run may lead to another delayed request, which would overwrite
    // delayedName_ while its characters are still in use.
    std::string name = delayedName_;
    runAnimation(name.c_str(), delayedTween_);
}

void kvCCBLayer::StopDelayAnimation() {
    eng::Director::instance()->getScheduler()->unschedule(delayedRunStep(), this);
}

void kvCCBLayer::runAnimationWithCallback(const char* name, eng::Ref* target, eng::SEL_CallFunc fn) {
    setVisible(true);
    // The manager keeps the callback with this run only.
    if (animationManager_ && name)
        animationManager_->runAnimationsForSequenceNamed(name, target, fn);
}
