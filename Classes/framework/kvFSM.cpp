/*
 * Runs a state machine over a table of retained states. The table is sized first, then states are
 * registered, then linked by index, since a link stores the state pointer found at that moment.
 * Immediate events, the delayed event and tick decisions each look up a target in the current
 * state's transitions and pass it to switchTo, which runs exit before enter. A waiting delayed
 * event blocks other fired events, but neither the tick nor jumpState.
 */
#include "framework/kvFSM.h"

#include "eng/base/Integer.h"
#include "eng/director/Director.h"
#include "eng/sched/Scheduler.h"

namespace {
constexpr float kTickInterval = 0.5f;
}

kvFSM* kvFSM::create() {
    auto* fsm = new kvFSM();
    fsm->autorelease();
    return fsm;
}

kvFSM::~kvFSM() {
    for (int i = 0; i < count_; ++i)
        if (table_[i])
            table_[i]->release();
    delete[] table_;
}

// Drops all registered states and starts a new table; a count of zero or less leaves the old one
// untouched.
void kvFSM::initializeFSM(int count, int /*unused*/) {
    if (count <= 0)
        return;
    for (int i = 0; i < count_; ++i)
        if (table_[i])
            table_[i]->release();
    delete[] table_;
    current_ = nullptr;
    count_ = count;
    // The trailing parentheses set every slot to null, which the release loops and getState rely
    // on for unregistered indices.
    table_ = new kvFSMState*[count]();
}

kvFSMState* kvFSM::getState(int index) const {
    if (index < 0 || index >= count_)
        return nullptr;
    return table_[index];
}

kvFSMState* kvFSM::registrationFSM(int index, kvFSMProtocol* owner, SEL_FSMCallback enter,
                                   SEL_FSMCallback exit, SEL_FSMCallback update) {
    if (index < 0 || index >= count_)
        return nullptr;
    kvFSMState* state = kvFSMState::create();
    // The table holds its own reference, released on replacement, on a new initializeFSM and in
    // the destructor.
    state->retain();
    state->setDoEnter(owner, enter);
    state->setDoExit(owner, exit);
    state->setUpdate(owner, update);
    if (table_[index]) {
        // Replacing the current state moves current_ to the new object before the old one is
        // released, so it does not dangle.
        if (current_ == table_[index])
            current_ = state;
        table_[index]->release();
    }
    table_[index] = state;
    // The first state registered becomes current without its enter callback being run; jumpState
    // can run it.
    if (!current_)
        current_ = state;
    return state;
}

kvFSMState* kvFSM::registrationFSM(int index, const std::string& name, kvFSMProtocol* owner,
                                   SEL_FSMCallback enter, SEL_FSMCallback exit, SEL_FSMCallback update) {
    kvFSMState* state = registrationFSM(index, owner, enter, exit, update);
    if (state)
        state->setString(name);
    return state;
}

// Register both states before linking them. An unknown source is ignored, while an unknown target
// is stored as null and the event then leads nowhere.
void kvFSM::setNormalState(int from, int event, int to) {
    if (kvFSMState* source = getState(from))
        source->addTransition(event, getState(to));
}

// Event 0 stands for a true decision and event 1 for false: with (2, 3, 4), state 2 goes to 3 on
// true and to 4 on false.
void kvFSM::setDecisionState(int from, int a, int b) {
    if (kvFSMState* source = getState(from))
        source->addTransition(0, getState(a), 1, getState(b));
}

void kvFSM::setDecisionSelector(int index, eng::Ref* object, SEL_FSMDecision selector) {
    if (kvFSMState* state = getState(index))
        state->setDecision(object, selector);
}

// Exit still sees the old state as current. The new one is set before its enter callback, so that
// callback can fire an event of its own.
void kvFSM::switchTo(kvFSMState* target) {
    if (current_)
        current_->runExit();
    current_ = target;
    target->runEnter();
}

kvFSMState* kvFSM::changeTransition(int event) {
    if (pendingEvent_ != -1 || !current_)
        return nullptr;
    kvFSMState* target = current_->changeTransition(event);
    if (!target)
        return nullptr;
    switchTo(target);
    // Returns current_ rather than target, because the enter callback may already have moved on to
    // another state.
    return current_;
}

// Keeps the event and fires it once after the delay. The returned state is only a forecast from
// the present state: the target is looked up again when the timer runs. Event -1 cannot be used,
// as it marks that nothing is waiting.
kvFSMState* kvFSM::changeTransition(int event, float delay) {
    if (pendingEvent_ != -1)
        return nullptr;
    pendingEvent_ = event;
    eng::Director::instance()->getScheduler()->schedule(eng_schedule_selector(kvFSM::willChangeState), this,
                                                        0.0f, 0, delay, false);
    return current_ ? current_->changeTransition(event) : nullptr;
}

void kvFSM::changeTransition(eng::Ref* object) {
    if (auto* value = dynamic_cast<eng::Integer*>(object))
        changeTransition(value->getValue());
}

void kvFSM::willChangeState(float /*dt*/) {
    if (pendingEvent_ == -1)
        return;
    kvFSMState* target = current_ ? current_->changeTransition(pendingEvent_) : nullptr;
    // Cleared before the switch; otherwise events fired from the exit or enter callbacks would be
    // refused.
    pendingEvent_ = -1;
    if (target)
        switchTo(target);
}

void kvFSM::recheckChangeState(float dt) {
    // The one-shot is spent now; left pending, it would keep its old time for the next event.
    eng::Director::instance()->getScheduler()->unschedule(eng_schedule_selector(kvFSM::willChangeState),
                                                          this);
    willChangeState(dt);
}

void kvFSM::updateState(float /*dt*/) {
    kvFSMState* state = current_;
    if (!state)
        return;
    state->runUpdate();
    if (!state->hasDecision())
        return;
    // Only states with a decision move by themselves, after their update callback has run.
    int event = state->runDecision() ? 0 : 1;
    if (kvFSMState* target = state->changeTransition(event))
        switchTo(target);
}

void kvFSM::automaticUpdateState() {
    eng::Director::instance()->getScheduler()->schedule(eng_schedule_selector(kvFSM::updateState), this,
                                                        kTickInterval, eng::Scheduler::kRepeatForever, 0.0f,
                                                        false);
}

void kvFSM::stopAutoUpdate() {
    eng::Director::instance()->getScheduler()->unschedule(eng_schedule_selector(kvFSM::updateState), this);
}

// Enters a state directly, without a transition and without running the old state's exit callback.
void kvFSM::jumpState(int index) {
    kvFSMState* state = getState(index);
    if (!state)
        return;
    current_ = state;
    state->runEnter();
}
