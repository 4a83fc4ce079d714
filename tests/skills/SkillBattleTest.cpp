// Whole battles on fixed seeds with leader and active skills: each skill changes the trace as it
// should, and the same run gives the same trace.
#include "battleflow/BattleFlowFixture.h"

#include <functional>

namespace {

struct Rows : MonsterFixture {
    using MonsterFixture::Mob;
    using MonsterFixture::stageOf;
};

class SkillBattle : public BattleFlowFixture {
protected:
    // One wave of a red monster that strikes the party every turn.
    static SAreaInfo hardStage(unsigned attack, unsigned hp = 3000) {
        return Rows::stageOf({{.attr = 1, .attackTurn = 1, .hp = hp, .attack = attack}});
    }
    std::string play(const SAreaInfo& stage, double seconds = 120) {
        trace.str("");
        startStage(stage);
        BattlePlayer p = player();
        p.setStopState(kvBattleFSM::kAllClear);
        p.play(seconds);
        const std::string text = trace.str();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        return text;
    }
    // Plays twice: the same trace both times.
    std::string playTwice(const SAreaInfo& stage, double seconds = 120) {
        const std::string first = play(stage, seconds);
        EXPECT_EQ(play(stage, seconds), first);
        return first;
    }
    void noSkills() {
        for (auto& [handle, c] : party.owned) {
            c.activeSkill = 0;
            c.leaderSkill = 0;
        }
    }
};

bool has(const std::string& trace, const std::string& line) {
    return trace.find(line) != std::string::npos;
}

TEST_F(SkillBattle, LeaderSkillsChangeTheHitsOnTheParty) {
    noSkills();
    const std::string plain = play(hardStage(300), 60);
    EXPECT_TRUE(has(plain, "turn 1: party HP 1400 -> 1100")) << plain;
    EXPECT_FALSE(has(plain, "counter-attack"));

    party.owned[1].leaderSkill = 8; // red and blue hits cut by 30%
    const std::string cut = playTwice(hardStage(300), 60);
    EXPECT_TRUE(has(cut, "leader skill: Stone Skin (1 units)")) << cut;
    EXPECT_TRUE(has(cut, "turn 1: party HP 1400 -> 1190")) << cut;

    // A fifth off and a 50% counter of the damage taken, on the board generator's seeded rolls.
    party.owned[1].leaderSkill = 1;
    const std::string counter = playTwice(hardStage(300), 60);
    EXPECT_TRUE(has(counter, "turn 1: party HP 1400 -> 1160")) << counter;
    EXPECT_TRUE(has(counter, "turn 1: counter-attack of slot 1 on monster 1: damage 240, HP left 2760"))
        << counter;
    EXPECT_FALSE(has(counter, "turn 3: counter-attack")) << "the roll of turn 3 misses";

    // Will of life at half HP: a lethal hit from full HP leaves 1.
    party.owned[1].leaderSkill = 5;
    const std::string saved = playTwice(hardStage(1500), 30);
    EXPECT_TRUE(has(saved, "leader settings: will of life 0.50")) << saved;
    EXPECT_TRUE(has(saved, "turn 1: party HP 1400 -> 1")) << saved;
    noSkills();
    const std::string fallen = play(hardStage(1500), 30);
    EXPECT_TRUE(has(fallen, "turn 1: party HP 1400 -> 0")) << fallen;
}

TEST_F(SkillBattle, ActiveSkillsHitMonstersChangeBlocksAndBuffTheParty) {
    noSkills();
    party.owned[1].activeSkill = 123; // every red enemy
    party.owned[2].activeSkill = 122; // green blocks turn red
    party.owned[4].activeSkill = 120; // red cards attack 1.5 times harder
    const std::string t = playTwice(Rows::stageOf({{.attr = 1, .hp = 3000}, {.attr = 2, .hp = 3000}}), 40);
    EXPECT_TRUE(has(t, "turn 2: uses \"Ember Rain\"")) << t;
    EXPECT_TRUE(has(t, "turn 2: \"Ember Rain\": monster 1 HP 3000 -> 2000")) << t;
    EXPECT_FALSE(has(t, "\"Ember Rain\": monster 2")) << "the silver one is not a target";
    EXPECT_TRUE(has(t, "turn 3: \"Kindle\": blocks of kind 3: 7 -> 0")) << t;
    EXPECT_TRUE(has(t, "turn 4: \"War Cry\": party buff 32768 for 3 turns, icon BT_BUFF_ICON_1.png")) << t;
}

} // namespace
