// The battle machine's table on the virtual clock, without a battle layer: registration, the events
// that leave each state, and the decisions taken only on the 0.5 s tick.
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleScene.h"
#include "framework/kvFSM.h"
#include "framework/kvFSMState.h"
#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"

#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class BattleMachine : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addSearchPath(sandbox.writable(), true);
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), sandbox.writable() + "gamedata.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        kvBattleScene::enableBattleSingletons();
        fsm = kvBattleFSM::sharedInstance();
    }
    void TearDown() override { kvBattleScene::deleteBattleSingletons(); }
    kvFSMState* slot(int i) const { return fsm->getFSM()->getState(i); }

    GameDataSandbox sandbox;
    AppHarness h;
    kvBattleFSM* fsm = nullptr;
};

TEST_F(BattleMachine, StatesTheirNamesAndTheEventsThatLeaveThem) {
    // 0 is registered first, so it is the initial state; 13 stays empty.
    EXPECT_EQ(fsm->currentState(), 0);
    EXPECT_EQ(slot(13), nullptr);
    for (int i : {2, 5, 11, 23, 31})
        EXPECT_NE(slot(i), nullptr) << "unreached state " << i << " stays registered";
    EXPECT_EQ(slot(1)->getString(), "[[**스테이지 시작**]]");
    EXPECT_EQ(slot(35)->getString(), "<유저 사망>");
    struct Edge {
        int from, event, to; // to -1: no transition
    };
    const Edge edges[] = {
        {0, 2, 1},   {1, 2, 4},   {3, 2, 28},  {4, 2, 6},   {6, 2, 21},  {7, 2, 4},   {8, 2, 27},
        {9, 2, 19},  {10, 2, 34}, {16, 2, 4},  {17, 2, 30}, {18, 2, 9},  {19, 2, 30}, {20, 2, 17},
        {21, 2, 32}, {22, 2, 33}, {24, 2, 25}, {25, 2, 26}, {35, 2, 14}, {26, 0, 35}, {26, 1, 29},
        {27, 0, 7},  {27, 1, 12}, {28, 0, 10}, {28, 1, 8},  {29, 0, 4},  {29, 1, 8},  {30, 0, 20},
        {30, 1, 3},  {32, 0, 22}, {32, 1, 32}, {33, 0, 18}, {33, 1, 33}, {34, 0, 24}, {34, 1, 4},
        {12, 2, -1}, {14, 2, -1}, {15, 2, -1}, {4, 0, -1},
    };
    for (const Edge& e : edges)
        EXPECT_EQ(slot(e.from)->changeTransition(e.event), e.to < 0 ? nullptr : slot(e.to))
            << e.from << " on " << e.event;
    // The seven decision states ask on the tick; 32 waits for the time-out's event only.
    for (int i : {26, 27, 28, 29, 30, 33, 34})
        EXPECT_TRUE(slot(i)->hasDecision()) << i;
    EXPECT_FALSE(slot(32)->hasDecision());
}

TEST_F(BattleMachine, DecisionsAreTakenOnTheTickOnlyAndTheZoneClearIsFinal) {
    // Running, so that events reach the machine: from 0 the battle starts (state 1).
    fsm->runFSM();
    h.step(2);
    ASSERT_EQ(fsm->currentState(), kvBattleFSM::kStart);
    // No monster's counter is at 0: the monster turn goes straight back to the skill turn.
    fsm->gotoFSM(kvBattleFSM::kCheckActiveMonster);
    h.advance(0.45);
    EXPECT_EQ(fsm->currentState(), kvBattleFSM::kCheckActiveMonster);
    h.advance(0.1);
    EXPECT_EQ(fsm->currentState(), kvBattleFSM::kSkillTurn);
    // "Next" moves a normal state on at once; after the zone clear the machine never moves again.
    fsm->gotoFSM(kvBattleFSM::kPlayerDead);
    fsm->changeTransition(kvBattleFSM::kNext);
    EXPECT_EQ(fsm->currentState(), kvBattleFSM::kGameContinueCheck);
    fsm->gotoFSM(kvBattleFSM::kAllClear);
    for (kvBattleFSM::FSMTransition event : {kvBattleFSM::kNext, kvBattleFSM::kYes, kvBattleFSM::kNo})
        fsm->changeTransition(event);
    h.advance(1.0);
    EXPECT_EQ(fsm->currentState(), kvBattleFSM::kAllClear);
}

TEST_F(BattleMachine, TheMachineIsUnusableOnceTheBattleIsGone) {
    EXPECT_TRUE(kvBattleFSM::CanUseInstance());
    kvBattleScene::deleteBattleSingletons();
    EXPECT_FALSE(kvBattleFSM::CanUseInstance());
    kvBattleScene::enableBattleSingletons();
    EXPECT_FALSE(kvBattleFSM::CanUseInstance());
    kvBattleFSM::sharedInstance();
    EXPECT_TRUE(kvBattleFSM::CanUseInstance());
}

} // namespace
