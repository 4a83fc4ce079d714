#pragma once

#include "framework/kvFSMProtocol.h"

#include "eng/base/Ref.h"

#include <string>

// A decision: a bool member function of any engine object, asked on every tick.
using SEL_FSMDecision = bool (eng::Ref::*)();
#define fsm_decision_selector(f) static_cast<SEL_FSMDecision>(&f)

// One state of a kvFSM. It owns its transition list but not its owners, the decision object or
// the states its transitions lead to.
class kvFSMState : public eng::Ref {
public:
    static kvFSMState* create();
    ~kvFSMState() override;

    void setDoEnter(kvFSMProtocol* owner, SEL_FSMCallback fn);
    void setDoExit(kvFSMProtocol* owner, SEL_FSMCallback fn);
    void setUpdate(kvFSMProtocol* owner, SEL_FSMCallback fn);
    void setDecision(eng::Ref* object, SEL_FSMDecision fn);
    void setString(const std::string& name) { name_ = name; }
    const std::string& getString() const { return name_; }

    void addTransition(int event, kvFSMState* target);
    void addTransition(int event1, kvFSMState* target1, int event2, kvFSMState* target2);
    // The target of the first transition added for the event, or null.
    kvFSMState* changeTransition(int event) const;

    bool hasEnter() const { return enterOwner_ && enter_; }
    bool hasExit() const { return exitOwner_ && exit_; }
    bool hasUpdate() const { return updateOwner_ && update_; }
    bool hasDecision() const { return decisionObject_ && decision_; }
    void runEnter();
    void runExit();
    void runUpdate();
    bool runDecision();

private:
    kvFSMState() = default;

    struct Transition {
        int event;
        kvFSMState* target;
        Transition* next;
    };

    eng::Ref* enterOwner_ = nullptr;
    SEL_FSMCallback enter_ = nullptr;
    eng::Ref* exitOwner_ = nullptr;
    SEL_FSMCallback exit_ = nullptr;
    eng::Ref* updateOwner_ = nullptr;
    SEL_FSMCallback update_ = nullptr;
    eng::Ref* decisionObject_ = nullptr;
    SEL_FSMDecision decision_ = nullptr;
    Transition* first_ = nullptr;
    Transition* last_ = nullptr;
    std::string name_;
};
