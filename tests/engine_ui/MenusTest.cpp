/*
 * Sends simulated touches through the app harness and checks which menu item is selected, which
 * one is activated, and which touches fall through to the layer behind. Recorder logs the senders
 * of activations, while Backdrop counts the touches that the menu did not claim. A touch selects
 * the item under it, the selection follows the finger, and lifting it activates whatever is
 * selected at that moment. The sprite item test calls the item directly and needs no touches.
 */
#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/node/Layer.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItem.h"
#include "eng/node/MenuItemSprite.h"
#include "eng/node/Scene.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Counts presses by sender and can run something inside the handler.
class Recorder : public Ref {
public:
    static Recorder* create() {
        auto* r = new Recorder();
        r->autorelease();
        return r;
    }
    // The press is logged before the handler runs, so it is counted even if the handler takes the
    // menu apart.
    void pressed(Ref* sender) {
        presses.push_back(sender);
        if (onPress)
            onPress();
    }
    // Plain pointers that keep nothing alive. After a test that removes the menu, the number of
    // entries may be checked, but the entries must not be followed.
    std::vector<Ref*> presses;
    std::function<void()> onPress;
};

// A one-by-one layer at priority 0 behind the menus, to see which touches get through.
class Backdrop : public Layer {
public:
    static Backdrop* create() {
        auto* l = new Backdrop();
        l->init();
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // Claims whatever reaches it, so the count goes up by one for each touch that the menu let
    // through.
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Two 100×50 items side by side at (100, 100) and (300, 100) in a menu placed at the origin.
struct MenuFixture : ::testing::Test {
    AppHarness h;
    // Declared before the two items because members are set up in order, and item() passes this
    // recorder on as the target. The RefPtr keeps it alive beyond the autorelease in create().
    RefPtr<Recorder> rec{Recorder::create()};
    Scene* scene = Scene::create();
    Backdrop* backdrop = Backdrop::create();
    Layer* holder = Layer::create();
    Menu* menu = Menu::create();
    MenuItem* a = item(100);
    MenuItem* b = item(300);

    MenuItem* item(float x) {
        MenuItem* i = MenuItem::create(rec.get(), eng_menu_selector(Recorder::pressed));
        i->setContentSize(Size(100, 50));
        i->setPosition(Point(x, 100));
        return i;
    }
    void SetUp() override {
        menu->setPosition(Point(0, 0));
        menu->addChild(a);
        menu->addChild(b);
        scene->addChild(backdrop);
        scene->addChild(holder);
        holder->addChild(menu);
        Director::instance()->runWithScene(scene);
        h.step();
    }
};

} // namespace

TEST_F(MenuFixture, SelectMoveEndAndCancel) {
    // The moves follow a press on the first item at (100, 100). One field holds the item selected
    // just before the touch ends, the other the item whose handler should run; null stands for
    // none.
    struct Case {
        const char* name;
        std::vector<Point> moves;
        bool cancel;
        MenuItem* selectedBeforeEnd;
        MenuItem* activated;
    };
    // Moving to (310, 110) hands the selection to the second item, so lifting there activates that
    // one and not the item first pressed. Coming back to (90, 95) selects the first item again. A
    // cancelled touch still has a selection beforehand but activates nothing.
    const std::vector<Case> cases = {
        {"tap", {}, false, a, a},
        {"move to the other item", {Point(310, 110)}, false, b, b},
        {"move off every item", {Point(200, 300)}, false, nullptr, nullptr},
        {"move off and back", {Point(200, 300), Point(90, 95)}, false, a, a},
        {"cancel", {}, true, a, nullptr},
    };
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec->presses.clear();
        h.touchDown(id, Point(100, 100));
        // Runs a frame after each touch event, so the menu has handled it before its state is
        // read.
        h.step();
        EXPECT_TRUE(a->isSelected());
        for (Point p : c.moves) {
            h.touchMove(id, p);
            h.step();
        }
        EXPECT_EQ(menu->getSelectedItem(), c.selectedBeforeEnd);
        EXPECT_EQ(a->isSelected(), c.selectedBeforeEnd == a);
        EXPECT_EQ(b->isSelected(), c.selectedBeforeEnd == b);
        if (c.cancel)
            h.touchCancel(id);
        else
            h.touchUp(id, c.moves.empty() ? Point(100, 100) : c.moves.back());
        h.step();
        // However the touch ended, no item may stay highlighted.
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
        EXPECT_EQ(rec->presses, c.activated ? std::vector<Ref*>{c.activated} : std::vector<Ref*>{});
        ++id;
    }
    // The menu swallowed every touch it claimed.
    EXPECT_EQ(backdrop->began, 0);
}

TEST_F(MenuFixture, RefusedTouchesGoToTheHandlersBehind) {
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const std::vector<Case> cases = {
        {"no item under the finger", [] {}},
        {"disabled item", [this] { a->setEnabled(false); }},
        {"hidden item", [this] { a->setVisible(false); }},
        {"disabled menu", [this] { menu->setEnabled(false); }},
        {"hidden menu", [this] { menu->setVisible(false); }},
        {"hidden ancestor", [this] { holder->setVisible(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is switched back on first, because the rows share one fixture and each leaves
        // its own change behind. Without this a later row could pass because of an earlier one.
        a->setEnabled(true);
        a->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
        holder->setVisible(true);
        c.setup();
        // The first row alone taps an empty spot. The others tap the first item, so that its
        // state, or that of its menu or holder, is the reason for the refusal.
        const Point at =
            std::string(c.name) == "no item under the finger" ? Point(200, 400) : Point(100, 100);
        backdrop->began = 0;
        h.tap(at);
        EXPECT_EQ(backdrop->began, 1);
        EXPECT_TRUE(rec->presses.empty());
        EXPECT_FALSE(a->isSelected());
    }
    // A disabled item does nothing even when activated directly.
    a->setEnabled(false);
    a->activate();
    EXPECT_TRUE(rec->presses.empty());
}

TEST_F(MenuFixture, MenuRemovedInsideItsOwnActivation) {
    // The holder, the menu and the two items make four objects, and the check below asks for a
    // drop of more than three, so one of them leaking would fail it.
    const long before = Ref::liveCount();
    // Takes the menu out of the scene while one of its items is still running its handler, so both
    // must stay valid until that call returns.
    rec->onPress = [this] { holder->removeFromParentAndCleanup(true); };
    h.tap(Point(100, 100));
    EXPECT_EQ(rec->presses.size(), 1u);
    EXPECT_EQ(scene->getChildrenCount(), 1u); // only the backdrop is left
    // The popup-like holder, its menu and both items are gone after the frame; later taps reach the
    // layer behind.
    EXPECT_LT(Ref::liveCount(), before - 3);
    h.tap(Point(100, 100));
    EXPECT_EQ(rec->presses.size(), 1u);
    // The menu swallowed the first tap, so this single touch is the second one.
    EXPECT_EQ(backdrop->began, 1);
}

TEST_F(MenuFixture, SpriteItemsShowTheImageOfTheirState) {
    Texture2D* tex = Texture2D::create("test:item", 80, 40);
    // The three sprites share one texture, so they are told apart by pointer and not by what they
    // show.
    Sprite* normal = Sprite::createWithTexture(tex);
    Sprite* selected = Sprite::createWithTexture(tex);
    Sprite* disabled = Sprite::createWithTexture(tex);
    MenuItemSprite* item =
        MenuItemSprite::create(normal, selected, disabled, rec.get(), eng_menu_selector(Recorder::pressed));
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(item->getShownImage(), normal);
    item->selected();
    EXPECT_EQ(item->getShownImage(), selected);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Deselected first, so the disabled image is tested on its own and not as a change from the
    // selected state.
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), disabled);
    item->setOpacity(100);
    // Opacity reaches the images that are hidden too, so a later change of state does not bring up
    // one with the old value.
    EXPECT_EQ(normal->getOpacity(), 100);
    EXPECT_EQ(disabled->getOpacity(), 100);
    // Without a disabled image the normal one stays.
    MenuItemSprite* plain = MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr);
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownImage(), plain->getNormalImage());
}
