#pragma once

#include "framework/kvFSMProtocol.h"
#include "framework/kvFSMState.h"

#include "eng/base/Ref.h"

#include <string>

// A finite state machine whose states call member functions of their owners. Events are fired at
// once, once after a delay (one waiting at a time), or come from the current state's decision on
// each tick.
class kvFSM : public eng::Ref {
public:
    static kvFSM* create();
    kvFSM() = default;
    ~kvFSM() override;

    void initializeFSM(int count, int unused);
    kvFSMState* registrationFSM(int index, kvFSMProtocol* owner, SEL_FSMCallback enter, SEL_FSMCallback exit,
                                SEL_FSMCallback update);
    kvFSMState* registrationFSM(int index, const std::string& name, kvFSMProtocol* owner,
                                SEL_FSMCallback enter, SEL_FSMCallback exit, SEL_FSMCallback update);
    void setNormalState(int from, int event, int to);
    void setDecisionState(int from, int a, int b);
    void setDecisionSelector(int index, eng::Ref* object, SEL_FSMDecision selector);

    kvFSMState* changeTransition(int event);
    kvFSMState* changeTransition(int event, float delay);
    // For call-with-object actions: the object is an integer object carrying the event.
    void changeTransition(eng::Ref* object);

    void willChangeState(float dt);
    void recheckChangeState(float dt);
    void updateState(float dt);
    void automaticUpdateState();
    void stopAutoUpdate();
    void jumpState(int index);

    kvFSMState* getCurrentState() const { return current_; }
    kvFSMState* getState(int index) const;
    int getPendingEvent() const { return pendingEvent_; }
    int getStateCount() const { return count_; }

private:
    void switchTo(kvFSMState* target);

    int count_ = 0;
    kvFSMState* current_ = nullptr;
    kvFSMState** table_ = nullptr;
    int pendingEvent_ = -1;
};
