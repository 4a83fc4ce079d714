#include "units/kvActiveSkillMgr.h"

#include "data/kvStaticActiveSkillDB.h"

kvActiveSkillMgr* kvActiveSkillMgr::create(kvBattleCard* owner) {
    auto* mgr = new kvActiveSkillMgr(owner);
    mgr->autorelease();
    return mgr;
}

bool kvActiveSkillMgr::LoadActiveSkillInfo(int skillIndex, STATIC_ACTIVESKILLINFO& info) {
    return kvStaticActiveSkillDB::Instance()->getInfo(skillIndex, info);
}

void kvActiveSkillMgr::loadActiveSkill(int skillIndex, eng::Node* effectLayer, eng::Node* backLayer) {
    loadedSkill_ = skillIndex;
    effectLayer_ = effectLayer;
    backLayer_ = backLayer;
}

void kvActiveSkillMgr::startSkill(int) {
    ++startedSkills_;
}
