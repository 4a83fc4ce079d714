/*
 * Exercises the state machine by letting an owner object log each callback and comparing the log
 * with the expected sequence. Machine registers four states whose enter, exit and update callbacks
 * all lead to one Owner; a test then adds transitions, fires events and reads the current state
 * and the log. The plain tests fire events directly inside an autorelease pool. The timed tests
 * use the app harness, whose steps move the clock on, to check delayed events and the automatic
 * tick.
 */
#include "framework/kvFSM.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Integer.h"

#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every callback as "<state><what>", e.g. "1+" enter, "1-" exit, "1u" update.
class Owner : public eng::Ref, public kvFSMProtocol {
public:
    // The new object is autoreleased, so a caller that needs it for longer must hold a reference,
    // as Machine does.
    static Owner* create() {
        auto* o = new Owner();
        o->autorelease();
        return o;
    }
    void setFSM(kvFSM* fsm) override { fsm_ = fsm; }

// Makes the three callbacks for one state number; #n turns the number into text, so OWNER_STATE(2)
// logs "2+", "2-" and "2u".
#define OWNER_STATE(n)                                                                                       \
    void enter##n() {                                                                                        \
        log.push_back(#n "+");                                                                               \
    }                                                                                                        \
    void exit##n() {                                                                                         \
        log.push_back(#n "-");                                                                               \
    }                                                                                                        \
    void update##n() {                                                                                       \
        log.push_back(#n "u");                                                                               \
    }
    OWNER_STATE(0)
    OWNER_STATE(1)
    OWNER_STATE(2)
    OWNER_STATE(3)
#undef OWNER_STATE

    bool decide() {
        // The answer is logged too, so the log shows where the decision falls between the update
        // and the exit.
        log.push_back(answer ? "d:yes" : "d:no");
        return answer;
    }

    std::vector<std::string> log;
    bool answer = true;
    kvFSM* fsm_ = nullptr;
};

// Expands to four arguments: the target object and its enter, exit and update selectors for state
// n.
#define STATE_ARGS_OF(o, n)                                                                                  \
    o, fsm_selector(Owner::enter##n), fsm_selector(Owner::exit##n), fsm_selector(Owner::update##n)

// The member order matters: owner is initialised from ownerRef, so it has to be declared after it.
struct Machine {
    eng::RefPtr<kvFSM> fsm{kvFSM::create()};
    eng::RefPtr<Owner> ownerRef{Owner::create()};
    Owner* owner = ownerRef.get();

    // The table has ten slots, 0 to 9, of which only 0 to 3 are filled. Tests use the rest as
    // empty slots, and numbers from 10 up as out of range.
    Machine() {
        fsm->initializeFSM(10, 0);
        owner->setFSM(fsm.get());
        fsm->registrationFSM(0, "start", STATE_ARGS_OF(owner, 0));
        fsm->registrationFSM(1, STATE_ARGS_OF(owner, 1));
        fsm->registrationFSM(2, STATE_ARGS_OF(owner, 2));
        fsm->registrationFSM(3, STATE_ARGS_OF(owner, 3));
    }
    // Finds the index by comparing pointers. Empty slots are skipped first, so a null current
    // state cannot match one of them; -1 means that no slot matched.
    int current() const {
        for (int i = 0; i < fsm->getStateCount(); ++i)
            if (fsm->getState(i) && fsm->getState(i) == fsm->getCurrentState())
                return i;
        return -1;
    }
};

using Log = std::vector<std::string>;

// Registering is enough to make state 0 current, but its enter callback does not run, hence the
// empty log.
TEST(FSM, FirstRegisteredStateIsCurrentWithoutEnter) {
    eng::PoolScope pool;
    Machine m;
    EXPECT_EQ(m.current(), 0);
    EXPECT_EQ(m.fsm->getCurrentState()->getString(), "start");
    EXPECT_TRUE(m.owner->log.empty());
    EXPECT_EQ(m.owner->fsm_, m.fsm.get());
}

// Event 2 is fired twice and leads from 0 to 1 and then from 1 to 2, since each state has its own
// transitions. Event 5 points to an empty slot, so it returns null and state 2 is not even exited:
// the log ends with "2+".
TEST(FSM, ImmediateEventsFollowTheFirstMatchingTransition) {
    eng::PoolScope pool;
    Machine m;
    m.fsm->setNormalState(0, 2, 1);
    m.fsm->setNormalState(0, 2, 3); // same event added later: never taken
    m.fsm->setNormalState(1, 2, 2);
    m.fsm->setNormalState(2, 5, 7); // slot 7 is empty: leads nowhere

    EXPECT_EQ(m.fsm->changeTransition(9), nullptr); // no such transition: nothing changes
    EXPECT_EQ(m.current(), 0);
    EXPECT_EQ(m.fsm->changeTransition(2), m.fsm->getState(1));
    EXPECT_EQ(m.fsm->changeTransition(2), m.fsm->getState(2));
    EXPECT_EQ(m.fsm->changeTransition(5), nullptr);
    EXPECT_EQ(m.current(), 2);
    EXPECT_EQ(m.owner->log, (Log{"0-", "1+", "1-", "2+"}));
}

TEST(FSM, IntegerObjectFiresItsValue) {
    eng::PoolScope pool;
    Machine m;
    m.fsm->setNormalState(0, 4, 3);
    m.fsm->changeTransition(eng::Integer::create(4));
    EXPECT_EQ(m.current(), 3);
    m.fsm->changeTransition(static_cast<eng::Ref*>(m.owner)); // not an integer: ignored
    EXPECT_EQ(m.current(), 3);
}

// The first target is taken on yes and the second on no. The normal transition from 1 back to 0
// lets the same decision run again with the other answer.
TEST(FSM, DecisionStatesPickByTheAnswerOnEachTick) {
    eng::PoolScope pool;
    Machine m;
    m.fsm->setDecisionState(0, 1, 2);
    m.fsm->setDecisionSelector(0, m.owner, fsm_decision_selector(Owner::decide));
    m.fsm->setNormalState(1, 2, 0);

    m.owner->answer = true;
    m.fsm->updateState(0.5f);
    EXPECT_EQ(m.current(), 1);
    m.fsm->changeTransition(2);
    m.owner->answer = false;
    m.fsm->updateState(0.5f);
    EXPECT_EQ(m.current(), 2);
    m.fsm->updateState(0.5f); // state 2 decides nothing: only its update runs
    EXPECT_EQ(m.owner->log, (Log{"0u", "d:yes", "0-", "1+", "1-", "0+", "0u", "d:no", "0-", "2+", "2u"}));
}

// A jump skips the exit of the state being left, so there is no "0-" in the log.
TEST(FSM, JumpRunsOnlyTheEnterOfTheTarget) {
    eng::PoolScope pool;
    Machine m;
    m.fsm->jumpState(2);
    m.fsm->jumpState(42); // outside the table: ignored
    m.fsm->jumpState(-1);
    EXPECT_EQ(m.current(), 2);
    EXPECT_EQ(m.owner->log, (Log{"2+"}));
}

// State 4 is entered, updated and left without a log entry, but the transitions through it still
// work: "0-" comes from leaving 0 and "1+" from arriving at 1.
TEST(FSM, StatesWithoutCallbacksArePassedSilently) {
    eng::PoolScope pool;
    Machine m;
    m.fsm->registrationFSM(4, nullptr, nullptr, nullptr, nullptr);
    m.fsm->setNormalState(0, 1, 4);
    m.fsm->setNormalState(4, 1, 1);
    m.fsm->changeTransition(1);
    m.fsm->updateState(0);
    m.fsm->changeTransition(1);
    EXPECT_EQ(m.owner->log, (Log{"0-", "1+"}));
    // Indexes outside the table are ignored everywhere.
    EXPECT_EQ(m.fsm->registrationFSM(10, STATE_ARGS_OF(m.owner, 0)), nullptr);
    // These two calls have no result to compare; the test only needs them to return without harm.
    m.fsm->setNormalState(12, 1, 1);
    m.fsm->setDecisionSelector(-3, m.owner, fsm_decision_selector(Owner::decide));
}

class FSMTimed : public ::testing::Test {
protected:
    AppHarness harness;
};

// A step is 1/60 s, so a delay of 0.1 s is due on the sixth step: still state 0 after five, state
// 1 after one more. Until then the pending event blocks both immediate and delayed ones.
TEST_F(FSMTimed, DelayedEventBlocksOthersUntilItFires) {
    Machine m;
    m.fsm->setNormalState(0, 1, 1);
    m.fsm->setNormalState(0, 2, 2);
    m.fsm->setNormalState(1, 1, 3);

    // Returns the state that the event would lead to now, although the change itself comes later.
    EXPECT_EQ(m.fsm->changeTransition(1, 0.1f), m.fsm->getState(1)); // a look-up only
    EXPECT_EQ(m.current(), 0);
    EXPECT_EQ(m.fsm->getPendingEvent(), 1);
    EXPECT_EQ(m.fsm->changeTransition(2), nullptr);        // immediate: ignored while pending
    EXPECT_EQ(m.fsm->changeTransition(2, 0.01f), nullptr); // second delayed: ignored
    harness.step(5);
    EXPECT_EQ(m.current(), 0);
    harness.step(1);
    EXPECT_EQ(m.current(), 1);
    EXPECT_EQ(m.fsm->getPendingEvent(), -1);
    // Much longer than the refused 0.01 s delay, so an event that had been queued after all would
    // have fired by now.
    harness.advance(0.5);
    EXPECT_EQ(m.current(), 1); // the ignored ones never fire
    EXPECT_EQ(m.owner->log, (Log{"0-", "1+"}));
}

// The target is looked up when the delay ends, not when the event is requested. Event 2 was valid
// in state 0, but the jump to state 3 leaves it without a transition, so it is dropped.
TEST_F(FSMTimed, DelayedEventWithoutTargetIsDroppedAndClearsTheMarker) {
    Machine m;
    m.fsm->setNormalState(0, 1, 1);
    m.fsm->setNormalState(0, 2, 2);
    m.fsm->changeTransition(2, 0.1f);
    m.fsm->changeTransition(2, 0.0f);
    m.fsm->jumpState(3); // state 3 has no transition for event 2
    harness.advance(0.1);
    EXPECT_EQ(m.current(), 3);
    EXPECT_EQ(m.fsm->getPendingEvent(), -1);
    m.fsm->jumpState(0);
    // An immediate event works again, which shows that the dropped one no longer blocks the
    // machine.
    EXPECT_EQ(m.fsm->changeTransition(1), m.fsm->getState(1));
}

// The recheck fires the pending event 1 without waiting for its 0.2 s. If that timer were still
// running, it would fire the new event 2 too early, so the state is checked at 0.5 s, after the
// old time and before the new one. At 1.1 s the 1.0 s delay has passed.
TEST_F(FSMTimed, RecheckFiresAtOnceAndTheOldTimerDoesNotFireANewEvent) {
    Machine m;
    m.fsm->setNormalState(0, 1, 1);
    m.fsm->setNormalState(1, 2, 2);
    m.fsm->changeTransition(1, 0.2f);
    m.fsm->recheckChangeState(0);
    EXPECT_EQ(m.current(), 1);
    m.fsm->changeTransition(2, 1.0f);
    harness.advance(0.5);
    EXPECT_EQ(m.current(), 1);
    harness.advance(0.6);
    EXPECT_EQ(m.current(), 2);
}

// Half a second is 30 steps, so nothing happens after 29 and the first tick comes with the next.
// State 2 has no decision, so the second tick adds only "2u", the fifth entry; the count must stay
// at five once the updates are stopped.
TEST_F(FSMTimed, TickEveryHalfSecondRunsUpdateThenDecision) {
    Machine m;
    m.fsm->setDecisionState(0, 1, 2);
    m.fsm->setDecisionSelector(0, m.owner, fsm_decision_selector(Owner::decide));
    m.owner->answer = false;
    m.fsm->automaticUpdateState();
    harness.step(29);
    EXPECT_TRUE(m.owner->log.empty());
    harness.step(1);
    EXPECT_EQ(m.owner->log, (Log{"0u", "d:no", "0-", "2+"}));
    harness.step(30);
    EXPECT_EQ(m.owner->log.back(), "2u");
    m.fsm->stopAutoUpdate();
    harness.advance(2.0);
    EXPECT_EQ(m.owner->log.size(), 5u);
}

} // namespace
