// Active skills: the keyword tables and checks, the effect callbacks on the working values, the
// placement and start of a use on the virtual clock, and bad rows.
#include "SkillFixture.h"

#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/SKILL_UNIT_TYPE.h"
#include "units/kvActiveSkillLayer.h"
#include "units/kvActiveSkillMgr.h"
#include "units/kvMonsterLayer.h"

#include "eng/base/Integer.h"

#include <cmath>

namespace {

// Checks active skills at three depths: the lookup tables and usability checks, keyword callbacks
// run on a hand-made layer, and whole uses started through the manager on the virtual clock. The
// keyword tests follow one path: a layer gets its keywords, a set...Property call fills its
// working values, runPropertyFunctions changes them, and the matching apply...Property call
// carries them to the monster, party, cards or board. Reading values() before the apply step shows
// what the keywords did on their own. Party HP, card attack and monsters are shared, so later
// steps in a test build on what earlier ones left.
class ActiveSkill : public SkillFixture {
protected:
    kvActiveSkillMgr* skills(int slot = 0) { return card(slot)->getActiveSkillMgr(); }
    // A layer carrying the given keywords in slot 0, its values filled from the caster.
    kvActiveSkillLayer* carrier(std::initializer_list<const char*> keywords) {
        kvActiveSkillLayer* layer = kvActiveSkillLayer::create();
        layer->setOwner(card(0));
        // Callbacks run in the order they are added, so the order of the list matters: damage_1000
        // before damage_x3 gives another result than the reverse.
        for (const char* k : keywords)
            layer->addPropertyFunction(0, layer, skills()->propertyTable().at(k));
        return layer;
    }
};

// The callback name: "skillproperty_" and the keyword with "." as "dot" and "+" as "Plus", but for
// the attribute tokens, the turn delays and the two whole attack-up multipliers.
std::string callbackNameOf(const std::string& keyword) {
    // Only a keyword that is exactly one of these letters takes the colour name; a letter inside a
    // longer keyword, as in BlockChange_R, stays as it is.
    static const std::map<std::string, std::string> letters = {
        {"R", "Red"}, {"S", "Silver"}, {"G", "Green"}, {"P", "Purple"}, {"B", "Blue"}};
    if (letters.count(keyword))
        return "skillproperty_attribute_" + letters.at(keyword);
    // rfind with position 0 is a prefix test, so whatever follows CardTypeValue is kept unchanged
    // in the name.
    if (keyword == "card" || keyword == "ignore" || keyword == "no_defense" ||
        keyword.rfind("CardTypeValue", 0) == 0)
        return "skillproperty_attribute_" + keyword;
    // The prefix here has a capital P, unlike the other branches, so the turn delays cannot share
    // the general rule at the end.
    if (keyword.rfind("TurnDelay_", 0) == 0)
        return "skillProperty_" + keyword;
    // These two gain a decimal part the keyword lacks: CardAttup_x2 ends in x2dot0. CardAttup_x1.5
    // needs no exception, as the loop below already turns it into x1dot5.
    if (keyword == "CardAttup_x2" || keyword == "CardAttup_x3")
        return "skillproperty_" + keyword + "dot0";
    std::string name = "skillproperty_";
    // Character by character, dmgreduceA_x0.9 becomes skillproperty_dmgreduceA_x0dot9.
    for (char c : keyword)
        name += c == '.' ? std::string("dot") : c == '+' ? std::string("Plus") : std::string(1, c);
    return name;
}

TEST_F(ActiveSkill, TheThreeTablesAsListed) {
    buildParty();
    const auto& targets = skills()->targetTable();
    // Each word has a bit of its own. These are not the attribute masks used elsewhere in the
    // tests, where the bit is 1 shifted by the attribute number: mon_R is 32 here, while red is 2
    // and blue is 32 there.
    const std::map<std::string, int> words = {{"one", 2},     {"all", 4},     {"user", 8},
                                              {"block", 16},  {"mon_R", 32},  {"mon_B", 64},
                                              {"mon_G", 128}, {"mon_P", 256}, {"mon_S", 512}};
    EXPECT_EQ((std::map<std::string, int>(targets.begin(), targets.end())), words);
    const auto& table = kvActiveSkillLayer::propertyTable();
    ASSERT_EQ(table.size(), 120u);
    EXPECT_EQ(skills()->propertyTable().size(), 120u) << "keywords are unique";
    for (const auto& p : table)
        EXPECT_EQ(p.callbackName, callbackNameOf(p.keyword)) << p.keyword;
    std::vector<std::string> ids;
    for (const auto& [id, check] : skills()->restrictionTable())
        ids.push_back(id);
    // The ids are text and come out in text order, which puts "10" before "2".
    EXPECT_EQ(ids, (std::vector<std::string>{"10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_FLOAT_EQ(skills()->delay(1), 0.3f);
    EXPECT_FLOAT_EQ(skills()->delay(5), 0.9f);
}

TEST_F(ActiveSkill, TargetAndSkillAttributesAndTheChecks) {
    activeSkill(201, "mon_R", "damage_x1", "R&G&card", "6", "mon_B");
    activeSkill(202, "one", "damage_x1", "", "7", "all");
    activeSkill(203, "mon_R", "TurnDelay_1", "", "6&2");
    activeSkill(204, "user", "heal_300", "", "2");
    activeSkill(205, "one&all", "damage_x1", "", "99");
    buildParty();
    // An attribute mask gathered from both stages: mon_R gives 2 and mon_B gives 32, together 34.
    EXPECT_EQ(skills()->GetTargetAttribute(201), 34);
    // "one" and "all" name no attribute; the answer is 64, a bit above the five attribute bits 2
    // to 32.
    EXPECT_EQ(skills()->GetTargetAttribute(202), 64);
    EXPECT_EQ(skills()->GetTargetAttribute(205), 0) << "two words joined by & are no word";
    // R is 2 and G is 8, so the letters make 10.
    EXPECT_EQ(skills()->GetSkillAttribute(201), 10) << "\"card\" adds nothing";
    // CanUseThisSkill answers 1 when the skill may be used; any other number stands for the check
    // that refused it.
    EXPECT_EQ(skills()->CanUseThisSkill(202), 7) << "no letter named: mask 0";
    EXPECT_EQ(skills()->CanUseThisSkill(205), 1) << "an unknown id lets the skill be used";

    auto mobs = wave({{.attr = 5}});
    MONSTER_INFO::EXTRA_STAT delay(0, 0, 0, 0, 1, 3);
    delay.kind = SKILL_UNIT_TURN_DELAY;
    // The delay is laid on the monster directly, so the check can be tried without playing a delay
    // skill first.
    mobs[0]->AddExtraStat(delay);
    EXPECT_EQ(skills()->CanUseThisSkill(203), 11) << "the delayed blue monster is no red target";
    EXPECT_EQ(skills()->CanUseThisSkill(201), 6) << "mon_B: the blue one has the delay";

    battle->setPartyMaxHp(1000);
    battle->setPartyHp(1000);
    EXPECT_EQ(skills()->CanUseThisSkill(204), 2);
    // One missing point is enough: the heal is refused at 1000 of 1000 and allowed at 999.
    battle->setPartyHp(999);
    EXPECT_EQ(skills()->CanUseThisSkill(204), 1);
}

TEST_F(ActiveSkill, KeywordsOnTheWorkingValues) {
    buildParty();
    card(0)->setAttack(1200);
    auto mobs = wave({{.attr = 1, .hp = 10000, .defense = 500}, {.attr = 2, .hp = 10000, .defense = 600}});
    kvActiveSkillLayer* layer = carrier({"damage_x3"});
    layer->setSkillIdx(1);
    layer->setMonsterProperty(0, mobs[0]);
    layer->runPropertyFunctions(0);
    // Three times the attack of 1200. The defence of 500 is not yet taken off; that happens in the
    // apply step below.
    EXPECT_EQ(layer->values().value, 3600u);
    // Red on red: factor 1.0; 3600 − 500.
    layer->applyMonsterProperty(0, mobs[0]);
    // The hit of 3100 leaves 6900 of 10000.
    EXPECT_EQ(mobs[0]->getCurrentHp(), 6900u);

    kvActiveSkillLayer* bare = carrier({"damage_x3", "no_defense"});
    bare->setMonsterProperty(0, mobs[1]);
    bare->runPropertyFunctions(0);
    // The keyword only sets a mark on the modifier of its slot; the damage value below stays at
    // 3600.
    EXPECT_EQ(bare->modifier(0).ignoreDefense, 1);
    EXPECT_EQ(bare->values().value, 3600u);

    // A fixed number replaces the working value and a multiplier scales it. From an attack of 1200
    // this goes 1000, then 3000; reversed it goes 3600, then 1000.
    kvActiveSkillLayer* order = carrier({"damage_1000", "damage_x3"});
    order->setCardProperty(0);
    order->runPropertyFunctions(0);
    EXPECT_EQ(order->values().value, 3000u);
    kvActiveSkillLayer* reverse = carrier({"damage_x3", "damage_1000"});
    reverse->setCardProperty(0);
    reverse->runPropertyFunctions(0);
    EXPECT_EQ(reverse->values().value, 1000u);

    kvActiveSkillLayer* shield = carrier({"dmgreduceA_x0.9"});
    shield->setCardProperty(0);
    shield->runPropertyFunctions(0);
    // Compared exactly on purpose: the two floats lie three units in the last place apart, and
    // EXPECT_FLOAT_EQ, which allows four, would take one for the other.
    EXPECT_EQ(shield->getDamageReduceRate(), 1.0f - 0.9f) << "0.100000024, not 0.1f";
    EXPECT_NE(shield->getDamageReduceRate(), 0.1f);

    kvActiveSkillLayer* armour = carrier({"DefenseReduce_x0.75"});
    armour->setMonsterProperty(0, mobs[0]);
    armour->runPropertyFunctions(0);
    EXPECT_EQ(armour->values().monsterDefense, 125u) << "a quarter of 500 is left";

    battle->setPartyMaxHp(1000);
    // The heals add to the party's HP and stop at its maximum of 1000: 100 plus the caster's
    // attack of 1200 would be 1300. heal_byCard_x5 adds five times the caster's heal of 10. The
    // HP-ratio damage goes by steps, and exactly half still belongs to the stronger one: 500 gives
    // 10000, 501 gives 5000. A value of 0 means that the damage is not checked for the row.
    const struct {
        unsigned hp;
        const char* keyword;
        unsigned after;
        unsigned value;
    } rows[] = {{100, "heal_byRatio_50", 600, 0},
                {900, "heal_byRatio_50", 1000, 0},
                {50, "damage_byHPRatioT1", 50, 20000},
                {5, "damage_byHPRatioT1", 5, 100000},
                {500, "damage_byHPRatioT1", 500, 10000},
                {501, "damage_byHPRatioT1", 501, 5000},
                {100, "heal_byCard_x5", 150, 0},
                {100, "heal_byParty_x2", 200, 0},
                {950, "heal_300", 1000, 0},
                {100, "heal_byCardAtt_x1", 1000, 0}};
    for (const auto& r : rows) {
        battle->setPartyHp(r.hp);
        // A fresh layer for each row, so no working value or keyword carries over from the row
        // before.
        kvActiveSkillLayer* l = carrier({r.keyword});
        l->setCardProperty(0);
        l->runPropertyFunctions(0);
        EXPECT_EQ(l->values().partyHp, r.after) << r.keyword << " at " << r.hp;
        if (r.value) {
            EXPECT_EQ(l->values().value, r.value) << r.keyword << " at " << r.hp;
        }
    }
}

TEST_F(ActiveSkill, DamageDebuffsAndTurnsOnMonsters) {
    buildParty();
    // The red caster against a blue monster: the disadvantage factor 0.5 of the game data.
    auto mobs = wave({{.attr = 5, .attackTurn = 1, .hp = 10000, .defense = 600}});
    kvMonsterGaugeLayer* gauge = mobs[0]->getGaugeLayer();
    // 1000 × 0.5 = 500 against 600: the floor of 1.
    kvActiveSkillLayer* weak = carrier({"damage_1000"});
    weak->setMonsterProperty(0, mobs[0]);
    weak->runPropertyFunctions(0);
    // Still the full 1000: the attribute factor and the defence come in only when the value is
    // applied to the monster.
    ASSERT_EQ(weak->values().value, 1000u);
    weak->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 9999u);

    // 1201 × 0.5 − 600 = 0.5: not raised to 1, the gauge takes 0.
    kvActiveSkillLayer* half = carrier({"damage_x1"});
    // The attack has to change before setMonsterProperty, which takes the caster's numbers into
    // the working values.
    card(0)->setAttack(1201);
    half->setMonsterProperty(0, mobs[0]);
    half->runPropertyFunctions(0);
    ASSERT_EQ(half->values().value, 1201u);
    half->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 9999u);
    // 1204 × 0.5 − 600 = 2.
    card(0)->setAttack(1204);
    // The layer is used again, so its values must be filled anew; otherwise the multiplier would
    // work on the old result instead of the attack of 1204.
    half->setMonsterProperty(0, mobs[0]);
    half->runPropertyFunctions(0);
    half->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 9997u);
    // A round attack for the damage over time further down, which is reckoned from it.
    card(0)->setAttack(100);

    kvActiveSkillLayer* delay = carrier({"TurnDelay_2"});
    delay->setSkillIdx(31);
    gauge->setTurn(1);
    delay->setMonsterProperty(0, mobs[0]);
    delay->runPropertyFunctions(0);
    delay->applyMonsterProperty(0, mobs[0]);
    // The delay is added to the running counter: 1 + 2 = 3.
    EXPECT_EQ(gauge->getTurn(), 3);
    MONSTER_INFO::EXTRA_STAT* d = mobs[0]->HaveSkillUnit(SKILL_UNIT_TURN_DELAY);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->turns.get(), 3) << "the delay lasts as long as the new counter";
    EXPECT_EQ(d->turnChange.get(), 2);
    EXPECT_EQ(d->skillIdx.get(), 31);

    // This keyword sets the counter instead of adding to it: 3 becomes 5, not 8. The delay already
    // on the monster has its remaining turns moved to 5 as well, so the two stay in step.
    kvActiveSkillLayer* set = carrier({"MEnemyTurn_5"});
    set->setMonsterProperty(0, mobs[0]);
    set->runPropertyFunctions(0);
    set->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(gauge->getTurn(), 5);
    EXPECT_EQ(mobs[0]->HaveSkillUnit(SKILL_UNIT_TURN_DELAY)->turns.get(), 5);

    kvActiveSkillLayer* venom = carrier({"DOT_byCardAtt_x2"});
    venom->setSkillIdx(130);
    venom->setDuration(3);
    venom->setMonsterProperty(0, mobs[0]);
    venom->runPropertyFunctions(0);
    venom->applyMonsterProperty(0, mobs[0]);
    MONSTER_INFO::EXTRA_STAT* dot = mobs[0]->HaveSkillUnit(SKILL_UNIT_DOT);
    ASSERT_NE(dot, nullptr);
    // The stored damage is the plain product 100 × 2; neither the factor 0.5 against blue nor the
    // defence of 600 has been taken from it.
    EXPECT_EQ(dot->dotDamage, 200u) << "twice the caster's attack of 100";
    EXPECT_EQ(dot->skillIdx.get(), 130);
    EXPECT_EQ(dot->turns.get(), 3);

    kvActiveSkillLayer* armour = carrier({"DefenseReduce_x0.75"});
    armour->setDuration(3);
    armour->setMonsterProperty(0, mobs[0]);
    armour->runPropertyFunctions(0);
    armour->applyMonsterProperty(0, mobs[0]);
    MONSTER_INFO::EXTRA_STAT* r = mobs[0]->HaveSkillUnit(SKILL_UNIT_REDUCE_DEFENSE);
    ASSERT_NE(r, nullptr);
    // The lasting debuff keeps the change, 600 × 0.75 = 450 with a minus sign, whereas the working
    // value monsterDefense holds what is left.
    EXPECT_EQ(r->defense.get(), -450) << "minus three quarters of 600";
}

TEST_F(ActiveSkill, PartyHealsBuffsAndTheBoard) {
    buildParty();
    battle->setPartyMaxHp(1000);
    // Seven red blocks: 25 each, handed on uncapped; the battle layer caps the HP.
    setBoard({"1353531", "5315353", "3531535", "5353135", "1535351"});
    ASSERT_EQ(game->GetBlockCount(2), 7);
    battle->setPartyHp(990);
    kvActiveSkillLayer* bloom = carrier({"BlockCountHeal_25", "R"});
    bloom->setCardProperty(0);
    bloom->runPropertyFunctions(0);
    EXPECT_EQ(bloom->values().partyHp, 1015u) << "not capped here";
    bloom->applyCardProperty(0);
    EXPECT_EQ(battle->getPartyHp(), 1000u);

    // An attack buff of 1.5 on the red cards; a second use replaces the first. Its rate is taken
    // before the first buff gives its bonus back: 2250 ÷ 1500 on the second use, not 2250 ÷ 1000,
    // so the card stays at 1.5 times its attack instead of 2.25 times.
    card(0)->setAttack(1000);
    for (int use = 0; use < 2; ++use) {
        kvActiveSkillLayer* cry = carrier({"CardAttup_x1.5", "R"});
        cry->setSkillIdx(120);
        cry->setDuration(3);
        cry->setCardProperty(0);
        cry->runPropertyFunctions(0);
        EXPECT_EQ(cry->values().value, use == 0 ? 1500u : 2250u) << "use " << use;
        cry->applyCardProperty(0);
        EXPECT_EQ(card(0)->GetTotalAttackValue(), 1500) << "use " << use;
    }
    // Still one entry after two uses, so the second buff took the place of the first instead of
    // joining it.
    ASSERT_EQ(battle->GetBuffSkillData().size(), 1u);
    auto* up = dynamic_cast<BUFF_ATTACK_UP*>(battle->GetBuffSkillData()[0]);
    ASSERT_NE(up, nullptr);
    EXPECT_FLOAT_EQ(up->getRate(), 1.5f);
    EXPECT_EQ(up->getTurns(), 3);
    EXPECT_EQ(card(0)->GetTotalAttackValue(), 1500);
    EXPECT_EQ(card(1)->GetTotalAttackValue(), 120) << "silver is not in the mask";

    // The two letters combine into one mask, so a single buff covers red and blue hits.
    kvActiveSkillLayer* ward = carrier({"dmgreduceA_x0.5", "R", "B"});
    ward->setDuration(2);
    ward->setCardProperty(0);
    ward->runPropertyFunctions(0);
    ward->applyCardProperty(0);
    // Half of 1001 is 500.5, and the fraction is dropped.
    EXPECT_EQ(battle->GetModifiedDamageWithBuff(1001, 1), 500u);
    EXPECT_EQ(battle->GetModifiedDamageWithBuff(1001, 4), 1001u);

    kvActiveSkillLayer* mend = carrier({"HealOT_byCard_x2"});
    mend->setSkillIdx(128);
    mend->setDuration(2);
    mend->setCardProperty(0);
    mend->runPropertyFunctions(0);
    mend->applyCardProperty(0);
    // Set below the maximum of 1000 so that the cap cannot hide the heal of 20.
    battle->setPartyHp(900);
    EXPECT_FLOAT_EQ(battle->ApplyBuff(0.0f), 0.5f);
    EXPECT_EQ(battle->getPartyHp(), 920u) << "twice the caster's heal of 10 each leader-skill turn";

    // Green blocks turn red.
    setBoard({"3535353", "5353535", "3535353", "5353535", "3535353"});
    // BlockChange_R names the new colour and the separate letter the blocks to change. Board
    // changes go through the custom set and apply calls, not the card or monster ones.
    kvActiveSkillLayer* kindle = carrier({"BlockChange_R", "G"});
    kindle->setCustomProperty(0);
    kindle->runPropertyFunctions(0);
    kindle->applyCustomProperty(0);
    EXPECT_EQ(game->GetBlockCount(8), 0);
    // The board holds 18 green blocks (digit 3) and no red one at the start, so all 18 red blocks
    // come from the change.
    EXPECT_EQ(game->GetBlockCount(2), 18);
}

// A damage cut laid by a skill cuts the monster's hit on the party in the battle layer.
TEST_F(ActiveSkill, ADamageCutReachesTheMonstersHitOnTheParty) {
    buildParty();
    card(0)->setLeaderSkillIndex(0);
    battle->setPartyMaxHp(5000);
    battle->setPartyHp(5000);
    // The odd attack makes the halved hit a fraction, which brings the rounding to light.
    auto mobs = wave({{.attr = 1, .attack = 1001}, {.attr = 4, .attack = 1001}});
    kvActiveSkillLayer* ward = carrier({"dmgreduceA_x0.5", "R", "B"});
    ward->setDuration(2);
    // One call does the filling, running and applying that the tests above write out step by step;
    // the buff is in place right after it.
    ward->setPropertyToCard(0);
    ASSERT_TRUE(battle->HaveThisSkillBuffType(SKILL_UNIT_REDUCE_DAMAGE));
    battle->ApplyDamage(mobs[0]);
    EXPECT_EQ(battle->getPartyHp(), 4500u) << "half of the red 1001, cut toward zero";
    battle->ApplyDamage(mobs[1]);
    EXPECT_EQ(battle->getPartyHp(), 3499u) << "purple is not in the mask";
}

// A whole use: tap, popup, start; placement and delays on the virtual clock; bad rows.
TEST_F(ActiveSkill, PlacementStartsAndBadRowsNeverLockTheBoard) {
    activeSkill(210, "one", "damage_1000", "ignore");
    activeSkill(211, "mon_R", "damage_1000", "ignore");
    activeSkill(212, "one&all", "damage_1000", "ignore");
    activeSkill(213, "one", "damage_1000", "ignore", "", "", "", "3", "");
    activeSkill(215, "user", "heal_300", "", "", "all", "damage_300", "instant", "BATTLE_SKILL_HEAL.ccbi");
    // Written as plain SQL so that only the shot layout is given and the hit layout stays unset.
    sql("INSERT INTO Skill_Active_DataTable (idx, target_1, skill_type_1, Shoot) VALUES "
        "(214, 'one', 'damage_1000', 'BATTLE_SKILL_SHOT.ccbi');");
    nodes();
    buildParty();
    // The lock goes from the battle layer through the field to the board, so both links must stand
    // before a skill starts. The board is opened first, so that a lock seen later comes from the
    // skill.
    field->SetBoardLayer(board);
    battle->setPuzzleField(field);
    battle->lockBoard(false);
    auto mobs = wave({{.attr = 1, .hp = 5000}, {.attr = 2, .hp = 5000}, {.attr = 1, .hp = 5000}});
    kvActiveSkillMgr* m = skills();
    for (int s : {210, 211, 212, 213, 214, 215})
        m->loadSkill(s, attackNode, skillNode);
    EXPECT_EQ(m->loadedLayers(213), nullptr) << "a row without stage layouts stores nothing";
    m->loadSkill(210, attackNode, skillNode);
    ASSERT_EQ(m->loadedLayers(210)->size(), 1u) << "loaded once";

    // No aimed or remembered monster: the preview's pick.
    m->setAimedMonster(nullptr);
    m->startSkill(210);
    // With a single target the loaded layer itself is moved onto the monster; copies are made when
    // there are several targets, as with skill 211 below.
    kvActiveSkillLayer* hit = m->loadedLayers(210)->front();
    ASSERT_NE(hit->getEffectMonsterInfo(), nullptr);
    EXPECT_EQ(hit->getParent(), hit->getEffectMonsterInfo()->getMonsterLayer()->getFXFront());
    EXPECT_FALSE(board->isTouchEnabled()) << "locked while it plays";
    h.advance(0.2);
    EXPECT_FALSE(hit->isVisible()) << "started after delay 1 (0.3 s)";
    // The clock now stands at 0.4 s, past the delay of 0.3 s that had not run out at 0.2 s.
    h.advance(0.2);
    EXPECT_TRUE(hit->isVisible());
    h.advance(1.2);
    EXPECT_LT(hit->getEffectMonsterInfo()->getCurrentHp(), 5000u);

    // Two red monsters: a copy on each, the source off-screen; both take the hit.
    m->startSkill(211);
    ASSERT_EQ(m->autoReleaseLayers().size(), 2u);
    EXPECT_EQ(m->autoReleaseLayers()[0]->getEffectMonsterInfo(), mobs[0]);
    EXPECT_EQ(m->autoReleaseLayers()[1]->getEffectMonsterInfo(), mobs[2]);
    EXPECT_EQ(m->loadedLayers(211)->front()->getPosition(), eng::Point(1000, 1000));
    // HP is noted here and not taken as 5000, because skill 210 has already hurt whichever monster
    // the preview picked.
    const unsigned long silver = mobs[1]->getCurrentHp(), red = mobs[2]->getCurrentHp();
    h.advance(1.6);
    EXPECT_EQ(mobs[1]->getCurrentHp(), silver);
    EXPECT_LT(mobs[2]->getCurrentHp(), red);
    EXPECT_TRUE(board->isTouchEnabled()) << "opened 0.5 s after the effect";

    // A carrier without target bits and a skill never loaded leave the board open.
    const int started = m->getStartedSkills();
    m->startSkill(212);
    m->startSkill(999);
    // Neither call may count as a start or take the lock, since without an effect there is no end
    // to open the board again.
    EXPECT_EQ(m->getStartedSkills(), started);
    EXPECT_TRUE(board->isTouchEnabled());
    // A party hit of a skill that also names "all": under the skill node at (320, 490).
    kvActiveSkillLayer* party = m->loadedLayers(215)->front();
    EXPECT_EQ(party->getKind(), kvActiveSkillLayer::kHitParty);
    EXPECT_EQ(party->getParent(), skillNode);
    m->startSkill(215);
    EXPECT_EQ(party->getPosition(), eng::Point(320, 490));
    // Lets skill 215 run out, so that a lock of its own is not mistaken below for one taken by
    // skill 214.
    h.advance(1.0);

    // Unknown keywords, attribute tokens and restriction ids are passed over.
    m->loadSkill(133, attackNode, skillNode);
    ASSERT_NE(m->loadedLayers(133), nullptr);
    const kvActiveSkillLayer* odd = m->loadedLayers(133)->back();
    EXPECT_EQ(odd->propertyFunctionCount(0), 1u) << "only \"card\" of bogus&card&zap";
    EXPECT_EQ(odd->getDuration(), 3) << "\"3x\" reads 3";
    EXPECT_EQ(m->CanUseThisSkill(133), 1) << "\"99&2\": only the unknown first id counts";
    // A row with a shot and no hit plays without locking: nothing would open the board again.
    m->startSkill(214);
    EXPECT_EQ(m->getStartedSkills(), started + 2) << "215 and 214";
    EXPECT_TRUE(board->isTouchEnabled());
}

} // namespace
