#include "framework/kvListBtnMenu.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvTableViewBtnLayer.h"
#include "framework/kvTableView_ScrollBar.h"

#include "eng/node/NineSliceSprite.h"
#include "eng/node/TextLabel.h"

#include "WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

using L = WidgetDemoLayout;

class TableView : public ::testing::Test {
protected:
    TableView() {
        kvSceneChangeMgr::instance()->setListOffset(eng::Point(0, 0));
        demo = buildWidgetDemo(fixture.scene);
        list = demo->list;
        fixture.harness.step();
    }
    float offset() const { return list->getContentOffset().y; }
    static std::string textOf(eng::Node* row) {
        auto* page = dynamic_cast<kvTableViewBtnLayer*>(row);
        if (page)
            return page->getLabel() ? page->getLabel()->getString() : "?";
        auto* cell = dynamic_cast<kvDemoRow*>(row);
        return cell && cell->getCaption() ? cell->getCaption()->getString() : "?";
    }
    // A drag in the list's visible area by single moves of the given lengths, then the release.
    void drag(std::initializer_list<float> steps, eng::Point at = eng::Point(320, 700)) {
        fixture.harness.touchDown(1, at);
        fixture.harness.step();
        for (float dy : steps) {
            at.y += dy;
            fixture.harness.touchMove(1, at);
            fixture.harness.step();
        }
        fixture.harness.touchUp(1, at);
        fixture.harness.step(3);
    }
    WidgetFixture fixture;
    kvWidgetDemoLayer* demo = nullptr;
    kvDemoTableView* list = nullptr;
};

TEST_F(TableView, PagesOfTenWithPageRows) {
    struct Case {
        int page;
        std::vector<std::string> rows;
    } cases[] = {
        {0,
         {"Row 0", "Row 1", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6", "Row 7", "Row 8", "Row 9", "Next"}},
        {1,
         {"Previous", "Row 10", "Row 11", "Row 12", "Row 13", "Row 14", "Row 15", "Row 16", "Row 17",
          "Row 18", "Row 19", "Next"}},
        {2, {"Previous", "Row 20", "Row 21", "Row 22", "Row 23", "Row 24"}},
    };
    for (const Case& c : cases) {
        kvSceneChangeMgr::instance()->setListOffset(eng::Point(0, 0));
        list->setCurrentPage(c.page);
        list->Listposinit();
        list->reloadData();
        std::vector<std::string> rows;
        for (eng::Node* row : list->getRows())
            rows.push_back(textOf(row));
        EXPECT_EQ(rows, c.rows) << "page " << c.page;
        const float content = 100.0f * static_cast<float>(c.rows.size());
        EXPECT_FLOAT_EQ(list->getContentSize().height, content);
        // Stacked from the top of the content; the list starts showing its first rows.
        EXPECT_FLOAT_EQ(list->getRows().front()->getPositionY(), content - 100);
        EXPECT_FLOAT_EQ(list->getRows().back()->getPositionY(), 0);
        EXPECT_FLOAT_EQ(offset(), L::kListHeight - content);
        EXPECT_EQ(list->getContainer()->getChildrenCount(), c.rows.size());
    }
}

TEST_F(TableView, PageRowPressShowsTheNextPageAndRemovedRowsClampThePage) {
    list->setContentOffset(eng::Point(0, 0)); // the end: the next row at the bottom of the view
    eng::Node* next = list->getRows().back();
    ASSERT_EQ(textOf(next), "Next");
    fixture.harness.tap(eng::Point(320, L::kListY + 50));
    EXPECT_EQ(list->getCurrentPage(), 1);
    EXPECT_EQ(textOf(list->getRows().front()), "Previous");
    EXPECT_EQ(textOf(list->getRows()[1]), "Row 10");

    list->setCurrentPage(2);
    list->setRowCount(12);
    list->reloadData();
    EXPECT_EQ(list->getCurrentPage(), 1);
    ASSERT_EQ(list->getRows().size(), 3u);
    EXPECT_EQ(textOf(list->getRows()[2]), "Row 11");
    list->setRowCount(0);
    list->reloadData();
    EXPECT_EQ(list->getCurrentPage(), 0);
    EXPECT_TRUE(list->getRows().empty());
}

TEST_F(TableView, ShortListStacksFromTheTopAndCannotScroll) {
    kvSceneChangeMgr::instance()->setListOffset(eng::Point(0, 0));
    list->setRowCount(3);
    list->reloadData();
    ASSERT_EQ(list->getRows().size(), 3u);
    EXPECT_FLOAT_EQ(list->getRows()[0]->getPositionY(), 400);
    EXPECT_FLOAT_EQ(list->getRows()[1]->getPositionY(), 300);
    EXPECT_FLOAT_EQ(list->getRows()[2]->getPositionY(), 200);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 500);
    drag({0, 30, 30});
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FALSE(list->getScrollBar()->isVisible());
}

TEST_F(TableView, DragsPassTheThresholdAndAFlingSnapsToARow) {
    ASSERT_FLOAT_EQ(offset(), -600);
    drag({5}); // under 7 pixels: never a drag
    EXPECT_FLOAT_EQ(offset(), -600);
    EXPECT_FALSE(list->isDecelerating());

    // The first accepted step (10) only starts the drag; the next one moves the list.
    fixture.harness.touchDown(1, eng::Point(320, 700));
    fixture.harness.step();
    fixture.harness.touchMove(1, eng::Point(320, 705));
    fixture.harness.step();
    EXPECT_FALSE(list->isMoved());
    fixture.harness.touchMove(1, eng::Point(320, 715));
    fixture.harness.step();
    EXPECT_TRUE(list->isMoved());
    EXPECT_FLOAT_EQ(offset(), -600);
    fixture.harness.touchMove(1, eng::Point(320, 785));
    fixture.harness.step();
    EXPECT_FLOAT_EQ(offset(), -530);
    // The release moves the list once more by the last step (to −460), then row 1 meets the top.
    fixture.harness.touchUp(1, eng::Point(320, 785));
    fixture.harness.step(3);
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_FLOAT_EQ(offset(), -500);

    drag({20, 150, 150, 150}, eng::Point(320, 520)); // the fling would pass the end: clamped at 0
    EXPECT_FLOAT_EQ(offset(), 0);
    drag({-20, -150, -150, -150}, eng::Point(320, 990)); // back past the start
    EXPECT_FLOAT_EQ(offset(), -600);
    drag({20, 600}, eng::Point(320, 520)); // a step ending outside the view moves nothing
    EXPECT_FLOAT_EQ(offset(), -600);
}

TEST_F(TableView, ScrollBarFollowsTheOffset) {
    kvTableView_ScrollBar* bar = list->getScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getBar(), nullptr);
    EXPECT_EQ(bar->getParent(), demo);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), eng::Point(L::kListX + L::kListWidth - 16, L::kListY));
    const float length = 500.0f * 500.0f / 1100.0f;
    EXPECT_FLOAT_EQ(bar->getBar()->getContentSize().height, length);
    EXPECT_NEAR(bar->getBar()->getPositionY(), 500 - length, 1e-3); // first rows
    list->setContentOffset(eng::Point(0, -300));
    EXPECT_NEAR(bar->getBar()->getPositionY(), 500.0f * (-200.0f / 1100.0f) + length, 1e-3);
    list->setVisible(false);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(TableView, RememberedOffsetCarriesAcrossASceneChange) {
    list->setContentOffset(eng::Point(0, -250));
    EXPECT_EQ(kvSceneChangeMgr::instance()->getListOffset(), eng::Point(0, -250));
    kvCCBIScene* next = WidgetFixture::newScene();
    eng::Director::instance()->replaceScene(next);
    fixture.harness.step(2);
    kvWidgetDemoLayer* again = buildWidgetDemo(next);
    EXPECT_FLOAT_EQ(again->list->getContentOffset().y, -250);
}

TEST_F(TableView, FriendsSceneForgetsTheRememberedOffset) {
    list->setContentOffset(eng::Point(0, -250));
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    kvCCBIScene* friends = scenes->changeScene(17, nullptr, false, 0.0f, false);
    ASSERT_NE(friends, nullptr);
    fixture.harness.step(2);
    ASSERT_EQ(scenes->getCurrentSceneType(), 17);
    kvWidgetDemoLayer* again = buildWidgetDemo(friends);
    EXPECT_FLOAT_EQ(again->list->getContentOffset().y, -600); // the first rows
}

TEST_F(TableView, RowMenusPressOnlyInsideTheViewAndGiveUpOnADrag) {
    // At the start rows 0 to 4 are visible; row r stands at world y 900 − 100 r.
    fixture.harness.tap(eng::Point(320, 950));
    EXPECT_EQ(list->events, std::vector<std::string>({"pressed 0"}));
    list->events.clear();
    // Row 5 lies below the view, its menu outside the visible rectangle.
    fixture.harness.tap(eng::Point(320, 450));
    EXPECT_TRUE(list->events.empty());
    // A move of more than TOUCH_SCROLL_DISTANCE (20) in one event cancels the press.
    drag({25}, eng::Point(320, 850));
    EXPECT_TRUE(list->events.empty());
    list->setContentOffset(eng::Point(0, -600));
    // Moves shorter than that, each measured from the previous one, keep it.
    drag({10, 10, 10}, eng::Point(320, 950));
    EXPECT_EQ(list->events, std::vector<std::string>({"pressed 0"}));
}

TEST_F(TableView, ASwallowingRowMenuKeepsItsTouchesFromTheList) {
    auto* row = dynamic_cast<kvDemoRow*>(list->getRows().front());
    ASSERT_NE(row, nullptr);
    row->getMenu()->setSwallowTouch(true);
    drag({10, 10, 10}, eng::Point(320, 950)); // starts on row 0
    EXPECT_FLOAT_EQ(offset(), -600);
    EXPECT_EQ(list->events, std::vector<std::string>({"pressed 0"}));
    // Row 2 does not swallow: the list moves to −420 and row 2 meets the top.
    drag({10, 60, 60}, eng::Point(320, 750));
    EXPECT_FLOAT_EQ(offset(), -400);
}

TEST_F(TableView, ViewRectFollowsNegativeScales) {
    EXPECT_EQ(list->getViewRect(), eng::Rect(L::kListX, L::kListY, L::kListWidth, L::kListHeight));
    // The demo layer flips around its centre (y 568): the list's origin goes to 636, its top to 136.
    demo->setScaleY(-1);
    eng::Rect rect = list->getViewRect();
    EXPECT_FLOAT_EQ(rect.origin.y, 2 * 568 - L::kListY - L::kListHeight);
    EXPECT_FLOAT_EQ(rect.size.height, L::kListHeight);
    EXPECT_FLOAT_EQ(rect.origin.x, L::kListX);
}

// Records the clip rectangle in force while it is drawn.
class ClipProbe : public eng::Node {
public:
    static ClipProbe* create() {
        auto* probe = new ClipProbe();
        probe->autorelease();
        return probe;
    }
    void draw() override {
        active = eng::Director::instance()->isScissorActive();
        clip = eng::Director::instance()->getScissorRect();
    }
    bool active = false;
    eng::Rect clip;
};

TEST_F(TableView, RowsAreDrawnClippedToTheViewWithinAnEnclosingClip) {
    ClipProbe* probe = ClipProbe::create();
    list->getContainer()->addChild(probe);
    eng::Director* director = eng::Director::instance();
    list->visit();
    EXPECT_TRUE(probe->active);
    EXPECT_EQ(probe->clip, list->getViewRect());
    EXPECT_FALSE(director->isScissorActive()); // switched off after the list

    director->pushScissor(eng::Rect(0, 800, 640, 400));
    list->visit();
    EXPECT_EQ(probe->clip, eng::Rect(L::kListX, 800, L::kListWidth, 200));
    EXPECT_EQ(director->getScissorRect(), eng::Rect(0, 800, 640, 400)); // restored
    director->popScissor();
}

} // namespace
