/*
 * Checks the card carousel: where its nodes stand, how drags, flings and taps move it, and what it
 * tells the slider, the header and the screen. A pool of 20 nodes, 18 degrees apart, serves lists
 * of any length, and the wheel's angle decides which card is in front. Most tests build a screen,
 * send touches through the harness, let the wheel settle and then read angle and front index.
 * Sideways drags turn the wheel by 0.12 degrees a unit, which is where the expected angles come
 * from.
 */
#include "cards/kvControlSlider.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/time/Clock.h"

#include "CardsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kRowY = 700; // inside the drag area, above the carousel's lower limit

// build has to run before the helpers are used, as selector is null until then. The tests that
// make their own selector don't call it.
class Carousel : public ::testing::Test {
protected:
    // The cards are owned before the screen exists, because the carousel lists them while it is
    // built. The delegate joins afterwards, so it records nothing from the building itself.
    void build(int cards, kvCardScreenBuilder::Options options = {}) {
        CardsFixture::ownMany(cards);
        fixture.buildScreen(options);
        selector = fixture.parts.selector;
        fixture.parts.controller->addDelegate(&screen);
    }
    // Lets a fling or snap run out.
    void settle() {
        // Both callbacks have to be off: a fling first slows down in decelerate and then turns to
        // a card in rotateToTargetAngle. The limit of 10 keeps a wheel that never rests from
        // hanging the test.
        fixture.harness().runUntil(
            [&] {
                return !selector->isScheduled(eng_schedule_selector(kvCardSelectorLayer::decelerate)) &&
                       !selector->isScheduled(
                           eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
            },
            10);
    }
    // The speed of the next snap, once it starts.
    float nextSnapSpeed() {
        // The sign of the speed only gives the direction, so it is dropped. If no snap starts
        // within the limit, the result is 0 and the caller's comparison fails.
        float speed = 0;
        fixture.harness().runUntil(
            [&] {
                if (selector->isScheduled(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle)))
                    speed = std::fabs(selector->getSpeed());
                return speed != 0;
            },
            5);
        return speed;
    }
    // Nodes of the pool without a card have handle 0 and don't count, nor do hidden ones.
    int boundCount() const {
        int n = 0;
        for (kvUserCardUI* node : selector->getPool())
            n += node->isVisible() && node->getCardHandle() != 0;
        return n;
    }
    // A horizontal drag of `steps` moves of dx, `frames` frames apart.
    void swipe(float x, float dx, int steps, int frames) {
        // Each position is worked out from the start point, and the release repeats the last one,
        // so letting go adds no turn. More frames between the moves make the drag slower without
        // changing its length.
        fixture.harness().touchDown(1, {x, kRowY});
        fixture.harness().step();
        for (int i = 1; i <= steps; ++i) {
            fixture.harness().touchMove(1, {x + dx * static_cast<float>(i), kRowY});
            fixture.harness().step(frames);
        }
        fixture.harness().touchUp(1, {x + dx * static_cast<float>(steps), kRowY});
        fixture.harness().step();
    }

    CardsFixture fixture;
    RecordingDelegate screen;
    kvCardSelectorLayer* selector = nullptr;
};

TEST_F(Carousel, NodesStandOnTheEllipseLeaningAwayFromTheFront) {
    build(45);
    // The ellipse has its centre at height 10 and half-axes of 364.8 and 204.8. At 10 degrees x is
    // 364.8 * sin 10 = 63.347. Scale and anchor shrink together: (0.89433 - 0.55) / 0.57 and
    // 0.30204 / 0.5 both give 0.604.
    struct Row {
        float angle;
        int node;
        float x, y, rotation, scale, anchorY;
    } rows[] = {
        {0, 0, 0, 214.8f, 0, 1.12f, 0.5f},
        {0, 5, 364.8f, 10, 90, 0.55f, 0},
        {0, 10, 0, -194.8f, 180, 1.12f, 0.5f}, // opposite the front: big, but clipped away
        {0, 15, -364.8f, 10, 270, 0.55f, 0},
        {-10, 0, -63.347f, 211.686f, 350, 0.89433f, 0.30204f},
        {10, 0, 63.347f, 211.686f, 10, 0.89433f, 0.30204f},
    };
    for (const Row& r : rows) {
        selector->setAngle(r.angle);
        kvUserCardUI* node = selector->getPool()[static_cast<size_t>(r.node)];
        EXPECT_NEAR(node->getPositionX(), r.x, 0.01) << r.angle << " " << r.node;
        EXPECT_NEAR(node->getPositionY(), r.y, 0.01) << r.angle << " " << r.node;
        // Adding 0.005 before the remainder makes a rotation a hair below 360 count as 0 instead
        // of failing against it.
        EXPECT_NEAR(std::fmod(node->getRotation() + 0.005, 360.0), r.rotation, 0.01)
            << r.angle << " " << r.node;
        EXPECT_NEAR(node->getScaleX(), r.scale, 1e-4) << r.angle << " " << r.node;
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.5f);
        EXPECT_NEAR(node->getAnchorPoint().y, r.anchorY, 1e-4) << r.angle << " " << r.node;
    }
    // Depth: the front node is drawn last and the opposite one first; the nodes of the far half
    // (below the centre) get the negative orders.
    selector->setAngle(-10);
    // The start values lie outside the orders in use, so the first node replaces them. At -10
    // degrees no node stands exactly at the centre's height, which leaves a clear ten nodes in
    // each half and orders from -10 to 9.
    int front = -100, back = 100, below = 0, far = 0;
    for (kvUserCardUI* node : selector->getPool()) {
        front = std::max(front, node->getZOrder());
        back = std::min(back, node->getZOrder());
        below += node->getZOrder() < 0;
        far += node->getPositionY() < 10;
    }
    EXPECT_EQ(far, 10);
    EXPECT_EQ(below, far);
    EXPECT_EQ(selector->getPool()[1]->getZOrder(), front); // at 8°, nearer the top than node 0 at -10°
    EXPECT_EQ(front, 19 - far);
    EXPECT_EQ(back, -far);
}

TEST_F(Carousel, AFarTurnBindsAtMostThirteenCardsAroundTheFront) {
    build(45);
    EXPECT_EQ(boundCount(), 7); // the front card and six to its right
    selector->setAngle(-355);   // a second turn of the pool starts 9° before the node's place
    // 355 / 18 is 19.7, so card 20 is nearest to the front, and 400 / 18 below is 22.2, which
    // gives card 22.
    EXPECT_EQ(selector->getFrontIndex(), 20);
    selector->setAngle(-400);
    EXPECT_EQ(selector->getFrontIndex(), 22);
    // The pool is used over and over: card 22 sits on node 22 - 20 = 2.
    EXPECT_EQ(selector->getCurrentSelectedItem()->getTag(), 2);
    EXPECT_EQ(selector->getCurrentSelectedItem()->getCardHandle(), selector->getCardHandles()[22]);
    // The front card and six on each side; at the start there was nothing to its left, hence only
    // 7.
    EXPECT_EQ(boundCount(), 13);
    EXPECT_EQ(selector->getCurrentItems().size(), 13u);
    EXPECT_EQ(screen.changed.back(), std::make_pair(selector->getCardHandles()[22], 22));
    // The last of 45 cards is in front after 44 steps of 18 degrees.
    EXPECT_FLOAT_EQ(selector->getMaxAngle(), -792);
}

TEST_F(Carousel, OneCardCanBePulledFifteenDegreesAndSnapsBack) {
    build(1);
    EXPECT_FLOAT_EQ(selector->getMaxAngle(), 0);
    EXPECT_FLOAT_EQ(selector->correctAccepableAngle(40), 15);
    EXPECT_FLOAT_EQ(selector->correctAccepableAngle(-40), -15);
    // Rotating drags start on a card.
    fixture.harness().touchDown(1, {320, kRowY});
    fixture.harness().step();
    // The drag of 180 units would turn the wheel by 21.6 degrees, but the pull past the end stops
    // at 15.
    for (float x : {380.f, 440.f, 500.f}) {
        fixture.harness().touchMove(1, {x, kRowY});
        fixture.harness().step();
    }
    EXPECT_FLOAT_EQ(selector->getAngle(), 15);
    EXPECT_EQ(selector->getFrontIndex(), 0); // past the first card the front stays
    fixture.harness().touchUp(1, {500, kRowY});
    // Coming back from beyond an end uses the fast snap; a slow release between two cards snaps at
    // 40.
    EXPECT_FLOAT_EQ(nextSnapSpeed(), 504);
    settle();
    EXPECT_FLOAT_EQ(selector->getAngle(), 0);
    EXPECT_FLOAT_EQ(fixture.parts.header->getSlider()->getValue(), 0);
}

TEST_F(Carousel, AFlingThatReachesAnEndSnapsThereFast) {
    build(5);
    const size_t announced = screen.changed.size();
    // 490 units turn the wheel by 58.8 degrees, short of the last card at -72, so the fling has to
    // carry it the rest of the way.
    swipe(590, -490, 1, 1); // from the card right of the front, one frame
    EXPECT_FLOAT_EQ(nextSnapSpeed(), 504);
    settle();
    EXPECT_EQ(selector->getFrontIndex(), 4);
    EXPECT_FLOAT_EQ(selector->getAngle(), -72);
    EXPECT_GT(screen.changed.size(), announced);
    EXPECT_FLOAT_EQ(fixture.parts.header->getSlider()->getValue(), 1);

    // And back to the first card.
    swipe(207, 433, 1, 1);
    // The drag back ends near -20 degrees, and again the fling covers what is left to the first
    // card.
    EXPECT_FLOAT_EQ(nextSnapSpeed(), 504);
    settle();
    EXPECT_EQ(selector->getFrontIndex(), 0);
    EXPECT_FLOAT_EQ(selector->getAngle(), 0);
}

TEST_F(Carousel, ASlowReleaseSnapsToTheNearestCard) {
    build(10);
    selector->rotateToIndex(5);
    settle();
    ASSERT_FLOAT_EQ(selector->getAngle(), -90);
    // Two moves of 41 units turn the wheel by 9.84 degrees, just beyond the midpoint at -99. A
    // slightly shorter drag would snap back to card 5.
    swipe(400, -41, 2, 60); // 4.92° a second
    EXPECT_LT(std::fabs(selector->getSpeed()), 40);
    // The release is slower than 40, so the snap runs at this least speed and not at that of the
    // finger.
    EXPECT_FLOAT_EQ(nextSnapSpeed(), 40);
    EXPECT_FLOAT_EQ(selector->getTargetAngle(), -108); // -99.84 is nearer -108 than -90
    settle();
    EXPECT_FLOAT_EQ(selector->getAngle(), -108);
    EXPECT_EQ(selector->getFrontIndex(), 6);
    EXPECT_FLOAT_EQ(fixture.parts.header->getSlider()->getValue(), 108.0f / 162.0f); // followed the snap
}

TEST_F(Carousel, DragSpeedIsTheTurnOverMonotonicTimeClampedAt540) {
    build(45);
    selector->setAngle(-36); // the speed is measured from where the touch found the wheel
    // The touches go straight to the selector, without the harness, so that no frame adds time and
    // the clock moves by exactly 5 ms. The same touch object is changed in place, and the RefPtr
    // holds the set throughout.
    eng::RefPtr<eng::TouchSet> set(eng::TouchSet::create());
    eng::Touch* touch = eng::Touch::create(9, {420, kRowY});
    set->addObject(touch);
    selector->ctrlTouchBegan(set.get());
    eng::Clock::advance(5'000'000); // 5 ms = 5000 / 110000 units
    touch->setTouchInfo(9, {520, kRowY});
    selector->ctrlTouchMoved(set.get());
    EXPECT_FLOAT_EQ(selector->getAngle(), -24);
    // 100 units are 12 degrees, and 12 / (5000 / 110000) is 264, well inside the limit of 540.
    EXPECT_NEAR(selector->getSpeed(), 12 / (5000.0 / 110000.0), 0.01);
    EXPECT_FLOAT_EQ(fixture.parts.header->getSlider()->getValue(), 24.0f / 792.0f); // the slider follows
    eng::Clock::advance(5'000'000);
    touch->setTouchInfo(9, {120, kRowY});
    selector->ctrlTouchMoved(set.get());
    // 400 units back are 48 degrees, from -24 to -72, and the speed now hits the limit with its
    // sign kept.
    EXPECT_FLOAT_EQ(selector->getAngle(), -72);
    EXPECT_FLOAT_EQ(selector->getSpeed(), -540);
    selector->ctrlTouchEnded(set.get());

    // A carousel without a delegate takes a tap on its front card quietly.
    selector->setDelegate(nullptr);
    selector->rotateToIndex(selector->getFrontIndex());
    eng::RefPtr<eng::TouchSet> tap(eng::TouchSet::create());
    tap->addObject(eng::Touch::create(10, {330, kRowY}));
    selector->ctrlTouchBegan(tap.get());
    selector->ctrlTouchEnded(tap.get());
    EXPECT_TRUE(screen.selected.empty());
}

TEST_F(Carousel, ATapChoosesTheFrontCardButATapEndingADragDoesNot) {
    build(8);
    const int front = selector->getCardHandles()[0];
    fixture.harness().tap({330, kRowY});
    EXPECT_EQ(screen.selected, std::vector<int>{front});
    // The touch ends on the carousel like a tap, but it has turned the wheel, so the number of
    // chosen cards must stay at 1.
    swipe(400, -60, 2, 2);
    settle();
    EXPECT_EQ(screen.selected.size(), 1u);
    // Below the carousel's lower limit nothing is chosen.
    fixture.harness().tap({330, 590});
    EXPECT_EQ(screen.selected.size(), 1u);
}

TEST_F(Carousel, ADownwardDragHandsTheCardToADropTarget) {
    build(8);
    const int front = selector->getCardHandles()[0];
    kvCardController* controller = fixture.parts.controller;
    fixture.harness().touchDown(1, {330, kRowY});
    fixture.harness().step();
    // A move of 50 straight down, with the front card unchanged, lifts that card off the wheel and
    // creates the icon.
    fixture.harness().touchMove(1, {330, kRowY - 50});
    fixture.harness().step();
    eng::Sprite* icon = controller->getDragIcon();
    ASSERT_NE(icon, nullptr);
    // The move that starts the drag also places the icon: away from a target.
    EXPECT_EQ(icon->getOpacity(), 200);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 0.8f);
    EXPECT_EQ(icon->getZOrder(), kvCardController::kDragIconZ);
    fixture.harness().touchMove(1, {330, 200}); // over the screen's target
    fixture.harness().step();
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.0f);
    // The icon floats 60 above the finger, which is at 200.
    EXPECT_FLOAT_EQ(icon->getPositionY(), 260);
    fixture.harness().touchMove(1, {330, 620}); // over no target of the sell view either
    fixture.harness().step();
    EXPECT_EQ(icon->getOpacity(), 200);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 0.8f);
    // The finger at 250 is inside the target, which reaches up to 300, while a point 60 higher
    // would be outside. The drop therefore goes by the finger and not by the icon.
    fixture.harness().touchMove(1, {330, 250});
    fixture.harness().step();
    fixture.harness().touchUp(1, {330, 250});
    fixture.harness().step();
    EXPECT_EQ(controller->getDragIcon(), nullptr);
    EXPECT_EQ(screen.decided, (std::vector<std::pair<int, int>>{{front, 7}}));
    EXPECT_TRUE(screen.selected.empty());

    // Right after the front card changed in the same touch, a downward move drags nothing.
    fixture.harness().touchDown(2, {400, kRowY});
    fixture.harness().step();
    // 120 units are 14.4 degrees, past the halfway mark of 9, so card 1 comes to the front during
    // this touch.
    for (float x : {340.f, 280.f}) {
        fixture.harness().touchMove(2, {x, kRowY});
        fixture.harness().step();
    }
    ASSERT_EQ(selector->getFrontIndex(), 1);
    fixture.harness().touchMove(2, {280, kRowY - 50});
    fixture.harness().step();
    EXPECT_EQ(controller->getDragIcon(), nullptr);
    fixture.harness().touchUp(2, {280, kRowY - 50});
    fixture.harness().step();
}

TEST_F(Carousel, AFilterThatNoCardPassesListsAllCards) {
    build(6);
    // Of the six cards only handle 3 has kind 5.
    selector->setFilteringMethod({[](kvUserCardData* c) { return c->getDataIndex() == 5; }});
    selector->setFiltering(true);
    EXPECT_TRUE(selector->isUsingFiltering());
    EXPECT_EQ(selector->getCardHandles().size(), 1u);
    EXPECT_EQ(fixture.parts.header->getLabel("TXT_CARDSCROLL_MAX_GSC")->getString(), "1");
    // A card must pass every filter in the list. The second one rejects all cards, so the
    // filtering is switched off again and the header counts the full list.
    selector->setFilteringMethod(
        {[](kvUserCardData*) { return true; }, [](kvUserCardData*) { return false; }});
    selector->setFiltering(true);
    EXPECT_FALSE(selector->isUsingFiltering());
    EXPECT_EQ(selector->getCardHandles().size(), 6u);
    EXPECT_EQ(fixture.parts.header->getLabel("TXT_CARDSCROLL_MAX_GSC")->getString(), "6");
}

// A rebuild hands the old nodes' frames to the new nodes: what they show must be what a frame read
// afresh from its layout shows, whatever the old card and state texts were.
TEST_F(Carousel, ARebuildShowsWhatNewFramesShow) {
    build(6);
    // Gives the old frames texts and marks that no fresh frame has, so that anything left over
    // after the rebuild shows up below.
    for (kvUserCardUI* node : selector->getPool())
        if (kvSmallCardFrame* frame = node->getCardImageFrame())
            frame->setCardState(true, CARD_STATE_SELL, true, LABEL_COST, true);
    // Leaves out handle 4, the only card of kind 1, so five cards remain and the nodes get other
    // cards than before.
    selector->setFilteringMethod({[](kvUserCardData* c) { return c->getDataIndex() != 1; }});
    selector->setFiltering(true);
    ASSERT_TRUE(selector->isUsingFiltering());
    int bound = 0;
    for (kvUserCardUI* node : selector->getPool()) {
        kvSmallCardFrame* shown = node->getCardImageFrame();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getParent(), node);
        EXPECT_EQ(shown->getTag(), kvUserCardUI::kFrameTag);
        EXPECT_FLOAT_EQ(shown->getScale(), 0.9f);
        EXPECT_FLOAT_EQ(shown->getAnchorPoint().y, 0.2f);
        EXPECT_EQ(shown->isVisible(), node->isVisible());
        // A node without a card has nothing to compare, but its frame must still be attached and
        // placed like the others.
        if (node->getCardHandle() == 0)
            continue;
        ++bound;
        eng::RefPtr<kvSmallCardFrame> fresh(kvSmallCardFrame::getCardFrame());
        fresh->setDataIndex(kvUserCardMgr::Instance()->getCard(node->getCardHandle())->getDataIndex());
        EXPECT_EQ(shown->getShownPicture(), fresh->getShownPicture());
        EXPECT_EQ(shown->getShownFrame(), fresh->getShownFrame());
        EXPECT_EQ(shown->getNameLabel()->getString(), fresh->getNameLabel()->getString());
        EXPECT_EQ(shown->getAttributeMark()->isVisible(), fresh->getAttributeMark()->isVisible());
        EXPECT_EQ(shown->getRareMark()->isVisible(), fresh->getRareMark()->isVisible());
        EXPECT_EQ(shown->getMaxRareMark()->isVisible(), fresh->getMaxRareMark()->isVisible());
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(shown->getStateLabel(n)->getString(), fresh->getStateLabel(n)->getString()) << n;
        EXPECT_EQ(shown->getLock()->isVisible(), fresh->getLock()->isVisible());
        EXPECT_EQ(shown->getStateGroup()->isVisible(), fresh->getStateGroup()->isVisible());
        EXPECT_EQ(shown->getLastStateGroup()->isVisible(), fresh->getLastStateGroup()->isVisible());
    }
    // Makes sure that the comparison really ran for every listed card, and not for none.
    EXPECT_EQ(bound, static_cast<int>(selector->getCardHandles().size()));
}

TEST_F(Carousel, TheOrderIsReadAtCreationAndStoredWithAFlushAtTheEnd) {
    CardsFixture::ownMany(3);
    // Both values are outside the known sort methods, so the carousel falls back to method 1.
    for (int stored : {0, 12}) {
        eng::Settings::getInstance()->setIntegerForKey("cardSort", stored);
        kvCardSelectorLayer* made = kvCardSelectorLayer::create();
        EXPECT_EQ(made->getCurrentSortMethod(), 1) << stored;
    }
    eng::Settings::getInstance()->setIntegerForKey("cardSort", 7);
    {
        eng::RefPtr<kvCardSelectorLayer> made(kvCardSelectorLayer::create());
        EXPECT_EQ(made->getCurrentSortMethod(), 7);
        EXPECT_EQ(kvCardSelectorLayer::getCurrentSelector(), made.get());
        made->sortCardUI_ByType(4);
        // After this step the RefPtr holds the last reference. The selectors from the loop go in
        // the same step, so the flush count is read only afterwards.
        fixture.harness().step(); // the autorelease pool lets go of it
        const int flushes = fixture.backend->flushCount();
        // Dropping the last reference destroys the selector, which writes its order and flushes
        // once.
        made = nullptr;
        EXPECT_EQ(fixture.backend->flushCount(), flushes + 1);
    }
    EXPECT_EQ(fixture.backend->snapshot().at("cardSort"), "4");
    EXPECT_EQ(kvCardSelectorLayer::getCurrentSelector(), nullptr);
}

TEST_F(Carousel, PicturesWaitUntilTheWheelRests) {
    build(45);
    fixture.harness().touchDown(1, {560, kRowY});
    fixture.harness().step();
    for (int i = 1; i <= 8; ++i) {
        // Eight moves of 60 units turn the wheel by 57.6 degrees, so new cards come into view
        // while it is still moving.
        fixture.harness().touchMove(1, {560.f - 60.f * static_cast<float>(i), kRowY});
        fixture.harness().step();
    }
    int pending = 0;
    for (kvUserCardUI* node : selector->getPool())
        pending += node->isPicturePending();
    // Without this the final check would also pass if pictures were loaded at once.
    EXPECT_GT(pending, 0);
    fixture.harness().touchUp(1, {80, kRowY});
    fixture.harness().step();
    settle();
    for (kvUserCardUI* node : selector->getPool())
        EXPECT_FALSE(node->isPicturePending()) << node->getTag();
}

// Records the clip in force while it draws.
class ScissorProbe : public eng::Node {
public:
    // The clip is in force only during the carousel's own draw pass, so it is noted here and
    // compared after the frame.
    void draw() override {
        active = eng::Director::instance()->isScissorActive();
        rect = eng::Director::instance()->getScissorRect();
    }
    bool active = false;
    eng::Rect rect;
};

TEST_F(Carousel, TheDrawPassIsClippedBelowTheHeader) {
    build(3);
    auto* probe = new ScissorProbe();
    probe->autorelease();
    // As a child of the selector the probe is drawn inside the carousel's clip.
    selector->addChild(probe);
    fixture.harness().step();
    EXPECT_TRUE(probe->active);
    const eng::Size win = eng::Director::instance()->getWinSize();
    // The lower edge lies 78 below the middle and the upper one 476 above the window's top. With a
    // height of 960 the clip would start at 402 and be 1034 high.
    EXPECT_EQ(probe->rect,
              eng::Rect(0, win.height / 2 - 78, 320 + win.width, 476 + win.height - (win.height / 2 - 78)));
    // The clip must be lifted after the pass, or it would cut whatever is drawn next.
    EXPECT_FALSE(eng::Director::instance()->isScissorActive());
}

TEST_F(Carousel, AnEmptyListReportsNothing) {
    build(0);
    EXPECT_FLOAT_EQ(selector->getMaxAngle(), 0);
    EXPECT_EQ(boundCount(), 0);
    EXPECT_EQ(fixture.parts.header->getLabel("TXT_CARDSCROLL_RECENT_GSC")->getString(), "0");
    EXPECT_EQ(fixture.parts.header->getLabel("TXT_CARDNAME_GCI")->getString(), "");
    fixture.harness().tap({330, kRowY});
    swipe(400, -60, 3, 1);
    settle();
    // The same touch straight to the carousel, past the controller, chooses nothing either.
    eng::RefPtr<eng::TouchSet> set(eng::TouchSet::create());
    set->addObject(eng::Touch::create(9, {330, kRowY}));
    // With no card in front the touch finds no handle and returns 0.
    EXPECT_EQ(selector->ctrlTouchBegan(set.get()), 0);
    selector->ctrlTouchEnded(set.get());
    EXPECT_TRUE(screen.selected.empty());
    EXPECT_TRUE(screen.changed.empty());
    EXPECT_FLOAT_EQ(selector->getAngle(), 0);
}

} // namespace
