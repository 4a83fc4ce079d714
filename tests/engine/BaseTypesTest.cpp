/*
 * Pins down small value types and services of the engine: rectangle edges, the order of chained
 * transforms, the order kept by a touch set, the points a touch remembers, and the stamp on a log
 * line.
 */
#include "eng/eng.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Geometry, RectsAndTransforms) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint(Point(10, 20))) << "edges are inside";
    EXPECT_TRUE(r.containsPoint(Point(40, 60)));
    EXPECT_FALSE(r.containsPoint(Point(40.01f, 60)));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 0, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));

    const AffineTransform t = AffineTransform::identity().translate(5, 7).rotate(0.3f).scale(2, -1);
    const Point p(3, -4);
    const Point back = t.invert().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // concat applies its argument after the transform it is called on: the origin moves to (1, 2)
    // and is then scaled by 3 to (3, 6). The other order would leave it at (1, 2).
    EXPECT_EQ(AffineTransform::identity()
                  .translate(1, 2)
                  .concat(AffineTransform::identity().scale(3, 3))
                  .apply(Point()),
              Point(3, 6));
}

TEST(TouchSetAndLog, AnyObjectIsTheFirstInsertedAndLogLinesAreStamped) {
    PoolScope pool;
    TouchSet* set = TouchSet::create();
    EXPECT_EQ(set->anyObject(), nullptr);
    Touch* first = Touch::create(1, Point(1, 1));
    Touch* second = Touch::create(2, Point(2, 2));
    set->addObject(second);
    set->addObject(first);
    set->addObject(second);
    EXPECT_EQ(set->count(), 2u);
    EXPECT_EQ(set->anyObject(), second);
    set->removeObject(second);
    EXPECT_EQ(set->anyObject(), first);

    // Each update shifts the current point into the previous one, while the start stays at the
    // point given on creation. After two moves the delta is 9 - 5 = 4, not the 8 travelled in
    // total.
    first->setTouchInfo(1, Point(5, 1));
    first->setTouchInfo(1, Point(9, 1));
    EXPECT_EQ(first->getStartLocation(), Point(1, 1));
    EXPECT_EQ(first->getPreviousLocation(), Point(5, 1));
    EXPECT_EQ(first->getDelta(), Point(4, 0));

    Clock::useVirtual(0);
    // 1234000000 ns is 1.234 s, which the stamp pads on the left to eight characters.
    Clock::advance(1234000000);
    Log::Capture capture;
    Log::emit("scene", "show title");
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(Log::format(capture.records()[0]), "[   1.234] scene: show title");
}
