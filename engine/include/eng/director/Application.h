#pragma once

namespace eng {

// The game's application object derives from this; the engine calls its hooks. The slot order of the
// hooks is fixed: launch, background, foreground, memory warning.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationDidReceiveMemoryWarning() {}

    // The one application object, or null.
    static Application* instance();
    // Runs the launch hook the first time only (again after an engine reset, as in a fresh process);
    // returns 0, or 1 when the hook reports failure.
    int run();
    bool hasLaunched() const { return launched_; }

private:
    static void forgetLaunch();

    bool launched_ = false;
    bool launchResult_ = false;
};

} // namespace eng
