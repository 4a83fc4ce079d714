// Building a wave's monsters from a fixture stage record and the monster tables, the gauge's HP and
// turn counter, drops and rewards, touches, and the rows that cannot make a monster.

#include "MonsterFixture.h"

#include "battle/kvSkillDebuffIconLayer.h"
#include "framework/PopNumber.h"
#include "framework/kvGaugeSprite.h"

#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"

#include <cmath>

namespace {

// Builds waves from stage records and table rows, checks the monsters, gauges and rewards that
// come out, then feeds them damage, turns and taps. Each test loads its stage before adding
// monsters; addWave fills a whole wave, while addMonster on a chosen node serves where the
// position or a null result matters. The monster manager is shared, so a test that builds several
// waves calls clearMonster between them. Damage goes in through the gauge, and deadCheck
// afterwards deals with the fallen monsters and their rewards.
class MonsterWave : public MonsterFixture {};

// Returns the texture key of the first sprite child that has a texture and sits above the view's
// origin; other sprites and plain nodes are passed over.
std::string layoutOf(const MonsterInfomation* m) {
    // The view's file is not kept; its body picture tells the rows apart.
    for (eng::Node* child : m->getMonsterLayer()->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getTexture() && s->getPositionY() > 0)
            return s->getTexture()->getKey();
    return "";
}

TEST_F(MonsterWave, FixtureStageBuildsEachMonsterWithItsRowDropsAndGauge) {
    // addWave counts waves from 0, so addWave(1) below is wave 2 and addWave(2, true) is wave 3.
    loadStage(fixtureStage("1102"));
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();

    // Wave 2: mobs 3, 4 and 5 (no layout: row 381), the rune drop (rank 2) on the second slot.
    std::vector<MonsterInfomation*> wave = addWave(1);
    ASSERT_EQ(wave.size(), 3u);
    for (MonsterInfomation* m : wave)
        ASSERT_NE(m, nullptr);
    EXPECT_EQ(mgr->getMonsterCount(), 3);
    EXPECT_EQ(mgr->getMonsterAtIndex(3), nullptr);
    EXPECT_EQ(layoutOf(wave[0]), "images/MO_003_BODY.png");
    EXPECT_EQ(layoutOf(wave[1]), "images/MO_004_BODY.png") << "row 4 swaps the body sheet";
    EXPECT_EQ(layoutOf(wave[2]), "images/MO_381_BODY.png") << "a row without layout shows row 381";

    // Stage values: HP 200, attack 35, defense 8, gold 15; AttackTurn 2 + WaitTurn 2 shows 4.
    MonsterInfomation* first = wave[0];
    EXPECT_EQ(first->getGaugeLayer()->getMaximumHP(), 200u);
    EXPECT_EQ(first->getPredictedHp(), 200u);
    EXPECT_EQ(first->GetTotalAttackValue(), 35);
    EXPECT_EQ(first->GetTotalDefenseValue(), 8u);
    EXPECT_EQ(first->getAttribute(), 3);
    // The first countdown is longer than the later ones: it shows 2 + 2 = 4, while the maximum it
    // restarts from stays AttackTurn, 2.
    EXPECT_EQ(first->getGaugeLayer()->getTurn(), 4);
    EXPECT_EQ(first->getGaugeLayer()->getMaximumTurn(), 2);
    EXPECT_EQ(first->getGaugeLayer()->getTurnNumber()->getValue(), 4u);
    EXPECT_EQ(first->getMonsterLayer()->getReward(REWARD_GOLD), 15u);
    // The effect hangs on the shared effects node, not in the monster's view, and stays hidden
    // until its monster attacks.
    EXPECT_EQ(first->getMonsterLayer()->getDamageEffectLayer()->getParent(), damageEffects);
    EXPECT_FALSE(first->getMonsterLayer()->getDamageEffectLayer()->isVisible());
    // y_offset 10 at scale 1, aim_y 90 above it.
    EXPECT_FLOAT_EQ(first->getMonsterLayer()->getPositionY(), 10.0f);
    EXPECT_FLOAT_EQ(first->getAimNode()->getPositionY(), 100.0f);
    EXPECT_EQ(first->getMonsterLayer()->getUserObject(), first->getGaugeLayer());
    EXPECT_TRUE(first->getMonsterLayer()->isVisible());

    EXPECT_TRUE(battle->isRewardPending());
    for (int i = 0; i < 3; ++i) {
        kvMonsterLayer* v = wave[static_cast<std::size_t>(i)]->getMonsterLayer();
        EXPECT_EQ(v->getReward(REWARD_DROP_RUNE), i == 1 ? 1u : 0u) << i;
        EXPECT_EQ(v->getReward(REWARD_DROP_GOLD), 0u) << i;
        EXPECT_EQ(v->getRewardEffect(REWARD_DROP_RUNE) != nullptr, i == 1) << i;
    }

    // A wave is cleared before the next: wave 3's boss puts its gauge on the skill-active node.
    mgr->clearMonster();
    // Cleared by hand, so the check at the end proves that wave 3's own drop set it.
    battle->setRewardPending(false);
    EXPECT_EQ(mgr->getMonsterCount(), 0);
    std::vector<MonsterInfomation*> boss = addWave(2, true);
    ASSERT_EQ(boss.size(), 1u);
    ASSERT_NE(boss[0], nullptr);
    EXPECT_EQ(boss[0]->getGaugeLayer()->getParent(), skillActive);
    // The boss gauge sits at the origin of its own node and is not placed above the monster by
    // gauge_y.
    EXPECT_EQ(boss[0]->getGaugeLayer()->getPosition(), eng::Point(0, 0));
    EXPECT_FLOAT_EQ(boss[0]->getTouchScale(), 1.2f);
    // The drop of wave 3 (kind 1, value 2) sits on slot 0.
    EXPECT_EQ(boss[0]->getMonsterLayer()->getReward(REWARD_DROP_GOLD), 2u);
    EXPECT_TRUE(battle->isRewardPending());
}

TEST_F(MonsterWave, DropsLandOnlyOnTheirSlotAndOddKindsGiveNone) {
    // Kind 1 gives its value as gold, so 70 is 70. Kind 2 gives one rune, but only for ranks 1 to
    // 6, so 0 and 7 on either side give nothing, as does kind 3.
    struct Case {
        const char* name;
        int kind, value, rank;
        unsigned long gold, rune;
    } cases[] = {
        {"gold", 1, 70, 0, 70, 0},      {"rune rank 6", 2, 1, 6, 0, 1}, {"rune rank 1", 2, 1, 1, 0, 1},
        {"rune rank 0", 2, 1, 0, 0, 0}, {"rune rank 7", 2, 1, 7, 0, 0}, {"unknown kind", 3, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        kvMonsterMgr::sharedInstance()->clearMonster();
        battle->setRewardPending(false);
        loadStage(stageOf({{}, {}, {}}, 1, c.kind, c.value, c.rank));
        std::vector<MonsterInfomation*> wave = addWave();
        ASSERT_EQ(wave.size(), 3u) << c.name;
        for (int i = 0; i < 3; ++i) {
            kvMonsterLayer* v = wave[static_cast<std::size_t>(i)]->getMonsterLayer();
            EXPECT_EQ(v->getReward(REWARD_DROP_GOLD), i == 1 ? c.gold : 0u) << c.name << " slot " << i;
            EXPECT_EQ(v->getReward(REWARD_DROP_RUNE), i == 1 ? c.rune : 0u) << c.name << " slot " << i;
        }
        // True even for the rows that gave nothing, so the flag alone does not prove that a reward
        // exists.
        EXPECT_TRUE(battle->isRewardPending()) << c.name << ": set whenever the slot matches";
    }
}

TEST_F(MonsterWave, DefeatShowsTheRewardsOfThatMonsterOnly) {
    // Gold of their own, 10 and 20, and a kind 1 drop worth 70 on slot 1. The different amounts
    // show whose gold was counted.
    loadStage(stageOf({{.gold = 10}, {.gold = 20}}, 1, 1, 70));
    std::vector<MonsterInfomation*> wave = addWave();
    ASSERT_EQ(wave.size(), 2u);
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    wave[1]->SetAimTargetVisible(true);
    ASSERT_NE(wave[1]->getMonsterLayer()->getAimMarker(), nullptr);
    EXPECT_TRUE(wave[1]->getMonsterLayer()->getAimMarker()->isVisible());
    wave[1]->getGaugeLayer()->getoutDamage(5000);
    // False while any monster still lives; the later check with both of them down gives true.
    EXPECT_FALSE(mgr->deadCheck());
    EXPECT_FALSE(wave[1]->getMonsterLayer()->getAimMarker()->isVisible()) << "a fallen monster is no target";
    EXPECT_TRUE(wave[1]->getIsDead());
    EXPECT_FALSE(wave[0]->getIsDead());
    EXPECT_EQ(battle->goldGained(), 20u) << "the monster's own gold at once";
    ASSERT_NE(wave[1]->getMonsterLayer()->getRewardEffect(REWARD_DROP_GOLD), nullptr);
    EXPECT_TRUE(wave[1]->getMonsterLayer()->getRewardEffect(REWARD_DROP_GOLD)->isVisible());
    EXPECT_TRUE(wave[1]->getMonsterLayer()->getRewardEffect(REWARD_GOLD)->isVisible());
    EXPECT_FALSE(wave[0]->getMonsterLayer()->getRewardEffect(REWARD_DROP_GOLD)->isVisible());
    // Collecting the drop adds its gold; a second dead check counts nothing twice.
    wave[1]->getMonsterLayer()->showReward(REWARD_DROP_GOLD, false);
    EXPECT_EQ(battle->goldGained(), 90u);
    EXPECT_FALSE(mgr->deadCheck());
    EXPECT_EQ(battle->goldGained(), 90u);

    std::vector<MonsterInfomation*> alive;
    mgr->getAliveMonster(alive, 0);
    EXPECT_EQ(alive, std::vector<MonsterInfomation*>{wave[0]});
    wave[0]->getGaugeLayer()->getoutDamage(1000);
    EXPECT_TRUE(mgr->deadCheck());
    EXPECT_FALSE(mgr->checkAliveMonster());

    // A rune drop counts one rune when collected.
    mgr->clearMonster();
    loadStage(stageOf({{}}, 0, 2, 1, 3));
    MonsterInfomation* rune = addWave()[0];
    rune->getGaugeLayer()->getoutDamage(5000);
    mgr->deadCheck();
    EXPECT_TRUE(rune->getMonsterLayer()->getRewardEffect(REWARD_DROP_RUNE)->isVisible());
    rune->getMonsterLayer()->showReward(REWARD_DROP_RUNE, false);
    EXPECT_EQ(battle->runeGained(), 1u);
}

TEST_F(MonsterWave, AliveListsFilterByHpOrPredictedHp) {
    loadStage(stageOf({{.hp = 100}, {.hp = 101}, {.hp = 1}, {.hp = 500}}));
    std::vector<MonsterInfomation*> wave = addWave();
    ASSERT_EQ(wave.size(), 4u);
    wave[3]->getGaugeLayer()->getoutDamage(500);
    // Predicted and current HP are separate: wave[1] is alive but predicted dead, and wave[3] is
    // down but its prediction still stands, because getoutDamage does not lower it. The two kinds
    // of list must differ in exactly these two.
    wave[1]->setPredictedHp(0);
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    std::vector<MonsterInfomation*> out;
    // The limit is inclusive, so 100 and 1 pass and 101 does not. A limit of 0, as in the next
    // call, means no limit, yet the fallen wave[3] stays out.
    mgr->getAliveMonster(out, 100);
    EXPECT_EQ(out, (std::vector<MonsterInfomation*>{wave[0], wave[2]}));
    out.clear();
    mgr->getAliveMonster(out, 0);
    EXPECT_EQ(out, (std::vector<MonsterInfomation*>{wave[0], wave[1], wave[2]}));
    out.clear();
    // Goes by the predicted HP, so the fallen wave[3] comes back in and the living wave[1] drops
    // out.
    mgr->getAliveMonsterNextTurn(out, 0);
    EXPECT_EQ(out, (std::vector<MonsterInfomation*>{wave[0], wave[2], wave[3]}));
}

TEST_F(MonsterWave, GaugeShowsHpPercentWithASliverAtOnePercent) {
    // 1000 - 995 leaves 5, which is 0.5 %, but the bar shows 1 % as long as HP remains. Damage of
    // 2000 stops at 0. A maximum of 0 is taken as 1, which gives 1 HP left and a full bar.
    struct Case {
        unsigned long max, damage, left;
        float percent;
    } cases[] = {
        {1000, 1000, 0, 0.0f}, {1000, 1, 999, 99.9f}, {1000, 995, 5, 1.0f},
        {1000, 2000, 0, 0.0f}, {0, 0, 1, 100.0f},
    };
    loadStage(stageOf({{}}));
    kvMonsterGaugeLayer* gauge = addWave()[0]->getGaugeLayer();
    for (const Case& c : cases) {
        // Also refills the current HP: the second row gets 999 from a gauge that the first row
        // emptied.
        gauge->setMaximumHP(c.max);
        gauge->getoutDamage(c.damage);
        EXPECT_EQ(gauge->getCurrentHP(), c.left) << c.max << " - " << c.damage;
        EXPECT_NEAR(gauge->getTargetPercentage(), c.percent, 1e-3) << c.max << " - " << c.damage;
        // The target percentage is set at once, while the bar needs kBarSeconds to get there; the
        // extra 0.05 s gives it a few frames to spare.
        h.advance(kvMonsterGaugeLayer::kBarSeconds + 0.05);
        EXPECT_NEAR(gauge->getGauge()->getBar()->getPercentage(), c.percent, 1e-3)
            << "the bar runs there in 0.3 s";
        // The number shows the whole damage, 2000 in the fourth row, though only 1000 HP were
        // there to lose.
        EXPECT_EQ(gauge->getDamageNumber()->getValue(), c.damage);
    }
}

TEST_F(MonsterWave, TurnCounterPulsesAtOneAndRestartsAfterItsAttack) {
    // The slow one starts at 3 + 2 = 5 and counts 4, 3, 2, 1, 0, so it attacks in phase 5; it
    // restarts at 3 and reaches 0 again in phase 8. The fast one starts at 1 + 0 = 1 and is at 0
    // after each countdown.
    loadStage(stageOf({{.attackTurn = 3, .waitTurn = 2}, {.attackTurn = 1, .waitTurn = 0}}));
    std::vector<MonsterInfomation*> wave = addWave();
    ASSERT_EQ(wave.size(), 2u);
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    PopNumber* number = wave[0]->getGaugeLayer()->getTurnNumber();
    ASSERT_NE(number, nullptr);

    // Monster phases 1 to 8 (turn down, then restart at the next player turn): attacks come in the
    // fifth phase and then every third; AttackTurn 1 attacks in every phase.
    std::vector<int> attacksSlow, attacksFast;
    for (int phase = 1; phase <= 8; ++phase) {
        // The zeros have to be read between the two manager calls: monsterTurnDown counts down,
        // and monsterZeroTurnCheck puts the monsters at 0 back to their AttackTurn.
        mgr->monsterTurnDown();
        if (wave[0]->getTurn() == 0)
            attacksSlow.push_back(phase);
        if (wave[1]->getTurn() == 0)
            attacksFast.push_back(phase);
        // Phases 4 and 7 are the two where the slow monster stands at 1; in the others its number
        // rests at scale 0.8.
        if (wave[0]->getTurn() == 1) {
            h.advance(0.3);
            EXPECT_NE(number->getScale(), 0.8f) << "phase " << phase << ": the last turn pulses";
        } else {
            EXPECT_FLOAT_EQ(number->getScale(), 0.8f) << "phase " << phase;
        }
        mgr->monsterZeroTurnCheck();
    }
    EXPECT_EQ(attacksSlow, (std::vector<int>{5, 8}));
    EXPECT_EQ(attacksFast, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    kvMonsterGaugeLayer* gauge = wave[0]->getGaugeLayer();
    gauge->setTurn(2);
    gauge->turnDown();
    h.advance(0.3);
    EXPECT_NEAR(number->getScale(), 0.7f, 1e-3) << "2 to 1 starts the pulse";
    gauge->turnDown();
    EXPECT_FLOAT_EQ(number->getScale(), 0.8f) << "1 to 0 stops it";
    EXPECT_EQ(number->getValue(), 0u);
    h.advance(0.6);
    EXPECT_FLOAT_EQ(number->getScale(), 0.8f);
    EXPECT_TRUE(mgr->checkActiveMonster());
}

TEST_F(MonsterWave, DebuffIconsTakeSlotsInSkillOrderAndCloseUp) {
    addSkill(30, "BT_MBUFF_FRAME.png", "4");
    addSkill(10, "BT_MBUFF_FRAME.png", "instant");
    addSkill(20, "BT_MBUFF_FRAME.png", "12");
    for (int k = 40; k <= 80; k += 10)
        addSkill(k, "BT_MBUFF_FRAME.png", "1");
    loadStage(stageOf({{}}));
    kvMonsterGaugeLayer* gauge = addWave()[0]->getGaugeLayer();
    // Gives the 1-based slot whose node is the icon's parent, or 0 for a skill without an icon or
    // with one in no slot.
    auto slotOf = [&](int skill) {
        for (int i = 0; i < kvMonsterGaugeLayer::kIconSlots; ++i)
            if (gauge->debuffIcons().count(skill) &&
                gauge->debuffIcons().at(skill)->getParent() == gauge->getIconSlot(i))
                return i + 1;
        return 0;
    };
    // New icons take the next free slot, so 30, 10, 20 stand in the order they came, not by
    // number.
    for (int skill : {30, 10, 20})
        gauge->AddDebuffIcon(skill);
    EXPECT_EQ(slotOf(30), 1);
    EXPECT_EQ(slotOf(10), 2);
    EXPECT_EQ(slotOf(20), 3);
    EXPECT_EQ(gauge->debuffIcons().at(10)->getShownTurns(), 0u) << "\"instant\" shows 0";
    EXPECT_EQ(gauge->debuffIcons().at(20)->getShownTurns(), 12u);
    EXPECT_TRUE(gauge->debuffIcons().at(20)->getTurn2Sprite()->isVisible());
    EXPECT_FALSE(gauge->debuffIcons().at(30)->getTurn2Sprite()->isVisible());
    // The same count again draws nothing new.
    kvSkillDebuffIconLayer* twelve = gauge->debuffIcons().at(20);
    eng::Texture2D* units = twelve->getTurnSprite()->getTexture();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->getKey(), "NUM_COMMON_2.png");
    EXPECT_EQ(twelve->getTurn2Sprite()->getTexture()->getKey(), "NUM_COMMON_1.png");
    // The icon's own texture serves as a marker on the digit sprite: if SetTurn(12) drew again,
    // the digit would replace it. 7 does draw, and hides the tens.
    eng::Texture2D* marker = twelve->getIconSprite()->getTexture();
    twelve->getTurnSprite()->setTexture(marker);
    twelve->SetTurn(12);
    EXPECT_EQ(twelve->getTurnSprite()->getTexture(), marker);
    twelve->SetTurn(7);
    EXPECT_EQ(twelve->getTurnSprite()->getTexture()->getKey(), "NUM_COMMON_7.png");
    EXPECT_FALSE(twelve->getTurn2Sprite()->isVisible());
    gauge->RemoveDebuffIcon(10);
    // Removal lays the remaining icons out afresh by skill number, so 20 now comes before 30
    // though it was added later.
    EXPECT_EQ(slotOf(20), 1);
    EXPECT_EQ(slotOf(30), 2);
    EXPECT_EQ(gauge->debuffIcons().size(), 2u);

    // Six shown; a seventh skill gets no icon and nothing breaks.
    for (int k = 40; k <= 80; k += 10)
        gauge->AddDebuffIcon(k);
    // 20 and 30 are still there, so 40, 50, 60 and 70 fill the six slots and 80 finds none.
    EXPECT_EQ(gauge->debuffIcons().size(), 6u);
    EXPECT_EQ(gauge->debuffIcons().count(80), 0u);
    gauge->SetDebuffIconTurn(80, 3);
    gauge->RemoveDebuffIcon(80);
    gauge->RemoveAllDebuffIcon();
    EXPECT_TRUE(gauge->debuffIcons().empty());
}

TEST_F(MonsterWave, TapFindsTheMonsterUnderItsScaledTouchArea) {
    loadStage(stageOf({{.mobIdx = 1}, {.mobIdx = 6}}));
    eng::Node* left = waveNode(150, 500);
    eng::Node* right = waveNode(450, 500);
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    MonsterInfomation* small = mgr->addMonster(left, 0, 0, 1, 1.0f, false);
    MonsterInfomation* big = mgr->addMonster(right, 0, 1, 6, 0.5f, true);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    // Row 1: a 120 × 130 area from (-60, 0) of the view; row 6: 300 × 360 from (-150, 0), at view
    // scale 0.5 and touch scale 0.5 × 1.2.
    EXPECT_EQ(mgr->GetMonster(eng::Point(150 - 59, 501)), small);
    EXPECT_EQ(mgr->GetMonster(eng::Point(150 + 59, 629)), small);
    EXPECT_EQ(mgr->GetMonster(eng::Point(150 + 61, 520)), nullptr);
    const float side = 300 * 0.6f, top = 360 * 0.6f;
    // The left edge follows the view scale, 450 - 75 = 375, but the size follows the touch scale
    // 0.6: 180 wide, so the area ends at 555. With the view scale alone it would end at 525 and
    // the tap at 554 would miss.
    const float x0 = 450 - 150 * 0.5f;
    EXPECT_EQ(mgr->GetMonster(eng::Point(x0 + side - 1, 500 + top - 1)), big);
    EXPECT_EQ(mgr->GetMonster(eng::Point(x0 + side + 1, 510)), nullptr);

    small->getGaugeLayer()->getoutDamage(5000);
    EXPECT_EQ(mgr->GetMonster(eng::Point(150, 520)), nullptr) << "a defeated monster takes no taps";
}

TEST_F(MonsterWave, RandomHitPointStaysInTheBoxAroundTheAimCentre) {
    writeTestLayout("MO_TEST_NOAREA.ccbi",
                    R"({"layout": 1, "root": {"class": "kvMonsterLayer", "size": [0, 0],
        "children": [{"class": "Node", "member": "mFX_Front"}, {"class": "Node", "member": "mShadow"}]},
        "sequences": [], "autoplay": null})");
    sql("INSERT INTO BattleData_Monster (idx, ccbi, y_offset, originalAtlas, modifiedAtlas, aim_x, aim_y, "
        "effect_scale,"
        " gauge_y, boss, AttType) VALUES (950, 'MO_TEST_NOAREA.ccbi', '0', '', '', '0', '50', '1', '100', "
        "'0', '1');");
    loadStage(stageOf({{.mobIdx = 1}, {.mobIdx = 950}}));
    std::vector<MonsterInfomation*> wave = addWave();
    ASSERT_EQ(wave.size(), 2u);
    ASSERT_NE(wave[1], nullptr);

    MonsterInfomation* m = wave[0];
    const eng::Point centre = m->getAimCenter();
    for (int i = 0; i < 200; ++i) {
        const eng::Point p = m->getRandomAimCenter(true);
        // Half of 120 wide and half of 130 high, centred.
        EXPECT_GE(p.x, centre.x - 30.0f);
        // A box of 60 × 65 around the centre gives ±30 and ±32.5; the upper ends are excluded.
        EXPECT_LT(p.x, centre.x + 30.0f);
        EXPECT_GE(p.y, centre.y - 32.5f);
        EXPECT_LT(p.y, centre.y + 32.5f);
        // With false the last drawn point comes back and no new one is drawn.
        EXPECT_EQ(m->getRandomAimCenter(false), p);
    }
    // No touch area: an empty range gives no offset instead of a division by zero.
    EXPECT_EQ(wave[1]->getRandomAimCenter(true), wave[1]->getAimCenter());

    // One seed, one sequence.
    BoardRandom::shared().reseedForDeal();
    // The draws come from the shared generator, so it is reseeded right before each of the two;
    // any other draw in between would shift the sequence.
    const eng::Point a = m->getRandomAimCenter(true);
    BoardRandom::shared().reseedForDeal();
    EXPECT_EQ(m->getRandomAimCenter(true), a);
}

TEST_F(MonsterWave, RowsThatCannotMakeAWholeMonsterAddNothing) {
    // Rows 901 to 906 each spoil one column and keep the rest usable, so a refusal points at that
    // column: a word, a NULL, trailing text, an empty string. Row 907 leads through AttType 8 to
    // an effect layout that does not exist, and attribute 7 gets a gauge row whose monster layout
    // does not exist.
    sql("INSERT INTO BattleData_Monster (idx, ccbi, y_offset, originalAtlas, modifiedAtlas, aim_x, aim_y, "
        "effect_scale,"
        " gauge_y, boss, AttType) VALUES"
        " (901, 'MO_001_EMBERPUP.ccbi', 'abc', '', '', '0', '50', '1', '100', '0', '1'),"
        " (902, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', NULL, '1', '100', '0', '1'),"
        " (903, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', '50', '1.5x', '100', '0', '1'),"
        " (904, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', '50', '1', '', '0', '1'),"
        " (905, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', '50', '1', '100', '0', '9'),"
        " (906, 'MO_MISSING.ccbi', '0', '', '', '0', '50', '1', '100', '0', '1');"
        "INSERT INTO Resource_damage_effect_type (idx, ccbi) VALUES (8, 'NO_SUCH_EFFECT.ccbi');"
        "INSERT INTO BattleData_Monster (idx, ccbi, y_offset, originalAtlas, modifiedAtlas, aim_x, aim_y, "
        "effect_scale,"
        " gauge_y, boss, AttType) VALUES (907, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', '50', '1', '100', "
        "'0', '8');"
        "INSERT INTO Resource_monster_type (idx, boss, monster) VALUES (7, 'BATTLE_BOSS_GAUGE.ccbi', "
        "'NO_GAUGE.ccbi');");
    struct Case {
        const char* name;
        int row, attr;
        bool added;
        const char* body = "images/MO_381_BODY.png"; // the layout's sprite when added
    } cases[] = {
        {"non-numeric y_offset", 901, 1, false},
        {"missing aim_y", 902, 1, false},
        {"trailing text in effect_scale", 903, 1, false},
        {"empty gauge_y", 904, 1, false},
        // The damage effect is the wave set-up's: a monster without one still enters its wave.
        {"no damage-effect row", 905, 1, true, "images/MO_001_BODY.png"},
        {"damage-effect layout missing", 907, 1, true, "images/MO_001_BODY.png"},
        {"no gauge row for the attribute", 1, 6, false},
        {"gauge layout missing", 1, 7, false},
        {"missing monster layout falls back", 906, 1, true},
    };
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    for (const Case& c : cases) {
        mgr->clearMonster();
        loadStage(stageOf({{.mobIdx = c.row, .attr = c.attr}}));
        eng::Node* node = waveNode(300);
        MonsterInfomation* m = mgr->addMonster(node, 0, 0, c.row, 1.0f, false);
        EXPECT_EQ(m != nullptr, c.added) << c.name;
        EXPECT_EQ(mgr->getMonsterCount(), c.added ? 1 : 0) << c.name;
        // All or nothing: a refused monster must not leave a view or gauge behind that the manager
        // does not count.
        if (!c.added)
            EXPECT_EQ(node->getChildrenCount(), 0u) << c.name << ": nothing is left on the wave node";
        else
            EXPECT_EQ(layoutOf(m), c.body) << c.name;
        // Whatever was refused, the wave's tests and the monster turn carry on.
        EXPECT_EQ(mgr->checkAliveMonster(), c.added) << c.name;
        mgr->attackAll();
        mgr->deadCheck();
    }
}

} // namespace
