#include "framework/TouchModifier.h"

#include "WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

class Gestures : public ::testing::Test {
protected:
    WidgetFixture fixture;
};

// One step from the origin: d = previous − new, so the new point is −d.
int classify(float dx, float dy) {
    TouchModifier touch;
    touch.updateCurrentState(eng::Point(0, 0));
    touch.updateCurrentState(eng::Point(-dx, -dy));
    return touch.getCurrentTouchType();
}

TEST_F(Gestures, StepsAreClassifiedByTruncatedComponentsBeyondTheThreshold) {
    ASSERT_FLOAT_EQ(TouchModifier().getDragThreshold(), 40.0f); // the fixture's TOUCH_DRAG_DISTANCE
    struct Case {
        float dx, dy;
        int type;
    } cases[] = {
        {-40.9f, 3, 0}, // 40.9 truncates to 40: not beyond
        {-41.5f, 0, 3}, {42, 0, 4},  {0, -41, 1}, {0, 41, 2},   {-41, -41, 5},   {-41, 41, 6},
        {42, -42, 7},   {41, 41, 8}, {0, 0, 0},   {40, -40, 0}, {41, 40.99f, 4}, {-40.5f, 41, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify(c.dx, c.dy), c.type) << c.dx << ", " << c.dy;
}

TEST_F(Gestures, EndStartsANewGestureAndDoubleTapsNeedTwoQuickEnds) {
    TouchModifier touch;
    touch.updateCurrentState(eng::Point(0, 0));
    touch.updateCurrentState(eng::Point(0, 100));
    EXPECT_EQ(touch.getCurrentTouchType(), 1);
    EXPECT_TRUE(touch.isScrolling());

    fixture.harness.advance(1.0);
    touch.setStateEnd();
    EXPECT_EQ(touch.getCurrentTouchType(), -1);
    EXPECT_FALSE(touch.isScrolling());
    // The first step after an end only starts the gesture, however far it goes.
    touch.updateCurrentState(eng::Point(500, 500));
    EXPECT_EQ(touch.getCurrentTouchType(), 0);

    fixture.harness.advance(0.2);
    touch.setStateEnd();
    EXPECT_EQ(touch.getCurrentTouchType(), 10);
    EXPECT_FALSE(touch.isScrolling());
    fixture.harness.advance(0.1);
    touch.setStateEnd(); // a third quick end is not a second double tap
    EXPECT_EQ(touch.getCurrentTouchType(), -1);
    fixture.harness.advance(1.2);
    touch.setStateEnd();
    EXPECT_EQ(touch.getCurrentTouchType(), -1);
}

TEST_F(Gestures, DemoScreenClassifiesScriptedDragsInEveryDirectionAndADoubleTap) {
    kvWidgetDemoLayer* demo = buildWidgetDemo(fixture.scene);
    fixture.harness.step();
    // Drags in the free area above the list, one step of 60 points each.
    const eng::Point from(320, 1060);
    struct Case {
        float dx, dy;
        int type;
    } cases[] = {{0, 60, 1},  {0, -60, 2},  {60, 0, 3},   {-60, 0, 4},
                 {60, 60, 5}, {60, -60, 6}, {-60, 60, 7}, {-60, -60, 8}};
    for (const Case& c : cases) {
        demo->touchTypes.clear();
        fixture.harness.drag(from, eng::Point(from.x + c.dx, from.y + c.dy), 1);
        fixture.harness.advance(0.5);
        ASSERT_GE(demo->touchTypes.size(), 3u);
        EXPECT_EQ(demo->touchTypes[demo->touchTypes.size() - 2], c.type) << c.dx << ", " << c.dy;
        EXPECT_EQ(demo->touchTypes.back(), -1);
    }
    demo->touchTypes.clear();
    fixture.harness.tap(from);
    fixture.harness.tap(from);
    EXPECT_EQ(demo->touchTypes.back(), 10);
}

} // namespace
