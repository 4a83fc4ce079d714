// Whole battles on the virtual clock: the battle scene, its state machine and battle layer played by
// the scripted player from the first banner on.
#include "BattleFlowFixture.h"

#include "battle/kvBattleMgr.h"
#include "units/kvMonsterMgr.h"

#include <algorithm>

namespace {

TEST_F(BattleFlowFixture, FirstWaveIsFoughtThroughTheTurnRoadAndTheNextBannerShows) {
    startStage("1102");
    BattlePlayer p = player();
    p.play(400);
    const std::string text = trace.str();
    EXPECT_NE(text.find("wave 1 cleared"), std::string::npos) << text;
    EXPECT_NE(text.find("banner: wave 2 of 3"), std::string::npos) << text;
    const std::vector<int>& states = kvBattleFSM::sharedInstance()->enteredStates();
    // The first turn's road up to the attack.
    const std::vector<int> road = {1, 4, 6, 21, 22, 18, 9, 19};
    std::vector<int> start(states.begin(),
                           states.begin() + static_cast<long>(std::min(states.size(), road.size())));
    EXPECT_EQ(start, road) << text;
}

} // namespace
