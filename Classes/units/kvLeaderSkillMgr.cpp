#include "units/kvLeaderSkillMgr.h"

namespace {
kvLeaderSkillMgr* g_leaders = nullptr;
} // namespace

kvLeaderSkillMgr* kvLeaderSkillMgr::sharedInstance() {
    if (!g_leaders)
        g_leaders = new kvLeaderSkillMgr();
    return g_leaders;
}

void kvLeaderSkillMgr::EnableCreateInstance() {}

void kvLeaderSkillMgr::DeleteInstance() {
    delete g_leaders;
    g_leaders = nullptr;
}

kvLeaderSkill* kvLeaderSkillMgr::GetLeaderSkill(int) const {
    return nullptr;
}
