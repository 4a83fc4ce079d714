// The zone clear's first-clear flag: not cleared before by the stage list's own test of the stage's
// large area and the hero's progress there.
#include "board/BoardFixture.h"

#include "data/kvCharStatus.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"

namespace {

TEST_F(BoardFixture, TheFirstClearIsAStageTheHerosProgressHasNotPassed) {
    struct Case {
        const char* name;
        int stage;           // 1102: area order 1, stage 2; 1201: area order 2, stage 1
        int reached, listed; // the hero's scenario progress: area order, stages listed there
        bool firstClear;
    } cases[] = {
        {"the stage listed last in the hero's area", 1102, 1, 2, true},
        {"a stage before the last listed", 1102, 1, 3, false},
        {"a stage of an area the hero has left", 1102, 2, 1, false},
        {"the first stage of the hero's new area", 1201, 2, 1, true},
        {"a stage of an area ahead of the hero", 1201, 1, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCENARIO_AREA_INFO progress;
        progress.areaOrder = c.reached;
        progress.sareaOrder = c.listed;
        kvUserStatus::Instance()->GetCurrentChar()->setScenarioAreaInfo(progress);
        kvUserStatus::Instance()->currentSArea = c.stage;
        battle->showResult();
        EXPECT_EQ(battle->isFirstClear(), c.firstClear);
        battle->stopAllActions();
    }
}

} // namespace
