/*
 * Checks how the quest map's three tabs switch, which schedule each one requests and how an area
 * is opened and closed. The shown tab is kept in the static mLastAreaType (0 scenario, 1 special,
 * 2 technical), which outlives the layer and is read when the map is entered. Tests that need a
 * certain start therefore set it, or the target area, before enterMap, and those that move it put
 * it back to 0. Requests are observed through the path last given to kvNetworkSender.
 */
#include "QuestEnv.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvStaticSAreaDB.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScrollView.h"
#include "world/kvLargeAreaLayer.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvMoveAreaScene.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/node/MenuItem.h"

#include <gtest/gtest.h>

namespace {

// Changes areaOrder alone; the record is read first so that its other fields survive.
void setScenarioProgress(int reached) {
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    progress.areaOrder = reached;
    kvCharStatus::Instance()->setScenarioAreaInfo(progress);
}

} // namespace

TEST(QuestTabsScreen, TheFirstVisitAsksForTheScenarioScheduleAndShowsThatTab) {
    kvMoveAreaLayer::mLastAreaType = 0;
    QuestEnv q;
    q.enterMap();
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/schedule_areaevent.php");
    // The shown tab is disabled but still selected: the two states are separate, and both are
    // checked.
    EXPECT_FALSE(q.layer()->getTabButton(0)->isEnabled());
    EXPECT_TRUE(q.layer()->getTabButton(2)->isEnabled());
    EXPECT_TRUE(q.layer()->getTabButton(0)->isSelected());
}

TEST(QuestTabsScreen, TheMapOpensOnTheLastTabInItsSelectedLook) {
    // Each tab gets a new environment, because the stored tab takes effect on entering the map.
    for (int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        kvMoveAreaLayer::mLastAreaType = tab;
        QuestEnv q;
        q.enterMap();
        EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, tab);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(q.layer()->getTabButton(t)->isSelected(), t == tab) << t;
    }
    kvMoveAreaLayer::mLastAreaType = 0;
}

TEST(QuestTabsScreen, TheSpecialTabOpensFromScenarioProgressSevenAndTheShownTabIsTheDisabledOne) {
    QuestEnv q;
    q.enterMap();
    kvMoveAreaLayer* layer = q.layer();
    // The scenario and technical tabs are enabled unless shown. The special tab also needs
    // progress 7 or more, and the lock is visible below that, whichever tab is open.
    const struct {
        int progress;
        int tab;
        bool scenario, special, technical, lock;
    } cases[] = {
        {6, 0, false, false, true, true}, {6, 1, true, false, true, true},  {6, 2, true, false, false, true},
        {7, 0, false, true, true, false}, {7, 1, true, false, true, false}, {7, 2, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", tab " << c.tab);
        // Set before the press, since the tab handler is what brings the buttons and the lock up
        // to date.
        setScenarioProgress(c.progress);
        if (c.tab == 0)
            layer->pressedScenarioBtn(nullptr);
        else if (c.tab == 1)
            layer->pressedSpecialBtn(nullptr);
        else
            layer->pressedTechnicalBtn(nullptr);
        // Holds for progress 6 with tab 1 too: called directly, the handler switches even while
        // the lock is shown.
        EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, c.tab);
        EXPECT_EQ(layer->getTabButton(0)->isEnabled(), c.scenario);
        EXPECT_EQ(layer->getTabButton(1)->isEnabled(), c.special);
        EXPECT_EQ(layer->getTabButton(2)->isEnabled(), c.technical);
        EXPECT_EQ(layer->getSpecialLock()->isVisible(), c.lock);
    }
    kvMoveAreaLayer::mLastAreaType = 0;
}

TEST(QuestTabsScreen, TheSpecialTabAsksForItsScheduleAndTheTechnicalTabForNone) {
    QuestEnv q;
    q.enterMap();
    q.layer()->pressedSpecialBtn(nullptr);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/schedule_specialarea.php");
    // Moves the recorded path away from the special schedule, so the check after the technical
    // press shows that this press sent nothing of its own.
    q.layer()->pressedScenarioBtn(nullptr);
    q.layer()->pressedTechnicalBtn(nullptr);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/schedule_areaevent.php");
    kvMoveAreaLayer::mLastAreaType = 0;
}

TEST(QuestTabsScreen, APresetAreaOpensOnceAndMapButtonsWaitForItsClose) {
    QuestEnv q;
    // Must come before enterMap, which uses the target up to choose the special tab and open area
    // 30.
    kvMoveAreaScene::setTargetScene(3, 30);
    q.enterMap();
    kvMoveAreaLayer* layer = q.layer();
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 1);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/schedule_specialarea.php");
    EXPECT_TRUE(kvMoveAreaLayer::isAreaSelected());
    EXPECT_EQ(kvStaticSAreaDB::Instance()->getBAreaIdx(), 30);
    // -1 means no target is waiting.
    EXPECT_EQ(kvMoveAreaScene::s_TargetAreaIndex, -1);

    // A bare node is enough, since the handler takes the area from the tag. It has no parent, so
    // the RefPtr keeps it alive.
    eng::RefPtr<eng::Node> button(eng::Node::create());
    button->setTag(11);
    kvMoveAreaLayer::pressedLargeAreaBtn(button.get());
    // The press is ignored while area 30 is open, so the index doesn't become 11.
    EXPECT_EQ(kvStaticSAreaDB::Instance()->getBAreaIdx(), 30);

    layer->pressedCloseSAreaBtn(nullptr);
    // Closing needs time on the clock before presses are taken again.
    q.harness.advance(0.5);
    EXPECT_FALSE(kvMoveAreaLayer::isAreaSelected());
    kvMoveAreaLayer::pressedLargeAreaBtn(button.get());
    EXPECT_EQ(kvStaticSAreaDB::Instance()->getBAreaIdx(), 11);
    EXPECT_TRUE(kvMoveAreaLayer::isAreaSelected());

    // The next visit opens no area.
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
    q.harness.advance(0.5);
    EXPECT_FALSE(kvMoveAreaLayer::isAreaSelected());
    kvMoveAreaLayer::mLastAreaType = 0;
}

TEST(QuestTabsScreen, TheSceneHoldsTheMapInAScrollViewUnderTheQuestLayer) {
    QuestEnv q;
    q.enterMap();
    kvMoveAreaLayer* layer = q.layer();
    EXPECT_EQ(kvMoveAreaScene::getCCBILayer(), layer);
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    ASSERT_NE(map, nullptr);
    // The map hangs in a container inside the scroll view, hence the grandparent. A missing parent
    // gives null and fails the next check instead of crashing.
    auto* view = dynamic_cast<kvScrollView*>(map->getParent() ? map->getParent()->getParent() : nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), layer);
    // The negative order is what puts the map under the quest layer.
    EXPECT_EQ(view->getZOrder(), -1);
    EXPECT_EQ(view->getContentSize(), eng::Size(1800, 2074));
    EXPECT_NE(layer->getStageList()->getScrollBar(), nullptr);
    // The scenario tab built the map's buttons.
    EXPECT_FALSE(map->buttons().empty());
}
