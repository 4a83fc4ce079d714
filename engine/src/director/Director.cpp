/*
 * Drives the engine one frame at a time: time, queued events, actions and timers, scene change,
 * visit, then the autorelease pool. Scene requests only fill nextScene_, and the swap happens at
 * one point in the frame, so events, actions and timers do not lose the running scene beneath
 * them. The director holds one reference each to the running and the pending scene. A transition
 * is itself the running scene until it finishes or a new request interrupts it, and then its
 * incoming scene takes over.
 */
#include "eng/director/Director.h"

#include "eng/action/ActionManager.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/FrameHooks.h"
#include "eng/base/Log.h"
#include "eng/base/TypeName.h"
#include "eng/director/TransitionScene.h"
#include "eng/director/View.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/Scene.h"
#include "eng/sched/Scheduler.h"
#include "eng/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace eng {

Director* Director::instance() {
    // Never destroyed: nodes that die during static destruction still reach their scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()) {}

Director::~Director() {
    delete touchDispatcher_;
    delete actionManager_;
    delete scheduler_;
}

// --- scenes -------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    // Retained before the old request is released, because both may be the same scene.
    scene->retain();
    if (nextScene_)
        nextScene_->release(); // superseded in the same frame: it never enters the stage
    nextScene_ = scene;
}

// Both steps can happen in one frame: an interrupted transition first gives way to its incoming
// scene, which then becomes the outgoing scene for the new request.
void Director::setNextScene() {
    // A transition that ended, or one interrupted by a new request, hands over its incoming scene.
    if (auto* t = dynamic_cast<TransitionScene*>(runningScene_); t && (t->isFinished() || nextScene_)) {
        // The scene is stored without a retain here and released later like any running scene, so
        // completeSwap() must hand over a reference with it.
        Scene* in = t->completeSwap();
        t->onExit();
        t->cleanup();
        runningScene_ = in;
        Log::emit("scene", "show " + typeName(*in));
        // This may destroy the transition, so everything needed from it has been read by now.
        t->release();
    }
    if (!nextScene_)
        return;
    Scene* incoming = nextScene_;
    // Cleared before the swap, because onEnter may request another scene; that request then stays
    // pending for the next frame.
    nextScene_ = nullptr;
    swapTo(incoming);
}

void Director::swapTo(Scene* incoming) {
    Scene* outgoing = runningScene_;
    // Asking for the scene already running only drops the reference taken by the request; the
    // scene is not restarted.
    if (incoming == outgoing) {
        incoming->release();
        return;
    }
    if (auto* t = dynamic_cast<TransitionScene*>(incoming)) {
        // The outgoing scene gets no exit or cleanup calls here. It must reach the transition
        // before the director gives up its own reference.
        t->setOutScene(outgoing);
        runningScene_ = incoming;
        if (outgoing)
            outgoing->release(); // the transition holds it now
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.2f", static_cast<double>(t->getDuration()));
        Log::emit("scene", std::string("fade ") + duration + " s to " + typeName(*t->getInScene()));
        t->onEnter();
        t->onEnterTransitionDidFinish();
        return;
    }
    // The exit calls run while the outgoing scene is still the running one. Its release waits
    // until runningScene_ has moved on, so a destructor that asks for the running scene does not
    // get the dying one.
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    runningScene_ = incoming;
    if (outgoing)
        outgoing->release();
    Log::emit("scene", "show " + typeName(*incoming));
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

// --- loop ---------------------------------------------------------------------------------------------

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

// Zero and negative intervals are ignored. An interval of 1/60 gives 60, while 4 seconds rounds to
// 0 and is raised to 1, since mainLoop() divides by this value.
void Director::setAnimationInterval(double seconds) {
    if (seconds > 0)
        framesPerSecond_ = std::max(1, static_cast<int>(std::lround(1.0 / seconds)));
}

// The step is the difference between two truncated frame boundaries, so rounding errors do not add
// up. At 60 frames per second the first three steps are 16666666, 16666667 and 16666667 ns,
// exactly 50000000 in total.
void Director::mainLoop() {
    const auto k = static_cast<std::int64_t>(frames_);
    const std::int64_t fps = framesPerSecond_;
    drawFrame((k + 1) * 1000000000LL / fps - k * 1000000000LL / fps);
}

// Takes seconds and widens them before scaling, as a float has too few digits for nanosecond
// counts.
void Director::mainLoop(float dt) {
    drawFrame(static_cast<std::int64_t>(std::llround(static_cast<double>(dt) * 1e9)));
}

float Director::getDeltaTime() const {
    return static_cast<float>(static_cast<double>(lastDelta_) / 1e9);
}

// Queued events run even while paused. While animation is stopped they stay in the queue.
void Director::queueEvent(std::function<void()> event) {
    events_.push_back(std::move(event));
}

void Director::drawFrame(std::int64_t dtNanos) {
    // 1. time
    ++frames_;
    // The frame count, delta and clock move even when animation is stopped; nothing after the
    // check below happens then, including clearing the pool.
    lastDelta_ = dtNanos;
    Clock::advance(dtNanos);
    if (!animating_)
        return;
    // Actions get the scheduler's version of the step, not the raw one. While paused, the clock
    // runs on but scheduler time stands still.
    std::int64_t scaled = 0;
    if (!paused_)
        scaled = scheduler_->advanceTime(dtNanos);

    // 2. platform events queued since the last frame (events they queue wait for the next one)
    std::vector<std::function<void()>> events;
    events.swap(events_);
    for (auto& e : events)
        e();

    // 3. actions, then timers
    if (!paused_) {
        // The pause flag is tested again because an event may have changed it. If one resumed the
        // director in this frame, actions get a step of 0.
        actionManager_->update(scaled);
        scheduler_->update();
        runSchedulerStepHooks();
    }

    // 4. scene change
    setNextScene();

    // 5. visit
    if (runningScene_) {
        // Keeps the scene alive through its visit, even if something called from there releases
        // it.
        RefPtr<Scene> hold(runningScene_);
        runningScene_->visit();
    }
    // Leftover scissors do not carry over into the next frame.
    scissors_.clear();

    // 6. pool
    AutoreleasePool::current().clear();
}

// --- view ---------------------------------------------------------------------------------------------

void Director::setOpenGLView(View* view) {
    view_ = view;
}

// Measured in design units when the view has a design resolution, otherwise in frame units;
// without a view it is a default Size.
Size Director::getWinSize() const {
    if (!view_)
        return {};
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : Size();
}

Size Director::getVisibleSize() const {
    if (!view_)
        return {};
    return view_->hasDesignResolution() ? view_->getVisibleSize() : view_->getFrameSize();
}

Point Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Point();
}

// Flips the y axis: with a height of 640, y = 100 becomes 540. convertToUI() uses the same
// formula, so each undoes the other.
Point Director::convertToGL(const Point& uiPoint) const {
    return {uiPoint.x, getWinSize().height - uiPoint.y};
}

Point Director::convertToUI(const Point& glPoint) const {
    return {glPoint.x, getWinSize().height - glPoint.y};
}

// --- caches -------------------------------------------------------------------------------------------

void Director::purgeCachedData() {
    // A copy, so that hooks may add or remove purge hooks while running.
    const std::vector<PurgeHook> hooks = purgeHooks_;
    for (PurgeHook h : hooks)
        h();
}

void Director::addPurgeHook(PurgeHook hook) {
    if (hook && std::find(purgeHooks_.begin(), purgeHooks_.end(), hook) == purgeHooks_.end())
        purgeHooks_.push_back(hook);
}

void Director::removePurgeHook(PurgeHook hook) {
    purgeHooks_.erase(std::remove(purgeHooks_.begin(), purgeHooks_.end(), hook), purgeHooks_.end());
}

// --- design box ---------------------------------------------------------------------------------------

void Director::fitDesignBox(int boxWidth, int boxHeight) {
    // Single-precision arithmetic, the integer part, and integer division truncating toward zero.
    const Size win = getWinSize();
    const float sw = win.width;
    const float sh = win.height;
    const auto bw = static_cast<float>(boxWidth);
    const auto bh = static_cast<float>(boxHeight);
    // Without usable sizes the box is taken as it is with no margin, which also keeps zero out of
    // the divisions below.
    if (sw <= 0 || sh <= 0 || boxWidth <= 0 || boxHeight <= 0) {
        standardSize_ = Size(bw, bh);
        centerMargin_ = Point();
        return;
    }
    // The window is narrower than the box, so the width is kept and the height grows. A 960 by 640
    // box in a 1024 by 768 window gives 960 by 720 and a vertical margin of 40.
    if (sw / sh < bw / bh) {
        const float product = bw * sh;
        const int standardHeight = static_cast<int>(product / sw);
        standardSize_ = Size(bw, static_cast<float>(standardHeight));
        centerMargin_ = Point(0, static_cast<float>((standardHeight - boxHeight) / 2));
    } else {
        // Here the height is kept and the width grows: the same box in a 1280 by 640 window gives
        // 1280 by 640 and a horizontal margin of 160.
        const float product = bh * sw;
        const int standardWidth = static_cast<int>(product / sh);
        standardSize_ = Size(static_cast<float>(standardWidth), bh);
        centerMargin_ = Point(static_cast<float>((standardWidth - boxWidth) / 2), 0);
    }
}

// Offsets add up across calls and frames until reset(), so a caller undoes one by passing its
// negative.
void Director::translateDraw(float x, float y) {
    drawTranslation_ += Point(x, y);
}

// Rectangles are stored as given, not intersected with the enclosing one; the newest is the one
// reported.
void Director::pushScissor(const Rect& rect) {
    scissors_.push_back(rect);
}

void Director::popScissor() {
    if (!scissors_.empty())
        scissors_.pop_back();
}

Rect Director::getScissorRect() const {
    return scissors_.empty() ? Rect() : scissors_.back();
}

// --- reset --------------------------------------------------------------------------------------------

void Director::reset() {
    // Pending events are dropped without being run. Purge hooks, by contrast, stay registered
    // through a reset.
    events_.clear();
    if (nextScene_) {
        Scene* s = nextScene_;
        // Cleared before the release, so a destructor that looks at the director does not find the
        // dying scene.
        nextScene_ = nullptr;
        s->release();
    }
    if (runningScene_) {
        Scene* s = runningScene_;
        // A scene that is not running gets no second exit call, but cleanup happens in either
        // case.
        if (s->isRunning())
            s->onExit();
        s->cleanup();
        runningScene_ = nullptr;
        s->release();
    }
    // The managers are emptied after the scenes, whose exit and cleanup may still use them.
    actionManager_->removeAllActions();
    scheduler_->reset();
    touchDispatcher_->reset();
    paused_ = false;
    animating_ = true;
    framesPerSecond_ = 60;
    frames_ = 0;
    lastDelta_ = 0;
    // The view is only forgotten, not deleted; size queries return defaults until another is set.
    view_ = nullptr;
    standardSize_ = Size();
    centerMargin_ = Point();
    drawTranslation_ = Point();
    graphicsCalls_.clear();
    scissors_.clear();
}

} // namespace eng
