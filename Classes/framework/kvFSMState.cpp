/*
 * Holds one state's callbacks and its linked list of transitions. Each callback is stored as an
 * object and a member function, and the run methods do nothing when either is null. Looking up a
 * transition only returns the target; the caller carries out the switch.
 */
#include "framework/kvFSMState.h"

kvFSMState* kvFSMState::create() {
    auto* s = new kvFSMState();
    s->autorelease();
    return s;
}

kvFSMState::~kvFSMState() {
    // Frees the list entries only and leaves the target states alone; next is read before its
    // entry is deleted.
    Transition* t = first_;
    while (t) {
        Transition* next = t->next;
        delete t;
        t = next;
    }
}

namespace {
// kvFSMProtocol does not derive from eng::Ref, so this casts across to the owner's other base. An
// owner without that base gives null, and its callbacks are then skipped.
eng::Ref* objectOf(kvFSMProtocol* owner) {
    return dynamic_cast<eng::Ref*>(owner);
}
} // namespace

void kvFSMState::setDoEnter(kvFSMProtocol* owner, SEL_FSMCallback fn) {
    enterOwner_ = objectOf(owner);
    enter_ = fn;
}

void kvFSMState::setDoExit(kvFSMProtocol* owner, SEL_FSMCallback fn) {
    exitOwner_ = objectOf(owner);
    exit_ = fn;
}

void kvFSMState::setUpdate(kvFSMProtocol* owner, SEL_FSMCallback fn) {
    updateOwner_ = objectOf(owner);
    update_ = fn;
}

void kvFSMState::setDecision(eng::Ref* object, SEL_FSMDecision fn) {
    decisionObject_ = object;
    decision_ = fn;
}

// Appends at the tail, which keeps the order of adding that the lookup depends on when an event
// occurs twice.
void kvFSMState::addTransition(int event, kvFSMState* target) {
    auto* t = new Transition{event, target, nullptr};
    if (last_)
        last_->next = t;
    else
        first_ = t;
    last_ = t;
}

void kvFSMState::addTransition(int event1, kvFSMState* target1, int event2, kvFSMState* target2) {
    addTransition(event1, target1);
    addTransition(event2, target2);
}

kvFSMState* kvFSMState::changeTransition(int event) const {
    for (const Transition* t = first_; t; t = t->next)
        if (t->event == event)
            return t->target;
    return nullptr;
}

void kvFSMState::runEnter() {
    if (hasEnter())
        (enterOwner_->*enter_)();
}

void kvFSMState::runExit() {
    if (hasExit())
        (exitOwner_->*exit_)();
}

void kvFSMState::runUpdate() {
    if (hasUpdate())
        (updateOwner_->*update_)();
}

bool kvFSMState::runDecision() {
    // Without a decision this is false, the same as a decision that says no; hasDecision tells
    // them apart.
    return hasDecision() && (decisionObject_->*decision_)();
}
