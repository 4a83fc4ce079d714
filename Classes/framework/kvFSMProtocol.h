#pragma once

class kvFSM;

// Owner of states of a kvFSM: it is handed the machine it belongs to, and its member functions
// are the states' enter, exit and update callbacks.
class kvFSMProtocol {
public:
    virtual ~kvFSMProtocol() = default;
    virtual void setFSM(kvFSM* fsm) = 0;
};

#include "eng/base/Selectors.h"

// A state callback: a member function of the owner, which is an engine object as well as a
// kvFSMProtocol (it is called on the owner's engine-object part, like every engine selector).
using SEL_FSMCallback = eng::SEL_CallFunc;
#define fsm_selector(f) eng_callfunc_selector(f)
