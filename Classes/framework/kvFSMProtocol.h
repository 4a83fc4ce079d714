#pragma once

class kvFSM;

// Owner of states of a kvFSM: it is handed the machine it belongs to, and its member functions
// are the states' enter, exit and update callbacks.
class kvFSMProtocol {
public:
    virtual ~kvFSMProtocol() = default;
    virtual void setFSM(kvFSM* fsm) = 0;
};

using SEL_FSMCallback = void (kvFSMProtocol::*)();

// An owner's member function taken as a state callback; the owner class derives from kvFSMProtocol.
#define fsm_selector(f) static_cast<SEL_FSMCallback>(&f)
