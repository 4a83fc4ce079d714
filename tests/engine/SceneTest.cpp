/*
 * Checks how the director changes scenes and runs its loop. A change is only noted when asked for
 * and is carried out in the next step. Without a fade the old scene is gone before the new one
 * enters; with a fade both stay running until its last frame, which completes the swap. The later
 * tests cover a stopped loop, the virtual clock, the purge and reset hooks, the launch of the
 * application and a full reset of the engine. Tests that compare hooks clear the shared journal
 * just before the part they look at.
 */
#include "Probe.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
Director* director() {
    return Director::instance();
}
TouchDispatcher* dispatcher() {
    return director()->getTouchDispatcher();
}

// Drops the lines that contain the text anywhere, not just as a whole name: "A" removes "A.enter"
// as well as "A/layer.enter", and "tick" removes each timer line whatever its frame number.
std::vector<std::string> without(const std::vector<std::string>& lines, const std::string& skip) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.find(skip) == std::string::npos)
            out.push_back(l);
    return out;
}

// A scene with a child layer, so that hooks reach the subtree.
ProbeScene* makeScene(const std::string& name) {
    // The scene is held only by the pool at first, so it must go to the director before the next
    // step drains it.
    ProbeScene* s = ProbeScene::create(name);
    s->addChild(ProbeLayer::create(name + "/layer"));
    return s;
}
} // namespace

TEST(Scenes, ReplaceWithoutFadeIsDeferredAndRunsTheHooksInOrder) {
    AppHarness h;
    // Lines from an earlier test may still be in the journal.
    journal().clear();
    director()->runWithScene(makeScene("A"));
    EXPECT_TRUE(director()->hasPendingScene());
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "deferred to the frame's scene step";
    h.step();
    EXPECT_FALSE(director()->hasPendingScene());
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"A.enter", "A/layer.enter", "A.enterDone", "A/layer.enterDone"}));
    journal().clear();
    director()->replaceScene(makeScene("B"));
    h.step();
    // The first step drained the pool references to A and its layer, so they are destroyed as soon
    // as the director lets go, ahead of B's first hook.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"A.exitStart", "A/layer.exitStart", "A.exit", "A/layer.exit",
                                        "A.cleanup", "A/layer.cleanup", "A.destroyed", "A/layer.destroyed",
                                        "B.enter", "B/layer.enter", "B.enterDone", "B/layer.enterDone"}));
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
}

TEST(Scenes, LastReplaceOfAFrameWinsAndTheSupersededSceneNeverEnters) {
    AppHarness h;
    director()->runWithScene(makeScene("A"));
    h.step();
    journal().clear();
    director()->replaceScene(makeScene("B"));
    director()->replaceScene(makeScene("C"));
    h.step();
    // B only dies (at the frame's pool drain): it never entered, so it never exits.
    EXPECT_EQ(without(journal(), "A"),
              (std::vector<std::string>{"C.enter", "C/layer.enter", "C.enterDone", "C/layer.enterDone",
                                        "B.destroyed", "B/layer.destroyed"}));
    EXPECT_EQ(static_cast<ProbeScene*>(director()->getRunningScene())->name, "C");

    // runWithScene while a scene runs acts as a replace.
    director()->runWithScene(makeScene("D"));
    h.step();
    EXPECT_EQ(static_cast<ProbeScene*>(director()->getRunningScene())->name, "D");
}

// The frames are counted from the step after the one that starts the fade. At 60 frames a second
// 0.2 s is 12 frames: the incoming scene is first drawn in the 6th and the swap is complete in the
// 12th.
struct FadeCase {
    float seconds;
    int halfFrames;
    int endFrames;
};

class SceneFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(SceneFade, OutgoingShowsFirstHalfIncomingSecondAndSwapAtTheEnd) {
    const FadeCase& c = GetParam();
    AppHarness h;
    ProbeScene* a = makeScene("A");
    director()->runWithScene(a);
    h.step();
    RefPtr<Recorder> outgoingTimer(Recorder::create("aTimer"));
    // The cast turns a member pointer of the probe into the engine's selector type, which is valid
    // only because the target really is a ProbeScene.
    a->schedule(static_cast<SEL_SCHEDULE>(&ProbeScene::tick)); // every frame while A runs
    ProbeScene* b = makeScene("B");
    dispatcher()->setDispatchEvents(false); // what the scene switcher does before a change
    director()->replaceScene(FadeTransition::create(c.seconds, b));
    journal().clear();
    h.step();
    // The start of a fade runs just the first half of each pair of hooks. A.exit and B.enterDone
    // wait for the end.
    EXPECT_EQ(without(journal(), "tick"),
              (std::vector<std::string>{"A.exitStart", "A/layer.exitStart", "B.enter", "B/layer.enter"}));
    EXPECT_NE(dynamic_cast<TransitionScene*>(director()->getRunningScene()), nullptr);
    EXPECT_TRUE(a->isRunning()) << "the outgoing scene keeps running during the fade";
    EXPECT_TRUE(b->isRunning());
    journal().clear();

    const int aDraws = a->draws;
    h.step(c.halfFrames - 1);
    EXPECT_EQ(a->draws, aDraws + c.halfFrames - 1);
    EXPECT_EQ(b->draws, 0) << "hidden in the first half";
    // In this step the scenes change places on the screen: A's count stands still and B gets its
    // first draw.
    h.step();
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(a->draws, aDraws + c.halfFrames - 1);
    EXPECT_EQ(without(journal(), "tick").size(), 0u);
    // The line above has ruled out hooks, so whatever is left in the journal is a tick.
    EXPECT_FALSE(without(journal(), "enter").empty()) << "A's timer went on";
    journal().clear();

    // Stops one frame short of the end. For the short fade 6 frames have passed and 5 more make
    // 11, so the single step after the check is the 12th.
    h.step(c.endFrames - c.halfFrames - 1);
    EXPECT_FALSE(dispatcher()->isDispatchEvents());
    journal().clear();
    h.step();
    EXPECT_EQ(without(journal(), "tick"),
              (std::vector<std::string>{"A.exit", "A/layer.exit", "B.enterDone", "B/layer.enterDone",
                                        "A.cleanup", "A/layer.cleanup", "A.destroyed", "A/layer.destroyed"}));
    // A was destroyed in that last step, so from here on only b may be used.
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(dispatcher()->isDispatchEvents()) << "the fade switches touches on at its end";
}

INSTANTIATE_TEST_SUITE_P(Table, SceneFade, ::testing::Values(FadeCase{0.2f, 6, 12}, FadeCase{0.5f, 15, 30}));

TEST(Scenes, ReplaceDuringAFadeFinishesTheFadeFirst) {
    AppHarness h;
    director()->runWithScene(makeScene("A"));
    h.step();
    director()->replaceScene(FadeTransition::create(0.5f, makeScene("B")));
    // Three frames into a fade of 30, so B is on stage but has not finished entering.
    h.step(3);
    journal().clear();
    director()->replaceScene(makeScene("C"));
    h.step();
    // The fade is cut short but closed properly: A exits and B gets its enterDone before B goes
    // through its own exit and C comes in. Each scene sees its hooks in complete pairs, all within
    // one step.
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "A.exit",      "A/layer.exit",      "B.enterDone", "B/layer.enterDone",
                             "A.cleanup",   "A/layer.cleanup",   "A.destroyed", "A/layer.destroyed",
                             "B.exitStart", "B/layer.exitStart", "B.exit",      "B/layer.exit",
                             "B.cleanup",   "B/layer.cleanup",   "B.destroyed", "B/layer.destroyed",
                             "C.enter",     "C/layer.enter",     "C.enterDone", "C/layer.enterDone"}));
    // A full second, twice the length of the fade, in which a leftover end of that fade would have
    // brought B back.
    h.step(60);
    EXPECT_EQ(static_cast<ProbeScene*>(director()->getRunningScene())->name, "C");
}

TEST(Scenes, AChangeRequestedInsideABuildStepIsVisibleAsPending) {
    AppHarness h;
    director()->runWithScene(makeScene("A"));
    h.step();
    // The first request is visible as pending at once, and still gives way to a second one made
    // before the step.
    director()->replaceScene(makeScene("inner"));
    EXPECT_TRUE(director()->hasPendingScene());
    director()->replaceScene(makeScene("outer"));
    h.step();
    EXPECT_EQ(static_cast<ProbeScene*>(director()->getRunningScene())->name, "outer");
}

TEST(Director, StoppedLoopDoesNothingButLetTimePass) {
    AppHarness h;
    ProbeScene* a = makeScene("A");
    director()->runWithScene(a);
    h.step();
    RefPtr<Recorder> r(Recorder::create());
    // A timer due 0.1 s after it is set, which is 6 frames of a running loop.
    director()->getScheduler()->schedule(static_cast<SEL_SCHEDULE>(&Recorder::fire), r.get(), 0, 0, 0.1f,
                                         false);
    const std::int64_t before = Clock::elapsedNanos();
    director()->stopAnimation();
    director()->replaceScene(makeScene("B"));
    const int draws = a->draws;
    h.step(60);
    // 60 steps still add exactly one second to the clock, though no timer, drawing or scene change
    // happens meanwhile.
    EXPECT_EQ(Clock::elapsedNanos() - before, 1000000000);
    EXPECT_TRUE(r->frames.empty());
    EXPECT_EQ(a->draws, draws);
    EXPECT_EQ(director()->getRunningScene(), a);
    // The change to B, asked for while the loop stood still, was kept and is carried out once the
    // loop runs again.
    director()->startAnimation();
    h.step(6);
    EXPECT_EQ(r->frames.size(), 1u);
    EXPECT_EQ(static_cast<ProbeScene*>(director()->getRunningScene())->name, "B");
}

TEST(Director, VirtualClockFrameTimesAndPoolDrain) {
    AppHarness h;
    const std::time_t start = Clock::wallSeconds();
    EXPECT_EQ(start, Clock::parseLocal("2014-03-01 09:00:00"));
    std::vector<std::int64_t> dts;
    for (int i = 0; i < 6; ++i) {
        const std::int64_t t0 = Clock::elapsedNanos();
        h.step();
        dts.push_back(Clock::elapsedNanos() - t0);
    }
    // A frame is 16666666.67 ns, and each step takes the clock to the whole part of the running
    // total: 16666666, 33333333, 50000000. The fractions are not lost, so three frames make
    // exactly 0.05 s.
    EXPECT_EQ(dts, (std::vector<std::int64_t>{16666666, 16666667, 16666667, 16666666, 16666667, 16666667}));
    h.advance(0.9);
    // The six frames above made 0.1 s, so 0.9 s more completes the second.
    EXPECT_EQ(Clock::elapsedNanos(), 1000000000);
    EXPECT_EQ(Clock::wallSeconds(), start + 1);

    const long live = Ref::liveCount();
    Node::create();
    EXPECT_EQ(Ref::liveCount(), live + 1);
    h.step();
    EXPECT_EQ(Ref::liveCount(), live) << "an unretained object dies at the frame's pool drain";
}

namespace {
// The hooks are plain functions with no argument to carry state, so the counts live here. They
// outlast a test, which therefore sets its counter to zero first.
int g_purges = 0;
int g_resets = 0;
void countReset() {
    ++g_resets;
}
void countPurge() {
    ++g_purges;
}

class App : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
};
} // namespace

TEST(Director, PurgeHooksNotificationsGraphicsResetsAndApplicationLaunch) {
    AppHarness h;
    g_purges = 0;
    director()->addPurgeHook(&countPurge);
    // Adding the same hook again has no effect: one purge calls it once.
    director()->addPurgeHook(&countPurge);
    director()->purgeCachedData();
    EXPECT_EQ(g_purges, 1);
    director()->removePurgeHook(&countPurge);

    // The capture has to exist before the notification is posted in order to see its log line.
    Log::Capture capture;
    NotificationCenter::instance()->postNotification("event_come_to_foreground");
    EXPECT_EQ(NotificationCenter::instance()->getPosted(),
              (std::vector<std::string>{"event_come_to_foreground"}));
    EXPECT_EQ(capture.texts("notify"), (std::vector<std::string>{"event_come_to_foreground"}));

    // The director keeps these calls by name, in the order made, so the test can compare them as a
    // list.
    director()->invalidateStateCache();
    director()->reloadDefaultShaders();
    director()->setGLDefaultValues();
    EXPECT_EQ(
        director()->getGraphicsCalls(),
        (std::vector<std::string>{"invalidateStateCache", "reloadDefaultShaders", "setGLDefaultValues"}));

    App app;
    // Constructing the application is enough to make it the current instance, before run() is
    // called.
    EXPECT_EQ(Application::instance(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1) << "a second surface creation does not launch again";
}

TEST(Director, ResetAllReleasesScenesAndClearsTheEngine) {
    long live = 0;
    {
        AppHarness h;
        // Taken after the harness is built, so the objects it needs for itself are part of the
        // baseline.
        live = Ref::liveCount();
        g_resets = 0;
        addResetHook(&countReset);
        director()->runWithScene(FadeTransition::create(0.5f, makeScene("B")));
        // Enters the fade, so the reset has to release a transition as well as the scene inside
        // it. The drains in these steps also remove the pool's references.
        h.step(3);
        // Moved away from 1 so that the check after the reset proves something.
        director()->getScheduler()->setTimeScale(2);
        resetAll();
        EXPECT_EQ(g_resets, 1) << "registered singletons join the reset";
        EXPECT_EQ(director()->getRunningScene(), nullptr);
        EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
        EXPECT_EQ(Ref::liveCount(), live);
        removeResetHook(&countReset);
    }
    // Compared once more after the harness is gone: its teardown must leave the count where the
    // reset put it.
    EXPECT_EQ(Ref::liveCount(), live);
}
