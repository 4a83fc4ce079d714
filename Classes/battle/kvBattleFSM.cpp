#include "battle/kvBattleFSM.h"

namespace {
kvBattleFSM* g_fsm = nullptr;
}

kvBattleFSM* kvBattleFSM::sharedInstance() {
    if (!g_fsm)
        g_fsm = new kvBattleFSM();
    return g_fsm;
}

void kvBattleFSM::EnableCreateInstance() {
    DeleteInstance();
}

void kvBattleFSM::DeleteInstance() {
    delete g_fsm;
    g_fsm = nullptr;
}

void kvBattleFSM::changeTransition(int event) {
    transitions_.push_back(event);
}
