/*
 * Builds the monsters of a wave, answers queries about them and drives their part of a battle
 * round. addMonster turns a stage slot and a table row into a view, a gauge and a retained
 * MonsterInfomation in monsters_, the list the other methods walk. monsterTurnDown counts the
 * living ones down, attackAll queues those at turn 0 as one action sequence, and deadCheck shows
 * the rewards of the newly defeated. Defeated monsters stay in the list until clearMonster, so
 * indices hold during a wave. The battle layer must be set first: without it bosses are not built,
 * and attackAll and ApplyDebuff do nothing.
 */
#include "units/kvMonsterMgr.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/AttributeColor.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/director/Director.h"
#include "eng/node/Node.h"
#include "eng/texture/SpriteFrameCache.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
kvMonsterMgr* g_instance = nullptr;

constexpr int kFallbackRow = 381;
constexpr const char* kFallbackLayout = "MO_381_FLORA.ccbi";
constexpr const char* kMonsterTable = "BattleData_Monster";

std::string cell(const char* table, int row, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(table, row, column);
}

// A whole cell that reads as a number; anything else (empty, missing, text) is none.
std::optional<float> numberCell(int row, const char* column) {
    const std::string text = cell(kMonsterTable, row, column);
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(begin, &end);
    // No digits read, or a number outside the float range, counts as no value. Trailing spaces are
    // accepted below, so "12 " gives 12 while "12px" gives none.
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return v;
}

// Prefers the stage record held by the user status and falls back to the shared one when that is
// null.
kvStageInfoFromNetwork* stageInfo() {
    kvStageInfoFromNetwork* info = kvUserStatus::Instance()->GetNetworkStageInfoMgr();
    return info ? info : kvStageInfoFromNetwork::Instance();
}
} // namespace

kvMonsterMgr* kvMonsterMgr::sharedInstance() {
    if (!g_instance)
        g_instance = new kvMonsterMgr();
    return g_instance;
}

// Only drops the current instance; the next sharedInstance call then builds a fresh one with no
// monsters and no battle layer.
void kvMonsterMgr::EnableCreateInstance() {
    DeleteInstance();
}

void kvMonsterMgr::DeleteInstance() {
    if (g_instance) {
        kvMonsterMgr* m = g_instance;
        // The global is cleared before the release, so code that runs during destruction no longer
        // finds this instance through it.
        g_instance = nullptr;
        m->release();
    }
}

kvMonsterMgr::~kvMonsterMgr() {
    if (g_instance == this)
        g_instance = nullptr;
    clearMonster();
}

void kvMonsterMgr::completedAnimationSequenceNamed(const char*) {}

// Unlike numberCell, this accepts a leading number and ignores what follows, so "0.5s" reads as
// 0.5.
float kvMonsterMgr::attackDelay() {
    // Not a number reads as 0, like the board's configuration values, so the sequence always ends.
    return std::strtof(kvSqlite3Mgr::sharedInstance()->getConfigTable("MONSTER_ATTACK_DELAY").c_str(),
                       nullptr);
}

// Works in three stages: read and check the values, load the view and gauge, then register the
// monster and place its nodes. Keep anything that can fail ahead of the push into monsters_, since
// the later steps have no way back.
MonsterInfomation* kvMonsterMgr::addMonster(eng::Node* parent, int stage, int slot, int monsterIndex,
                                            float scale, bool boss) {
    if (!parent)
        return nullptr;
    int row = monsterIndex;
    std::string file = cell(kMonsterTable, row, "ccbi");
    // A row without a layout name is replaced as a whole, so the offsets and scales read below
    // come from the fallback row too and match its picture. The stage values still come from the
    // slot.
    if (file.empty()) {
        row = kFallbackRow;
        file = cell(kMonsterTable, row, "ccbi");
    }

    kvStageInfoFromNetwork* info = stageInfo();
    // Going through unsigned int keeps the 32 bits of the record as a positive amount. A stored -1
    // becomes 4294967295 instead of being sign-extended to a far larger number where unsigned long
    // has 64 bits.
    const auto hp =
        static_cast<unsigned long>(static_cast<unsigned int>(info->getSAreaMonsterInfo(stage, slot, "HP")));
    const int attack = info->getSAreaMonsterInfo(stage, slot, "Attack");
    const int attackTurn = info->getSAreaMonsterInfoShort(stage, slot, "AttackTurn");
    const int waitTurn = info->getSAreaMonsterInfoShort(stage, slot, "WaitTurn");
    const auto defense = static_cast<unsigned int>(info->getSAreaMonsterInfo(stage, slot, "Defense"));
    const auto gold = static_cast<unsigned long>(
        static_cast<unsigned int>(info->getSAreaMonsterInfo(stage, slot, "RewardGold")));
    const int attribute = info->getSAreaMonsterInfo(stage, slot, "MonAttr");
    // The first countdown is longer by the wait: attackTurn 3 and waitTurn 2 start at 5. A sum of
    // 0 is raised to 1, as turn 0 is what attackAll takes as ready to attack.
    int firstTurn = attackTurn + waitTurn;
    if (firstTurn == 0)
        firstTurn = 1;

    // Every value is read and checked before anything is built, so a bad row adds nothing.
    const auto yOffset = numberCell(row, "y_offset");
    const auto aimX = numberCell(row, "aim_x");
    const auto aimY = numberCell(row, "aim_y");
    const auto effectScale = numberCell(row, "effect_scale");
    // A boss gauge has a fixed place, so its gauge_y cell is not read; the 0 merely lets the check
    // below pass.
    const auto gaugeY = boss ? std::optional<float>(0.0f) : numberCell(row, "gauge_y");
    if (!yOffset || !aimX || !aimY || !effectScale || !gaugeY)
        return nullptr;
    const std::string gaugeFile = cell("Resource_monster_type", attribute, boss ? "boss" : "monster");
    eng::Node* gaugeParent = parent;
    // A boss gauge hangs on a child of the battle layer instead of the monster's parent. Without
    // that child the boss is refused.
    if (boss)
        gaugeParent =
            battleLayer_ ? battleLayer_->getBattleChildNode(kvBattleLayer::kSkillActiveLayer2) : nullptr;
    // The damage-effect layer is the wave set-up's (the battle layer's), not made here.
    if (gaugeFile.empty() || !gaugeParent)
        return nullptr;

    const float y = scale * *yOffset;
    const std::string original = cell(kMonsterTable, row, "originalAtlas");
    const std::string modified = cell(kMonsterTable, row, "modifiedAtlas");
    std::vector<std::string> substitution;
    // Substitution needs both atlas names. Frames cached from the modified atlas are removed
    // before the layout is loaded with it.
    if (!original.empty() && !modified.empty()) {
        substitution = {original, modified};
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(modified);
    }
    const std::vector<std::string>* subs = substitution.empty() ? nullptr : &substitution;
    kvMonsterLayer* view = file.empty() ? nullptr
                                        : addLayerFromCCBIReader<kvMonsterLayer>(
                                              file, parent, "kvMonsterLayer", true, nullptr, true, subs);
    // A second chance for a layout that is named but does not load. Here only the picture changes:
    // the offsets and scales remain those of the row chosen above.
    if (!view)
        view = addLayerFromCCBIReader<kvMonsterLayer>(kFallbackLayout, parent, "kvMonsterLayer", true,
                                                      nullptr, true, subs);
    if (!view)
        return nullptr;
    auto* gauge = addLayerFromCCBIReader<kvMonsterGaugeLayer>(gaugeFile, gaugeParent, "kvMonsterGaugeLayer",
                                                              true, nullptr, true, nullptr);
    if (!gauge) {
        // The view is already attached to the parent at this point, so it has to be taken off
        // again to leave nothing behind.
        view->removeFromParent();
        return nullptr;
    }

    MonsterInfomation* monster = MonsterInfomation::create();
    // This retain is the list's own hold on the monster and is balanced by the release in
    // clearMonster.
    monster->retain();
    monsters_.push_back(monster);
    monster->setMonsterLayer(view);
    monster->setGaugeLayer(gauge);
    view->setTouchEnabled(true);
    view->setBoss(boss);
    monster->setAttackValue(attack);
    monster->setDefenseValue(defense);
    monster->setAttribute(attribute);
    monster->setPredictedHp(hp);
    view->setScale(scale);
    view->setPosition(0, y);

    eng::Node* aim = eng::Node::create();
    parent->addChild(aim);
    // The aim height is scaled and then added to the monster's own offset. With scale 0.5,
    // y_offset 40 and aim_y 100, y is 20 and the aim node sits at 70.
    aim->setPosition(0, scale * *aimY + y);
    monster->setAimNode(aim);
    eng::Node* base = eng::Node::create();
    base->setAnchorPoint(eng::Point(0, 0));
    parent->addChild(base);
    base->setPosition(0, y);
    monster->setBaseNode(base);
    monster->setTouchScale(scale * *effectScale);
    view->setEffectScale(*effectScale);
    view->setReward(REWARD_GOLD, gold);

    const int dropKind = info->getSAreaDropInfo(stage, "DropInfo_drop_type");
    const int dropValue = info->getSAreaDropInfo(stage, "DropInfo_drop_value");
    const int dropRank = info->getSAreaDropRankInfo(stage);
    // The stage has one drop record, and it goes to the monster whose slot matches its position.
    // Kind 1 is gold, with a negative amount raised to 0; kind 2 is a single rune, given only for
    // ranks 1 to 6.
    if (dropKind != 0 && info->getSAreaDropInfo(stage, "DropInfo_MonsterPosition") == slot) {
        if (battleLayer_)
            battleLayer_->setRewardPending(true);
        if (dropKind == 1) {
            view->setReward(REWARD_DROP_GOLD, static_cast<unsigned long>(std::max(dropValue, 0)));
        } else if (dropKind == 2 && dropRank >= 1 && dropRank <= 6) {
            view->setReward(REWARD_DROP_RUNE, 1);
            view->setRuneRank(dropRank);
        }
    }

    gauge->setMaximumHP(hp);
    gauge->setMaximumTurn(attackTurn);
    gauge->setTurn(firstTurn);
    const ATTRIBUTE_COLOR c = GetAttributeColor(attribute);
    gauge->SetDamageNumberColor(eng::Color3B(c.r, c.g, c.b));
    gauge->setTouchEnabled(false);
    if (boss) {
        gauge->setPosition(0, 0);
    } else {
        const eng::Point anchor = gauge->getAnchorPointInPoints();
        // Subtracting the anchor puts the gauge's lower left corner, rather than its anchor, where
        // the offsets apply.
        eng::Point p(-anchor.x, scale * *gaugeY + y - anchor.y);
        // Keeps the gauge on the screen above a tall monster.
        const float limit = eng::Director::instance()->getWinSizeInPixels().height -
                            monster->getMonsterFootPos().y - gauge->getContentSize().height;
        p.y = std::min(p.y, limit);
        gauge->setPosition(p);
    }
    view->setUserObject(gauge);
    return monster;
}

void kvMonsterMgr::clearMonster() {
    std::vector<MonsterInfomation*> list;
    // The list is emptied before any monster is cleared, so code reached from Clear sees no
    // monsters instead of half-cleared ones.
    list.swap(monsters_);
    for (MonsterInfomation* m : list) {
        m->Clear();
        m->release();
    }
}

MonsterInfomation* kvMonsterMgr::getMonsterAtIndex(int i) const {
    if (i < 0 || i >= getMonsterCount())
        return nullptr;
    return monsters_[static_cast<std::size_t>(i)];
}

// Appends to out without emptying it, so the caller passes an empty vector for a fresh result. A
// limit of 0 means no limit, and a negative one turns into a huge unsigned value that hardly
// filters.
void kvMonsterMgr::getAliveMonster(std::vector<MonsterInfomation*>& out, int limit) const {
    for (MonsterInfomation* m : monsters_) {
        const unsigned long hp = m->getCurrentHp();
        if (hp > 0 && (limit == 0 || hp <= static_cast<unsigned long>(static_cast<unsigned int>(limit))))
            out.push_back(m);
    }
}

void kvMonsterMgr::getAliveMonsterNextTurn(std::vector<MonsterInfomation*>& out, int limit) const {
    for (MonsterInfomation* m : monsters_) {
        const unsigned long hp = m->getPredictedHp();
        if (hp > 0 && (limit == 0 || hp <= static_cast<unsigned long>(static_cast<unsigned int>(limit))))
            out.push_back(m);
    }
}

// When touch areas overlap, the monster added earlier wins, because the search stops at the first
// hit.
MonsterInfomation* kvMonsterMgr::GetMonster(const eng::Point& world) const {
    for (MonsterInfomation* m : monsters_) {
        kvMonsterLayer* view = m->getMonsterLayer();
        if (!view || !m->isAlive())
            continue;
        const eng::Rect area = view->GetTouchArea();
        const eng::Point origin = view->convertToWorldSpace(area.origin);
        const eng::Size size(area.size.width * m->getTouchScale(), area.size.height * m->getTouchScale());
        eng::Rect r(origin, size);
        // When the view's position refers to its anchor point, the scaled area is centred on the
        // converted origin. An area of 100 by 80 with touch scale 1.5 becomes 150 by 120 and moves
        // by 75 and 60.
        if (!view->isIgnoreAnchorPointForPosition()) {
            r.origin.x -= size.width * 0.5f;
            r.origin.y -= size.height * 0.5f;
        }
        if (r.containsPoint(world))
            return m;
    }
    return nullptr;
}

// Returns true when nobody is left alive, which includes an empty list.
bool kvMonsterMgr::deadCheck() {
    bool anyAlive = false;
    for (MonsterInfomation* m : monsters_) {
        // Monsters handled by an earlier call are skipped, so their rewards are shown once however
        // often this runs.
        if (m->getIsDead())
            continue;
        if (m->isAlive()) {
            anyAlive = true;
            continue;
        }
        kvMonsterLayer* view = m->getMonsterLayer();
        if (view) {
            view->showReward(REWARD_GOLD, true);
            if (view->getReward(REWARD_DROP_GOLD) != 0)
                view->showReward(REWARD_DROP_GOLD, true);
            if (view->getReward(REWARD_DROP_RUNE) != 0)
                view->showReward(REWARD_DROP_RUNE, true);
        }
        m->SetDead();
    }
    return !anyAlive;
}

// Relies on each living monster having a gauge, which addMonster guarantees before listing it.
void kvMonsterMgr::monsterTurnDown() {
    for (MonsterInfomation* m : monsters_) {
        if (!m->isAlive())
            continue;
        m->getGaugeLayer()->turnDown();
        m->TurnDownExtraStat();
    }
}

void kvMonsterMgr::monsterZeroTurnCheck() {
    for (MonsterInfomation* m : monsters_) {
        if (!m->isAlive())
            continue;
        m->getGaugeLayer()->resetZeroTurn();
    }
}

// Builds one sequence in list order, an attack followed by a delay for each monster at turn 0.
// With two attackers and a delay of 0.5 the second starts half a second after the first.
void kvMonsterMgr::attackAll() {
    std::vector<MonsterInfomation*> alive;
    getAliveMonster(alive, 0);
    if (alive.empty() || !battleLayer_)
        return;
    const float delay = attackDelay();
    std::vector<eng::FiniteTimeAction*> steps;
    MonsterInfomation* last = nullptr;
    for (MonsterInfomation* m : alive) {
        if (m->getTurn() != 0)
            continue;
        // The callback holds its own reference, so the monster outlives a clearMonster that
        // happens while the sequence is still waiting.
        eng::RefPtr<MonsterInfomation> keep(m);
        steps.push_back(eng::CallFunc::create([keep] { keep->Attack(); }));
        steps.push_back(eng::DelayTime::create(delay));
        last = m;
    }
    // With an attacker present no attackEnd is queued here; the last one is only flagged as such.
    // If none is ready, the sequence consists of the attackEnd call alone, so the battle still
    // moves on.
    if (last)
        last->setIsLastAttacker(true);
    else
        steps.push_back(eng::CallFunc::create([] { kvMonsterMgr::sharedInstance()->attackEnd(); }));
    battleLayer_->runAction(eng::Sequence::create(steps));
}

void kvMonsterMgr::attackEnd() {
    kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext);
}

void kvMonsterMgr::ApplyDebuff(float delay) {
    if (!battleLayer_)
        return;
    battleLayer_->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([] {
                                                       // Checks the global directly, because sharedInstance
                                                       // would create a new manager if this one was deleted
                                                       // during the delay.
                                                       if (g_instance)
                                                           g_instance->RunApplyDebuff();
                                                   })}));
}

void kvMonsterMgr::RunApplyDebuff() {
    std::vector<MonsterInfomation*> alive;
    getAliveMonster(alive, 0);
    bool hit = false;
    for (MonsterInfomation* m : alive)
        hit = m->ApplyDebuff() || hit;
    if (hit)
        deadCheck();
}

bool kvMonsterMgr::checkAliveMonster() const {
    return std::any_of(monsters_.begin(), monsters_.end(), [](MonsterInfomation* m) { return m->isAlive(); });
}

bool kvMonsterMgr::checkActiveMonster() const {
    return std::any_of(monsters_.begin(), monsters_.end(),
                       [](MonsterInfomation* m) { return m->isAlive() && m->getTurn() == 0; });
}
