/*
 * Checks who is offered a touch, in what order, and which later events follow. Handlers registered
 * with the dispatcher write their calls to the shared journal, which the tests compare with exact
 * lists after a simulated touch, tap or drag. Handlers that take touches one by one are asked
 * before those that take whole sets; inside each kind the lower priority number goes first and, on
 * a tie, the newer registration. The later tests change registrations in mid-dispatch and drive
 * Layer, which registers itself on entering the stage and unregisters on leaving it.
 */
#include "Probe.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <climits>

using namespace eng;

namespace {
TouchDispatcher* dispatcher() {
    return Director::instance()->getTouchDispatcher();
}

// A handler that journals every event; what it does on began is set per test.
class Handler : public Ref, public TargetedTouchDelegate, public StandardTouchDelegate {
public:
    // Returned autoreleased, so a test that steps frames wraps the result in a RefPtr.
    static Handler* create(std::string name, bool claims = true) {
        auto* h = new Handler(std::move(name), claims);
        h->autorelease();
        return h;
    }
    // Journals before running the hook, so the entry comes ahead of anything the hook causes. The
    // return value decides whether this handler owns the touch and receives its later events.
    bool touchBegan(Touch* t) override {
        journal().push_back(name + ".began");
        if (onBegan)
            onBegan(t);
        return claims;
    }
    void touchMoved(Touch*) override { journal().push_back(name + ".moved"); }
    void touchEnded(Touch*) override {
        journal().push_back(name + ".ended");
        if (onEnded)
            onEnded();
    }
    void touchCancelled(Touch*) override { journal().push_back(name + ".cancelled"); }
    void touchesBegan(TouchSet* s) override {
        journal().push_back(name + ".setBegan" + std::to_string(s->count()));
    }
    void touchesMoved(TouchSet*) override { journal().push_back(name + ".setMoved"); }
    void touchesEnded(TouchSet*) override { journal().push_back(name + ".setEnded"); }

    std::string name;
    bool claims;
    std::function<void(Touch*)> onBegan;
    std::function<void()> onEnded;

private:
    Handler(std::string n, bool c) : name(std::move(n)), claims(c) {}
};

struct Reg {
    const char* name;
    bool targeted;
    int priority;
    // Takes effect only together with a claim, and is not passed on for whole-set handlers.
    bool swallows;
    bool claims;
};

struct OrderCase {
    const char* what;
    std::vector<Reg> registrations; // in registration order
    std::vector<std::string> expected;
};
} // namespace

class TouchOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TouchOrder, AskedInPriorityOrderWithSwallowing) {
    AppHarness h;
    std::vector<RefPtr<Handler>> keep;
    for (const Reg& r : GetParam().registrations) {
        keep.emplace_back(Handler::create(r.name, r.claims));
        if (r.targeted)
            dispatcher()->addTargetedDelegate(keep.back().get(), r.priority, r.swallows);
        else
            dispatcher()->addStandardDelegate(keep.back().get(), r.priority);
    }
    journal().clear();
    h.touchDown(1, Point(10, 10));
    h.step();
    EXPECT_EQ(journal(), GetParam().expected) << GetParam().what;
}

// In the refusal case b at -5 is asked first and declines, so its swallow flag has no effect and a
// at 0 is asked too. A whole-set handler at -100 still comes after a one-by-one handler at 0, and
// hears nothing if that one claims and swallows. INT_MIN + 1 sorts before INT_MIN + 2, so menu
// takes the touch ahead of popup.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchOrder,
    ::testing::Values(OrderCase{"lower priority first, swallowed",
                                {{"a", true, 0, true, true}, {"b", true, -10, true, true}},
                                {"b.began"}},
                      OrderCase{"not swallowing passes on",
                                {{"a", true, 0, false, true}, {"b", true, -10, false, true}},
                                {"b.began", "a.began"}},
                      OrderCase{"ties: the later registration first",
                                {{"first", true, 0, false, true}, {"second", true, 0, false, true}},
                                {"second.began", "first.began"}},
                      OrderCase{"popup over menu over layer",
                                {{"layer", true, 0, true, true},
                                 {"popup", true, INT_MIN + 2, true, true},
                                 {"menu", true, INT_MIN + 1, true, true}},
                                {"menu.began"}},
                      OrderCase{"a refusal does not swallow",
                                {{"a", true, 0, true, true}, {"b", true, -5, true, false}},
                                {"b.began", "a.began"}},
                      OrderCase{"one by one before whole set",
                                {{"set", false, -100, false, true}, {"one", true, 0, false, true}},
                                {"one.began", "set.setBegan1"}},
                      OrderCase{"a swallowed touch never reaches whole-set handlers",
                                {{"set", false, -100, false, true}, {"one", true, 0, true, true}},
                                {"one.began"}},
                      OrderCase{"whole-set handlers by priority and ties",
                                {{"hud", false, 0, false, true},
                                 {"cards", false, 0, false, true},
                                 {"low", false, 5, false, true}},
                                {"cards.setBegan1", "hud.setBegan1", "low.setBegan1"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// c was registered last and so is asked first; it does not swallow, so r is asked as well. Had the
// second registration at -50 counted, it would have swallowed the touch and r.began would be
// missing. r declines and gets no moved or ended event.
TEST(TouchDispatch, ClaimedTouchBringsItsLaterEventsAndDoubleRegistrationIsIgnored) {
    AppHarness h;
    RefPtr<Handler> claimer(Handler::create("c"));
    RefPtr<Handler> refuser(Handler::create("r", false));
    dispatcher()->addTargetedDelegate(refuser.get(), 0, false);
    dispatcher()->addTargetedDelegate(claimer.get(), 0, false);
    dispatcher()->addTargetedDelegate(claimer.get(), -50, true); // ignored
    journal().clear();
    h.drag(Point(10, 10), Point(40, 10), 2);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.began", "r.began", "c.moved", "c.moved", "c.ended"}));
}

// During the first tap a, at 0, adds late at -100 and removes b at 10. The removal already keeps b
// from being asked, while late has to wait for the next touch, where its lower number puts it
// first.
TEST(TouchDispatch, RegistrationChangesDuringADispatchWaitForItsEnd) {
    AppHarness h;
    RefPtr<Handler> a(Handler::create("a", false));
    RefPtr<Handler> b(Handler::create("b", false));
    RefPtr<Handler> late(Handler::create("late", false));
    dispatcher()->addTargetedDelegate(b.get(), 10, false);
    dispatcher()->addTargetedDelegate(a.get(), 0, false);
    a->onBegan = [&](Touch*) {
        dispatcher()->addTargetedDelegate(late.get(), -100, false);
        dispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(b.get()));
        // Disarms the hook so that the second tap changes no registrations.
        a->onBegan = nullptr;
    };
    journal().clear();
    h.tap(Point(5, 5));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.began"})) << "b was removed, late not yet added";
    journal().clear();
    h.tap(Point(5, 5));
    EXPECT_EQ(journal(), (std::vector<std::string>{"late.began", "a.began"}));
}

// On a tie the newest goes first, so b would lead. Setting a to the priority it already has puts
// it in again as the newest, and a leads.
TEST(TouchDispatch, PriorityChangeReinsertsAsNewest) {
    AppHarness h;
    RefPtr<Handler> a(Handler::create("a", false));
    RefPtr<Handler> b(Handler::create("b", false));
    dispatcher()->addTargetedDelegate(a.get(), 0, false);
    dispatcher()->addTargetedDelegate(b.get(), 0, false);
    dispatcher()->setPriority(0, static_cast<TargetedTouchDelegate*>(a.get()));
    journal().clear();
    h.tap(Point(5, 5));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.began", "b.began"}));
}

TEST(TouchDispatch, SwitchedOffDropsEventsAndATouchInFlightNeverEnds) {
    AppHarness h;
    RefPtr<Handler> a(Handler::create("a"));
    dispatcher()->addTargetedDelegate(a.get(), 0, true);
    journal().clear();
    h.touchDown(1, Point(5, 5));
    h.step();
    dispatcher()->setDispatchEvents(false);
    // The end of the running touch and the whole tap after it are lost, not queued for later.
    h.touchUp(1, Point(5, 5));
    h.step();
    h.tap(Point(5, 5));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.began"}));
    dispatcher()->setDispatchEvents(true);
    h.tap(Point(5, 5));
    // The one a.ended belongs to the last tap. The first touch, claimed before the switch-off,
    // gets no end or cancel even afterwards.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.began", "a.began", "a.ended"}));
}

namespace {
// A one-by-one layer that removes itself (and so its last owner) when the touch ends on it.
class SelfRemovingLayer : public Layer {
public:
    static SelfRemovingLayer* create() {
        auto* l = new SelfRemovingLayer();
        l->init();
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchPriority(INT_MIN + 1);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool touchBegan(Touch*) override { return true; }
    void touchEnded(Touch*) override {
        journal().push_back("button.ended");
        // Drops the scene's reference while this method is still running, so the dispatch has to
        // keep the object alive until the callback has returned.
        removeFromParentAndCleanup(true);
        journal().push_back("button.still alive after removal");
    }
    ~SelfRemovingLayer() override { journal().push_back("button.destroyed"); }
};
} // namespace

TEST(TouchDispatch, HandlerRemovedInsideItsOwnActivationStaysAliveUntilTheDispatchEnds) {
    AppHarness h;
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    h.step();
    RefPtr<Handler> below(Handler::create("below"));
    dispatcher()->addTargetedDelegate(below.get(), 0, true);
    scene->addChild(SelfRemovingLayer::create());
    // Drains the pool, so that its reference to the layer cannot delay the destruction this test
    // watches for.
    h.step();
    journal().clear();
    h.tap(Point(1, 1));
    EXPECT_EQ(journal(), (std::vector<std::string>{"button.ended", "button.still alive after removal",
                                                   "button.destroyed"}));
    // below saw nothing of the first tap, since the button took it; with the button gone the
    // second tap reaches it.
    journal().clear();
    h.tap(Point(1, 1));
    EXPECT_EQ(journal(), (std::vector<std::string>{"below.began", "below.ended"}));
}

// Before the scene runs, enabling touch only stores the flag, and registration follows on
// entering. On a running layer the switch acts at once in both directions.
TEST(TouchDispatch, LayersRegisterOnEnterParentFirstSoInnerLayersWinTies) {
    AppHarness h;
    Scene* scene = Scene::create();
    auto* battle = ProbeLayer::create("battle");
    auto* board = ProbeLayer::create("board");
    battle->addChild(board);
    scene->addChild(battle);
    for (Layer* l : {static_cast<Layer*>(battle), static_cast<Layer*>(board)}) {
        l->setTouchMode(Layer::TouchMode::OneByOne);
        l->setTouchEnabled(true); // not running yet: only the flag
    }
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(battle)));
    Director::instance()->runWithScene(scene);
    h.step();
    EXPECT_TRUE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(battle)));
    board->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(board))) << "off at once";
    board->setTouchEnabled(true);
    EXPECT_TRUE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(board)));
    scene->removeChild(battle, true);
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(battle)))
        << "onExit unregisters";
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(board)));
}

namespace {
// Claims every touch it is offered and journals only its name, so the journal shows which layers
// were asked.
class ClaimLayer : public Layer {
public:
    static ClaimLayer* create(std::string name) {
        auto* l = new ClaimLayer();
        l->name = std::move(name);
        l->init();
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool touchBegan(Touch*) override {
        journal().push_back(name);
        return true;
    }
    std::string name;
};
} // namespace

// Both layers keep the same default priority. battle enters and registers before its child, so
// board is the newer registration, is asked first, and its claim keeps the touch from battle.
TEST(TouchDispatch, ChildLayerGetsTheTouchBeforeItsParentAtEqualPriority) {
    AppHarness h;
    Scene* scene = Scene::create();
    ClaimLayer* battle = ClaimLayer::create("battle");
    battle->addChild(ClaimLayer::create("board"));
    scene->addChild(battle);
    Director::instance()->runWithScene(scene);
    h.step();
    journal().clear();
    h.tap(Point(100, 100));
    EXPECT_EQ(journal(), (std::vector<std::string>{"board"}));
}
