// Events the battle units send to the state machine after a delay: a wait-then-fire action on the
// battle layer, never inside the caller.
#include "PartyBattleFixture.h"

namespace {

TEST_F(PartyBattleFixture, DelayedEventsFireOnTheBattleLayerAfterTheirWait) {
    kvBattleFSM* fsm = kvBattleFSM::sharedInstance();
    const std::size_t before = fsm->transitions().size();
    fsm->changeTransition(kvBattleFSM::kNext, 0.0f);
    EXPECT_EQ(fsm->transitions().size(), before); // not inside the caller
    h.step(2);
    ASSERT_EQ(fsm->transitions().size(), before + 1);
    EXPECT_EQ(fsm->transitions().back(), 2);
    fsm->changeTransition(kvBattleFSM::kYes, 0.4f);
    fsm->changeTransition(kvBattleFSM::kNo, -1.0f); // a negative wait is none
    h.step(2);
    ASSERT_EQ(fsm->transitions().size(), before + 2);
    EXPECT_EQ(fsm->transitions().back(), 1);
    h.advance(0.3);
    EXPECT_EQ(fsm->transitions().size(), before + 2);
    h.advance(0.15);
    ASSERT_EQ(fsm->transitions().size(), before + 3);
    EXPECT_EQ(fsm->transitions().back(), 0);
    // Without a battle layer nothing is queued.
    fsm->setBattleLayer(nullptr);
    fsm->changeTransition(kvBattleFSM::kNext, 0.0f);
    h.advance(0.1);
    EXPECT_EQ(fsm->transitions().size(), before + 3);
}

} // namespace
