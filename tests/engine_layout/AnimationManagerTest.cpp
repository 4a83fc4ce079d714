/*
 * Plays timelines from a small JSON layout and checks node values, the names reported to delegates
 * and callbacks, and the frame in which a report arrives. The fixture switches to a virtual clock,
 * registers loaders and puts a scene on stage; load then reads the layout, keeps its
 * AnimationManager and makes the root the delegate. A test starts a sequence, steps whole frames
 * at 60 per second and compares the shared events list. Several tests rest on one order: at the
 * end of a run the delegate is told first, then the run's own callback, and then a chained
 * sequence starts.
 */
#include "LayoutTestNodes.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/Scene.h"
#include "eng/sched/Scheduler.h"
#include "eng/time/Clock.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Counts how often it is shown, like a sound node that plays when a timeline makes it visible.
class ShowCounter : public Node {
public:
    static ShowCounter* create() {
        auto* node = new ShowCounter();
        node->init();
        node->autorelease();
        return node;
    }
    // Counts calls that ask for true, even if the node was visible already, so a key applied again
    // in later frames would show up as a growing number.
    void setVisible(bool visible) override {
        Node::setVisible(visible);
        if (visible)
            ++shown;
    }
    int shown = 0;

private:
    ShowCounter() = default;
};

class ShowCounterLoader : public NodeLoader {
public:
    static ShowCounterLoader* loader() {
        auto* loader = new ShowCounterLoader();
        loader->autorelease();
        return loader;
    }
    Node* createNode(Node*, LayoutReader*) override { return ShowCounter::create(); }
};

// A delegate that runs a function, for reentrancy checks.
class FunctionDelegate : public AnimationManagerDelegate {
public:
    // Journals first, so that entries caused by the hook come after this one. The hook may start
    // another run, and may be empty.
    void completedAnimationSequenceNamed(const char* name) override {
        events().push_back(std::string("delegate completed ") + name);
        if (then)
            then(name);
    }
    std::function<void(const std::string&)> then;
};

// Used as a printf format: the %s near the end takes extra top-level members, and any other
// percent sign would have to be doubled. In frames, MOVE lasts 30, FADE 15, and A and B 6 each;
// FADE's visible key falls on frame 6.
const char* kLayout = R"({"layout": 1,
  "root": {"class": "RootLayer", "children": [
    {"class": "Node", "tag": 1,
     "timelines": {"MOVE": {"position": [[0, [0, 0]], [0.5, [100, 0]]]},
                   "FADE": {"opacity": [[0, 0], [0.25, 255]]}}},
    {"class": "ShowCounter", "tag": 2, "visible": false,
     "timelines": {"FADE": {"visible": [[0.1, true]]}}}]},
  "sequences": [
    {"name": "MOVE", "length": 0.5},
    {"name": "FADE", "length": 0.25},
    {"name": "ZERO", "length": 0},
    {"name": "A", "length": 0.1, "chain": "B"},
    {"name": "B", "length": 0.1}]%s})";

class AnimationManagerTest : public ::testing::Test {
protected:
    // The virtual clock makes frame counts exact. Loaders have to be registered before a test
    // reads the layout, and the closing step puts the scene on stage so that nodes added later
    // start running at once.
    void SetUp() override {
        Clock::useVirtual(1393632000);
        events().clear();
        LayoutReader::setStrict(true);
        NodeLoaderLibrary* library = NodeLoaderLibrary::shared();
        library->registerLoader("RootLayer", RecordingLayerLoader::loader("root"));
        library->registerLoader("ShowCounter", ShowCounterLoader::loader());
        scene = Scene::create();
        scene->retain();
        Director::instance()->runWithScene(scene);
        step();
    }
    void TearDown() override {
        LayoutReader::setStrict(false);
        scene->release();
        resetAll();
    }

    // Reads the layout (optionally with a top-level addition such as an autoplay) and puts it on stage.
    RecordingLayer* load(const std::string& extra = "", bool onStage = true) {
        // snprintf cuts off anything beyond 2047 characters, which would leave broken JSON, so
        // extra has to stay short.
        char text[2048];
        std::snprintf(text, sizeof text, kLayout, extra.c_str());
        LayoutReader* reader = LayoutReader::create(NodeLoaderLibrary::shared());
        auto* root = dynamic_cast<RecordingLayer*>(reader->readNodeGraphFromString(text));
        // EXPECT does not stop the function, so a failed read goes on to return null, and a caller
        // that uses the root has to check it.
        EXPECT_NE(root, nullptr) << (reader->getDiagnostics().empty() ? "" : reader->getDiagnostics()[0]);
        if (!root)
            return nullptr;
        manager = reader->getAnimationManager();
        manager->setDelegate(root);
        if (onStage)
            scene->addChild(root);
        events().clear();
        return root;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Director::instance()->mainLoop();
    }

    // Frames stepped until the first event, up to a limit (-1 when none came).
    int framesUntilEvent(int limit) {
        // Steps before it looks, so 1 means the first frame. Entries already in the list would
        // also give 1, so callers start with it empty.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!events().empty())
                return i;
        }
        return -1;
    }

    Scene* scene = nullptr;
    AnimationManager* manager = nullptr;
};

TEST_F(AnimationManagerTest, EndIsReportedAfterTweenPlusLengthInALaterFrame) {
    struct Case {
        const char* sequence;
        float tween;
        int frames;
    };
    // Frames are (tween + length) * 60: MOVE with a 0.25 s tween gives 0.75 * 60 = 45. ZERO with
    // no tween still takes one frame, because the end is not reported inside the run call.
    const Case cases[] = {
        {"ZERO", 0, 1}, {"FADE", 0, 15}, {"MOVE", 0, 30}, {"MOVE", 0.25f, 45}, {"ZERO", 0.1f, 6}};
    for (const Case& c : cases) {
        RecordingLayer* root = load();
        ASSERT_NE(root, nullptr);
        manager->runAnimationsForSequenceNamedTweenDuration(c.sequence, c.tween);
        EXPECT_TRUE(events().empty()) << "reported inside the run call";
        EXPECT_EQ(framesUntilEvent(100), c.frames) << c.sequence << " tween " << c.tween;
        EXPECT_EQ(events(), std::vector<std::string>{std::string("root completed ") + c.sequence});
        root->removeFromParent();
    }
}

TEST_F(AnimationManagerTest, TimeScaleShortensTheRun) {
    load();
    Director::instance()->getScheduler()->setTimeScale(2);
    manager->runAnimationsForSequenceNamed("MOVE");
    EXPECT_EQ(framesUntilEvent(100), 15);
}

TEST_F(AnimationManagerTest, ACompletionCallbackBelongsToItsOwnRun) {
    const SEL_CallFunc finished = eng_callfunc_selector(RecordingLayer::onFinished);
    FunctionDelegate delegate;
    // The cases capture these two by reference, and the loop fills them in anew before each play.
    RecordingLayer* root = nullptr;
    RecordingLayer* other = nullptr;
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"plain: after the delegate, once",
         [&] {
             manager->runAnimationsForSequenceNamed("FADE", root, finished);
             step(20);
             manager->runAnimationsForSequenceNamed("FADE");
         },
         {"root completed FADE", "root callback", "root completed FADE"}},
        {"no function: a plain run",
         [&] { manager->runAnimationsForSequenceNamed("FADE", root, nullptr); },
         {"root completed FADE"}},
        {"with a tween",
         [&] { manager->runAnimationsForSequenceNamedTweenDuration("FADE", 0.1f, root, finished); },
         {"root completed FADE", "root callback"}},
        {"interrupted: dropped",
         [&] {
             manager->runAnimationsForSequenceNamed("MOVE", root, finished);
             // MOVE is cut off at frame 10 of 30, and its callback goes with it.
             step(10);
             manager->runAnimationsForSequenceNamed("FADE");
         },
         {"root completed FADE"}},
        {"set in the delegate: waits for its own run",
         [&] {
             // This runs while FADE's own callback is still due. MOVE, armed here for other, must
             // not replace it: root is called for FADE, and other 30 frames later for MOVE. The
             // name check keeps the end of MOVE from starting MOVE again.
             delegate.then = [&](const std::string& name) {
                 if (name == "FADE")
                     manager->runAnimationsForSequenceNamed("MOVE", other, finished);
             };
             manager->setDelegate(&delegate);
             manager->runAnimationsForSequenceNamed("FADE", root, finished);
         },
         {"delegate completed FADE", "root callback", "delegate completed MOVE", "other callback"}},
        {"unknown name: arms nothing, the run in progress goes on",
         [&] {
             manager->runAnimationsForSequenceNamed("FADE");
             // Comes back without disturbing the running FADE or keeping the callback, so neither
             // FADE run calls it.
             manager->runAnimationsForSequenceNamed("NOPE", root, finished);
             step(20);
             manager->runAnimationsForSequenceNamed("FADE");
         },
         {"root completed FADE", "root completed FADE"}},
        {"chained: before the chain starts, not at the chain's end",
         [&] { manager->runAnimationsForSequenceNamed("A", root, finished); },
         {"root completed A", "root callback", "root completed B"}},
    };
    for (const Case& c : cases) {
        other = RecordingLayer::create("other");
        other->retain();
        root = load();
        ASSERT_NE(root, nullptr);
        delegate.then = nullptr;
        c.play();
        // Covers the longest case, FADE and then MOVE, at 15 + 30 = 45 frames.
        step(80);
        EXPECT_EQ(events(), c.events) << c.what;
        root->removeFromParent();
        other->release();
        events().clear();
    }
}

TEST_F(AnimationManagerTest, InterruptedRunReportsNothing) {
    load();
    manager->runAnimationsForSequenceNamed("MOVE");
    step(10);
    manager->runAnimationsForSequenceNamed("FADE");
    EXPECT_STREQ(manager->getRunningSequenceName(), "FADE");
    // Goes well past frame 30, where the interrupted MOVE would have ended.
    step(60);
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed FADE"}));
}

TEST_F(AnimationManagerTest, RunningNameAndSequenceQuery) {
    load();
    EXPECT_TRUE(manager->hasSequence("MOVE"));
    EXPECT_FALSE(manager->hasSequence("move"));
    EXPECT_FALSE(manager->hasSequence("1"));
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("MOVE"), 0.5f);

    FunctionDelegate delegate;
    // A marker value: null afterwards proves that the hook ran and read null, not that it was
    // never called.
    const char* nameInside = "unset";
    delegate.then = [&](const std::string&) { nameInside = manager->getRunningSequenceName(); };
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceNamed("FADE");
    step(14);
    EXPECT_STREQ(manager->getRunningSequenceName(), "FADE");
    // Frame 15 ends FADE. The running name is cleared before the delegate is told, so the hook
    // already reads null.
    step(1);
    EXPECT_EQ(nameInside, nullptr);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);

    // An unknown name changes nothing.
    manager->runAnimationsForSequenceNamed("FADE");
    manager->runAnimationsForSequenceNamed("NOPE");
    EXPECT_STREQ(manager->getRunningSequenceName(), "FADE");
}

TEST_F(AnimationManagerTest, ReverseRunPlaysBackwardsAndReportsTheSameName) {
    RecordingLayer* root = load();
    Node* node = root->getChildByTag(1);
    // The call itself puts the node at the last key, x = 100. After 15 of 30 frames it is half
    // way, at 50, and it ends on the first key at 0.
    manager->runReverseAnimations("MOVE");
    EXPECT_EQ(node->getPosition(), Point(100, 0));
    step(15);
    EXPECT_NEAR(node->getPosition().x, 50, 0.01);
    EXPECT_STREQ(manager->getRunningSequenceName(), "MOVE");
    EXPECT_TRUE(events().empty());
    step(15);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed MOVE"}));
}

TEST_F(AnimationManagerTest, KeyframesGoThroughTheVirtualSetters) {
    RecordingLayer* root = load();
    auto* counter = dynamic_cast<ShowCounter*>(root->getChildByTag(2));
    ASSERT_NE(counter, nullptr);
    Node* node = root->getChildByTag(1);
    manager->runAnimationsForSequenceNamed("FADE");
    EXPECT_EQ(node->getOpacity(), 0);
    step(5);
    EXPECT_FALSE(counter->isVisible());
    step(1); // 0.1 s: the visible key
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->shown, 1);
    step(9);
    EXPECT_EQ(counter->shown, 1) << "a discrete key is applied once";
    EXPECT_EQ(node->getOpacity(), 255);

    // A sequence that does not animate a property puts it back to the file's value.
    manager->runAnimationsForSequenceNamed("MOVE");
    // MOVE has no visible track, so the call returns the counter to the hidden state of the
    // layout. Hiding is not counted, so the next FADE raises shown to just 2.
    EXPECT_FALSE(counter->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    manager->runAnimationsForSequenceNamed("FADE");
    step(6);
    EXPECT_EQ(counter->shown, 2);
}

TEST_F(AnimationManagerTest, TweenBlendsFromTheCurrentValue) {
    RecordingLayer* root = load();
    Node* node = root->getChildByTag(1);
    node->setPosition(Point(200, 0));
    // The tween first leads from x = 200 to MOVE's first key at 0 in 30 frames, with 100 at the
    // middle. Then MOVE itself plays, and 15 frames later x is 50.
    manager->runAnimationsForSequenceNamedTweenDuration("MOVE", 0.5f);
    step(15);
    EXPECT_NEAR(node->getPosition().x, 100, 0.01);
    step(15);
    EXPECT_NEAR(node->getPosition().x, 0, 0.01);
    step(15);
    EXPECT_NEAR(node->getPosition().x, 50, 0.01);
}

TEST_F(AnimationManagerTest, AutoplayEndReachesADelegateSetAfterTheRead) {
    // Autoplay starts the run during the read. The delegate is looked up when the run ends, so one
    // set in between still gets the report.
    RecordingLayer* root = load(R"(, "autoplay": "FADE")", false);
    ASSERT_NE(root, nullptr);
    RecordingDelegate delegate;
    manager->setDelegate(&delegate);
    EXPECT_STREQ(manager->getRunningSequenceName(), "FADE");
    step(30); // off stage: the run waits
    EXPECT_TRUE(events().empty());
    scene->addChild(root);
    int frames = framesUntilEvent(30);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate completed FADE"}));
}

TEST_F(AnimationManagerTest, ChainStartsUnlessTheDelegateStartedARun) {
    load();
    manager->runAnimationsForSequenceNamed("A");
    // The end of A and the start of B fall in the same frame, the sixth.
    step(6);
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed A"}));
    EXPECT_STREQ(manager->getRunningSequenceName(), "B");
    step(6);
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed A", "root completed B"}));

    events().clear();
    FunctionDelegate delegate;
    // Starts FADE from inside the report for A, which cancels the chain: B is neither started nor
    // reported.
    delegate.then = [&](const std::string& name) {
        if (name == "A")
            manager->runAnimationsForSequenceNamed("FADE");
    };
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceNamed("A");
    step(6);
    EXPECT_STREQ(manager->getRunningSequenceName(), "FADE");
    step(15);
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate completed A", "delegate completed FADE"}));
}

TEST_F(AnimationManagerTest, OtherActionsOnTheNodesSurviveRuns) {
    RecordingLayer* root = load();
    // Due at frame 12, after FADE has replaced MOVE at frame 3. Stopping MOVE leaves this action
    // in place, so it still fires, ahead of FADE's end at frame 3 + 15 = 18.
    root->runAction(Sequence::create(
        {DelayTime::create(0.2f), CallFunc::create([] { events().push_back("game action"); })}));
    manager->runAnimationsForSequenceNamed("MOVE");
    step(3);
    manager->runAnimationsForSequenceNamed("FADE");
    step(15);
    EXPECT_EQ(events(), (std::vector<std::string>{"game action", "root completed FADE"}));
}

TEST_F(AnimationManagerTest, DestroyedNodesAndRootsAreForgotten) {
    RecordingLayer* root = load();
    root->getChildByTag(1)->removeFromParent();
    step(); // the pool drain destroys the node
    // MOVE animates only the node just destroyed; the run still lasts its 30 frames and is
    // reported.
    manager->runAnimationsForSequenceNamed("MOVE");
    step(30);
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed MOVE"}));

    // A manager kept by someone else outlives its root.
    RefPtr<AnimationManager> kept(manager);
    // Still running when the root is destroyed, which ends it without a report.
    manager->runAnimationsForSequenceNamed("MOVE");
    root->removeFromParent();
    step();
    EXPECT_EQ(kept->getRootNode(), nullptr);
    EXPECT_EQ(kept->getRunningSequenceName(), nullptr);
    // Without a root this starts nothing, so 20 frames bring no report, though FADE needs only 15.
    kept->runAnimationsForSequenceNamed("FADE");
    step(20);
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed MOVE"}));
}

} // namespace

namespace {

TEST_F(AnimationManagerTest, ADestroyedDelegateOrCallbackTargetIsNotCalled) {
    load();
    RecordingLayer* other = RecordingLayer::create("other");
    other->retain();
    manager->setDelegate(other);
    // other is both delegate and callback target here, so its destruction has to clear both links.
    manager->runAnimationsForSequenceNamed("FADE", other, eng_callfunc_selector(RecordingLayer::onFinished));
    step(5);
    other->release(); // the pool of the frame it was made in has drained: this destroys it
    EXPECT_EQ(manager->getDelegate(), nullptr);
    events().clear();
    step(20);
    EXPECT_TRUE(events().empty());

    // A callback target that is not the delegate.
    RecordingLayer* root = load();
    RecordingLayer* target = RecordingLayer::create("target");
    target->retain();
    manager->runAnimationsForSequenceNamed("FADE", target, eng_callfunc_selector(RecordingLayer::onFinished));
    step(5);
    // Only the callback is lost: the delegate is another object and still gets its report.
    target->release();
    events().clear();
    step(20);
    EXPECT_EQ(events(), (std::vector<std::string>{"root completed FADE"}));
    EXPECT_EQ(manager->getDelegate(), root);

    // Destroyed by the delegate as the run ends, as a screen that goes when its sequence is over.
    target = RecordingLayer::create("target");
    target->retain();
    FunctionDelegate delegate;
    // Drops the last reference between the report to the delegate and the callback, so whether the
    // target still exists has to be known after the delegate returns, not before.
    delegate.then = [&](const std::string&) { target->release(); };
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceNamed("FADE", target, eng_callfunc_selector(RecordingLayer::onFinished));
    // The pool has to drain first; otherwise it would still hold target, and the release in the
    // hook would not destroy it.
    step(5);
    events().clear();
    step(20);
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate completed FADE"}));
}

} // namespace
