#pragma once

#include "eng/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class ActionManager;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

// Runs the frame loop and the scene. Each frame: (1) the clock advances; nothing more while the loop is
// stopped; (2) queued platform events are delivered; (3) unless paused, actions step and then the
// scheduler fires its due timers; (4) a pending scene change is applied; (5) the running scene is
// visited; (6) the autorelease pool is drained.
class Director {
public:
    static Director* instance();

    // The first scene, or, when one already runs, the same as replaceScene.
    void runWithScene(Scene* scene);
    // Deferred to the scene step of the frame; the last request of a frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    bool hasPendingScene() const { return nextScene_ != nullptr; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return 1.0 / framesPerSecond_; }

    // One frame of the animation interval (frame k ends at floor(k × 1e9 / fps) ns).
    void mainLoop();
    // One frame of the given length in seconds.
    void mainLoop(float dt);
    void drawFrame(std::int64_t dtNanos);
    std::uint64_t getTotalFrames() const { return frames_; }
    float getDeltaTime() const;

    // Platform events delivered at the input step of the next frame, in order.
    void queueEvent(std::function<void()> event);

    void setOpenGLView(View* view);
    View* getOpenGLView() const { return view_; }
    // The frame size before a design size is set, the design size afterwards.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // UI coordinates (y down) to design coordinates (y up), and back.
    Point convertToGL(const Point& uiPoint) const;
    Point convertToUI(const Point& glPoint) const;

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }

    // Drops cached data through the hooks the caches registered.
    void purgeCachedData();
    using PurgeHook = void (*)();
    void addPurgeHook(PurgeHook hook);
    void removePurgeHook(PurgeHook hook);

    // Fits the design box into the window: the standard size has the window's aspect ratio and holds
    // the box exactly on one axis; the margin centres the box inside it.
    void fitDesignBox(int boxWidth, int boxHeight);
    const Size& getStandardSize() const { return standardSize_; }
    const Point& getCenterMargin() const { return centerMargin_; }
    // The translation applied to drawing (the margin, once the start-up sets it); it survives
    // projection resets.
    void translateDraw(float x, float y);
    const Point& getDrawTranslation() const { return drawTranslation_; }

    // Graphics state resets after a lost context: nothing to do headless, but each call is recorded.
    void setDefaultValues() { record("setDefaultValues"); }
    void setGLDefaultValues() { record("setGLDefaultValues"); }
    void setProjection() { record("setProjection"); }
    void reloadDefaultShaders() { record("reloadDefaultShaders"); }
    void invalidateStateCache() { record("invalidateStateCache"); }
    void reinitDrawPrimitives() { record("reinitDrawPrimitives"); }
    const std::vector<std::string>& getGraphicsCalls() const { return graphicsCalls_; }

    // Clipping bookkeeping for nodes that clip their children during the visit.
    void pushScissor(const Rect& rect);
    void popScissor();
    bool isScissorActive() const { return !scissors_.empty(); }
    Rect getScissorRect() const;

    // Back to the state of a fresh process (scenes released, loop running, not paused).
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    void swapTo(Scene* incoming);
    void record(const char* call) { graphicsCalls_.emplace_back(call); }

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher* touchDispatcher_;
    View* view_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool paused_ = false;
    bool animating_ = true;
    int framesPerSecond_ = 60;
    std::uint64_t frames_ = 0;
    std::int64_t lastDelta_ = 0;
    std::vector<std::function<void()>> events_;
    std::vector<PurgeHook> purgeHooks_;
    Size standardSize_;
    Point centerMargin_;
    Point drawTranslation_;
    std::vector<std::string> graphicsCalls_;
    std::vector<Rect> scissors_;
};

} // namespace eng
