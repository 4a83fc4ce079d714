// The party against a wave: target choice under the four routine switches, planned shots per
// monster, volleys with their shot delays and release, the aim marker, shots and card touches.
#include "PartyBattleFixture.h"

#include "framework/kvPopUpMgr.h"
#include "units/kvActiveSkillMgr.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvMonsterLayer.h"

#include "eng/input/Touch.h"
#include "eng/layout/AnimationManager.h"

namespace {

using Mob = StageRows::Mob;

// Each test gets a built party from SetUp and makes its own wave. The helpers turn pointers into
// wave indexes and party slots, so the tables of cases can state their expectations as small
// numbers.
class Targeting : public PartyBattleFixture {
protected:
    void SetUp() override {
        PartyBattleFixture::SetUp();
        buildParty();
    }
    // Sets all four switches, so that no case inherits one from the case before. As the cases
    // show, r1 = 1 ranks by damage instead of looking for a monster to finish, r2 = 1 leaves HP
    // out of that damage, r3 = 1 hands out the cards weakest first, and r4 = 1 takes the
    // alternative order.
    void routines(int r1, int r2, int r3, int r4) {
        mgr()->setRoutine(1, r1);
        mgr()->setRoutine(2, r2);
        mgr()->setRoutine(3, r3);
        mgr()->setRoutine(4, r4);
    }
    // The slots of a volley's cards.
    static std::vector<int> slotsOf(const CardRevolver* r) {
        // Keeps the cards' order inside the volley, so the comparisons check the order as well as
        // the members.
        std::vector<int> out;
        for (const kvBattleCard* c : r->getCards())
            out.push_back(c->getPartySlot());
        return out;
    }
    // A monster that is not in the wave, null included, gives the wave's size and not -1: with
    // three monsters a failed search shows up as 3.
    int indexOf(const MonsterInfomation* m) const {
        const auto& all = kvMonsterMgr::sharedInstance()->monsters();
        return static_cast<int>(std::find(all.begin(), all.end(), m) - all.begin());
    }
};

// The number is weighed against each monster's HP, with no defense in play: 150 can finish all
// three, 100 only C with its 90, and 80 none of them. The switches then decide between the
// candidates that are left.
TEST_F(Targeting, SearchTargetUnderEachRoutine) {
    // A: 140 HP, attacks in 2 turns; B: 120 HP in 1; C: 90 HP in 3; all of the cards' kind 1.
    const auto m = wave({Mob::of(140, 2), Mob::of(120, 1), Mob::of(90, 3)});
    ASSERT_EQ(m.size(), 3u);
    struct Case {
        const char* what;
        int r1, r2, r4, number, aim, expected;
    } cases[] = {
        {"killable: fewest turns", 0, 0, 0, 150, -1, 1},
        {"killable, alternative order: most HP + defense", 0, 0, 1, 150, -1, 0},
        {"only C can be finished", 0, 0, 0, 100, -1, 2},
        {"nothing killable falls back to the damage rule: fewest turns", 0, 0, 0, 80, -1, 1},
        {"damage rule, alternative order: most damage (150 - 90)", 1, 0, 1, 150, -1, 2},
        {"damage rule ignoring HP: all 150, fewest turns breaks the tie", 1, 1, 1, 150, -1, 1},
        {"the tapped monster wins over every rule", 0, 0, 0, 150, 2, 2},
    };
    for (const Case& c : cases) {
        // r3 stays 0 because it orders the cards of a whole planning, and a single search has just
        // one number to place.
        routines(c.r1, c.r2, 0, c.r4);
        // The aim target outlasts a search, so a case without one has to clear it.
        volleys()->SetAimTargeting(c.aim >= 0 ? m[static_cast<std::size_t>(c.aim)] : nullptr);
        EXPECT_EQ(indexOf(mgr()->SearchTarget(c.number, 1, false)), c.expected) << c.what;
    }
    // A tapped monster planned dead no longer counts; nothing left to plan gives it back anyway.
    for (MonsterInfomation* each : m)
        each->setPredictedHp(0);
    volleys()->SetAimTargeting(m[0]);
    EXPECT_EQ(mgr()->SearchTarget(150, 1, false), m[0]);
    volleys()->SetAimTargeting(nullptr);
    // With no tapped monster there is no fallback: callers have to expect null once the whole wave
    // is planned dead.
    EXPECT_EQ(mgr()->SearchTarget(150, 1, false), nullptr);
}

// The two monsters match in HP, turns and defense, so no rule can tell them apart. The first one
// must then stay chosen; a comparison that also replaced its candidate on equality would give
// m[1].
TEST_F(Targeting, FullTiesKeepTheWavesOrder) {
    const auto m = wave({Mob::of(100, 2), Mob::of(100, 2)});
    ASSERT_EQ(m.size(), 2u);
    for (int r1 : {0, 1})
        for (int r4 : {0, 1}) {
            routines(r1, 0, 0, r4);
            EXPECT_EQ(mgr()->SearchTarget(150, 1, false), m[0]) << r1 << r4;
            EXPECT_EQ(mgr()->SearchTarget(150, 1, true), m[0]) << r1 << r4;
        }
}

// The fourth argument leaves HP out of the result and the fifth leaves defense out. With both
// counted, 50 × 2 - (100 + 30) = -30; without HP, 50 × 0.5 - 30 = -5; with neither, the plain 50.
// A negative result is passed on as it is, not raised to 0.
TEST_F(Targeting, PlannedDamageAfterDefenseAndAttribute) {
    const auto m = wave({Mob::of(100, 1, 30)});
    ASSERT_EQ(m.size(), 1u);
    // Kind 5 is strong against kind 1 (× 2), kind 2 weak (× 0.5); no kind counts 1.
    EXPECT_DOUBLE_EQ(mgr()->CalcuPreAttackDamage(50, m[0], 5, false, false), 100.0 - 130.0);
    EXPECT_DOUBLE_EQ(mgr()->CalcuPreAttackDamage(50, m[0], 2, true, false), 25.0 - 30.0);
    EXPECT_DOUBLE_EQ(mgr()->CalcuPreAttackDamage(50, m[0], 0, true, true), 50.0);
    // A shot whose damage after defense is 0 or less still plans 1.
    charge(0, 20);
    // This call does the planning: it stores the damage on the card and takes it off the monster's
    // predicted HP, so both are read afterwards. Here 20 - 30 = -10 is raised to 1, and 100 - 1
    // leaves 99.
    const auto groups = mgr()->getActiveCardGroup(1);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 1u);
    EXPECT_DOUBLE_EQ(card(0)->getPreCalcuDamage(), 1.0);
    EXPECT_EQ(m[0]->getPredictedHp(), 99u);
}

// Planned damage comes off the predicted HP at once, so a later card no longer sees a monster that
// an earlier one finishes. That is why the order of handing out cards changes who gets which
// target. The volleys themselves come out in the wave's order, not in the order of assignment,
// except that the tapped monster's volley goes to the front.
TEST_F(Targeting, VolleysPerMonsterWithTheTappedOneFirst) {
    const auto m = wave({Mob::of(140, 2), Mob::of(120, 1), Mob::of(90, 3)});
    ASSERT_EQ(m.size(), 3u);
    // Kinds 1, 3 and 4 hit kind 1 at × 1.
    charge(0, 150);
    charge(2, 130);
    charge(3, 100);
    struct Case {
        const char* what;
        int r3, aim;
        std::vector<int> targets;
        std::vector<std::vector<int>> slots;
    } cases[] = {
        // 150 finishes B (fewest turns), 130 can only finish C, 100 finishes nothing and hits A.
        {"strongest first", 0, -1, {0, 1, 2}, {{3}, {0}, {2}}},
        // Every card with C still standing takes C; then 130 finishes B and 100 hits A.
        {"tapped C fires first", 0, 2, {2, 0, 1}, {{0}, {3}, {2}}},
        // 100 finishes C, 130 then B, 150 takes A.
        {"weakest first", 1, -1, {0, 1, 2}, {{0}, {2}, {3}}},
    };
    for (const Case& c : cases) {
        routines(0, 0, c.r3, 0);
        volleys()->SetAimTargeting(c.aim >= 0 ? m[static_cast<std::size_t>(c.aim)] : nullptr);
        // Loading plans anew without firing, so the cases can share one wave and one set of
        // charged cards. The volleys are read after it, as each loading builds its own.
        volleys()->battleCardLoading();
        const auto& built = volleys()->getRevolvers();
        ASSERT_EQ(built.size(), c.targets.size()) << c.what;
        for (std::size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(indexOf(built[i]->getTarget()), c.targets[i]) << c.what << " volley " << i;
            EXPECT_EQ(slotsOf(built[i]), c.slots[i]) << c.what << " volley " << i;
        }
    }
}

// 150 plans the sole monster dead (120 - 150 stops at 0), so the search has nothing for 100. That
// card is put behind the others in the last volley instead of staying unused.
TEST_F(Targeting, CardsLeftWithoutTargetJoinTheLastVolley) {
    const auto m = wave({Mob::of(120, 1)});
    ASSERT_EQ(m.size(), 1u);
    charge(0, 150);
    charge(3, 100);
    // Planned twice (as every player turn does): each planning starts from no damage.
    for (int planning = 0; planning < 2; ++planning) {
        // If the second round still saw the predicted HP of 0 left by the first, neither card
        // would find a target and the volley would not come out the same.
        volleys()->battleCardLoading();
        ASSERT_EQ(volleys()->getRevolvers().size(), 1u);
        EXPECT_EQ(slotsOf(volleys()->getRevolvers()[0]), (std::vector<int>{0, 3})) << planning;
        EXPECT_DOUBLE_EQ(card(3)->getPreCalcuDamage(), 100.0); // it shoots its number
        EXPECT_EQ(m[0]->getPredictedHp(), 0u);
    }
}

TEST_F(Targeting, ShotDelaysAndReleaseByVolleySize) {
    // I = 0.15 ("BATTLE_CARD_ATTACK_INTERVAL"), F = 0.3 ("BATTLE_FIRST_SHOOTING_DELAY").
    struct Case {
        int cards;
        std::vector<float> delays;
        float release;
    } cases[] = {
        {1, {0.0f}, 0.3f},
        {2, {0.0f, 0.15f}, 0.45f},
        {3, {0.0f, 0.3f, 0.45f}, 0.75f},
        {4, {0.0f, 0.3f, 0.45f, 0.6f}, 0.9f},
    };
    // One monster takes the ten shots of all four cases, so it needs far more HP than their
    // numbers add up to; if it died, later cases would have no target.
    const auto m = wave({Mob::of(100000, 3)});
    ASSERT_EQ(m.size(), 1u);
    for (const Case& c : cases) {
        // Cards still charged from the case before would join this volley and change its size.
        for (kvBattleCard* each : mgr()->getCards())
            each->releaseNumber(BATTLE_CARD_REST);
        // Fills slots 0, 2, 3 and 1 in turn with 100, 99, 98 and 97. The numbers differ, so no tie
        // has to decide the order of the cards.
        for (int i = 0; i < c.cards; ++i)
            charge(i == 1 ? 2 : (i == 2 ? 3 : (i == 3 ? 1 : 0)), 100 - i);
        volleys()->battleCardLoading();
        volleys()->ready();
        // The release shows up as one more state transition of the battle, so the count and the HP
        // are taken right before the attack.
        const std::size_t events = kvBattleFSM::sharedInstance()->transitions().size();
        const unsigned long hp = m[0]->getCurrentHp();
        volleys()->attack();
        ASSERT_EQ(volleys()->lastShotDelays().size(), c.delays.size()) << c.cards;
        for (std::size_t i = 0; i < c.delays.size(); ++i)
            EXPECT_FLOAT_EQ(volleys()->lastShotDelays()[i], c.delays[i]) << c.cards << " card " << i;
        EXPECT_FLOAT_EQ(volleys()->lastReleaseDelay(), c.release) << c.cards;
        // Looks 0.02 s before the release and again 0.03 s after it. That pins the moment to
        // within a few frames without depending on the exact one.
        h.advance(c.release - 0.02);
        EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions().size(), events) << c.cards;
        h.advance(0.05);
        EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions().size(), events + 1) << c.cards;
        EXPECT_TRUE(volleys()->getRevolvers().empty());
        EXPECT_LT(m[0]->getCurrentHp(), hp);
        h.advance(0.5); // the last card lands and the party is reset for the next case
    }
}

TEST_F(Targeting, HitsLandAtTheirDelays) {
    const auto m = wave({Mob::of(100000, 3)});
    ASSERT_EQ(m.size(), 1u);
    charge(0, 100);
    charge(2, 90);
    charge(3, 80);
    volleys()->battleCardLoading();
    volleys()->ready();
    // The order is ready, aiming, attack: ready settles the target, aiming puts the marker on it,
    // and the later shots of the volley move that marker.
    volleys()->aiming(nullptr);
    volleys()->attack();
    // At 0, 0.3 and 0.45 s; from the third shot on the marker moves first.
    std::vector<double> hits;
    unsigned long hp = m[0]->getCurrentHp();
    // Compares the HP after each frame for one second. Two hits in the same frame would be noted
    // as one, so finding three entries also shows that the shots are apart.
    for (int f = 1; f <= 60; ++f) {
        h.step();
        if (m[0]->getCurrentHp() != hp) {
            hits.push_back(f / 60.0);
            hp = m[0]->getCurrentHp();
        }
    }
    ASSERT_EQ(hits.size(), 3u);
    // The tolerance is a little over two frames. A hit with delay 0 is seen after the first step,
    // so it is noted at 1/60 s at the earliest.
    EXPECT_NEAR(hits[0], 0.0, 0.04);
    EXPECT_NEAR(hits[1], 0.3, 0.04);
    EXPECT_NEAR(hits[2], 0.45, 0.04);
}

// Each volley goes through ready, aiming and attack. One that has another behind it is released
// without delay so that the next can begin; the last is held for F after its shot, here 0 + 0.3.
TEST_F(Targeting, OnlyTheLastVolleyWaitsBeforeItsRelease) {
    // 100 finishes the first monster, 90 goes to the second.
    const auto m = wave({Mob::of(100, 1), Mob::of(100000, 2)});
    ASSERT_EQ(m.size(), 2u);
    charge(0, 100);
    charge(2, 90);
    volleys()->battleCardLoading();
    ASSERT_EQ(volleys()->getRevolvers().size(), 2u);
    volleys()->ready();
    EXPECT_EQ(mgr()->getTarget(), m[0]);
    // The first aiming places the marker in 0.5 s; the next ones move it.
    EXPECT_FLOAT_EQ(volleys()->aiming(nullptr), 0.5f);
    ASSERT_NE(volleys()->getAimNode(), nullptr);
    EXPECT_TRUE(volleys()->getAimNode()->isVisible());
    EXPECT_EQ(volleys()->getAimedMonster(), m[0]);
    volleys()->attack();
    EXPECT_FLOAT_EQ(volleys()->lastReleaseDelay(), 0.0f);
    // A few frames are enough for a release delay of 0. The spent volley leaves the list and the
    // second one moves to the front.
    h.advance(0.05);
    ASSERT_EQ(volleys()->getRevolvers().size(), 1u);
    EXPECT_TRUE(volleys()->checkRemainingRevolver());
    volleys()->ready();
    EXPECT_FLOAT_EQ(volleys()->aiming(nullptr), 0.2f); // "NORMAL_ATTACK_TARGET_MOVE"
    volleys()->attack();
    EXPECT_FLOAT_EQ(volleys()->lastReleaseDelay(), 0.3f);
    h.advance(1.0);
    EXPECT_TRUE(volleys()->getRevolvers().empty());
    EXPECT_FALSE(volleys()->checkRemainingRevolver());
    EXPECT_EQ(card(0)->getNumber(), 0); // lowered when no volley is left
    EXPECT_EQ(card(2)->getState(), BATTLE_CARD_REST);
    // The next turn's first aiming places the marker again.
    charge(0, 100);
    // The first monster is dead by now, so this volley goes to the second. Getting 0.5 and not 0.2
    // shows that running out of volleys also ends the row of marker moves.
    volleys()->battleCardLoading();
    volleys()->ready();
    EXPECT_FLOAT_EQ(volleys()->aiming(nullptr), 0.5f);
}

// The card plans 130 against 100 HP, so the hit is larger than what is left: current and predicted
// HP both stop at 0 rather than going below it.
TEST_F(Targeting, AShotTakesItsPlannedDamageAndFreesTheTappedMonster) {
    const auto m = wave({Mob::of(100, 1), Mob::of(500, 2)});
    ASSERT_EQ(m.size(), 2u);
    volleys()->SetAimTargeting(m[0]);
    charge(0, 130);
    volleys()->battleCardLoading();
    volleys()->ready();
    volleys()->aiming(nullptr);
    volleys()->attack();
    // A volley of one card has shot delay 0, so a single frame lands the hit.
    h.step();
    EXPECT_EQ(m[0]->getCurrentHp(), 0u);
    EXPECT_EQ(m[0]->getPredictedHp(), 0u);
    // The tapped monster is let go when it dies, so the next planning chooses by the switches
    // again.
    EXPECT_EQ(volleys()->GetAimTarget(), nullptr);
    EXPECT_STREQ(m[0]->getGaugeLayer()->getAnimationManager()->getRunningSequenceName(),
                 "ANI_MONSTER_DAMAGE");
    EXPECT_STREQ(m[0]->getMonsterLayer()->getAnimationManager()->getRunningSequenceName(), "BEATEN");
    // The plan is used up with the shot; a value left here could be taken for damage still to
    // come.
    EXPECT_EQ(card(0)->getPreCalcuDamage(), 0.0);
    EXPECT_EQ(m[1]->getCurrentHp(), 500u);
}

TEST_F(Targeting, ShotDelayCarriesWithinABattleOnly) {
    mgr()->attackCard(card(0), 0.3f, 0.15f);
    EXPECT_FLOAT_EQ(mgr()->previousShotDelay(), 0.3f);
    mgr()->attackCard(card(0), 0.1f, 0.15f);
    EXPECT_FLOAT_EQ(mgr()->previousShotDelay(), 0.0f);
    // The delay goes up again before the party is replaced; otherwise the 0 expected afterwards
    // could simply be the one left by the 0.1 shot.
    mgr()->attackCard(card(0), 0.45f, 0.15f);
    kvBattleCardMgr::EnableCreateInstance(); // the next battle's party
    EXPECT_FLOAT_EQ(kvBattleCardMgr::sharedInstance()->previousShotDelay(), 0.0f);
}

TEST_F(Targeting, SkillTargetPreviewByTheSkillsTargetWords) {
    // Kinds 1 and 2; the second monster is tougher but has no defense.
    Mob tough = Mob::of(300, 2);
    tough.attr = 2;
    // The defense of 50 makes the skill's wording matter: 100 attack finishes 100 HP when defense
    // is left out, while only 50 would get through if it counted.
    const auto m = wave({Mob::of(100, 1, 50), tough});
    ASSERT_EQ(m.size(), 2u);
    for (MonsterInfomation* each : m)
        each->getMonsterLayer()->initFX(each->getAimCenter());
    // Lists the monsters whose marker can be seen. A layer that has no marker counts as unmarked.
    auto marked = [&] {
        std::vector<int> out;
        for (std::size_t i = 0; i < m.size(); ++i) {
            const kvCCBLayer* marker = m[i]->getMonsterLayer()->getSkillTargetMarker();
            if (marker && marker->isVisible())
                out.push_back(static_cast<int>(i));
        }
        return out;
    };
    struct Case {
        const char* what;
        int skill;
        std::vector<int> marked;
        int aimed; // -1: none
    } cases[] = {
        {"skill 1 aims at all", 1, {0, 1}, -1},
        // "one" with "card_no_defens": no attribute, defense ignored; the card's 100 attack can
        // finish the first monster.
        {"skill 2 aims at one", 2, {0}, 0},
        {"skill 3 aims at the party", 3, {}, -1},
    };
    for (const Case& c : cases) {
        // Marks and the aimed monster are cleared before each case: skill 1 marks both monsters,
        // and a mark left from it would spoil the {0} expected for skill 2.
        for (MonsterInfomation* each : m)
            each->SetActiveSkillTargetVisible(false);
        card(0)->setActiveSkillIndex(c.skill);
        card(0)->getActiveSkillMgr()->setAimedMonster(nullptr);
        mgr()->SetVisibleActiveSkillTargetImg(card(0));
        EXPECT_EQ(marked(), c.marked) << c.what;
        EXPECT_EQ(card(0)->getActiveSkillMgr()->getAimedMonster(),
                  c.aimed >= 0 ? m[static_cast<std::size_t>(c.aimed)] : nullptr)
            << c.what;
    }
}

TEST_F(Targeting, TapOnAMonsterTogglesTheAimTarget) {
    const auto m = wave({Mob::of(100, 1), Mob::of(100, 2)});
    ASSERT_EQ(m.size(), 2u);
    for (MonsterInfomation* each : m)
        each->getMonsterLayer()->initFX(each->getAimCenter());
    // A point of each monster's touch area, found as the monster manager matches taps.
    auto pointOn = [](const MonsterInfomation* target) {
        // Tries points 8 apart, row by row over 640 × 1136, and asks GetMonster about each, so
        // where touch areas overlap a point counts for the monster a tap would really pick. (-1,
        // -1) means that no point matched, which is why x is checked before the points are used.
        for (float y = 0; y < 1136; y += 8)
            for (float x = 0; x < 640; x += 8)
                if (kvMonsterMgr::sharedInstance()->GetMonster(eng::Point(x, y)) == target)
                    return eng::Point(x, y);
        return eng::Point(-1, -1);
    };
    const eng::Point first = pointOn(m[0]), second = pointOn(m[1]);
    ASSERT_GE(first.x, 0.0f);
    ASSERT_GE(second.x, 0.0f);
    auto marked = [](const MonsterInfomation* each) {
        const kvCCBLayer* marker = each->getMonsterLayer()->getAimMarker();
        return marker && marker->isVisible();
    };
    EXPECT_TRUE(battle->SetAttackTarget(first));
    EXPECT_EQ(volleys()->GetAimTarget(), m[0]);
    EXPECT_TRUE(marked(m[0]));
    // One tap moves the target to another monster; the old one does not have to be tapped off
    // first, and its marker goes out by itself.
    EXPECT_TRUE(battle->SetAttackTarget(second));
    EXPECT_EQ(volleys()->GetAimTarget(), m[1]);
    EXPECT_FALSE(marked(m[0]));
    EXPECT_TRUE(marked(m[1]));
    EXPECT_TRUE(battle->SetAttackTarget(second)); // the same monster again: no aim target
    EXPECT_EQ(volleys()->GetAimTarget(), nullptr);
    EXPECT_FALSE(marked(m[1]));
    // A tap that hits no monster gives false. The tap above that clears the target still gives
    // true, because it did hit one.
    EXPECT_FALSE(battle->SetAttackTarget(eng::Point(-50, -50)));
}

TEST_F(Targeting, TapOnACardOpensTheSkillPopupExceptOnAnEmptySlot) {
    // SetUp has already built a party, so the new deck, with cards in slots 0 and 1 and none in
    // the other three, takes effect only after building again.
    party.deck = {1, 2, 0, 0, 0};
    buildParty();
    auto tapAt = [&](int slot) {
        // The point lies inside the card's own touch area; converting it to world space gives the
        // place where a real touch would land, wherever the slot sits.
        eng::Sprite* area = card(slot)->GetTouchAreaNode();
        return mgr()->Touch(eng::Touch::create(1, area->convertToWorldSpace(eng::Point(10, 10))), true);
    };
    // An empty slot still takes the touch. The return value tells whether the tap fell on a slot,
    // not whether a popup opened.
    EXPECT_TRUE(tapAt(3));
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_TRUE(tapAt(1));
    ASSERT_TRUE(kvPopUpMgr::instance()->isPopup());
    // The popup manager is shared, so the popup is closed before the next touch is tried and
    // before another test starts.
    kvPopUpMgr::instance()->cleanupPopup();
    EXPECT_FALSE(mgr()->Touch(eng::Touch::create(1, eng::Point(5, 5)), true));
}

} // namespace
