/*
 * Drives a scroll view and a table view through simulated touches, frame steps and direct offset
 * changes, then checks offsets, zoom, clipping and cells. The content offset is the container's
 * position inside the view with y growing upwards, so tall content shows its top at the most
 * negative offset and its end at 0. Touches go in through h and are checked after a step, while
 * offsets set directly on the table are checked at once. A counting delegate, a node that records
 * the clip while drawn and a row source that logs requests expose what happens during a frame.
 */
#include "UiFixture.h"

#include "eng/ui/ScrollView.h"
#include "eng/ui/ScrollViewDelegate.h"
#include "eng/ui/TableView.h"
#include "eng/ui/TableViewCell.h"
#include "eng/ui/TableViewDataSource.h"
#include "eng/ui/TableViewDelegate.h"

#include <cmath>

using namespace eng;

namespace {

// Serves as the view's delegate and tells scrolls made by a moving finger from those made by code,
// by deceleration or by an animation.
class ScrollCounter : public Ref, public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* v) override {
        ++scrolls;
        // Asks the view inside the callback, because the touch state may have changed by the time
        // the test looks at it.
        movedWhileTouching += v->isTouchMoved() ? 1 : 0;
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0, movedWhileTouching = 0, zooms = 0;
};

// Records the clip rectangle in force when it is drawn.
class ClipProbe : public Node {
public:
    static ClipProbe* create() {
        // The creating reference goes to the autorelease pool, so the probe outlives the next step
        // only if a node holds it by then.
        auto* p = new ClipProbe();
        p->autorelease();
        return p;
    }
    // The scissor state is valid only during the visit, so it is copied here. Both fields keep
    // their old values until a frame has been drawn.
    void draw() override {
        active = Director::instance()->isScissorActive();
        clip = Director::instance()->getScissorRect();
    }
    bool active = false;
    Rect clip;
};

// A 300×400 view at (20, 100) over 300×1200 of content, scrolled to its top.
struct ScrollFixture : UiFixture {
    ScrollView* view = nullptr;
    ScrollCounter counter;

    void SetUp() override {
        // The base set-up comes first because the layer and the harness used below belong to it.
        UiFixture::SetUp();
        view = ScrollView::create(Size(300, 400));
        view->setPosition(Point(20, 100));
        view->setContentSize(Size(300, 1200));
        view->setDirection(ScrollView::Direction::Vertical);
        view->setDelegate(&counter);
        // Needs the content size set above, since the minimum offset is view height minus content
        // height: 400 - 1200 = -800. The delegate is already attached, so counter.scrolls need not
        // be 0 when a test begins.
        view->setContentOffset(Point(0, view->minContainerOffset().y));
        layer->addChild(view);
        h.step();
    }
    // Runs from -800 at the top of the content to 0 at its end, and goes beyond either only within
    // the bounce margin.
    float y() const { return view->getContentOffset().y; }
};

} // namespace

TEST_F(ScrollFixture, OffsetsAndInsetPoints) {
    EXPECT_EQ(view->minContainerOffset(), Point(0, -800));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 0));
    // The margin is a fifth of the view size on each side: 300 / 5 = 60 across and 400 / 5 = 80
    // up, giving -800 - 80 = -880 below and 0 + 80 = 80 above.
    EXPECT_EQ(view->minInsetPoint(), Point(-60, -880));
    EXPECT_EQ(view->maxInsetPoint(), Point(60, 80));
    EXPECT_EQ(view->getViewSize(), Size(300, 400));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(300, 1200));
    EXPECT_EQ(y(), -800);
    // A negative side is refused with null instead of giving a view of no use.
    EXPECT_EQ(ScrollView::create(Size(-1, 10)), nullptr);
}

TEST_F(ScrollFixture, DragMovesByTheTouchDeltaThenDecelerates) {
    h.touchDown(1, Point(100, 200));
    h.step();
    EXPECT_TRUE(view->isDragging());
    // A finger that has only landed counts as dragging but not as moved; the difference is what
    // separates a tap from a scroll.
    EXPECT_FALSE(view->isTouchMoved());
    for (int i = 1; i <= 5; ++i) {
        h.touchMove(1, Point(110, 200 + 20.0f * i)); // x is ignored: the view scrolls vertically
        h.step();
    }
    EXPECT_TRUE(view->isTouchMoved());
    // Five moves of 20 add 100 to -800. Even the first move counts in full, so no distance is lost
    // to a drag threshold.
    EXPECT_FLOAT_EQ(y(), -700);
    EXPECT_EQ(view->getContentOffset().x, 0);
    // Also shows that the scroll made during set-up was not counted as a touch scroll.
    EXPECT_EQ(counter.movedWhileTouching, 5);

    // Released where the last move ended, so the release adds no distance of its own and what
    // follows is pure deceleration.
    h.touchUp(1, Point(110, 300));
    h.step();
    EXPECT_FALSE(view->isDragging());
    // It goes on upwards, each step smaller, and stops inside the offsets.
    float last = y(), lastStep = 20;
    int frames = 0;
    for (; frames < 200; ++frames) {
        h.step();
        const float step = y() - last;
        if (step == 0)
            break;
        EXPECT_GT(step, 0);
        EXPECT_LE(step, lastStep + 1e-3f);
        lastStep = step;
        last = y();
    }
    // Guards against a view that stops at once, which would pass the loop without testing
    // anything; the next bound catches one that does not come to rest.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 200);
    EXPECT_GT(y(), -700);
    EXPECT_LE(y(), 0);
    // Deceleration has to reach the delegate too: the five drag steps plus one report for nearly
    // every frame that moved.
    EXPECT_GT(counter.scrolls, 5 + frames - 1);
}

// Each case drags far beyond one end. From -800, a movement of -900 would give -1700 and is held
// at -880, and 2000 would give 1200 and is held at 80. After the release the offset must return to
// the edge of the allowed range.
TEST_F(ScrollFixture, DragsAreClampedToTheInsetsAndReturnInside) {
    struct Case {
        const char* name;
        bool bounceable;
        float dy; // finger movement
        float edge;
    };
    const std::vector<Case> cases = {
        {"past the top, bouncing", true, -900, -800},
        {"past the end, bouncing", true, 2000, 0},
        {"past the top, no bounce", false, -900, -800},
    };
    // A new id per case makes each gesture a separate touch.
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->setBounceable(c.bounceable);
        // Cases share one view, so each starts again from the top.
        view->setContentOffset(Point(0, -800));
        h.touchDown(id, Point(100, 300));
        h.step();
        for (int i = 1; i <= 10; ++i) {
            h.touchMove(id, Point(100, 300 + c.dy * static_cast<float>(i) / 10));
            h.step();
            EXPECT_GE(y(), view->minInsetPoint().y);
            EXPECT_LE(y(), view->maxInsetPoint().y);
        }
        // Held beyond the edge, within the bounce margin.
        EXPECT_FLOAT_EQ(y(), c.dy < 0 ? view->minInsetPoint().y : view->maxInsetPoint().y);
        h.touchUp(id, Point(100, 300 + c.dy));
        h.step();
        if (c.bounceable) {
            EXPECT_NE(y(), c.edge); // bounces back over 0.15 s
            h.advance(0.3);
        }
        // Without bouncing this holds one step after the release, as the view jumps to the edge.
        // With bouncing, the 0.3 s advanced above outlast the animation.
        EXPECT_FLOAT_EQ(y(), c.edge);
        ++id;
    }
}

TEST_F(ScrollFixture, TouchesOutsideTheViewAreNotTakenAndPinchZooms) {
    h.touchDown(1, Point(400, 200)); // right of the view
    h.step();
    EXPECT_FALSE(view->isDragging());
    h.touchUp(1, Point(400, 200));
    h.step();

    // The limits must differ for a pinch to show; they also set the clamp tested below.
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);
    h.touchDown(2, Point(100, 300));
    h.step();
    h.touchDown(3, Point(200, 300));
    h.step();
    EXPECT_FALSE(view->isDragging()); // a pinch began
    h.touchMove(3, Point(250, 300));
    h.step();
    // The scale follows the distance between the fingers: it grew from 100 to 150, so 1.5.
    EXPECT_NEAR(view->getZoomScale(), 1.5f, 1e-4);
    h.touchMove(3, Point(600, 300));
    h.step();
    // The distance is now 500, five times the start, and the maximum scale cuts it to 2.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    EXPECT_GE(counter.zooms, 2);
}

TEST_F(ScrollFixture, ChildrenAreClippedToTheViewWhileVisiting) {
    ClipProbe* probe = ClipProbe::create();
    view->addChild(probe);
    // Children added to the view land in its container, which is what makes them move with the
    // offset.
    EXPECT_EQ(probe->getParent(), view->getContainer());
    h.step();
    EXPECT_TRUE(probe->active);
    EXPECT_EQ(probe->clip, Rect(20, 100, 300, 400));
    // The clip has to be undone after the visit, or nodes drawn later would be cut as well.
    EXPECT_FALSE(Director::instance()->isScissorActive());

    // Nested in an outer clip: the intersection.
    ScrollView* inner = ScrollView::create(Size(300, 100));
    inner->setPosition(Point(0, 1000));
    ClipProbe* deep = ClipProbe::create();
    inner->addChild(deep);
    view->addChild(inner);
    view->setContentOffset(Point(0, -800)); // inner's world origin is (20, 300)
    h.step();
    EXPECT_EQ(deep->clip, Rect(20, 300, 300, 100));
    view->setContentOffset(Point(0, -600)); // now (20, 500): half outside the outer view
    h.step();
    // The inner view now starts at 500, exactly where the outer one ends (100 + 400), so the
    // intersection has no height but keeps its origin and width.
    EXPECT_EQ(deep->clip, Rect(20, 500, 300, 0));
}

TEST_F(ScrollFixture, AnimatedOffsetReportsEveryFrame) {
    const int before = counter.scrolls;
    view->setContentOffsetInDuration(Point(0, -400), 0.5f);
    h.advance(0.25);
    EXPECT_GT(y(), -800);
    EXPECT_LT(y(), -400);
    h.advance(0.3);
    EXPECT_FLOAT_EQ(y(), -400);
    // Half a second at 60 frames a second gives 30 reports, so fewer would mean that frames moved
    // the content silently.
    EXPECT_GE(counter.scrolls - before, 30);
}

namespace {

// Supplies 20 rows of height 100 by default and logs which rows were asked for, how many cells
// were recycled and which rows were tapped.
class Rows : public Ref, public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return Size(300, 100); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) override {
        // The queue gives null when no cell is free, and then a new one is made. Calling it first
        // is what lets cells be reused.
        TableViewCell* cell = table->dequeueCell();
        if (cell)
            ++reused;
        else
            cell = TableViewCell::create();
        asked.push_back(idx);
        return cell;
    }
    unsigned int numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    unsigned int count = 20;
    int reused = 0;
    std::vector<unsigned int> asked, touched;
};

} // namespace

TEST_F(UiFixture, TableViewFillsFromTheTopAndReusesCells) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(300, 400));
    table->setTableDelegate(&rows);
    layer->addChild(table);
    table->reloadData();
    // Exactly four rows of 100 fill the 400 of the view; row 4 only touches the edge and is not
    // asked for.
    EXPECT_EQ(rows.asked, (std::vector<unsigned int>{0, 1, 2, 3}));
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Rows count from the top while y grows upwards: with 20 × 100 = 2000 of content, row 0 starts
    // at 2000 - 100 = 1900.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 1900));
    EXPECT_EQ(table->getContainer()->convertToWorldSpace(Point(0, 2000)).y, 400); // row 0 at the view's top

    // Half a row down: row 4 comes into sight.
    table->setContentOffset(Point(0, table->getContentOffset().y + 50));
    EXPECT_NE(table->cellAtIndex(4), nullptr);
    // Further: rows 0 and 1 leave and their cells come back for rows 5 and 6.
    table->setContentOffset(Point(0, table->getContentOffset().y + 200));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_NE(table->cellAtIndex(6), nullptr);
    EXPECT_GE(rows.reused, 2);
    // The view now covers content y 1350 to 1750, which cuts rows 2 and 6 and holds 3 to 5 whole:
    // five cells.
    EXPECT_LE(table->getContainer()->getChildrenCount(), 5u);

    // A tap on the second row in sight reports it; a drag reports nothing.
    h.tap(Point(150, 250)); // view y 250 = 150 below the top: row 2 + 1
    ASSERT_EQ(rows.touched.size(), 1u);
    // The table has scrolled 50 + 200 = 250, so the tap is 250 + 150 = 400 below the start of row
    // 0, and 400 / 100 = 4.
    EXPECT_EQ(rows.touched[0], 4u);
    h.drag(Point(150, 250), Point(150, 200), 3);
    EXPECT_EQ(rows.touched.size(), 1u);

    rows.count = 2;
    // The new count takes effect through the reload, which also has to bring the offset back into
    // the shorter range.
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), Size(300, 200));
    EXPECT_NE(table->cellAtIndex(1), nullptr);
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Point(0, 0));
    // Content of 200 in a view of 400 gives an offset of 400 - 200 = 200, a positive value that
    // pushes it up to the top edge.
    EXPECT_EQ(table->getContentOffset(), Point(0, 200)); // short content sits at the top of the view
}

// A layout may give a view size as large as a float holds; scrolled that far, sums of positions become
// infinite, and the rows in sight are still rows of the table.
TEST_F(UiFixture, TableViewOfAHugeViewSizeShowsRowsOfTheTable) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(300, 3e38f));
    layer->addChild(table);
    table->reloadData();
    ASSERT_FALSE(rows.asked.empty());
    // Row numbers derived from huge positions must still be limited to the 20 that exist.
    for (unsigned int row : rows.asked)
        EXPECT_LT(row, 20u);
    table->setContentOffset(Point(0, -3e38f));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    // NaN compares false with every bound, so a range test can let it through; the table must end
    // up with no cells.
    table->setContentOffset(Point(0, std::nanf("")));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}
