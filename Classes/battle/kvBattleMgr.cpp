/*
 * Runs the party's attack as a queue of volleys, the front one being next to fire.
 * battleCardLoading builds the queue from the living monsters, ready and aiming point the party
 * and the marker at the front target, and attack schedules its shots plus a delayed releaseGun.
 * That call drops the spent volley, checks for deaths and signals the state machine, which can ask
 * checkRemainingRevolver whether to go round again. The object is a lazily created singleton that
 * also carries the wave counter and the battle's id.
 */
#include "battle/kvBattleMgr.h"

#include "battle/CardRevolver.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "data/GameRandom.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvSoundMgr.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionEase.h"
#include "eng/action/ActionInterval.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/sched/Scheduler.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cstdlib>

namespace {
kvBattleMgr* g_battle = nullptr;

float configFloat(const char* key) {
    // Missing or non-numeric text reads as 0, which callers have to allow for.
    return std::strtof(kvSqlite3Mgr::sharedInstance()->getConfigTable(key).c_str(), nullptr);
}

eng::Scheduler* scheduler() {
    return eng::Director::instance()->getScheduler();
}
} // namespace

kvBattleMgr* kvBattleMgr::sharedInstance() {
    if (!g_battle)
        g_battle = new kvBattleMgr();
    return g_battle;
}

kvBattleMgr* kvBattleMgr::existingInstance() {
    return g_battle;
}

// Drops the current instance; the next sharedInstance call then starts with fresh counters and a
// new battle id.
void kvBattleMgr::EnableCreateInstance() {
    DeleteInstance();
}

void kvBattleMgr::DeleteInstance() {
    if (!g_battle)
        return;
    kvBattleMgr* battle = g_battle;
    // Cleared before the release, so code reached from the destructor sees no instance through
    // existingInstance.
    g_battle = nullptr;
    battle->release();
}

kvBattleMgr::~kvBattleMgr() {
    // A releaseGun still waiting in the scheduler must not fire on a destroyed object.
    scheduler()->unscheduleAllForTarget(this);
    RemoveAll();
}

// Nothing waits for the marker's animations to end: aiming returns its duration in seconds and
// attack relies on the scheduler.
void kvBattleMgr::completedAnimationSequenceNamed(const char*) {}

void kvBattleMgr::reset() {
    // At zero, the next nextStage call returns 1, the first wave. Volleys, the tapped target and
    // the skill counts are left alone.
    waveCounter_ = 0;
    aimedMonster_ = nullptr;
    if (aimNode_)
        aimNode_->release();
    aimNode_ = nullptr;
    if (aimTimeline_)
        aimTimeline_->release();
    aimTimeline_ = nullptr;
}

// Replaces the marker. The old one is detached and released first, so a null parent or a layout
// that fails to load leaves no marker, and the other methods then skip their marker steps.
void kvBattleMgr::setAimLayer(eng::Node* parent) {
    if (aimNode_) {
        aimNode_->removeFromParent();
        aimNode_->release();
        aimNode_ = nullptr;
    }
    if (aimTimeline_)
        aimTimeline_->release();
    aimTimeline_ = nullptr;
    if (!parent)
        return;
    eng::AnimationManager* manager = nullptr;
    eng::Node* node = kvLayoutLoading::readLayout("FXM_SA_A_0.ccbi", "", nullptr, manager);
    if (!node)
        return;
    kvLayoutLoading::attach(node, manager, parent, false, this, false);
    aimNode_ = node;
    // Node and timeline are each retained here; setAimLayer, reset and RemoveAll give those
    // references back.
    aimNode_->retain();
    aimTimeline_ = manager;
    if (aimTimeline_)
        aimTimeline_->retain();
}

void kvBattleMgr::clearRevolvers() {
    // Balances the retain taken when each volley was queued.
    for (CardRevolver* r : revolvers_)
        r->release();
    revolvers_.clear();
}

void kvBattleMgr::battleCardLoading() {
    firstAim_ = true;
    clearRevolvers();
    // Stays false when no monster is alive, which tells checkRemainingRevolver that no set was
    // built.
    built_ = false;
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    if (alive.empty())
        return;
    built_ = true;
    // Predictions from the previous round are discarded before the party's cards are divided into
    // groups.
    for (MonsterInfomation* m : alive)
        m->setPredictedHp(m->getCurrentHp());
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    const auto groups = party->getActiveCardGroup(static_cast<int>(alive.size()));
    // Group i belongs to living monster i, so the loop stops at the shorter list. A monster whose
    // group is empty gets no volley.
    for (std::size_t i = 0; i < alive.size() && i < groups.size(); ++i) {
        if (groups[i].empty())
            continue;
        CardRevolver* revolver = CardRevolver::create(groups[i], alive[i]);
        revolver->retain();
        // The tapped target jumps the queue: with A, B and C alive and B tapped, the order becomes
        // B, A, C.
        if (aimTarget_ && alive[i] == aimTarget_)
            revolvers_.insert(revolvers_.begin(), revolver);
        else
            revolvers_.push_back(revolver);
    }
    const std::vector<kvBattleCard*> remain = party->GetRemainActiveCards();
    // Cards left without a group join the last volley, C's in that example. If no volley exists
    // they are not added anywhere.
    if (!remain.empty() && !revolvers_.empty())
        for (kvBattleCard* card : remain)
            revolvers_.back()->addCard(card);
}

void kvBattleMgr::ready() {
    if (!revolvers_.empty())
        kvBattleCardMgr::sharedInstance()->setTarget(revolvers_.front()->getTarget());
}

float kvBattleMgr::aiming(MonsterInfomation* monster) {
    // Null means the front volley's target. With no target at all the result is 0 and the marker
    // is untouched.
    if (!monster)
        monster = currentTarget();
    if (!monster)
        return 0.0f;
    if (aimNode_)
        aimNode_->setVisible(true);
    const eng::Point point = monster->getRandomAimCenter(true);
    kvSoundMgr::instance()->playSE(SE_AIM_TARGET, false);
    aimedMonster_ = monster;
    // The first aim of a set puts the marker straight on the target and plays its targeting
    // animation for a fixed 0.5 seconds; later aims slide it across. Positions are converted
    // because a node's position is relative to its parent.
    if (firstAim_) {
        if (aimNode_)
            aimNode_->setPosition(aimNode_->getParent() ? aimNode_->getParent()->convertToNodeSpace(point)
                                                        : point);
        if (aimTimeline_)
            aimTimeline_->runAnimationsForSequenceNamed("targeting");
        firstAim_ = false;
        return 0.5f;
    }
    float t = configFloat("NORMAL_ATTACK_TARGET_MOVE");
    // Written as a negated test so that zero, negative and not-a-number values all become a tiny
    // positive duration.
    if (!(t > 0.0f))
        t = 0.001f;
    if (aimNode_) {
        // Ends any move still in progress, so two moves don't pull at the marker together.
        aimNode_->stopAllActions();
        const eng::Point local =
            aimNode_->getParent() ? aimNode_->getParent()->convertToNodeSpace(point) : point;
        aimNode_->runAction(eng::EaseBackOut::create(eng::MoveTo::create(t, local)));
    }
    return t;
}

void kvBattleMgr::attack() {
    if (revolvers_.empty())
        return;
    const float interval = configFloat("BATTLE_CARD_ATTACK_INTERVAL");
    const float first = configFloat("BATTLE_FIRST_SHOOTING_DELAY");
    // This refers to the front volley's own list, so that volley must stay queued until the loop
    // is done.
    const std::vector<kvBattleCard*>& cards = revolvers_.front()->getCards();
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    lastDelays_.clear();
    float t = 0.0f;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        party->attackCard(cards[i], t, interval);
        lastDelays_.push_back(t);
        // With more than two cards the gap after the first shot is the special first delay. Given
        // an interval of 0.2 and a first delay of 0.5, four cards fire at 0, 0.5, 0.7 and 0.9,
        // while two cards fire at 0 and 0.2.
        if (cards.size() > 2) {
            if (i == 0)
                t += first;
            else if (i + 1 < cards.size())
                t += interval;
        } else if (i + 1 < cards.size()) {
            t += interval;
        }
    }
    // The release comes at the last shot, and the final volley waits two intervals more: in the
    // four-card example 0.9 becomes 1.3.
    lastRelease_ = t + (revolvers_.size() == 1 ? 2.0f * interval : 0.0f);
    scheduler()->schedule(eng_schedule_selector(kvBattleMgr::releaseGun), this, 0.0f, 0,
                          std::max(0.0f, lastRelease_), false);
}

void kvBattleMgr::releaseGun(float) {
    // If this is called directly, the pending timer is cancelled so that it can't remove a second
    // volley.
    scheduler()->unschedule(eng_schedule_selector(kvBattleMgr::releaseGun), this);
    if (!revolvers_.empty()) {
        revolvers_.front()->release();
        revolvers_.erase(revolvers_.begin());
    }
    // Deaths are settled before the state machine moves on, so its next step sees the result of
    // this volley.
    kvMonsterMgr::sharedInstance()->deadCheck();
    kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext);
}

bool kvBattleMgr::checkRemainingRevolver() {
    // Tells two empty cases apart: no set built returns false at once, while a set that has been
    // used up also resets the party's cards.
    if (!built_)
        return false;
    if (revolvers_.empty()) {
        kvBattleCardMgr::sharedInstance()->ResetAllCard();
        return false;
    }
    return true;
}

MonsterInfomation* kvBattleMgr::currentTarget() const {
    return revolvers_.empty() ? nullptr : revolvers_.front()->getTarget();
}

void kvBattleMgr::aimFireEffect() {
    if (aimTimeline_)
        aimTimeline_->runAnimationsForSequenceNamed("attack");
}

void kvBattleMgr::aimInvisible() {
    if (aimNode_)
        aimNode_->setVisible(false);
}

bool kvBattleMgr::checkNextStage() const {
    // The counter holds the waves already begun: of 3 waves, 2 still leaves one to come and 3
    // leaves none.
    return waveCounter_ < kvStageInfoFromNetwork::Instance()->getWaveCount();
}

bool kvBattleMgr::checkUserDead() const {
    // Without a battle layer the user counts as alive.
    kvBattleLayer* battle = kvBattleCardMgr::sharedInstance()->getBattleFieldLayer();
    return battle && battle->checkUserDead();
}

void kvBattleMgr::monsterAttack() {
    kvMonsterMgr::sharedInstance()->attackAll();
}

void kvBattleMgr::IncCardSkillUseNum(int slot) {
    // Slots outside the array's six entries are ignored here and read back as 0.
    if (slot >= 0 && slot < static_cast<int>(skillUses_.size()))
        ++skillUses_[static_cast<std::size_t>(slot)];
}

int kvBattleMgr::GetCardSkillUseNum(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(skillUses_.size()))
        return 0;
    return skillUses_[static_cast<std::size_t>(slot)];
}

void kvBattleMgr::RemoveAll() {
    clearRevolvers();
    built_ = false;
    if (aimNode_)
        aimNode_->release();
    aimNode_ = nullptr;
    if (aimTimeline_)
        aimTimeline_->release();
    aimTimeline_ = nullptr;
}

namespace {
// The data layer's generator as a source of 32-bit words, so a seeded test knows the id.
struct GameRandomWords {
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    // The declared range must span all 32 bits, because the id generator relies on it when drawing
    // words.
    static constexpr result_type max() { return 0xFFFFFFFFu; }
    result_type operator()() const {
        // Two draws make one word: 1 then 2 gives 0x00010002. Separate statements fix their order,
        // which a single expression would leave open, and a seeded run depends on it.
        const auto high = static_cast<std::uint32_t>(GameRandom::next()) << 16;
        return high ^ static_cast<std::uint32_t>(GameRandom::next());
    }
};
} // namespace

const std::string& kvBattleMgr::GetBattleUID() {
    // The first call takes draws from the shared game generator, so moving it shifts the random
    // values that follow.
    if (battleUid_.empty()) {
        GameRandomWords words;
        boost::uuids::basic_random_generator<GameRandomWords> generate(words);
        battleUid_ = boost::uuids::to_string(generate());
    }
    return battleUid_;
}
