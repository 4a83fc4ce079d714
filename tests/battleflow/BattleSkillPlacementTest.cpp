// An active skill's hit on a monster is placed under the attack-effect node the wave set-up gave that
// monster (the back row's, the middle front positions' or the front row's).
#include "skills/SkillFixture.h"

#include "units/kvActiveSkillLayer.h"
#include "units/kvActiveSkillMgr.h"
#include "units/kvMonsterLayer.h"

namespace {

TEST_F(SkillFixture, AHitOnAMonsterGoesUnderItsAttackEffectNode) {
    activeSkill(210, "one", "damage_1000", "ignore");   // one monster
    activeSkill(211, "mon_R", "damage_1000", "ignore"); // every red monster: a copy on each
    nodes();
    buildParty();
    field->SetBoardLayer(board);
    battle->setPuzzleField(field);
    auto mobs = wave({{.attr = 1, .hp = 5000}, {.attr = 1, .hp = 5000}});
    ASSERT_EQ(mobs.size(), 2u);
    eng::Node* back = eng::Node::create();
    eng::Node* front = eng::Node::create();
    battle->addChild(back);
    battle->addChild(front);
    mobs[0]->getMonsterLayer()->setAttackEffectParent(back);
    mobs[1]->getMonsterLayer()->setAttackEffectParent(front);
    kvActiveSkillMgr* skills = card(0)->getActiveSkillMgr();
    skills->loadSkill(210, attackNode, skillNode);
    skills->loadSkill(211, attackNode, skillNode);

    skills->setAimedMonster(mobs[1]);
    skills->startSkill(210);
    kvActiveSkillLayer* hit = skills->loadedLayers(210)->front();
    EXPECT_EQ(hit->getParent(), front);
    h.advance(2.0);

    skills->startSkill(211);
    EXPECT_EQ(back->getChildrenCount(), 1u) << "the first red monster's copy";
    EXPECT_EQ(front->getChildrenCount(), 2u) << "the one-target hit and the second red monster's copy";
    h.advance(2.0);
}

} // namespace
