#include "battle/kvBattleFSM.h"

#include "battle/kvBattleLayer.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"

#include <algorithm>

namespace {
kvBattleFSM* g_fsm = nullptr;
bool g_deleted = false;
} // namespace

kvBattleFSM* kvBattleFSM::sharedInstance() {
    if (!g_fsm)
        g_fsm = new kvBattleFSM();
    return g_fsm;
}

// A new battle starts on a fresh machine.
void kvBattleFSM::EnableCreateInstance() {
    delete g_fsm;
    g_fsm = nullptr;
    g_deleted = false;
}

void kvBattleFSM::DeleteInstance() {
    delete g_fsm;
    g_fsm = nullptr;
    g_deleted = true;
}

bool kvBattleFSM::CanUseInstance() {
    return !g_deleted && g_fsm != nullptr;
}

void kvBattleFSM::changeTransition(int event) {
    transitions_.push_back(event);
}

void kvBattleFSM::changeTransition(int event, float delay) {
    if (!battleLayer_)
        return;
    battleLayer_->runAction(
        eng::Sequence::create({eng::DelayTime::create(std::max(0.0f, delay)), eng::CallFunc::create([event] {
                                   if (CanUseInstance())
                                       sharedInstance()->changeTransition(event);
                               })}));
}
