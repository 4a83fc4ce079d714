// The monster turn on the virtual clock: attacks one after another, the hit at the end of each damage
// effect, the state machine moved on only by the last attacker; card-hit effects; gauge placement.

#include "MonsterFixture.h"

#include "framework/addLayerFromCCBIReader.h"

#include <algorithm>
#include <map>

namespace {

// Runs monster attack turns frame by frame and checks when each hit lands, what it takes from the
// party HP and that the turn ends exactly once. runTurn starts attackAll and samples effect
// visibility, party HP and the transition count after each frame; the tests compare those times
// with the configured delay and the effect's length. The monster manager and the state machine are
// shared, so a test that runs several turns resets both in between.
class MonsterTurn : public MonsterFixture {
protected:
    // Counts the entries equal to 2 in the whole transition list, so a turn that moves on twice
    // reads as 2 and fails the checks for exactly 1.
    int nextEvents() const {
        const std::vector<int>& events = kvBattleFSM::sharedInstance()->transitions();
        return static_cast<int>(std::count(events.begin(), events.end(), 2));
    }

    // Runs the frames until the state machine has moved on (or maxSeconds), noting for every monster
    // the time its damage effect first showed and the party HP after each frame.
    struct Run {
        // Written once per monster. Look a monster up with count first: operator[] would insert a
        // missing one at 0.0, which reads as a strike at the very start.
        std::map<MonsterInfomation*, double> started;
        double advancedAt = -1;
        std::vector<std::pair<double, unsigned long>> hp;
    };
    // Keeps stepping for all of maxSeconds even after the state machine has moved on, 300 frames
    // for 5.0 s, so a late hit or a second transition still shows afterwards.
    Run runTurn(const std::vector<MonsterInfomation*>& wave, double maxSeconds = 5.0) {
        Run run;
        const long long start = h.framesRun();
        kvMonsterMgr::sharedInstance()->attackAll();
        while ((h.framesRun() - start) / 60.0 < maxSeconds) {
            h.step();
            const double t = static_cast<double>(h.framesRun() - start) / 60.0;
            for (MonsterInfomation* m : wave) {
                kvCCBLayer* effect = m->getMonsterLayer()->getDamageEffectLayer();
                if (effect && effect->isVisible() && !run.started.count(m))
                    run.started[m] = t;
            }
            run.hp.emplace_back(t, battle->getPartyHp());
            if (run.advancedAt < 0 && nextEvents() > 0)
                run.advancedAt = t;
        }
        return run;
    }
};

TEST_F(MonsterTurn, ReadyMonstersStrikeTheDelayApartAndOnlyTheLastMovesTheTurnOn) {
    // Each attack is double the one before, so any set of hits has its own total and a wrong
    // striker would show in the HP.
    loadStage(stageOf({{.attack = 100}, {.attack = 200}, {.attack = 400}, {.attack = 800}}));
    std::vector<MonsterInfomation*> wave = addWave();
    ASSERT_EQ(wave.size(), 4u);
    for (MonsterInfomation* m : wave)
        m->getGaugeLayer()->setTurn(0);
    wave[2]->getGaugeLayer()->setTurn(1); // not ready this turn
    const double d = kvMonsterMgr::attackDelay();
    // The HP is read two frames after each hit. A delay above 0.1 s is more than six frames, so
    // the next hit cannot have landed by then.
    ASSERT_GT(d, 0.1);
    const double hit = sequenceLength(wave[0]->getMonsterLayer()->getDamageEffectLayer(), "start");
    ASSERT_GT(hit, 0.1) << "the damage effects' \"start\" sets when a hit lands";
    const double frame = 1.0 / 60;

    Run run = runTurn(wave);
    ASSERT_EQ(run.started.size(), 3u);
    EXPECT_EQ(run.started.count(wave[2]), 0u);
    EXPECT_NEAR(run.started[wave[0]], 0.0, 2 * frame);
    // Within the frame the delays are rounded to.
    EXPECT_NEAR(run.started[wave[1]] - run.started[wave[0]], d, 1.5 * frame);
    // Two delays, not three: the monster that is not ready leaves no gap.
    EXPECT_NEAR(run.started[wave[3]] - run.started[wave[0]], 2 * d, 1.5 * frame);

    // Each hit lands when its effect ends; the party loses exactly each attack.
    auto hpAt = [&](double t) {
        // Full party HP for times before the first sample, then the last sample not later than t.
        // The samples must be in time order; the 1e-9 absorbs rounding.
        unsigned long v = 5000;
        for (const auto& [when, hp] : run.hp)
            if (when <= t + 1e-9)
                v = hp;
        return v;
    };
    const double t0 = run.started[wave[0]];
    EXPECT_EQ(hpAt(t0 + hit - 2 * frame), 5000u);
    EXPECT_EQ(hpAt(t0 + hit + 2 * frame), 4900u);
    EXPECT_EQ(hpAt(t0 + d + hit + 2 * frame), 4700u);
    EXPECT_EQ(hpAt(t0 + 2 * d + hit + 2 * frame), 3900u);

    EXPECT_EQ(nextEvents(), 1) << "only the last attacker moves the turn on";
    // The last effect starts at 2d and lands at 2d + hit, and one more delay passes before the
    // turn moves on. With d = 0.4 and hit = 0.5 that would be 1.7 s after the first strike.
    EXPECT_NEAR(run.advancedAt - t0, 2 * d + hit + d, 3 * frame);
    EXPECT_FALSE(wave[3]->getIsLastAttacker()) << "cleared once used";
}

TEST_F(MonsterTurn, TheTurnAlwaysEnds) {
    // endsBy is compared only for rows with effect 0, which go through runTurn; the others are
    // judged by the HP in the first frame and by the end state.
    struct Case {
        const char* name;
        const char* delay; // "MONSTER_ATTACK_DELAY"
        int effect;        // the first monster's damage effect: 0 as loaded, 1 none, 2 without "start"
        int ready;         // monsters at turn 0 of two
        double endsBy;     // seconds
        unsigned long hpAfter;
    } cases[] = {
        {"non-numeric delay reads as 0", "soon", 0, 2, 1.0, 5000 - 300},
        {"empty delay", "", 0, 2, 1.0, 5000 - 300},
        {"no damage effect: the hit lands at once", "0.4", 1, 2, 2.0, 5000 - 300},
        {"an effect without \"start\" lands at once", "0.4", 2, 2, 2.0, 5000 - 300},
        {"nobody ready: the turn ends at once", "0.4", 0, 0, 0.1, 5000},
    };
    for (const Case& c : cases) {
        sql(std::string("UPDATE CONFIG SET value = '") + c.delay + "' WHERE name = 'MONSTER_ATTACK_DELAY';");
        kvMonsterMgr::sharedInstance()->clearMonster();
        // nextEvents is compared with 1 in every round, so the transition list has to start empty.
        // The new state machine needs the battle layer again, and the party its 5000 HP.
        kvBattleFSM::EnableCreateInstance();
        kvBattleFSM::sharedInstance()->setBattleLayer(battle);
        battle->setPartyHp(5000);
        loadStage(stageOf({{.attack = 100}, {.attack = 200}}));
        std::vector<MonsterInfomation*> wave = addWave();
        ASSERT_EQ(wave.size(), 2u) << c.name;
        for (int i = 0; i < 2; ++i)
            wave[static_cast<std::size_t>(i)]->getGaugeLayer()->setTurn(i < c.ready ? 0 : 2);
        if (c.effect != 0) {
            kvCCBLayer* still = nullptr;
            if (c.effect == 2) {
                writeTestLayout("FX_TEST_STILL.ccbi",
                                R"({"layout": 1, "root": {"class": "kvCCBLayer", "size": [4, 4]},
                    "sequences": [], "autoplay": null})");
                still = addLayerFromCCBIReader<kvCCBLayer>("FX_TEST_STILL.ccbi", damageEffects, "", false,
                                                           nullptr, true, nullptr);
                ASSERT_NE(still, nullptr);
            }
            // Null for effect 1; for effect 2 a layer with no sequences, so there is no "start"
            // whose end could trigger the hit.
            wave[0]->getMonsterLayer()->setDamageEffectLayer(still);
            kvMonsterMgr::sharedInstance()->attackAll();
            h.step();
            // 5000 - 100: only the first hit has landed, as the second attack is still its 0.4 s
            // delay away.
            EXPECT_EQ(battle->getPartyHp(), 4900u) << c.name << ": in the first attack's own frame";
            h.advance(3.0);
        } else {
            Run run = runTurn(wave, 3.0);
            EXPECT_GE(run.advancedAt, 0.0) << c.name;
            EXPECT_LE(run.advancedAt, c.endsBy) << c.name;
        }
        EXPECT_EQ(nextEvents(), 1) << c.name;
        EXPECT_EQ(battle->getPartyHp(), c.hpAfter) << c.name;
    }
}

TEST_F(MonsterTurn, AHitNeverTakesMoreThanTheRemainingHp) {
    // Together 8000 against 5000: the first hit leaves 1000 and the second may take only that.
    // Subtracting the full 4000 from an unsigned HP would wrap to a huge value.
    loadStage(stageOf({{.attack = 4000}, {.attack = 4000}}));
    std::vector<MonsterInfomation*> wave = addWave();
    for (MonsterInfomation* m : wave)
        m->getGaugeLayer()->setTurn(0);
    runTurn(wave, 3.0);
    EXPECT_EQ(battle->getPartyHp(), 0u);
    EXPECT_TRUE(battle->checkUserDead());
    EXPECT_EQ(nextEvents(), 1);
}

TEST_F(MonsterTurn, CardHitEffectsLeaveOldestFirst) {
    writeTestLayout("FX_TEST_HIT.ccbi", R"({"layout": 1, "root": {"class": "kvCCBLayer", "size": [20, 20]},
        "sequences": [{"name": "ATTACK_NORMAL", "length": 0.5}, {"name": "ATTACK_CHAIN", "length": 0.2}],
        "autoplay": null})");
    loadStage(stageOf({{}}));
    MonsterInfomation* m = kvMonsterMgr::sharedInstance()->addMonster(waveNode(300), 0, 0, 1, 1.0f, false);
    ASSERT_NE(m, nullptr);
    kvMonsterLayer* view = m->getMonsterLayer();
    view->setDefeateEffect("FX_TEST_HIT.ccbi", "ATTACK_NORMAL", m->getAimCenter(), true);
    h.step();
    view->setDefeateEffect("FX_TEST_HIT.ccbi", "ATTACK_NORMAL", m->getAimCenter(), true);
    ASSERT_EQ(view->hitEffectCount(), 2u);
    eng::Node* older = view->getFXFront()->getChildren()[0];
    eng::Node* newer = view->getFXFront()->getChildren()[1];
    // Keeps both nodes alive past their removal; without the extra reference getParent could be
    // called on a freed node. Each is released after its last check.
    older->retain();
    newer->retain();
    h.step(29); // the first has run its 0.5 s, the second one frame less
    // The first to end takes the oldest effect with it.
    EXPECT_EQ(view->hitEffectCount(), 1u);
    EXPECT_EQ(older->getParent(), nullptr);
    EXPECT_EQ(newer->getParent(), view->getFXFront());
    older->release();
    h.step();
    EXPECT_EQ(newer->getParent(), nullptr);
    newer->release();
    EXPECT_EQ(view->hitEffectCount(), 0u);
    EXPECT_EQ(view->getFXFront()->getChildrenCount(), 0u);

    // Attributes outside 1..5 have no hit effect.
    view->ShowDefeateEffect(0, m->getAimCenter(), false);
    view->ShowDefeateEffect(6, m->getAimCenter(), true);
    EXPECT_EQ(view->hitEffectCount(), 0u);
}

TEST_F(MonsterTurn, GaugeSitsAboveTheMonsterButStaysOnScreen) {
    sql("INSERT INTO BattleData_Monster (idx, ccbi, y_offset, originalAtlas, modifiedAtlas, aim_x, aim_y, "
        "effect_scale,"
        " gauge_y, boss, AttType) VALUES (960, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', '75', '1', '2000', "
        "'0', '1');");
    loadStage(stageOf({{}}));
    kvMonsterMgr* mgr = kvMonsterMgr::sharedInstance();
    MonsterInfomation* low = mgr->addMonster(waveNode(200, 500), 0, 0, 1, 1.0f, false);
    MonsterInfomation* tall = mgr->addMonster(waveNode(400, 500), 0, 0, 960, 1.0f, false);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(tall, nullptr);
    const eng::Size gauge = low->getGaugeLayer()->getContentSize();
    // Row 1: gauge_y 160, centred over the foot point.
    EXPECT_FLOAT_EQ(low->getGaugeLayer()->getPositionX(), -gauge.width / 2);
    EXPECT_FLOAT_EQ(low->getGaugeLayer()->getPositionY(), 160 - gauge.height / 2);
    // In the coordinates of the wave node, which stands at height 500. Taking off the full gauge
    // height keeps its top edge in view: with a screen 960 high and a gauge 40 high, 960 - 500 -
    // 40 = 420 instead of 2000 - 20 = 1980.
    const float limit = eng::Director::instance()->getWinSizeInPixels().height - 500 - gauge.height;
    EXPECT_FLOAT_EQ(tall->getGaugeLayer()->getPositionY(), limit);
}

} // namespace
