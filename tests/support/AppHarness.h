#pragma once

#include "eng/base/Geometry.h"
#include "eng/director/View.h"

#include <functional>
#include <map>
#include <string>

namespace eng {
class Keyboard;
class Node;
class Scene;
} // namespace eng

struct HarnessConfig {
    int frameWidth = 640, frameHeight = 1136; // margin (0, 0); other sizes for letterbox tests
    int dpi = 320;
    std::string startLocalTime = "2014-03-01 09:00:00"; // virtual wall clock start
    const char* timeZone = "Asia/Tokyo";

    // The virtual clock started at the real local time, for a player against the stand-in server,
    // which refuses requests stamped far from its own clock.
    static HarnessConfig atRealTime();
};

// Drives the engine like the phone does: a window-less view of the frame size, the frame loop on the
// virtual clock (frame k ends at floor(k × 1e9 / 60) ns), and touches queued for the input step of the
// next frame, given in design-box coordinates.
class AppHarness {
public:
    explicit AppHarness(HarnessConfig config = {});
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // What the game's start hook does with the view: fit the box, set the design size, translate.
    void fitDesignBox(int boxWidth = 640, int boxHeight = 1136);

    void step(int frames = 1);
    // ceil(seconds × 60) frames.
    void advance(double seconds);
    // Steps until done() holds (checked before each frame); false after maxSeconds without it.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    long long framesRun() const;

    void touchDown(int id, eng::Point point);
    void touchMove(int id, eng::Point point);
    void touchUp(int id, eng::Point point);
    void touchCancel(int id);
    // Down, one frame, up, one frame; each gesture uses a new touch id.
    void tap(eng::Point point);
    // At the centre of the node's bounding box in world coordinates.
    void tapNode(const eng::Node* node);
    static eng::Point worldCenter(const eng::Node* node);
    void drag(eng::Point from, eng::Point to, int frames);

    eng::Scene* runningScene() const;
    // Depth first over the running scene (and, during a transition, the scenes it shows).
    void forEachNode(const std::function<bool(eng::Node*)>& visit) const;
    template <class T> T* findFirst() const {
        T* found = nullptr;
        forEachNode([&](eng::Node* n) {
            found = dynamic_cast<T*>(n);
            return found == nullptr;
        });
        return found;
    }
    // The first node read from a layout under this member name (exact match), or null.
    eng::Node* findByLayoutName(const std::string& member) const;
    std::string dumpTree() const;

    // Typing into the edit box whose keyboard is open.
    eng::Keyboard& keyboard();

    eng::View& view() { return view_; }
    const HarnessConfig& config() const { return config_; }

private:
    enum class Phase { Down, Move, Up, Cancel };
    void queueTouch(Phase phase, int id, eng::Point point);

    HarnessConfig config_;
    eng::View view_;
    std::map<int, eng::Point> lastPoint_;
    int nextTouchId_ = 1000;
};
