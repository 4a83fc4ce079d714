/*
 * Checks on which frame of a virtual 60 fps clock scheduled timers fire, and when they must stay
 * quiet. The usual test builds an AppHarness, schedules a Recorder member through the Director's
 * scheduler, steps whole frames and compares the recorded frame numbers with exact lists. Two
 * tables cover timing and time scale; the other tests cover changes made inside callbacks,
 * pausing, leaving the stage and destruction. Where order or cancellation matters, the shared
 * journal is cleared just before the part being measured.
 */
#include "Probe.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Keeps only the journal lines that contain ".tick@", in order, so other entries cannot upset a
// comparison.
std::vector<std::string> ticks() {
    std::vector<std::string> out;
    for (const auto& line : journal())
        if (line.find(".tick@") != std::string::npos)
            out.push_back(line);
    return out;
}

Scheduler* sched() {
    return Director::instance()->getScheduler();
}
// A timer is identified by its selector together with its target, so two selectors let one
// Recorder hold two timers at once.
const SEL_SCHEDULE kFire = eng_schedule_selector(Recorder::fire);
const SEL_SCHEDULE kOther = eng_schedule_selector(Recorder::other);
} // namespace

// Frames after scheduling (between frames) at which a timer fires, on the 60 fps virtual clock.
struct TimingCase {
    const char* name;
    float interval;
    // Runs after the first one: 2 gives three runs, and 0 makes a one-shot.
    unsigned int repeat;
    // Seconds before the first run, in place of the first interval: 0.1 with interval 0.3 gives
    // frames 6, 24 and 42. With 0 the first run comes after one interval.
    float delay;
    int frames;
    std::vector<unsigned long long> expected;
};

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SchedulerTiming, FiresOnExactFrames) {
    const TimingCase& c = GetParam();
    AppHarness h;
    h.step(7); // start off a frame boundary that is not a multiple of 3
    const unsigned long long start = frameNow();
    RefPtr<Recorder> r(Recorder::create());
    sched()->schedule(kFire, r.get(), c.interval, c.repeat, c.delay, false);
    h.step(c.frames);
    std::vector<unsigned long long> relative;
    for (auto f : r->frames)
        relative.push_back(f - start);
    EXPECT_EQ(relative, c.expected) << c.name;
}

// Seconds turn into frames at 60 per second, so 1.5 s is frame 90. An interval shorter than a
// frame is not caught up within the frame: 0.0001 s with repeat 4 gives five runs, in frames 1 to
// 5.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTiming,
    ::testing::Values(
        TimingCase{"one-shot 0.1 s", 0, 0, 0.1f, 20, {6}},
        TimingCase{"one-shot 1.5 s", 0, 0, 1.5f, 100, {90}},
        TimingCase{"every 0.5 s", 0.5f, Scheduler::kRepeatForever, 0, 95, {30, 60, 90}},
        TimingCase{"every 1.0 s after 1.0 s", 1.0f, Scheduler::kRepeatForever, 1.0f, 130, {60, 120}},
        TimingCase{"0.3 s, first after 0.1 s", 0.3f, Scheduler::kRepeatForever, 0.1f, 45, {6, 24, 42}},
        TimingCase{"repeat 2 gives three runs", 0.1f, 2, 0, 60, {6, 12, 18}},
        TimingCase{"tiny interval: once a frame", 0.0001f, 4, 0, 10, {1, 2, 3, 4, 5}},
        TimingCase{"every frame", 0, Scheduler::kRepeatForever, 0, 3, {1, 2, 3}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Scheduler, OneShotScheduledInsideTheTimerPassCountsFromThatFrame) {
    AppHarness h;
    RefPtr<Recorder> first(Recorder::create("first"));
    RefPtr<Recorder> second(Recorder::create("second"));
    // first fires at frame 6 and schedules second for 0.1 s later: frame 12, never in frame 6 itself.
    struct Arm : Ref {
        Recorder* second = nullptr;
        void go(float) { sched()->schedule(kFire, second, 0, 0, 0, false); }
    };
    auto* arm = new Arm();
    arm->second = second.get();
    sched()->schedule(static_cast<SEL_SCHEDULE>(&Arm::go), arm, 0, 0, 0.1f, false);
    h.step(6);
    EXPECT_TRUE(second->frames.empty()) << "a timer added during the pass waits for a later frame";
    h.step(1);
    // With no delay and no interval the new timer is due in the very next pass, so it runs in
    // frame 7 and not in frame 6, where it was added.
    EXPECT_EQ(second->frames, (std::vector<unsigned long long>{7}));
    // The test owns arm through a bare new, so its timers are dropped before the last reference
    // goes.
    sched()->unscheduleAllForTarget(arm);
    arm->release();
}

TEST(Scheduler, SchedulingAPendingPairAgainKeepsItsTime) {
    AppHarness h;
    RefPtr<Recorder> r(Recorder::create());
    sched()->schedule(kFire, r.get(), 0, 0, 2.0f, false);
    h.step(60);
    sched()->schedule(kFire, r.get(), 0, 0, 1.0f, false); // no-op: the pending run keeps its time
    h.step(70);
    EXPECT_EQ(r->frames, (std::vector<unsigned long long>{120}));

    // Re-arming is unschedule then schedule.
    sched()->schedule(kFire, r.get(), 0, 0, 0.2f, false);
    h.step(6);
    sched()->unschedule(kFire, r.get());
    // The clock stands at frame 136 here. The new 0.2 s run counts twelve frames from now and
    // fires at 148; the dropped one would have fired at 142.
    sched()->schedule(kFire, r.get(), 0, 0, 0.2f, false);
    h.step(30);
    EXPECT_EQ(r->frames, (std::vector<unsigned long long>{120, 130 + 6 + 12}));
}

TEST(Scheduler, DueTimersFireInSchedulingOrderAndUnscheduleInsideACallbackHolds) {
    AppHarness h;
    RefPtr<Recorder> a(Recorder::create("a"));
    RefPtr<Recorder> b(Recorder::create("b"));
    RefPtr<Recorder> c(Recorder::create("c"));
    // Cancels two timers from inside the timer pass: one still waiting for its turn in the same
    // frame, and its own while it is running.
    struct Killer : Ref {
        Recorder* victim = nullptr;
        void go(float) {
            journal().push_back("killer@" + std::to_string(frameNow()));
            sched()->unschedule(kFire, victim);
            sched()->unschedule(static_cast<SEL_SCHEDULE>(&Killer::go), this); // and itself
        }
    };
    RefPtr<Killer> killer(new Killer());
    killer->release(); // RefPtr holds the only reference
    killer->victim = c.get();
    sched()->schedule(kFire, b.get(), 0.1f, Scheduler::kRepeatForever, 0, false);
    sched()->schedule(kFire, a.get(), 0.1f, Scheduler::kRepeatForever, 0, false);
    sched()->schedule(static_cast<SEL_SCHEDULE>(&Killer::go), killer.get(), 0.2f, Scheduler::kRepeatForever,
                      0, false);
    sched()->schedule(kFire, c.get(), 0.1f, Scheduler::kRepeatForever, 0, false);
    journal().clear();
    h.step(18);
    // At frame 12 four timers are due. Killer was scheduled before c, so c loses its timer before
    // its turn and adds no second entry; b and a go on to frame 18.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"b@6", "a@6", "c@6", "b@12", "a@12", "killer@12", "b@18", "a@18"}));
    EXPECT_FALSE(sched()->isScheduled(kFire, c.get()));
    EXPECT_TRUE(sched()->isScheduled(kFire, a.get()));
    // a and b repeat for ever, so their timers are cleared before the recorders go away.
    sched()->unscheduleAll();
}

struct ScaleCase {
    float scale;
    // Seconds of scaled time: 0.5 at scale 3 takes 0.5 / 3 s, which is ten frames.
    float interval;
    std::vector<unsigned long long> expected;
};

class SchedulerTimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SchedulerTimeScale, ScalesTimersAndActionsAlike) {
    const ScaleCase& c = GetParam();
    AppHarness h;
    sched()->setTimeScale(c.scale);
    RefPtr<Recorder> r(Recorder::create());
    sched()->schedule(kFire, r.get(), c.interval, Scheduler::kRepeatForever, 0, false);
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    const unsigned long long start = frameNow();
    RefPtr<Recorder> callee(Recorder::create());
    scene->runAction(Sequence::create({DelayTime::create(c.interval), CallFunc::create([&] {
                                           callee->frames.push_back(frameNow() - start);
                                       })}));
    const unsigned long long timerStart = r->frames.size();
    h.step(static_cast<int>(c.expected.back()) + 2);
    // The range built next reads this many elements, so a shorter list has to end the test here.
    ASSERT_GE(r->frames.size(), timerStart + c.expected.size());
    std::vector<unsigned long long> firstFires(r->frames.begin(),
                                               r->frames.begin() + static_cast<long>(c.expected.size()));
    EXPECT_EQ(firstFires, c.expected);
    // The action waits one interval and must land on the same frame count as the timer's first
    // run, for example 20 at scale 1.5.
    EXPECT_EQ(callee->frames, (std::vector<unsigned long long>{c.expected.front()}));
}

INSTANTIATE_TEST_SUITE_P(Table, SchedulerTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 0.5f, {30, 60, 90}},
                                           ScaleCase{3.0f, 0.5f, {10, 20, 30}},
                                           ScaleCase{2.0f, 0.5f, {15, 30, 45}},
                                           ScaleCase{1.5f, 0.5f, {20, 40, 60}}));

TEST(Scheduler, PausedDirectorStopsTimersAndActionsButNotTouchesOrSceneSwaps) {
    AppHarness h;
    RefPtr<Recorder> r(Recorder::create());
    sched()->schedule(kFire, r.get(), 0, 0, 0.1f, false);
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    Layer* layer = Layer::create();
    layer->setPosition(0, 0);
    scene->addChild(layer);
    h.step();
    layer->runAction(MoveBy::create(0.1f, Point(60, 0)));
    Director::instance()->pause();
    // Sixty paused frames are ten times the 0.1 s that the timer and the move need, so any time
    // leaking through would show.
    h.step(60);
    EXPECT_TRUE(r->frames.empty());
    EXPECT_EQ(layer->getPosition(), Point(0, 0));
    Scene* next = Scene::create();
    Director::instance()->replaceScene(next);
    h.step();
    EXPECT_EQ(h.runningScene(), next) << "scene swaps go on while paused";
    Director::instance()->resume();
    h.step(4); // with the one frame before the pause, five of the six frames of 0.1 s
    EXPECT_TRUE(r->frames.empty());
    // The sixth counted frame: one before the pause, then four and one after it. The paused
    // frames, the scene swap included, add nothing.
    h.step(1);
    EXPECT_EQ(r->frames.size(), 1u);
}

TEST(Scheduler, NodeTimersArePausedOffStageAndResumeWhereTheyWere) {
    AppHarness h;
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    RefPtr<ProbeNode> node(ProbeNode::create("n"));
    node->scheduleOnce(static_cast<SEL_SCHEDULE>(&ProbeNode::tick), 0.5f);
    journal().clear();
    h.step(60);
    EXPECT_TRUE(ticks().empty()) << "not running: the timer waits";
    scene->addChild(node.get());
    h.step(18); // 0.3 s on stage
    // Without cleanup the timer is kept and only pauses. It has used 18 of its 30 frames, which
    // leaves 12 for the next time on stage.
    scene->removeChild(node.get(), false);
    h.step(60);
    EXPECT_TRUE(ticks().empty());
    scene->addChild(node.get());
    const auto entered = frameNow();
    h.step(11);
    EXPECT_TRUE(ticks().empty());
    h.step(1);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"n.tick@" + std::to_string(entered + 12)}));

    // Engine timers scheduled as not paused run regardless of any node.
    RefPtr<Recorder> free(Recorder::create());
    sched()->schedule(kFire, free.get(), 0, 0, 0.1f, false);
    h.step(6);
    EXPECT_EQ(free->frames.size(), 1u);
}

TEST(Scheduler, CleanupAndDestructionDropTimers) {
    AppHarness h;
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    ProbeNode* node = ProbeNode::create("n");
    scene->addChild(node);
    node->schedule(static_cast<SEL_SCHEDULE>(&ProbeNode::tick), 0.1f);
    scene->removeChild(node, true);
    EXPECT_FALSE(sched()->hasTimers(node));

    // A non-node target that dies with its timer still scheduled: the destroy hook removes it.
    auto* r = Recorder::create();
    // Scheduling does not keep r alive, and both of its timers must go with it.
    sched()->schedule(kFire, r, 0.1f, false);
    sched()->schedule(kOther, r, 0.2f, false);
    h.step(); // the pool drains and r dies
    journal().clear();
    // Long enough for five runs of the first timer and two of the second, had they survived.
    h.step(30);
    EXPECT_TRUE(journal().empty());
}
