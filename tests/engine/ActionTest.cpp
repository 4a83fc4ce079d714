/*
 * Runs engine actions on nodes and checks on which frame they act and what they leave behind.
 * AppHarness advances the engine a frame at a time, and the expected numbers take 60 frames a
 * second, so 0.1 seconds are 6 frames. Most tests build a Stage, start actions on its node, step a
 * number of frames and then look at the node or at a log filled by call actions. Created objects
 * belong to the engine's autorelease scheme, so a test that needs one after its action has ended
 * holds it in a RefPtr.
 */
#include "Probe.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {
// A running scene with one node on stage.
struct Stage {
    // Declared first because members are built in declaration order: the harness has to be up
    // before the scene and node are created, and it goes away last.
    AppHarness h;
    Scene* scene = Scene::create();
    ProbeNode* node = ProbeNode::create("n");
    Stage() {
        scene->addChild(node);
        Director::instance()->runWithScene(scene);
        // One frame passes so that tests start with a running scene; the journal is then cleared
        // so that entries from the setup do not mix with theirs.
        h.step();
        journal().clear();
    }
};
} // namespace

// A delay in seconds and the number of frames, counted from the runAction call, after which the
// call has to fire.
struct DelayCase {
    float delay;
    unsigned long long frames;
};

class ActionDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(ActionDelay, WaitThenCallFiresInALaterFrameNeverInsideRunAction) {
    Stage s;
    const auto start = frameNow();
    std::vector<unsigned long long> fired;
    s.node->runAction(Sequence::create({DelayTime::create(GetParam().delay),
                                        CallFunc::create([&] { fired.push_back(frameNow() - start); })}));
    EXPECT_TRUE(fired.empty()) << "never inside runAction";
    // 40 frames outlast the longest row, 30, and the comparison with a one-element list also
    // catches a call that fires twice.
    s.h.step(40);
    EXPECT_EQ(fired, (std::vector<unsigned long long>{GetParam().frames}));
}

INSTANTIATE_TEST_SUITE_P(Table, ActionDelay,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{-2.0f, 1}, DelayCase{0.001f, 1},
                                           DelayCase{0.1f, 6}, DelayCase{0.5f, 30}, DelayCase{0.15f, 9}));

TEST(Actions, RunDuringTheActionPassFirstStepsInTheNextFrame) {
    Stage s;
    std::vector<unsigned long long> inner;
    // The outer call runs in frame start + 1. The action it starts is not stepped in that same
    // pass, so the inner call lands in start + 2.
    s.node->runAction(CallFunc::create([&] {
        // Started from inside a step: zero delay still waits for the next frame.
        s.node->runAction(
            Sequence::create({DelayTime::create(0), CallFunc::create([&] { inner.push_back(frameNow()); })}));
    }));
    const auto start = frameNow();
    s.h.step(3);
    EXPECT_EQ(inner, (std::vector<unsigned long long>{start + 2}));
}

struct DurationCase {
    const char* name;
    // A factory instead of a ready action, so that the action is created when its row is checked,
    // with the harness already running.
    std::function<FiniteTimeAction*()> make;
    float seconds;
};

TEST(Actions, CompoundDurations) {
    AppHarness h;
    // A sequence adds its parts up and instants add nothing; a spawn takes its longest part; a
    // repeat multiplies, so 3 rounds of 0.1 + 0.1 make 0.6; an ease passes on the length of what
    // it wraps.
    const std::vector<DurationCase> cases = {
        {"sequence",
         [] {
             return Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.2f, Point())});
         },
         0.3f},
        {"sequence with instants",
         [] {
             return Sequence::create(
                 {CallFunc::create([] {}), DelayTime::create(0.25f), CallFunc::create([] {})});
         },
         0.25f},
        {"spawn: the longest",
         [] {
             return Spawn::create(
                 {DelayTime::create(0.1f), FadeOut::create(0.5f), RotateBy::create(0.3f, 5)});
         },
         0.5f},
        {"repeat",
         [] {
             return Repeat::create(
                 Sequence::create({RotateTo::create(0.1f, 180), RotateTo::create(0.1f, 360)}), 3);
         },
         0.6f},
        {"repeat zero times", [] { return Repeat::create(DelayTime::create(0.2f), 0); }, 0},
        {"ease keeps the inner length", [] { return EaseBounceOut::create(MoveTo::create(0.07f, Point())); },
         0.07f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.make()->getDuration(), c.seconds) << c.name;
}

TEST(Actions, SequenceSpawnAndRepeatFinishOnTheirFrames) {
    Stage s;
    const auto start = frameNow();
    std::vector<std::string> log;
    // Logs a letter and the frames since the start, as in "a6". The name and the start are
    // captured by value, the log by reference, since the calls run later, during the steps.
    auto mark = [&](const char* what) {
        return CallFunc::create(
            [&log, what, start] { log.push_back(what + std::to_string(frameNow() - start)); });
    };
    auto* seq = Sequence::create({DelayTime::create(0.1f), mark("a"), DelayTime::create(0.2f), mark("b")});
    // The mark is an instant, so it fires in frame 1 although the spawn as a whole lasts 30
    // frames.
    auto* spawn = Spawn::create({MoveBy::create(0.1f, Point(10, 0)), DelayTime::create(0.5f), mark("s")});
    auto* rep = Repeat::create(Sequence::create({DelayTime::create(0.05f), mark("r")}), 3);
    // Holds the spawn beyond its end; without it the isDone check below could touch a destroyed
    // object.
    RefPtr<Action> keepSpawn(spawn);
    s.node->runAction(seq);
    s.node->runAction(spawn);
    s.node->runAction(rep);
    // The sequence marks frames 6 and 6 + 12 = 18, and the repeat marks 3, 6 and 9. In frame 6
    // both fall due, and a6 comes before r6 because the sequence was run first.
    s.h.step(40);
    // Actions of one target step in run order within a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"s1", "r3", "a6", "r6", "r9", "b18"}));
    EXPECT_TRUE(keepSpawn->isDone()) << "a retained action can be asked after it ended";
    EXPECT_EQ(s.node->numberOfRunningActions(), 0u);
    s.node->stopAction(keepSpawn.get()); // finished: nothing happens
}

TEST(Actions, MoveToCapturesItsStartAtTheRun) {
    Stage s;
    s.node->setPosition(0, 0);
    s.node->runAction(MoveTo::create(0.1f, Point(60, 0)));
    // Three of six frames should give 30, halfway from 0 to 60. A start taken at the first step
    // instead would give 280.
    s.node->setPosition(500, 500); // after the run: ignored by the move
    s.h.step(3);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 30);
    s.h.step(3);
    EXPECT_EQ(s.node->getPosition(), Point(60, 0));

    // A quake: offsets and back to the position it had when it started.
    s.node->setPosition(100, 100);
    s.node->runAction(
        Sequence::create({MoveBy::create(0.05f, Point(5, 5)), MoveBy::create(0.05f, Point(-5, -5)),
                          MoveTo::create(0.05f, Point(100, 100))}));
    // Three frames complete the first offset, which puts the node at 105; the second takes it
    // back, and the closing MoveTo sets the exact position.
    s.h.step(3);
    EXPECT_EQ(s.node->getPosition(), Point(105, 105));
    s.h.step(10);
    EXPECT_EQ(s.node->getPosition(), Point(100, 100));
}

TEST(Actions, TargetRemovedInsideItsOwnCallAction) {
    Stage s;
    bool after = false;
    // The node is removed from within a step of its own sequence. Instants normally follow on in
    // the same frame, so the last call would fire at once if the removal did not stop the
    // sequence.
    s.node->runAction(
        Sequence::create({DelayTime::create(0.1f),
                          CallFuncN::create(s.node, static_cast<SEL_CallFuncN>(&ProbeNode::removeSelf)),
                          CallFunc::create([&] { after = true; })}));
    // The node is destroyed during the steps below, so the pointer is dropped before it can
    // dangle.
    s.node = nullptr;
    s.h.step(6);
    EXPECT_FALSE(after) << "cleanup stopped the rest of the sequence";
    EXPECT_EQ(s.scene->getChildrenCount(), 0u);
    // Destruction is looked for one frame later, which leaves time for references held during the
    // removal to be let go.
    s.h.step();
    EXPECT_NE(std::find(journal().begin(), journal().end(), "n.destroyed"), journal().end());
}

TEST(Actions, ActionCanStopOthersAndTheirTargets) {
    Stage s;
    ProbeNode* other = ProbeNode::create("o");
    s.scene->addChild(other);
    // The flag would turn true in frame 6 if o stepped before n, so the result depends on the two
    // runAction calls staying in this order.
    bool otherRan = false;
    // n received its action first, so it steps first: it stops o's action in the frame both fall due.
    s.node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                            other->stopAllActions();
                                            // After this the test does not use the pointer again,
                                            // since the scene was holding the node.
                                            other->removeFromParent();
                                        })}));
    other->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { otherRan = true; })}));
    s.h.step(10);
    EXPECT_FALSE(otherRan);
}

TEST(Actions, PausedOffStageAndStartedOnEntering) {
    // Stage is not used because the node has to begin outside the scene.
    AppHarness h;
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.1f, Point(60, 0)));
    // 30 frames are five times the length of the move, so a node that still stands at 0 shows that
    // time off stage does not count.
    h.step(30);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    scene->addChild(node);
    h.step(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // The false keeps the half-done move. After the node returns, three more frames take it from
    // 30 to 60, so the move goes on where it stopped rather than starting over.
    scene->removeChild(node, false); // without cleanup: kept, paused
    h.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    scene->addChild(node);
    h.step(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

// An ease, the progress put into it and the progress it should give back. The factory takes the
// action to wrap, so all rows can share one inner move.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(FiniteTimeAction*)> make;
    float t;
    float expected;
};

TEST(Actions, EasesAtKnownPoints) {
    AppHarness h;
    // The expected values are written as the curve formulas with t filled in. Exponential-in is
    // 2^(10(t-1)) - 0.001, so t = 0.5 gives 0.03125 - 0.001 and t = 1 gives 0.999, not 1, while t
    // = 0 gives exactly 0. Bounce-out consists of parabolas that meet at 1/2.75, 2/2.75 and
    // 2.5/2.75, and 0.2, 0.5 and 0.8 fall into the first, second and third.
    const std::vector<EaseCase> cases = {
        {"exp in 0", [](auto* a) { return EaseExponentialIn::create(a); }, 0, 0},
        {"exp in 0.5", [](auto* a) { return EaseExponentialIn::create(a); }, 0.5f, 0.03125f - 0.001f},
        {"exp in 1", [](auto* a) { return EaseExponentialIn::create(a); }, 1, 0.999f},
        {"exp out 0.5", [](auto* a) { return EaseExponentialOut::create(a); }, 0.5f, 0.96875f},
        {"exp out 1", [](auto* a) { return EaseExponentialOut::create(a); }, 1, 1},
        {"sine out 0.5", [](auto* a) { return EaseSineOut::create(a); }, 0.5f, 0.70710678f},
        {"back in 0.5", [](auto* a) { return EaseBackIn::create(a); }, 0.5f,
         0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"back in 1", [](auto* a) { return EaseBackIn::create(a); }, 1, 1},
        {"back out 0.5", [](auto* a) { return EaseBackOut::create(a); }, 0.5f,
         0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {"back out 0", [](auto* a) { return EaseBackOut::create(a); }, 0, 0},
        {"bounce out 0.2", [](auto* a) { return EaseBounceOut::create(a); }, 0.2f, 7.5625f * 0.04f},
        {"bounce out 0.5", [](auto* a) { return EaseBounceOut::create(a); }, 0.5f,
         7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {"bounce out 0.8", [](auto* a) { return EaseBounceOut::create(a); }, 0.8f,
         7.5625f * (0.8f - 2.25f / 2.75f) * (0.8f - 2.25f / 2.75f) + 0.9375f},
        {"bounce out 1", [](auto* a) { return EaseBounceOut::create(a); }, 1, 1},
    };
    for (const auto& c : cases) {
        // The curve is asked directly, without running the action; the move only serves as
        // something to wrap.
        ActionEase* e = c.make(MoveBy::create(1, Point(1, 0)));
        EXPECT_NEAR(e->ease(c.t), c.expected, 1e-5) << c.name;
    }

    // Through a node: the eased position at half time.
    Stage s;
    s.node->setPosition(0, 0);
    s.node->runAction(EaseExponentialOut::create(MoveTo::create(1.0f, Point(100, 0))));
    // 30 of 60 frames put t at 0.5, where exponential-out gives 0.96875 of the 100 units.
    s.h.step(30);
    EXPECT_NEAR(s.node->getPositionX(), 96.875f, 1e-3);
}

struct RotateCase {
    float start;
    float target;
    float halfway;
};

// The start is first reduced to within one turn, so 360 to 180 runs from 0 and passes 90, and 720
// to 90 passes 45. A difference above 180 goes the other way round: 0 to 270 turns by -90 and is
// at -45 halfway. An exact half turn goes in the positive direction.
TEST(Actions, RotateToTurnsTheShorterWay) {
    const std::vector<RotateCase> cases = {{0, 180, 90},   {180, 360, 270}, {360, 180, 90}, {0, 270, -45},
                                           {350, 10, 360}, {-90, 90, 0},    {720, 90, 45}};
    for (const auto& c : cases) {
        Stage s;
        s.node->setRotation(c.start);
        s.node->runAction(RotateTo::create(0.2f, c.target));
        // The turn takes 12 frames, so six show its middle, where the direction is visible; the
        // end angle alone would not reveal it.
        s.h.step(6);
        EXPECT_NEAR(s.node->getRotation(), c.halfway, 1e-3) << c.start << " -> " << c.target;
    }
}

TEST(Actions, RepeatForeverAndRepeatZero) {
    Stage s;
    s.node->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 0.7f), ScaleTo::create(0.3f, 1.3f)})));
    s.h.step(18);
    EXPECT_NEAR(s.node->getScale(), 0.7f, 1e-5);
    s.h.step(18);
    EXPECT_NEAR(s.node->getScale(), 1.3f, 1e-5);
    // 360 frames are ten rounds of 36, so the scale should be back at 1.3. Frames lost or gained
    // between rounds would add up and show here.
    s.h.step(18 * 20);
    EXPECT_NEAR(s.node->getScale(), 1.3f, 1e-4);
    EXPECT_EQ(s.node->numberOfRunningActions(), 1u);
    // The endless action would otherwise still be running during the part below.
    s.node->stopAllActions();

    s.node->setRotation(0);
    // With zero rounds the inner turn must not start at all: the action is done after one frame
    // and the rotation stays 0. The RefPtr keeps it alive for the isDone question.
    auto* nothing = Repeat::create(RotateTo::create(0.1f, 180), 0);
    RefPtr<Action> keep(nothing);
    s.node->runAction(nothing);
    s.h.step();
    EXPECT_TRUE(nothing->isDone());
    EXPECT_EQ(s.node->getRotation(), 0);
}

TEST(Actions, TagsAndStops) {
    Stage s;
    Action* a = MoveBy::create(1, Point(10, 0));
    a->setTag(7);
    s.node->runAction(a);
    EXPECT_EQ(s.node->getActionByTag(7), a);
    s.node->stopActionByTag(7);
    EXPECT_EQ(s.node->getActionByTag(7), nullptr);
    // This action is never run on a node, so the RefPtr is what keeps it alive until stopAction
    // has seen it.
    RefPtr<Action> stranger(DelayTime::create(1));
    s.node->stopAction(stranger.get()); // unknown: nothing happens
    s.node->stopAction(nullptr);
    // The move was stopped before any frame passed, so the node must not have left its place.
    s.h.step(2);
    EXPECT_EQ(s.node->getPosition(), Point(0, 0));
}

TEST(Actions, FadesTintsAndCallsWithObjects) {
    Stage s;
    s.node->runAction(FadeTo::create(0.1f, 155));
    // Halfway from 255 to 155 is 205.
    s.h.step(3);
    EXPECT_EQ(s.node->getOpacity(), 205) << "a plain node keeps the value";
    s.h.step(3);
    EXPECT_EQ(s.node->getOpacity(), 155);
    s.node->runAction(FadeOut::create(0.1f));
    s.h.step(6);
    EXPECT_EQ(s.node->getOpacity(), 0);
    s.node->runAction(Sequence::create({FadeIn::create(0.1f), TintTo::create(0.1f, 0, 128, 255)}));
    // Six frames of fading in and then six of tinting.
    s.h.step(12);
    EXPECT_EQ(s.node->getOpacity(), 255);
    EXPECT_EQ(s.node->getColor(), Color3B(0, 128, 255));

    RefPtr<Recorder> r(Recorder::create());
    // Only the action keeps this object alive across the frames; the test itself holds a plain
    // pointer.
    Ref* payload = Recorder::create("payload");
    s.node->runAction(Sequence::create(
        {DelayTime::create(0),
         CallFuncO::create(r.get(), static_cast<SEL_CallFuncO>(&Recorder::callWith), payload)}));
    s.h.step(2); // the pool drained in between: the action kept the object alive
    EXPECT_EQ(r->lastObject, payload);
}

namespace {
// A node that a progress action can drive; it stores the percentage and starts out full, which is
// where ProgressTo begins counting.
class FakeBar : public Node, public ProgressTarget {
public:
    static FakeBar* create() {
        auto* b = new FakeBar();
        b->autorelease();
        return b;
    }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 100;
};

// A node that an animation can drive. It logs each frame handed to it, so a frame shown twice
// would appear twice in the list, which the current frame alone would not tell.
class FakeSprite : public Node, public AnimationTarget {
public:
    static FakeSprite* create() {
        auto* s = new FakeSprite();
        s->autorelease();
        return s;
    }
    Ref* currentAnimationFrame() const override { return frame; }
    void showAnimationFrame(Ref* f) override {
        frame = f;
        shown.push_back(f);
    }
    Ref* frame = nullptr;
    std::vector<Ref*> shown;
};
} // namespace

TEST(Actions, ProgressAndFrameAnimation) {
    Stage s;
    FakeBar* bar = FakeBar::create();
    s.scene->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 0));
    // 15 of 30 frames take the bar from 100 to 50.
    s.h.step(15);
    EXPECT_NEAR(bar->percentage, 50, 1e-3);
    s.h.step(15);
    EXPECT_FLOAT_EQ(bar->percentage, 0);
    // Begins at its own first value, 20, although the bar stands at 0.
    bar->runAction(ProgressFromTo::create(0.1f, 20, 80));
    s.h.step(6);
    EXPECT_FLOAT_EQ(bar->percentage, 80);

    FakeSprite* sprite = FakeSprite::create();
    s.scene->addChild(sprite);
    Ref* original = Recorder::create("orig");
    sprite->frame = original;
    std::vector<Ref*> frames = {Recorder::create("f0"), Recorder::create("f1"), Recorder::create("f2")};
    Animation* animation = Animation::create(frames, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    sprite->runAction(Animate::create(animation));
    // A picture lasts six frames, so the seventh is already on the second. Two log entries after
    // seven frames mean that a picture is handed over when it changes, not on each step.
    s.h.step(7);
    EXPECT_EQ(sprite->shown, (std::vector<Ref*>{frames[0], frames[1]}));
    // 27 frames in total, well past the 18 that the animation lasts.
    s.h.step(20);
    EXPECT_EQ(sprite->frame, frames[2]) << "without restore the last frame stays";
}
