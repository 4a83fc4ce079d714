/*
 * Turns rows of the skill table into stage layers for one card, tells whether a skill may be used
 * now, and places and starts its stages. loadSkill has to run before startSkill: it builds the
 * aim, shot and hit layers, retains them in loaded_, and gives the last one, the carrier, the
 * target bits, duration and keyword callbacks of both slots. startSkill reads the carrier's
 * targets to choose monsters, places the layers, and starts them at once or after a configured
 * delay. Hits on several monsters use extra copies, which are kept apart in autoRelease_ and
 * dropped at the next start. CanUseThisSkill is a separate query that changes none of these
 * layers.
 */
#include "units/kvActiveSkillMgr.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvPuzzleGame.h"
#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticActiveSkillDB.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/MonsterInfomation.h"
#include "units/SKILL_UNIT_TYPE.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Integer.h"
#include "eng/node/Node.h"

#include <algorithm>
#include <cstdlib>

namespace {
const char* const kTable = "Skill_Active_DataTable";

std::string row(int skill, const std::string& column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(kTable, skill, column);
}

// Cuts at each '&' and keeps empty parts: "R&S" gives "R" and "S", and "R&" gives "R" and "".
// Empty text gives an empty list, so a caller may take front() only after ruling that out.
std::vector<std::string> splitAmp(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Attribute number a is held as bit a, so bit 0 stays unused: "R" (1) gives 2, "S" (2) gives 4,
// "B" (5) gives 32. Any other token gives 0 and adds nothing when masks are joined.
int letterMask(const std::string& token) {
    static const char* const letters[] = {"R", "S", "G", "P", "B"};
    for (int a = 1; a <= 5; ++a)
        if (token == letters[a - 1])
            return 1 << a;
    return 0;
}

// Null while no battle state machine can be used, so each caller tests the result before using it.
kvBattleLayer* battleLayer() {
    return kvBattleFSM::CanUseInstance() ? kvBattleFSM::sharedInstance()->getBattleLayer() : nullptr;
}

// Bit 64 matches every monster, whatever its attribute. Otherwise the attribute picks the bit:
// mask 10 (2 + 8) matches attributes 1 and 3. The range test keeps the shift within an int and
// turns away attribute 0.
bool matchesMask(int mask, const MonsterInfomation* m) {
    const int a = m->getAttribute();
    return (mask & 64) || (a > 0 && a < 31 && (mask & (1 << a)));
}

// Where a skill's shot and hit on a monster are placed: the monster's attack-effect node that the
// wave set-up gives it (by its row), or its own front effect node without one.
eng::Node* effectNodeOf(kvMonsterLayer* view) {
    if (!view)
        return nullptr;
    return view->getAttackEffectParent() ? view->getAttackEffectParent() : view->getFXFront();
}

// Effects are never shrunk below their own size nor enlarged past half as much again: 0.8 becomes
// 1.0 and 2.0 becomes 1.5.
float clampScale(float s) {
    return std::clamp(s, 1.0f, 1.5f);
}

// A start after a delay, as a timer on the layer (0: at once).
void startAfter(kvActiveSkillLayer* layer, float delay) {
    if (delay <= 0.0f) {
        layer->setVisible(true);
        layer->runAnimation("start");
        return;
    }
    // The callback holds its own reference, so the layer cannot be freed while its delayed start
    // is still pending.
    eng::RefPtr<kvActiveSkillLayer> held(layer);
    layer->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([held] {
                                                held->setVisible(true);
                                                held->runAnimation("start");
                                            })}));
}

// Plays the battle layer's monster damage animation after the delay; a negative delay counts as 0.
// The callback looks the battle layer up again when it fires instead of keeping the pointer found
// here.
void monsterDamageTimeline(float delay) {
    kvBattleLayer* battle = battleLayer();
    if (!battle)
        return;
    battle->runAction(
        eng::Sequence::create({eng::DelayTime::create(std::max(0.0f, delay)), eng::CallFunc::create([] {
                                   if (kvBattleLayer* b = battleLayer())
                                       b->runAnimation("ANI_MONSTERDAMAGE");
                               })}));
}
} // namespace

// The manager is returned autoreleased: a caller that wants to keep it has to retain it.
kvActiveSkillMgr* kvActiveSkillMgr::create(kvBattleCard* owner) {
    auto* mgr = new kvActiveSkillMgr(owner);
    mgr->autorelease();
    return mgr;
}

kvActiveSkillMgr::kvActiveSkillMgr(kvBattleCard* owner) : owner_(owner) {
    // These words are compared with a whole table cell, so a cell must hold exactly one of them to
    // give target bits.
    targets_ = {{"one", SKILL_TARGET_ONE},     {"all", SKILL_TARGET_ALL},     {"user", SKILL_TARGET_USER},
                {"block", SKILL_TARGET_BLOCK}, {"mon_R", SKILL_TARGET_MON_R}, {"mon_B", SKILL_TARGET_MON_B},
                {"mon_G", SKILL_TARGET_MON_G}, {"mon_P", SKILL_TARGET_MON_P}, {"mon_S", SKILL_TARGET_MON_S}};
    // Lets table text be turned into a member function by keyword. If a keyword stood twice in the
    // table, the later entry would win.
    for (const kvActiveSkillLayer::Property& p : kvActiveSkillLayer::propertyTable())
        properties_[p.keyword] = p.function;
    // Each key is also the number its check returns when the skill is refused, so a new entry has
    // to keep the two equal. "1" is missing because CanUseThisSkill answers it before looking
    // here.
    restrictions_ = {{"2", &kvActiveSkillMgr::CheckRestrictionFullHP},
                     {"3", &kvActiveSkillMgr::CheckDebuffReduceMonsterDefence},
                     {"4", &kvActiveSkillMgr::CheckBuffReduceDamage},
                     {"5", &kvActiveSkillMgr::CheckDebuffDotDamageMonster},
                     {"6", &kvActiveSkillMgr::CheckDebuffMonsterTurnDelay},
                     {"7", &kvActiveSkillMgr::CheckNoChangeBlock},
                     {"8", &kvActiveSkillMgr::CheckBuffReduceExplTime},
                     {"9", &kvActiveSkillMgr::CheckBuffIncreasePuzzleTime},
                     {"10", &kvActiveSkillMgr::CheckBuffIncreaseCardAttack},
                     {"11", &kvActiveSkillMgr::CheckNoTarget},
                     {"12", &kvActiveSkillMgr::CheckBuffHeal}};
    // A delay that does not read as a number is 0 (ConfigNumber's rule).
    for (int n = 1; n <= 5; ++n)
        delays_[static_cast<std::size_t>(n - 1)] =
            std::max(0.0f, ConfigNumber::readFloat("ACTIVESKILL_MS_DELAY" + std::to_string(n)));
}

kvActiveSkillMgr::~kvActiveSkillMgr() {
    clearAllSkill();
    // The layers are only released here, not taken from their parents as removeSkill does, so one
    // still shown in the battle lives on through its parent.
    auto loaded = std::move(loaded_);
    loaded_.clear();
    // A layer may outlive its card in the battle's effect nodes: it no longer names the card.
    for (auto& [skill, layers] : loaded)
        for (kvActiveSkillLayer* layer : layers) {
            // This must come before the release, which may free the layer. A layer that survives
            // would otherwise keep a pointer to a card that may be gone.
            layer->setOwner(nullptr);
            layer->release();
        }
}

// The end of any sequence, whatever its name, marks that no skill is running.
void kvActiveSkillMgr::completedAnimationSequenceNamed(const char*) {
    currentSkill_ = 0;
}

// Reads each skill from the database once and caches the answer, failed lookups included. The
// result is therefore not null even for an unknown skill; the overload with an output argument
// tells the two apart. The pointer leads into infos_ and is dead after ClearActiveSkillInfo or
// clearAllSkill.
const STATIC_ACTIVESKILLINFO* kvActiveSkillMgr::LoadActiveSkillInfo(int skillIndex) {
    auto it = infos_.find(skillIndex);
    if (it == infos_.end()) {
        STATIC_ACTIVESKILLINFO info;
        const bool found = kvStaticActiveSkillDB::Instance()->getInfo(skillIndex, info);
        it = infos_.emplace(skillIndex, std::make_pair(found, info)).first;
    }
    return &it->second.second;
}

bool kvActiveSkillMgr::LoadActiveSkillInfo(int skillIndex, STATIC_ACTIVESKILLINFO& info) {
    const STATIC_ACTIVESKILLINFO* cached = LoadActiveSkillInfo(skillIndex);
    // The call above has already made the entry, so the index operator finds it and adds none. On
    // failure the caller's info is left as it was.
    if (!infos_[skillIndex].first)
        return false;
    info = *cached;
    return true;
}

void kvActiveSkillMgr::ClearActiveSkillInfo() {
    infos_.clear();
}

// A skill already loaded is left alone, and so is an index of 0 or less. If no stage can be built,
// nothing is recorded, and a later call tries again.
void kvActiveSkillMgr::loadSkill(int skillIndex, eng::Node* attackEffectNode, eng::Node* skillEffectNode) {
    if (skillIndex <= 0 || loaded_.count(skillIndex))
        return;
    struct Stage {
        const char* column;
        int kind;
        const char* target; // the slot whose target decides a party hit
    };
    // The order matters twice: the last stage that loads becomes the carrier, and startSkill uses
    // a layer's position in the list to choose delays.
    static const Stage stages[] = {{"Aim", kvActiveSkillLayer::kAim, nullptr},
                                   {"Shoot", kvActiveSkillLayer::kShot, nullptr},
                                   {"Hit1", kvActiveSkillLayer::kHitMonsters, "target_1"},
                                   {"Hit2", kvActiveSkillLayer::kHitMonsters, "target_2"}};
    std::vector<kvActiveSkillLayer*> layers;
    for (const Stage& stage : stages) {
        const std::string file = row(skillIndex, stage.column);
        // Stages without a file leave no gap, so a position is not a fixed stage: without an aim,
        // the shot is at index 0.
        if (file.empty())
            continue;
        int kind = stage.kind;
        // A hit whose target contains "user" becomes a party hit, which also moves it to the skill
        // effect node, beside the aim.
        if (stage.target && row(skillIndex, stage.target).find("user") != std::string::npos)
            kind = kvActiveSkillLayer::kHitParty;
        eng::Node* parent = (kind == kvActiveSkillLayer::kAim || kind == kvActiveSkillLayer::kHitParty)
                                ? skillEffectNode
                                : attackEffectNode;
        auto* layer = addLayerFromCCBIReader<kvActiveSkillLayer>(file, parent, "kvActiveSkillLayer", false,
                                                                 nullptr, true, nullptr);
        if (!layer)
            continue;
        layer->setFileName(file);
        layer->setKind(kind);
        layer->setOwner(owner_);
        layer->setSkillIdx(skillIndex);
        // This reference belongs to loaded_ and is given back by removeSkill or the destructor. It
        // keeps the layer alive while it has no parent.
        layer->retain();
        layers.push_back(layer);
    }
    if (layers.empty())
        return;
    // Only the last layer gets the callbacks, for both slots, so the effect of a skill with two
    // hit stages is carried once. Old callbacks are cleared first because adding only appends.
    kvActiveSkillLayer* carrier = layers.back();
    carrier->resetPropertyFunctions();
    applyActiveSkillProperties(skillIndex, carrier);
    carrier->setOwner(owner_);
    loaded_[skillIndex] = std::move(layers);
}

void kvActiveSkillMgr::applyActiveSkillProperties(int skillIndex, kvActiveSkillLayer* layer) {
    if (!layer)
        return;
    const std::string targets[2] = {row(skillIndex, "target_1"), row(skillIndex, "target_2")};
    // A word that is not in targets_ gives 0 bits, so that slot alone selects nothing in
    // startSkill.
    for (int slot = 0; slot < 2; ++slot) {
        auto it = targets_.find(targets[slot]);
        layer->setTargetBits(slot, it == targets_.end() ? 0 : it->second);
    }
    const std::string persistency = row(skillIndex, "persistency_1");
    // Text containing "instant" lasts 0 turns. Otherwise the leading number counts: "3" gives 3,
    // and text that does not start with a number gives 0.
    layer->setDuration(persistency.find("instant") != std::string::npos
                           ? 0
                           : static_cast<int>(std::strtol(persistency.c_str(), nullptr, 10)));
    const std::string types[2] = {row(skillIndex, "skill_type_1"), row(skillIndex, "skill_type_2")};
    const std::string attributes[2] = {row(skillIndex, "attribute_1"), row(skillIndex, "attribute_2")};
    for (int slot = 0; slot < 2; ++slot) {
        // A slot without a target gets no callbacks, even if its type or attribute columns are
        // filled.
        if (targets[slot].empty())
            continue;
        // The skill type's callback is added before those of the attributes. Keywords not found in
        // properties_ are passed over silently, here and below.
        if (auto it = properties_.find(types[slot]); !types[slot].empty() && it != properties_.end())
            layer->addPropertyFunction(slot, layer, it->second);
        if (attributes[slot].empty())
            continue;
        for (const std::string& token : splitAmp(attributes[slot]))
            if (auto it = properties_.find(token); it != properties_.end())
                layer->addPropertyFunction(slot, layer, it->second);
    }
}

// Joins the targets of both slots into a mask for matchesMask. "all" in either slot wins and gives
// 64; "mon_R" with "mon_G" gives 2 | 8 = 10.
int kvActiveSkillMgr::GetTargetAttribute(int skillIndex) const {
    int bits = 0;
    for (const char* column : {"target_1", "target_2"}) {
        const std::string word = row(skillIndex, column);
        if (auto it = targets_.find(word); !word.empty() && it != targets_.end())
            bits |= it->second;
    }
    if (bits & SKILL_TARGET_ALL)
        return 64;
    int mask = 0;
    if (bits & SKILL_TARGET_MON_R)
        mask |= 2;
    if (bits & SKILL_TARGET_MON_S)
        mask |= 4;
    if (bits & SKILL_TARGET_MON_G)
        mask |= 8;
    if (bits & SKILL_TARGET_MON_P)
        mask |= 16;
    if (bits & SKILL_TARGET_MON_B)
        mask |= 32;
    return mask;
}

// Joins the attribute letters of both slots: "R&B" in one and "S" in the other give 2 | 32 | 4 =
// 38. Tokens that are no single attribute letter are ignored.
int kvActiveSkillMgr::GetSkillAttribute(int skillIndex) const {
    int mask = 0;
    for (const char* column : {"attribute_1", "attribute_2"})
        for (const std::string& token : splitAmp(row(skillIndex, column)))
            mask |= letterMask(token);
    return mask;
}

// Returns 1 if the skill may be used, otherwise the number of the reason that forbids it. An empty
// cell, "1" or an unknown number sets no restriction.
int kvActiveSkillMgr::CanUseThisSkill(int skillIndex) {
    const std::string text = row(skillIndex, "Skill_interdict_attr");
    if (text.empty() || text == "1")
        return 1;
    // Only the first part decides: "3&5" runs check 3 alone. The text is not empty here, so the
    // list has a first element.
    const std::string first = splitAmp(text).front();
    auto it = restrictions_.find(first);
    if (it == restrictions_.end())
        return 1;
    return (this->*(it->second))(eng::Integer::create(skillIndex));
}

// One living monster that matches the mask and already has the debuff is enough to refuse with id,
// even if others lack it. Matching monsters without it give 1, and no matching monster at all
// gives 11, the same answer as CheckNoTarget.
int kvActiveSkillMgr::monsterDebuffCheck(int skillIndex, unsigned kind, int id) {
    const int mask = GetTargetAttribute(skillIndex);
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    bool matched = false;
    for (MonsterInfomation* m : alive) {
        if (!matchesMask(mask, m))
            continue;
        if (m->HaveSkillUnit(kind))
            return id;
        matched = true;
    }
    return matched ? 1 : 11;
}

// Refuses with id while the party already has a buff of this kind. Without a battle layer nothing
// can be checked, and the answer is 1.
int kvActiveSkillMgr::partyBuffCheck(unsigned kind, int id) const {
    kvBattleLayer* battle = battleLayer();
    return battle && battle->HaveThisSkillBuffType(static_cast<int>(kind)) ? id : 1;
}

int kvActiveSkillMgr::CheckRestrictionFullHP(eng::Integer*) {
    kvBattleLayer* battle = battleLayer();
    return battle && battle->getPartyHp() == battle->getPartyMaxHp() ? 2 : 1;
}

int kvActiveSkillMgr::CheckDebuffReduceMonsterDefence(eng::Integer* skill) {
    return monsterDebuffCheck(skill ? skill->getValue() : 0, SKILL_UNIT_REDUCE_DEFENSE, 3);
}

int kvActiveSkillMgr::CheckBuffReduceDamage(eng::Integer*) {
    return partyBuffCheck(SKILL_UNIT_REDUCE_DAMAGE, 4);
}

int kvActiveSkillMgr::CheckDebuffDotDamageMonster(eng::Integer* skill) {
    return monsterDebuffCheck(skill ? skill->getValue() : 0, SKILL_UNIT_DOT, 5);
}

int kvActiveSkillMgr::CheckDebuffMonsterTurnDelay(eng::Integer* skill) {
    return monsterDebuffCheck(skill ? skill->getValue() : 0, SKILL_UNIT_TURN_DELAY, 6);
}

// Allows the skill as soon as the board holds one block of an attribute the skill names. With
// "R&B" the mask is 34, so attributes 1 and 5 are looked for; if neither is on the board the
// answer is 7.
int kvActiveSkillMgr::CheckNoChangeBlock(eng::Integer* skill) {
    const int mask = GetSkillAttribute(skill ? skill->getValue() : 0);
    for (int a = 1; a <= 5; ++a)
        if (((mask & 64) || (mask & (1 << a))) && kvPuzzleGame::sharedInstance()->ContainThisBlock(a))
            return 1;
    return 7;
}

int kvActiveSkillMgr::CheckBuffReduceExplTime(eng::Integer*) {
    return partyBuffCheck(SKILL_UNIT_REDUCE_EXPL_TIME, 8);
}

int kvActiveSkillMgr::CheckBuffIncreasePuzzleTime(eng::Integer*) {
    return partyBuffCheck(SKILL_UNIT_INCREASE_PUZZLE_TIME, 9);
}

int kvActiveSkillMgr::CheckBuffIncreaseCardAttack(eng::Integer*) {
    return partyBuffCheck(SKILL_UNIT_CARD_ATTACK_UP, 10);
}

// With no living monster the answer is 11 before the mask is even read. Mask 64 then needs no
// search, since any living monster will do.
int kvActiveSkillMgr::CheckNoTarget(eng::Integer* skill) {
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    if (alive.empty())
        return 11;
    const int mask = GetTargetAttribute(skill ? skill->getValue() : 0);
    if (mask == 64)
        return 1;
    return std::any_of(alive.begin(), alive.end(),
                       [mask](const MonsterInfomation* m) { return matchesMask(mask, m); })
               ? 1
               : 11;
}

int kvActiveSkillMgr::CheckBuffHeal(eng::Integer*) {
    return partyBuffCheck(SKILL_UNIT_HEAL_OVER_TIME, 12);
}

// Null for a skill that is not loaded. The list still belongs to loaded_, so the pointer must not
// be used after removeSkill for that skill.
const std::vector<kvActiveSkillLayer*>* kvActiveSkillMgr::loadedLayers(int skillIndex) const {
    auto it = loaded_.find(skillIndex);
    return it == loaded_.end() ? nullptr : &it->second;
}

void kvActiveSkillMgr::startSkill(int skillIndex) {
    auto it = loaded_.find(skillIndex);
    if (it == loaded_.end())
        return;
    // Copies left from the previous start go first, even when this start then finds no target and
    // returns.
    clearAllAutoReleaseSkill();
    const std::vector<kvActiveSkillLayer*> layers = it->second;
    if (layers.empty())
        return;
    kvActiveSkillLayer* carrier = layers.back();
    // Both slots are judged together, and a single target takes precedence: "one" in one slot and
    // "all" in the other play as a single-target skill.
    const int t = carrier->getTargetBits(0) | carrier->getTargetBits(1);
    const bool single = (t & SKILL_TARGET_ONE) != 0;
    const bool several = !single && (t & SKILL_TARGET_MONSTERS) != 0;
    const bool partyOrBoard = (t & (SKILL_TARGET_USER | SKILL_TARGET_BLOCK)) != 0;
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);

    // A single target without an aimed or remembered monster takes the one the preview picks.
    MonsterInfomation* target = nullptr;
    if (single) {
        // The aimed monster comes first, then the one the carrier remembers from an earlier start
        // or setter. A dead one is dropped, which lets the party's search choose instead.
        target = aimedMonster_ ? aimedMonster_ : carrier->getEffectMonsterInfo();
        if (target && !target->isAlive())
            target = nullptr;
        if (!target && owner_)
            if (kvBattleCardMgr* party = kvBattleCardMgr::existingInstance())
                target = party->SearchTarget(owner_->GetTotalAttackValue(), owner_->getAttribute(), false);
    }
    std::vector<MonsterInfomation*> matching;
    // Attributes 1 to 5 stand for the R, S, G, P and B targets, the same numbering as in
    // letterMask and GetTargetAttribute.
    if (several)
        for (MonsterInfomation* m : alive)
            if ((t & SKILL_TARGET_ALL) || ((m->getAttribute() == 1 && (t & SKILL_TARGET_MON_R)) ||
                                           (m->getAttribute() == 2 && (t & SKILL_TARGET_MON_S)) ||
                                           (m->getAttribute() == 3 && (t & SKILL_TARGET_MON_G)) ||
                                           (m->getAttribute() == 4 && (t & SKILL_TARGET_MON_P)) ||
                                           (m->getAttribute() == 5 && (t & SKILL_TARGET_MON_B))))
                matching.push_back(m);
    // Nothing to place or to apply: the board is never locked for it.
    if ((!single && !several && !partyOrBoard) || (single && !target) || (several && matching.empty()))
        return;
    // Only a hit stage applies an effect and opens the board again; without one the stages play
    // with the board left open.
    const bool applies = carrier->getKind() == kvActiveSkillLayer::kHitMonsters ||
                         carrier->getKind() == kvActiveSkillLayer::kHitParty;
    if (kvBattleLayer* battle = battleLayer(); battle && applies)
        battle->lockBoard(true);
    currentSkill_ = skillIndex;
    ++startedSkills_;

    // Takes the card icon's origin through world space into the space of the layer's own parent,
    // since the two hang in different nodes. Without an icon the world origin is used.
    auto placeOnOwner = [this](kvActiveSkillLayer* layer) {
        kvBattleCardLayer* icon = owner_ ? owner_->getCardLayer() : nullptr;
        const eng::Point world = icon ? icon->convertToWorldSpace(eng::Point(0, 0)) : eng::Point(0, 0);
        eng::Node* parent = layer->getParent();
        layer->setTarget(parent ? parent->convertToNodeSpace(world) : world, 1.0f, false);
    };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        kvActiveSkillLayer* layer = layers[i];
        const int kind = layer->getKind();
        if (single) {
            // Every stage gets the target, party hits included, though only aim, shot and monster
            // hits are placed. The carrier remembers it, so the next start without an aimed
            // monster tries it again.
            layer->setEffectMonsterInfo(target);
            if (kind == kvActiveSkillLayer::kAim) {
                placeOnOwner(layer);
            } else if (kind == kvActiveSkillLayer::kShot || kind == kvActiveSkillLayer::kHitMonsters) {
                kvMonsterLayer* view = target->getMonsterLayer();
                eng::Node* fx = effectNodeOf(view);
                if (fx && layer->getParent() != fx) {
                    // Removing the layer drops its old parent's reference; this one spans the gap
                    // until the new parent takes its own.
                    eng::RefPtr<kvActiveSkillLayer> held(layer);
                    layer->removeFromParent();
                    fx->addChild(layer);
                }
                eng::Node* parent = layer->getParent();
                // The foot position is handled as a world point, so it is converted only after the
                // move above, when getParent() is already the effect node.
                const eng::Point foot = target->getMonsterFootPos();
                layer->setTarget(parent ? parent->convertToNodeSpace(foot) : foot, 1.0f,
                                 layer->isIgnoreAnchorPointForPosition());
                layer->setScale(clampScale(view ? view->getEffectScale() : 1.0f));
            }
        } else if (several) {
            if (kind == kvActiveSkillLayer::kAim) {
                placeOnOwner(layer);
            } else if (kind == kvActiveSkillLayer::kHitMonsters) {
                // Each matching monster gets a copy that shows the hit. No callbacks are added to
                // the copies; these stay on the loaded carrier, so the number of copies does not
                // multiply them.
                for (MonsterInfomation* m : matching) {
                    kvMonsterLayer* view = m->getMonsterLayer();
                    eng::Node* fx = effectNodeOf(view);
                    auto* copy = addLayerFromCCBIReader<kvActiveSkillLayer>(
                        layer->getFileName(), fx, "kvActiveSkillLayer", false, nullptr, true, nullptr);
                    if (!copy)
                        continue;
                    copy->setFileName(layer->getFileName());
                    copy->setKind(kvActiveSkillLayer::kHitMonsters);
                    copy->setOwner(owner_);
                    copy->setTarget(m, false);
                    copy->setScale(clampScale(view ? view->getEffectScale() : 1.0f));
                    // The delay follows the stage's position: after an aim and a shot the hit is
                    // at index 2 and its copies wait delay(3).
                    startAfter(copy, delay(static_cast<int>(i) + 1));
                    // Paired with the release in clearAllAutoReleaseSkill, which the next
                    // startSkill, clearAllSkill or the destructor calls.
                    copy->retain();
                    autoRelease_.push_back(copy);
                }
                // The loaded layer is put aside because its copies show the hit. It must still be
                // started below: if it is the carrier, the end of its timeline applies the effect.
                layer->setTarget(eng::Point(1000, 1000), 1.0f, layer->isIgnoreAnchorPointForPosition());
                monsterDamageTimeline(delay(1));
            } else {
                // Shots and party hits have no single monster to follow here, so they play at one
                // fixed point in their parent's space.
                layer->setTarget(eng::Point(320, 490), 1.0f, layer->isIgnoreAnchorPointForPosition());
            }
        }
    }
    // The loaded stages start only after all of them are placed. Skills for the party or the board
    // alone skip the placing and just start here.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        kvActiveSkillLayer* layer = layers[i];
        // Monster hits wait delay(1). Index 3 exists only when all four stages loaded, so a party
        // hit in that place waits too, while one further forward starts at once.
        if (layer->getKind() == kvActiveSkillLayer::kHitMonsters || i == 3) {
            startAfter(layer, delay(1));
            // Limited to single targets because the branch for several monsters has already
            // scheduled this animation.
            if (layer->getKind() == kvActiveSkillLayer::kHitMonsters && single)
                monsterDamageTimeline(delay(1));
        } else {
            startAfter(layer, 0.0f);
        }
    }
}

// Gives back one reference per layer and empties the list. The parent is dealt with first, because
// the release may free the layer.
void kvActiveSkillMgr::releaseLayers(std::vector<kvActiveSkillLayer*>& layers) {
    for (kvActiveSkillLayer* layer : layers) {
        if (layer->getParent())
            layer->removeFromParent();
        layer->release();
    }
    layers.clear();
}

void kvActiveSkillMgr::clearAllAutoReleaseSkill() {
    // The member is emptied before any layer is taken down, so code run by a removal never sees a
    // partly released list.
    auto copies = std::move(autoRelease_);
    autoRelease_.clear();
    releaseLayers(copies);
}

// Drops the copies and the cached infos only. The layers in loaded_ stay, so loaded skills can
// still be started.
void kvActiveSkillMgr::clearAllSkill() {
    clearAllAutoReleaseSkill();
    ClearActiveSkillInfo();
}

// Takes the stages off the screen as well as releasing them. The entry is erased first, and
// afterwards loadSkill can build the same skill again.
void kvActiveSkillMgr::removeSkill(int skillIndex) {
    auto it = loaded_.find(skillIndex);
    if (it == loaded_.end())
        return;
    std::vector<kvActiveSkillLayer*> layers = std::move(it->second);
    loaded_.erase(it);
    releaseLayers(layers);
}
