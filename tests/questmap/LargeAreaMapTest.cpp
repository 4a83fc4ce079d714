/*
 * Drives the quest map's area layer and inspects what it builds: area buttons, arrows and event
 * badges, plus the text for remaining times. The tests that build the map enter it first, set
 * progress, events, settings or database rows next, and then call reloadButtons, which builds from
 * the state it finds at that moment. That state sits in singletons outside the test environment,
 * so events are cleared before new ones are added and the goddess setting is put back at the end.
 * Buttons are told apart by the tag of their select button, which holds the area idx.
 */
#include "QuestEnv.h"
#include "support/TestImages.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "world/kvEventMgr.h"
#include "world/kvLargeAreaBtnLayer.h"
#include "world/kvLargeAreaEventLayer.h"
#include "world/kvLargeAreaLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Scenario areas of order 4 to 12 (idx 14 to 22, arrows on) and three of order 0 or below
// without arrows: two tutorial areas of goddesses 1 and 2 and one of order 0.
std::string moreScenarioAreas() {
    // The cases' own tutorial areas stand in for the shipped ones.
    std::string sql = "DELETE FROM QuestData_AreaData WHERE Attr1 = 1 AND AreaOrder <= 0;"
                      "INSERT INTO QuestData_AreaData VALUES "
                      "(8, 1, 1, -3, 'Tutorial 1', 10, 10, 0, 0, 0, 0, 0, 0, 0, 'AreaButtonA.ccbi', 'short'),"
                      "(9, 1, 2, -3, 'Tutorial 2', 20, 20, 0, 0, 0, 0, 0, 0, 0, 'AreaButtonA.ccbi', 'short'),"
                      "(10, 1, 5, 0, 'Prologue', 30, 30, 0, 0, 0, 0, 0, 0, 0, 'AreaButtonA.ccbi', 'short')";
    // The fixed rows end without a comma, so each pass adds its own leading one; order 4 becomes
    // the row (14, 1, 0, 4, 'Chapter', 400, 400, ...). The closing semicolon lets a caller append
    // more statements.
    for (int order = 4; order <= 12; ++order)
        sql += ", (" + std::to_string(10 + order) + ", 1, 0, " + std::to_string(order) + ", 'Chapter', " +
               std::to_string(order * 100) + ", 400, 0, 0, 1, 5, 5, 30, 0, 'AreaButtonB.ccbi', 'long')";
    return sql + ";";
}

// Reads the whole record before changing two fields, so the rest of the hero's progress is written
// back as it was.
void setScenario(int reached, int current) {
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    progress.areaOrder = reached;
    progress.mapArea = current;
    kvCharStatus::Instance()->setScenarioAreaInfo(progress);
}

// A button without a select button reports -1, which is no area's idx, so it shows up as an extra
// entry in the set of shown areas.
int tagOf(kvLargeAreaBtnLayer* button) {
    return button->getSelectButton() ? button->getSelectButton()->getTag() : -1;
}

// Returns null when no button carries the idx.
kvLargeAreaBtnLayer* buttonOf(kvLargeAreaLayer* map, int idx) {
    for (kvLargeAreaBtnLayer* button : map->buttons())
        if (tagOf(button) == idx)
            return button;
    return nullptr;
}

} // namespace

TEST(LargeAreaMap, ScenarioAreasFollowProgressTheLastAreaAndTheTutorial) {
    // Outside the tutorial, idx is order plus 10. Progress 5 therefore shows areas up to 15, while
    // progress 12 with a last area of 10 stops at 20. At tutorial step -3 just the chosen
    // goddess's area is left, and from progress 1 on both tutorial areas and the prologue are
    // shown. An area whose layout can't be used gets no button, yet areas 8 to 11 still appear.
    const struct {
        const char* name;
        int reached, current, last, goddess;
        const char* extraSql;
        std::set<int> shown;
        int currentIdx, arrows;
    } cases[] = {
        {"progress 5 of 20", 5, 5, 20, 0, "", {8, 9, 10, 11, 12, 13, 14, 15}, 15, 2},
        {"progress 12 past the last area 10",
         12,
         5,
         10,
         0,
         "",
         {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         15,
         7},
        {"tutorial step -3 of goddess 2", -3, 1, 20, 2, "", {9}, -1, 0},
        {"progress 1 just after the tutorial", 1, 1, 20, 2, "", {8, 9, 10, 11}, 11, 0},
        {"unreadable button layouts",
         3,
         1,
         10,
         0,
         "UPDATE QuestData_AreaData SET AreaButtonType = '../SCENE_QUEST.ccbi' WHERE idx = 12;"
         "UPDATE QuestData_AreaData SET AreaButtonType = 'NoSuchButton.ccbi' WHERE idx = 13;",
         {8, 9, 10, 11},
         11,
         1},
    };
    QuestEnv q;
    q.enterMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case alters a fresh copy of the database, so inserting idx 14 to 22 again can't
        // collide and a layout broken by one case doesn't reach the next.
        q.alter(moreScenarioAreas() + "UPDATE CONFIG SET value = '" + std::to_string(c.last) +
                "' WHERE name = 'MAX_SCENARIO_NUM';" + c.extraSql);
        eng::Settings::getInstance()->setIntegerForKey("godessType", c.goddess);
        setScenario(c.reached, c.current);
        kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
        // Stops here on null, because the lines below use the map.
        ASSERT_NE(map, nullptr);
        map->reloadButtons(LARGE_AREA_SCENARIO);
        std::set<int> shown;
        // Stays -1 when no button is raised to order 2, which is what the tutorial case expects.
        int current = -1;
        for (kvLargeAreaBtnLayer* button : map->buttons()) {
            shown.insert(tagOf(button));
            EXPECT_EQ(button->getParent(), map->getAreaLayer());
            // Order 2 marks the button of the hero's current area and lifts it over the others at
            // 1. In the second case that is area 15, though areas up to 20 are open.
            if (button->getZOrder() == 2)
                current = tagOf(button);
            else
                EXPECT_EQ(button->getZOrder(), 1);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(current, c.currentIdx);
        EXPECT_EQ(map->arrows().size(), static_cast<std::size_t>(c.arrows));
        // Numbers only for orders above 0.
        for (kvLargeAreaBtnLayer* button : map->buttons()) {
            const int idx = tagOf(button);
            // Area 15 reads "5", while 8, 9 and 10 have an empty label.
            EXPECT_EQ(button->getNumberLabel()->getString(), idx <= 10 ? "" : std::to_string(idx - 10));
        }
    }
    // The setting is kept by the Settings singleton, not by q, so it is put back to 0 for whatever
    // runs next.
    eng::Settings::getInstance()->setIntegerForKey("godessType", 0);
}

TEST(LargeAreaMap, AnAreaEventPutsItsBadgeOnTheButtonWithThePictureFromTheCache) {
    QuestEnv q;
    q.enterMap();
    // The downloaded picture of the stamina event, told apart by its size.
    testimages::writePng(eng::FileUtils::getInstance()->getCachePath() + "MAP_STAMINA50.png", 77, 33);
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    // Progress 2 opens areas 11 and 12, the two that get an event below; a badge takes its place
    // from its area's button.
    progress.areaOrder = 2;
    kvCharStatus::Instance()->setScenarioAreaInfo(progress);
    // Entering the map asks for the event schedule, so whatever is loaded is dropped first; the
    // count of two badges below depends on it.
    kvEventMgr::Instance()->clearAreaEvent();
    QuestEnv::addRunningAreaEvent(2, 11);
    QuestEnv::addRunningAreaEvent(9, 12);
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    map->reloadButtons(LARGE_AREA_SCENARIO);
    // Fatal on a mismatch, since both entries are indexed next.
    ASSERT_EQ(map->badges().size(), 2u);
    kvLargeAreaEventLayer* stamina = map->badges()[0];
    kvLargeAreaEventLayer* unknown = map->badges()[1];
    // Order 3 keeps a badge above both button orders, 1 and 2.
    EXPECT_EQ(stamina->getZOrder(), 3);
    EXPECT_EQ(stamina->getParent(), map->getAreaLayer());
    // Badge and button are children of the same area layer, so their positions can be compared
    // without converting coordinates.
    EXPECT_EQ(stamina->getPosition(), buttonOf(map, 11)->getPosition());
    EXPECT_EQ(stamina->getImage()->getContentSize(), eng::Size(77, 33));
    // Area 11 has side 0 (the left badge), area 12 side 1; a kind outside 1 to 5 keeps the layout's
    // picture and still tells the time.
    EXPECT_EQ(unknown->getImage()->getContentSize(), eng::Size(90, 60));
    EXPECT_FALSE(unknown->getTimeLabel()->getString().empty());
    EXPECT_EQ(stamina->getImage()->getPosition().x, -70);
    EXPECT_EQ(unknown->getImage()->getPosition().x, 70);

    // The area layer must end up with no children at all, so arrows have to go along with the
    // buttons and badges.
    map->clearAreas();
    EXPECT_TRUE(map->buttons().empty());
    EXPECT_TRUE(map->badges().empty());
    EXPECT_TRUE(map->getAreaLayer()->getChildren().empty());
}

TEST(LargeAreaMap, RemainingTimesReadInDaysHoursOrMinutes) {
    // Only the largest unit that fits is shown, rounded down: 25 hours read "1d" and 3599 seconds
    // "59m". The two forms differ below one minute, where 30 seconds give "0m" on a badge but "1m"
    // for a special area.
    const struct {
        long seconds;
        const char* badge;
        const char* special;
    } cases[] = {{30, "0m", "1m"}, {25 * 3600, "1d", "1d"}, {2 * 3600, "2h", "2h"}, {3599, "59m", "59m"}};
    QuestEnv q;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(kvLargeAreaBtnLayer::remainTimeText(c.seconds, false), c.badge);
        EXPECT_EQ(kvLargeAreaBtnLayer::remainTimeText(c.seconds, true), c.special);
    }
}

TEST(LargeAreaMap, SpecialAreasShowTheOpenSpecialRowsInEventOrderWithTheirTime) {
    QuestEnv q;
    q.enterMap();
    kvEventMgr* events = kvEventMgr::Instance();
    // The number of buttons is checked exactly, so events from before must not add to it.
    events->clearSPAreaEvent();
    // 11 is open but no special row; 30 is listed twice.
    for (int area : {31, 11, 30, 30})
        events->addSpecialAreaEvent(QuestEnv::localDay(-1), QuestEnv::localDay(1), 0, 24, 1, area);
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    map->reloadButtons(LARGE_AREA_SPECIAL);
    // Four events give three buttons: area 11 is passed over and the repeated 30 gets two. The
    // order 31, 30, 30 is that of the events, not of the idx.
    ASSERT_EQ(map->buttons().size(), 3u);
    EXPECT_EQ(tagOf(map->buttons()[0]), 31);
    EXPECT_EQ(tagOf(map->buttons()[1]), 30);
    EXPECT_EQ(tagOf(map->buttons()[2]), 30);
    EXPECT_TRUE(map->arrows().empty());
    kvLargeAreaBtnLayer* button = map->buttons()[0];
    EXPECT_EQ(button->getNameLabel()->getString(), "Festival of Flames");
    EXPECT_EQ(button->getTipLabel()->getString(), "Level 2 difficulty");
    // rfind with position 0 tests for a prefix; the time that follows depends on the clock and is
    // left out.
    EXPECT_EQ(button->getNumberLabel()->getString().rfind(" ready in ", 0), 0u);

    // The name's background never gets narrower than 75 units.
    button->setAreaName("A");
    EXPECT_EQ(button->getNameBackground()->getContentSize().width, 75);
    EXPECT_EQ(button->getNameBackground()->getContentSize().height, 32);
    button->setAreaName("A much longer area name than the least background");
    EXPECT_GT(button->getNameBackground()->getContentSize().width, 75);
    // Above the minimum the background takes exactly the label's width, so it has to be measured
    // again whenever the name changes.
    EXPECT_EQ(button->getNameBackground()->getContentSize().width,
              button->getNameLabel()->getContentSize().width);
}
