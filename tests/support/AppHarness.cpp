/*
 * Runs the engine without a window, so that a test decides when each frame happens. The
 * constructor sets the time zone, resets the engine, starts the virtual clock and hands the
 * director a view; the stepping methods then call its main loop. Touches are converted to pixels
 * and queued on the director, so a gesture needs a step after each touch before its effect can be
 * seen. The search and dump methods read the running scene's tree as it stands between frames.
 */
#include "support/AppHarness.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Reset.h"
#include "eng/base/TypeName.h"
#include "eng/director/Device.h"
#include "eng/director/Director.h"
#include "eng/director/TransitionScene.h"
#include "eng/input/Keyboard.h"
#include "eng/layout/LayoutNames.h"
#include "eng/node/Scene.h"
#include "eng/time/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

using namespace eng;

HarnessConfig HarnessConfig::atRealTime() {
    HarnessConfig config;
    // The text is read in the harness's zone, which the first harness of the process has not set yet.
    ::setenv("TZ", config.timeZone, 1);
    ::tzset();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char text[32];
    // Same layout as the default startLocalTime, because the constructor gives either text to the
    // same parser. Fractions of a second are dropped.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    config.startLocalTime = text;
    return config;
}

AppHarness::AppHarness(HarnessConfig config) : config_(std::move(config)) {
    // The zone has to be in place before the start text is parsed as local time below. A null zone
    // keeps whatever the process already uses.
    if (config_.timeZone) {
        setenv("TZ", config_.timeZone, 1);
        tzset();
    }
    // Comes before the clock, DPI and view are set, so that nothing it resets can undo those
    // settings.
    resetAll();
    // What earlier tests of the process played is not this test's.
    AudioEngine::recorder().clear();
    Clock::useVirtual(Clock::parseLocal(config_.startLocalTime));
    Device::setDPI(config_.dpi);
    view_.setFrameSize(static_cast<float>(config_.frameWidth), static_cast<float>(config_.frameHeight));
    Director* director = Director::instance();
    director->setOpenGLView(&view_);
    // Matches the 60 frames per second by which advance() and runUntil() turn seconds into frames.
    director->setAnimationInterval(1.0 / 60);
}

AppHarness::~AppHarness() {
    // The body runs before the members are destroyed, so the engine is reset while the view given
    // to the director still exists.
    resetAll();
}

void AppHarness::fitDesignBox(int boxWidth, int boxHeight) {
    Director* d = Director::instance();
    d->fitDesignBox(boxWidth, boxHeight);
    const Point margin = d->getCenterMargin();
    const Size standard = d->getStandardSize();
    // A vertical margin keeps the box's width and takes the standard height; otherwise the box's
    // height is kept with the standard width. The default frame and box have margin (0, 0) and
    // take the second branch.
    if (margin.y > 0)
        view_.setDesignResolutionSize(static_cast<float>(boxWidth), standard.height,
                                      ResolutionPolicy::ShowAll);
    else
        view_.setDesignResolutionSize(standard.width, static_cast<float>(boxHeight),
                                      ResolutionPolicy::ShowAll);
    d->translateDraw(margin.x, margin.y);
}

void AppHarness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        Director::instance()->mainLoop();
}

// A part of a frame counts as a whole one: 0.25 seconds is 15 frames, 0.26 is 15.6 and so runs 16.
// Zero or negative time runs none.
void AppHarness::advance(double seconds) {
    // A little slack so that 0.1 × 60 is 6 frames, not 7.
    step(static_cast<int>(std::ceil(seconds * 60 - 1e-9)));
}

bool AppHarness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const int limit = static_cast<int>(std::ceil(maxSeconds * 60 - 1e-9));
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        step();
    }
    // Catches a condition that the last frame made true. With a maxSeconds of 0 the loop is
    // skipped and this is the one check.
    return done();
}

long long AppHarness::framesRun() const {
    return static_cast<long long>(Director::instance()->getTotalFrames());
}

void AppHarness::queueTouch(Phase phase, int id, Point point) {
    // Remembered for touchCancel(), which is given no point. Up and Cancel drop the entry again,
    // so the map holds just the ids that are still down.
    lastPoint_[id] = point;
    if (phase == Phase::Up || phase == Phase::Cancel)
        lastPoint_.erase(id);
    // Converted when queued, so a design size changed before the next frame does not move this
    // touch.
    const Point pixel = view_.designToPixel(point);
    View* view = &view_;
    // The values are copied because the event runs after this call has returned. The view is held
    // by pointer, so the harness must live until the event has run.
    Director::instance()->queueEvent([view, phase, id, pixel] {
        const int ids[] = {id};
        const float xs[] = {pixel.x};
        const float ys[] = {pixel.y};
        switch (phase) {
        case Phase::Down:
            view->handleTouchesBegin(1, ids, xs, ys);
            break;
        case Phase::Move:
            view->handleTouchesMove(1, ids, xs, ys);
            break;
        case Phase::Up:
            view->handleTouchesEnd(1, ids, xs, ys);
            break;
        case Phase::Cancel:
            view->handleTouchesCancel(1, ids, xs, ys);
            break;
        }
    });
}

void AppHarness::touchDown(int id, Point point) {
    queueTouch(Phase::Down, id, point);
}

void AppHarness::touchMove(int id, Point point) {
    queueTouch(Phase::Move, id, point);
}

void AppHarness::touchUp(int id, Point point) {
    queueTouch(Phase::Up, id, point);
}

void AppHarness::touchCancel(int id) {
    auto it = lastPoint_.find(id);
    // An id that is not down is cancelled at the default point.
    queueTouch(Phase::Cancel, id, it == lastPoint_.end() ? Point() : it->second);
}

void AppHarness::tap(Point point) {
    // Generated ids count up from 1000, so a test that also calls touchDown() itself should pick
    // lower ones.
    const int id = nextTouchId_++;
    touchDown(id, point);
    step();
    touchUp(id, point);
    step();
}

Point AppHarness::worldCenter(const Node* node) {
    const Size size = node->getContentSize();
    // The content rectangle starts at the node's own origin and the transform does the rest. A 100
    // x 40 node whose transform only moves it by (200, 300) gives the centre (250, 320).
    return node->nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height)).getCenter();
}

void AppHarness::tapNode(const Node* node) {
    tap(worldCenter(node));
}

void AppHarness::drag(Point from, Point to, int frames) {
    const int id = nextTouchId_++;
    touchDown(id, from);
    step();
    // At least one move, which also keeps the division below away from zero.
    const int n = frames < 1 ? 1 : frames;
    for (int i = 1; i <= n; ++i) {
        // Counting from 1 makes the last move land exactly on the end point: 4 frames give 0.25,
        // 0.5, 0.75 and 1. With the frames for down and up, that drag runs 6 in all.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        touchMove(id, from + (to - from) * t);
        step();
    }
    touchUp(id, to);
    step();
}

Scene* AppHarness::runningScene() const {
    return Director::instance()->getRunningScene();
}

namespace {
// Visits a node before its children. False means the visitor asked to stop, and it is passed up
// through every level so that no further node is visited.
bool walk(Node* node, const std::function<bool(Node*)>& visit) {
    if (!visit(node))
        return false;
    // A copy, so a visitor may add or remove children during the loop. The copy does not own them,
    // so a child still to be visited must stay alive.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children)
        if (!walk(child, visit))
            return false;
    return true;
}

void dump(const Node* node, int depth, std::ostringstream& out) {
    char line[256];
    const Point p = node->getPosition();
    const Size s = node->getContentSize();
    // Text beyond the buffer is cut off, not overrun. The type name is written outside it and can
    // have any length.
    std::snprintf(line, sizeof line, " tag=%d z=%d pos=(%g,%g) size=(%g,%g)%s%s", node->getTag(),
                  node->getZOrder(), static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(s.width), static_cast<double>(s.height),
                  node->isVisible() ? "" : " hidden", node->isRunning() ? "" : " off-stage");
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << typeName(*node) << line << "\n";
    for (const Node* child : node->getChildren())
        dump(child, depth + 1, out);
}
} // namespace

void AppHarness::forEachNode(const std::function<bool(Node*)>& visit) const {
    Scene* scene = runningScene();
    if (!scene)
        return;
    if (!walk(scene, visit))
        return;
    // A transition is itself the running scene, and the two scenes it shows are fetched from it
    // separately. The incoming one goes first, so the find methods prefer it to the outgoing one.
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) {
        if (t->getInScene() && !walk(t->getInScene(), visit))
            return;
        if (t->getOutScene())
            walk(t->getOutScene(), visit);
    }
}

Node* AppHarness::findByLayoutName(const std::string& member) const {
    Node* found = nullptr;
    forEachNode([&](Node* n) {
        const std::string* name = LayoutNames::get(n);
        if (name && *name == member)
            found = n;
        return found == nullptr;
    });
    return found;
}

Keyboard& AppHarness::keyboard() {
    return Keyboard::instance();
}

std::string AppHarness::dumpTree() const {
    std::ostringstream out;
    if (Scene* scene = runningScene()) {
        dump(scene, 0, out);
        if (auto* t = dynamic_cast<TransitionScene*>(scene)) {
            // The outgoing scene is printed first here, the reverse of the order in forEachNode().
            // Both are indented one level below the transition.
            if (t->getOutScene())
                dump(t->getOutScene(), 1, out);
            if (t->getInScene())
                dump(t->getInScene(), 1, out);
        }
    } else {
        out << "(no running scene)\n";
    }
    return out.str();
}
