// The host's finger: a tap reaches a button only the way a player's would, and says why when it
// cannot.
#include "HostTouch.h"
#include "HostInput.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Layer.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Scene.h"

#include "support/ScreenEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The layout's owner: its "pressedGo" selector counts the presses.
class Screen : public eng::Layer, public eng::SelectorResolver {
public:
    static Screen* create() {
        auto* s = new Screen();
        s->init();
        s->autorelease();
        return s;
    }
    void pressedGo(eng::Ref*) { ++presses; }
    // The screen is handed to the layout reader as the owner, which "selectorTarget": "owner" in
    // the layout refers to. Any name but "pressedGo" resolves to null.
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref*, const char* name) override {
        return std::string(name) == "pressedGo" ? eng_menu_selector(Screen::pressedGo) : nullptr;
    }
    eng::SEL_Control onResolveControlSelector(eng::Ref*, const char*) override { return nullptr; }
    // Touched as a whole (a swipe screen), below its menu.
    bool touchBegan(eng::Touch*) override { return true; }
    void touchEnded(eng::Touch*) override { ++swipes; }
    int presses = 0;
    int swipes = 0;
};

// One button "BTN_GO" at (320, 500) in a menu, read from layout text; a variant changes the button's
// own keys.
std::string layout(const std::string& buttonKeys) {
    // buttonKeys lands inside the button's object right after "position", so a text that is not
    // empty has to begin with a comma, as in , "enabled": false. An empty one leaves the button
    // without a selector.
    return R"({"layout": 1, "root": {"class": "Layer", "children": [
        {"class": "Menu", "member": "MENU_GO", "children": [
            {"class": "MenuItemImage", "member": "BTN_GO", "normal": "BTN.png", "size": [120, 48],
             "position": [320, 500])" +
           buttonKeys + R"(}]}]}})";
}

// Each test gets its own environment, finger and list of host log lines. show() puts a fresh
// screen on the running scene, the finger taps or drags on it, and the test compares the returned
// result with failure(), the screen's counters and the logged lines.
class HostTouchTest : public ::testing::Test {
protected:
    HostTouchTest() {
        env.startFirstScene();
        // Only texts of the "host" channel are kept, so a test can tell a silent success from a
        // failure that logged its reason.
        sink = eng::Log::addSink([this](const eng::Log::Record& r) {
            if (r.channel == "host")
                lines.push_back(r.text);
        });
    }
    // The sink's lambda holds this, so it is removed before the fixture's members go.
    ~HostTouchTest() override { eng::Log::removeSink(sink); }

    // The layout on the running scene, where the popups open too (the last one read goes first).
    void show(const std::string& text) {
        // A test may call show() several times. The earlier screen leaves the scene first, and the
        // new one starts with its counters at 0.
        if (screen)
            screen->removeFromParent();
        screen = Screen::create();
        eng::LayoutReader* reader = eng::LayoutReader::create(eng::NodeLoaderLibrary::shared());
        eng::Node* root = reader->readNodeGraphFromString(text, screen);
        ASSERT_NE(root, nullptr) << (reader->getDiagnostics().empty() ? "" : reader->getDiagnostics()[0]);
        screen->addChild(root);
        eng::Director::instance()->getRunningScene()->addChild(screen, 100);
        env.harness.step(2);
    }

    ScreenEnv env{"2014-03-01 09:00:00"};
    HostInput input;
    HostTouch finger{input};
    Screen* screen = nullptr;
    std::vector<std::string> lines;
    int sink = 0;
};

TEST_F(HostTouchTest, ATapOnAShownEnabledButtonRunsItsSelectorOnce) {
    show(layout(R"(, "selector": "pressedGo", "selectorTarget": "owner")"));
    EXPECT_TRUE(finger.tap("BTN_GO"));
    EXPECT_EQ(screen->presses, 1);
    EXPECT_EQ(finger.failure(), "");
    EXPECT_TRUE(lines.empty());
}

TEST_F(HostTouchTest, ATapAPlayerCouldNotMakeFailsNamingTheButtonAndPressesNothing) {
    const std::string wired = R"(, "selector": "pressedGo", "selectorTarget": "owner")";
    // One way for a button to be out of reach: keys alter the layout before it is read, change
    // alters the live nodes afterwards, and member is the name tapped. An empty change means that
    // the layout or the name alone causes the failure.
    struct Case {
        const char* what;
        std::string keys;
        std::function<void(eng::Node* button)> change;
        const char* member;
        std::string failure;
    } cases[] = {
        {"the selector removed from the layout", "", {}, "BTN_GO", "BTN_GO has no selector"},
        {"a disabled button", wired + R"(, "enabled": false)", {}, "BTN_GO", "BTN_GO is disabled"},
        {"a hidden menu", wired, [](eng::Node* b) { b->getParent()->setVisible(false); }, "BTN_GO",
         "BTN_GO is hidden"},
        {"a disabled menu", wired,
         [](eng::Node* b) { static_cast<eng::Menu*>(b->getParent())->setEnabled(false); }, "BTN_GO",
         "BTN_GO is in a disabled menu"},
        {"a button off the screen", wired, [](eng::Node* b) { b->setPosition(eng::Point(320, 1300)); },
         "BTN_GO", "BTN_GO is outside the screen at (320, 1300)"},
        {"a name no layout gave", wired, {}, "BTN_STOP", "BTN_STOP is not on the screen"},
        {"a popup over the button", wired,
         [](eng::Node*) { s_ShowPopup("Over it", "Popup", nullptr, nullptr, nullptr); }, "BTN_GO",
         "BTN_GO is covered: the touch at (320, 500) went to kvCommonPopupLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        show(layout(c.keys));
        // An empty std::function tests false. A change gets 0.3 s before the tap, so that the
        // popup of the last case is up when the finger comes down.
        if (c.change) {
            c.change(HostTouch::find("BTN_GO"));
            env.harness.advance(0.3);
        }
        EXPECT_FALSE(finger.tap(c.member));
        EXPECT_EQ(finger.failure(), c.failure);
        EXPECT_EQ(screen->presses, 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "cannot touch " + c.failure);
        // A popup left open would cover the button of any case that follows, so it is cleared
        // after each one.
        kvPopUpMgr::instance()->cleanupPopup();
        env.harness.step();
    }
}

TEST_F(HostTouchTest, ACoveredTapIsTakenBackSoThatTheButtonStaysUnpressedOnceThePopupGoes) {
    show(layout(R"(, "selector": "pressedGo", "selectorTarget": "owner")"));
    s_ShowPopup("Over it", "Popup", nullptr, nullptr, nullptr);
    env.harness.advance(0.3);
    EXPECT_FALSE(finger.tap("BTN_GO"));
    kvPopUpMgr::instance()->cleanupPopup();
    env.harness.step(2);
    EXPECT_EQ(screen->presses, 0);
    // The count reaches 1 and not 2 only if the covered tap left no press behind.
    EXPECT_TRUE(finger.tap("BTN_GO"));
    EXPECT_EQ(screen->presses, 1);
}

// A button wholly under a later one of its menu (drawn over it) cannot be touched; the touch the
// menu took is given back, so the button answers once the other one goes.
TEST_F(HostTouchTest, AButtonUnderAnotherOfItsMenuIsCoveredAndTheTouchIsGivenBack) {
    // BTN_OVER is 200 by 100 at the same position as the 120 by 48 button, so it covers the whole
    // of it. It has no selector, yet it still takes the touch. Both sit in one menu, which is why
    // the expected failure names eng::Menu and not a button.
    show(R"({"layout": 1, "root": {"class": "Layer", "children": [
        {"class": "Menu", "member": "MENU_GO", "children": [
            {"class": "MenuItemImage", "member": "BTN_GO", "normal": "BTN.png", "size": [120, 48],
             "position": [320, 500], "selector": "pressedGo", "selectorTarget": "owner"},
            {"class": "MenuItemImage", "member": "BTN_OVER", "normal": "BTN.png", "size": [200, 100],
             "position": [320, 500]}]}]}})");
    EXPECT_FALSE(finger.tap("BTN_GO"));
    EXPECT_EQ(finger.failure(), "BTN_GO is covered: the touch at (320, 500) went to eng::Menu");
    EXPECT_EQ(screen->presses, 0);
    HostTouch::find("BTN_OVER")->setVisible(false);
    EXPECT_TRUE(finger.tap("BTN_GO"));
    EXPECT_EQ(screen->presses, 1);
}

// A drag meant for the screen that starts on one of its buttons is the button's, as on a phone.
TEST_F(HostTouchTest, ADragOnAScreenGoesToTheScreenOnlyWhereNoButtonTakesIt) {
    show(layout(R"(, "selector": "pressedGo", "selectorTarget": "owner")"));
    screen->setTouchMode(eng::Layer::TouchMode::OneByOne);
    screen->setTouchEnabled(true);
    env.harness.step();
    // (320, 500) is the button's own position, while (320, 800) lies 300 points away, far outside
    // its height of 48. The same drag of 220 points to the left therefore goes to the menu first
    // and to the screen the second time, and the first must count neither as a swipe nor as a
    // press.
    EXPECT_FALSE(finger.dragFrom(screen, "the screen", {320, 500}, {{100, 500}}));
    EXPECT_EQ(finger.failure(), "the screen is covered: the touch at (320, 500) went to eng::Menu");
    EXPECT_EQ(screen->swipes, 0);
    EXPECT_EQ(screen->presses, 0);
    EXPECT_TRUE(finger.dragFrom(screen, "the screen", {320, 800}, {{100, 800}}));
    EXPECT_EQ(screen->swipes, 1);
}

TEST_F(HostTouchTest, AWaitSaysWhatDidNotComeAfterItsBound) {
    int frames = 0;
    // The condition sees 0, 1, 2 and 3 on successive calls, so it holds on the fourth. A wait that
    // succeeds logs nothing.
    EXPECT_TRUE(HostTouch::waitFor(
        "three frames", [&] { return frames++ == 3; }, 1.0));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(HostTouch::waitFor(
        "the quest map", [] { return false; }, 0.5));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "waited 0.5 s for the quest map; it did not come");
}

} // namespace
