#include "battle/kvBattleFSM.h"

#include "battle/kvBattleLayer.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"

#include <algorithm>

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

bool kvBattleFSM::CanUseInstance() {
    return g_fsm != nullptr;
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
