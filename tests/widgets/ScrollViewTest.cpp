/*
 * Drives a scroll view with simulated touches and with target positions, then checks which touches
 * it holds, how it measures a pinch and where a move ends. The tests share one set-up, a view
 * whose content is larger than itself. After a touch event the harness steps a frame before the
 * view's state is read.
 */
#include "framework/kvScrollView.h"

#include "WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

class ScrollViewRules : public ::testing::Test {
protected:
    ScrollViewRules() {
        // As the quest map sets up its map.
        view = kvScrollView::create(eng::Size(640, 1136));
        view->setAnchorPoint(eng::Point(0, 0));
        view->setContentSize(eng::Size(1800, 2074));
        view->setBounceable(false);
        // The view acts as its own delegate.
        view->setDelegate(view);
        fixture.scene->getRootLayer()->addChild(view);
        fixture.harness.step();
    }
    WidgetFixture fixture;
    kvScrollView* view = nullptr;
};

TEST_F(ScrollViewRules, SecondTouchPinchesThirdChangesNothingFourthIsRefused) {
    fixture.harness.touchDown(1, eng::Point(100, 100));
    fixture.harness.step();
    EXPECT_EQ(view->heldTouchCount(), 1u);
    EXPECT_TRUE(view->isDragging());
    fixture.harness.touchDown(2, eng::Point(100, 400));
    fixture.harness.step();
    EXPECT_EQ(view->heldTouchCount(), 2u);
    EXPECT_FALSE(view->isDragging());
    // The first two touches lie at (100, 100) and (100, 400): 300 apart, with the middle at (100,
    // 250).
    EXPECT_FLOAT_EQ(view->getTouchLength(), 300);
    EXPECT_EQ(view->getTouchPoint(), eng::Point(100, 250));
    // The third touch is held and counted, but the pinch length stays that of the first two.
    fixture.harness.touchDown(3, eng::Point(300, 300));
    fixture.harness.step();
    EXPECT_EQ(view->heldTouchCount(), 3u);
    EXPECT_FLOAT_EQ(view->getTouchLength(), 300);
    fixture.harness.touchDown(4, eng::Point(500, 300));
    fixture.harness.step();
    EXPECT_EQ(view->heldTouchCount(), 3u);
}

TEST_F(ScrollViewRules, TouchesAfterAMoveOrWhileHiddenAreRefused) {
    fixture.harness.touchDown(1, eng::Point(100, 100));
    fixture.harness.step();
    fixture.harness.touchMove(1, eng::Point(100, 160));
    fixture.harness.step();
    // Without a recognised move, the refusal checked below would prove nothing about moves.
    ASSERT_TRUE(view->isTouchMoved());
    fixture.harness.touchDown(2, eng::Point(300, 300));
    fixture.harness.step();
    EXPECT_EQ(view->heldTouchCount(), 1u);
    // The first touch is let go so that the count of 0 below can only come from the hidden view's
    // refusal.
    fixture.harness.touchUp(1, eng::Point(100, 160));
    fixture.harness.step();

    view->setVisible(false);
    fixture.harness.touchDown(3, eng::Point(300, 300));
    fixture.harness.step();
    EXPECT_EQ(view->heldTouchCount(), 0u);
}

TEST_F(ScrollViewRules, MoveToNextTargetLandsWithinTheScrollLimits) {
    // The first target stays inside the limits: 320 - 400 = -80 and 568 - 700 + 200 = 68. The
    // target (0, 0) would give (320, 768) and is held at the upper limit, the far negative one at
    // the lower.
    struct Case {
        eng::Point target;
        eng::Point expected;
    } cases[] = {
        // (320 + x, 568 + y + 200), clamped into the limits with their 20 % margins.
        {eng::Point(-400, -700), eng::Point(-80, 68)},
        {eng::Point(0, 0), view->maxInsetPoint()},
        {eng::Point(-9000, -9000), view->minInsetPoint()},
    };
    for (const Case& c : cases) {
        view->setNextTargetPos(c.target);
        view->moveToNextTarget();
        EXPECT_FLOAT_EQ(view->getContentOffset().x, c.expected.x) << c.target.x;
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.expected.y) << c.target.y;
    }
}

} // namespace
