/*
 * Runs the visual side of a monster in battle: aim markers, hit, debuff and skill effects, rewards
 * and the fade-in. Layout nodes arrive by name in onAssignMember; markers, hits, debuffs and
 * skills hang under fxFront_ or fxBottom_, so they cannot load before those are bound.
 * onNodeLoaded empties the reward slots, which is why initFX, setReward and setRuneRank have to
 * come after it. Skill and debuff effects sit in maps keyed by skill index, with one extra
 * reference per effect that the removing methods and the destructor give back.
 */
#include "units/kvMonsterLayer.h"

#include "battle/kvBattleGUILayer.h"
#include "battle/kvBattleLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/MonsterInfomation.h"
#include "units/kvActiveSkillLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInterval.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/Sprite.h"

kvMonsterLayer* kvMonsterLayer::create() {
    auto* layer = new kvMonsterLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Skill and debuff effects and the hit effects' animation managers were retained by this layer, so
// they must be released here. releaseFX leaves the debuffs out, hence the second call.
kvMonsterLayer::~kvMonsterLayer() {
    releaseFX();
    ClearAllDebuffSkillEffect();
}

void kvMonsterLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    rewards_.fill(0);
    rewardEffects_.fill(nullptr);
}

bool kvMonsterLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "mFX_Bottom"))
        fxBottom_ = node;
    else if (LayoutBinding::sameName(name, "mFX_Front"))
        fxFront_ = node;
    else if (LayoutBinding::sameName(name, "mShadow"))
        shadow_ = node;
    else if (LayoutBinding::sameName(name, "TARGET_AREA"))
        targetArea_ = node;
    else
        return false;
    return true;
}

bool kvMonsterLayer::touchBegan(eng::Touch*) {
    return true;
}

// Positions a child so that its anchor point meets this layer's: anchors at 100,50 and 30,20 give
// the position 70,30.
void kvMonsterLayer::placeAtAnchor(eng::Node* node) const {
    const eng::Point a = getAnchorPointInPoints();
    const eng::Point b = node->getAnchorPointInPoints();
    node->setPosition(a.x - b.x, a.y - b.y);
}

kvCCBLayer* kvMonsterLayer::loadMarker(const char* file, const eng::Point& p, bool convertFirst) {
    if (!fxFront_)
        return nullptr;
    auto* marker = addLayerFromCCBIReader<kvCCBLayer>(file, fxFront_, "", false, this, true, nullptr);
    if (!marker)
        return nullptr;
    const eng::Size size = marker->getContentSize();
    const eng::Point half(size.width * 0.5f, size.height * 0.5f);
    // Both ways centre the marker on p, but they differ when fxFront_ is scaled. At scale 2 a half
    // width of 50 shifts the marker by 50 local units if p is converted first, and by 25 if the
    // shift is made before converting.
    if (convertFirst) {
        const eng::Point local = fxFront_->convertToNodeSpace(p);
        marker->setPosition(local.x - half.x, local.y - half.y);
    } else {
        marker->setPosition(fxFront_->convertToNodeSpace(eng::Point(p.x - half.x, p.y - half.y)));
    }
    return marker;
}

// The markers and the two reward effects are loaded only where they are missing, so a later call
// can fill in what failed before.
void kvMonsterLayer::initFX(const eng::Point& aimCenter) {
    if (!aimMarker_)
        aimMarker_ = loadMarker("BATTLE_TARGET.ccbi", aimCenter, true);
    if (!skillMarker_)
        skillMarker_ = loadMarker("BATTLE_SKILL_TARGET.ccbi", aimCenter, false);
    setDefeateEffect("FXM_SA_S_R_0.ccbi", "", aimCenter, false);
    const char* files[2] = {"BATTLE_MONSTERGOLD.ccbi", "BATTLE_GOLD.ccbi"};
    // The index picks the file and the reward slot together, so the order of the files matters.
    for (int k = 0; k < 2; ++k) {
        if (rewardEffects_[static_cast<std::size_t>(k)])
            continue;
        auto* effect = addLayerFromCCBIReader<kvCCBLayer>(files[k], this, "", false, this, true, nullptr);
        if (effect)
            placeAtAnchor(effect);
        rewardEffects_[static_cast<std::size_t>(k)] = effect;
    }
}

namespace {
// Here p is used as it stands, in the coordinates of the marker's parent, while loadMarker
// converts it first. A marker that is missing or off the stage is left alone.
void centreMarker(kvCCBLayer* marker, const eng::Point& p) {
    if (!marker || !marker->getParent())
        return;
    const eng::Size size = marker->getContentSize();
    marker->setPosition(p.x - size.width * 0.5f, p.y - size.height * 0.5f);
}
} // namespace

void kvMonsterLayer::SetTargeting(const eng::Point& p, bool) {
    centreMarker(aimMarker_, p);
}

void kvMonsterLayer::SetActiveSkillTargeting(const eng::Point& p, bool) {
    centreMarker(skillMarker_, p);
}

void kvMonsterLayer::SetVisibleAimTargetImg(bool visible) {
    if (!aimMarker_)
        return;
    aimMarker_->setVisible(visible);
    // The start animation plays again each time the marker is shown.
    if (visible)
        aimMarker_->runAnimation("start");
}

void kvMonsterLayer::SetVisibleActiveSkillTargetImg(bool visible) {
    if (!skillMarker_)
        return;
    skillMarker_->setVisible(visible);
    if (visible)
        skillMarker_->runAnimation("start");
}

// Without a target area node the rectangle is empty. Otherwise its origin is the node's position,
// in the coordinates of the node's parent.
eng::Rect kvMonsterLayer::GetTouchArea() const {
    if (!targetArea_)
        return eng::Rect();
    return eng::Rect(targetArea_->getPosition(), targetArea_->getContentSize());
}

void kvMonsterLayer::setReward(REWARD_TYPE type, unsigned long value) {
    rewards_[type] = value;
}

unsigned long kvMonsterLayer::getReward(REWARD_TYPE type) const {
    return rewards_[type];
}

void kvMonsterLayer::setRuneRank(int rank) {
    const std::string file =
        kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("Resource_battlerune", rank, "image");
    // A rank without an image keeps the effect that is already there.
    if (file.empty())
        return;
    if (rewardEffects_[REWARD_DROP_RUNE])
        rewardEffects_[REWARD_DROP_RUNE]->removeFromParent();
    auto* effect = addLayerFromCCBIReader<kvCCBLayer>(file, this, "", false, this, true, nullptr);
    if (effect)
        placeAtAnchor(effect);
    // Stored even when loading failed: the old effect has left the stage, and the null makes
    // showReward skip it.
    rewardEffects_[REWARD_DROP_RUNE] = effect;
}

namespace {
// The top bar's counter answers a counted reward.
void pulseCounter(kvBattleLayer* battle, const char* timeline) {
    if (kvBattleGUILayer* hud = battle->getHud())
        hud->runAnimation(timeline);
}
} // namespace

// A reward is shown with one call and put away with a second. Plain gold is credited on showing,
// the dropped gold and runes on putting away, so each kind is credited in just one of the two
// steps. Repeating that step credits it again.
void kvMonsterLayer::showReward(REWARD_TYPE type, bool show) {
    kvCCBLayer* effect = rewardEffects_[type];
    kvBattleLayer* battle = kvMonsterMgr::sharedInstance()->getBattleLayer();
    const unsigned long value = rewards_[type];
    if (show) {
        // Gold is credited even when its effect did not load, since the amount must not depend on
        // the picture.
        if (type == REWARD_GOLD) {
            if (effect) {
                effect->setVisible(true);
                effect->runAnimation("mon_gold");
            }
            if (battle) {
                pulseCounter(battle, "GOLD_COUNT");
                battle->applyGoldValue(value);
            }
        } else if (value != 0 && effect) {
            effect->setVisible(true);
            effect->runAnimation("REWARD_IN");
        }
        return;
    }
    // An empty reward was never shown, so there is nothing to put away or to credit.
    if (value == 0)
        return;
    if (effect)
        effect->runAnimation("REWARD_OUT");
    if (!battle)
        return;
    if (type == REWARD_DROP_GOLD) {
        pulseCounter(battle, "GOLD_COUNT");
        battle->applyGoldValue(value);
    } else if (type == REWARD_DROP_RUNE) {
        pulseCounter(battle, "RUNE_COUNT");
        battle->applyLuaValue(value);
    }
}

void kvMonsterLayer::setDefeateEffect(const std::string& file, const std::string& sequence,
                                      const eng::Point& p, bool visible) {
    if (!fxFront_)
        return;
    auto* effect = addLayerFromCCBIReader<kvCCBLayer>(file, fxFront_, "", visible, this, true, nullptr);
    if (!effect)
        return;
    eng::AnimationManager* manager = effect->getAnimationManager();
    // The list holds its own reference to the manager; taking the entry out of the list has to
    // release it.
    if (manager)
        manager->retain();
    // An empty sequence leaves the effect loaded but not started.
    if (!sequence.empty())
        effect->runAnimation(sequence.c_str());
    effect->setVisible(visible);
    hitEffects_.push_back({effect, manager});
    const eng::Size size = effect->getContentSize();
    const eng::Point local = fxFront_->convertToNodeSpace(p);
    // Centres the effect on p: a local point 100,80 and a size of 40 by 20 give the position
    // 80,70.
    effect->setPosition(local.x - size.width * 0.5f, local.y - size.height * 0.5f);
}

void kvMonsterLayer::ShowDefeateEffect(int attribute, const eng::Point& p, bool chain) {
    static const char* const files[] = {"FXM_SA_S_R_0.ccbi", "FXM_SA_S_S_0.ccbi", "FXM_SA_S_G_0.ccbi",
                                        "FXM_SA_S_P_0.ccbi", "FXM_SA_S_B_0.ccbi"};
    // Attributes 1 to 5 map to files 0 to 4; others show no hit.
    if (attribute < 1 || attribute > 5)
        return;
    setDefeateEffect(files[attribute - 1], chain ? "ATTACK_CHAIN" : "ATTACK_NORMAL", p, true);
}

void kvMonsterLayer::ReleaseDefeateEffect() {
    while (!hitEffects_.empty()) {
        HitEffect e = hitEffects_.front();
        // The entry leaves the list before its node is removed, so nothing set off by the removal
        // can find it again.
        hitEffects_.pop_front();
        e.node->removeFromParent();
        if (e.manager)
            e.manager->release();
    }
}

void kvMonsterLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name)
        return;
    const std::string n = name;
    if (n == "ATTACK_NORMAL" || n == "ATTACK_CHAIN") {
        // Hits end in the order they started: the oldest one goes.
        if (hitEffects_.empty())
            return;
        HitEffect e = hitEffects_.front();
        hitEffects_.pop_front();
        if (e.manager)
            e.manager->release();
        e.node->removeFromParent();
    } else if (n == "DEATH") {
        // A dead monster keeps no debuff effects, so the whole map is emptied when the death
        // animation ends.
        ClearAllDebuffSkillEffect();
    }
}

// An empty name or a missing parent gives null, so callers may pass a table column unchecked. The
// effect is not retained here; callers that store it must do so.
kvActiveSkillLayer* kvMonsterLayer::loadEffect(const std::string& file, eng::Node* parent) {
    if (file.empty() || !parent)
        return nullptr;
    auto* effect = addLayerFromCCBIReader<kvActiveSkillLayer>(file, parent, "kvActiveSkillLayer", true,
                                                              nullptr, true, nullptr);
    if (effect)
        effect->setFileName(file);
    return effect;
}

void kvMonsterLayer::AddDebuffSkillEffect(int skillIdx, MonsterInfomation* monster) {
    // A skill applied again replaces its effects; otherwise the new list would overwrite the old
    // one without releasing it.
    if (debuffEffects_.count(skillIdx))
        RemoveDebuffSkillEffect(skillIdx);
    auto* db = kvSqlite3Mgr::sharedInstance();
    std::vector<kvActiveSkillLayer*> loaded;
    const std::pair<const char*, eng::Node*> sides[2] = {{"DBuffB", fxBottom_}, {"DBuffF", fxFront_}};
    for (const auto& [column, parent] : sides) {
        std::string file = db->getTableDataByTableNameAndIndex("Skill_Active_DataTable", skillIdx, column);
        if (file.empty() || !parent)
            continue;
        // A boss uses files of its own, with the suffix put before the extension: "x.ccbi" becomes
        // "x_BOSS.ccbi". A name without a dot gets it at the end.
        if (boss_) {
            const auto dot = file.rfind('.');
            file.insert(dot == std::string::npos ? file.size() : dot, "_BOSS");
        }
        kvActiveSkillLayer* effect = loadEffect(file, parent);
        if (!effect)
            continue;
        effect->setEffectMonsterInfo(monster);
        effect->setKind(kvActiveSkillLayer::kDebuff);
        effect->setMode(2);
        effect->setSkillIdx(skillIdx);
        effect->setEffectPos(getAnchorPointInPoints());
        effect->setEffectScale(effectScale_);
        effect->setEffectIgnoreAnchor(false);
        // Comes after the setters above, because it applies the values they have stored.
        effect->setEffectPropertyApply();
        effect->runAnimation("start");
        // This reference belongs to the map entry and is given back in dropEffects.
        effect->retain();
        loaded.push_back(effect);
    }
    // No empty list is stored, so an entry in the map means that at least one effect is loaded.
    if (!loaded.empty())
        debuffEffects_[skillIdx] = std::move(loaded);
}

void kvMonsterLayer::EndDebuffSkillEffect(int skillIdx) {
    auto it = debuffEffects_.find(skillIdx);
    if (it == debuffEffects_.end())
        return;
    // Copied: an effect's "end" may remove the list while we walk it.
    const std::vector<kvActiveSkillLayer*> effects = it->second;
    // The whole copy is retained before the first "end" runs. Were each effect retained just
    // before its own turn, the first one could drop the list and leave the next pointer dangling.
    for (kvActiveSkillLayer* e : effects)
        e->retain();
    for (kvActiveSkillLayer* e : effects)
        e->runAnimation("end");
    for (kvActiveSkillLayer* e : effects)
        e->release();
}

namespace {
// Gives back both holds on an effect, the parent's and the one taken when it was stored, so it
// must get only retained effects.
void dropEffects(std::vector<kvActiveSkillLayer*>& effects) {
    for (kvActiveSkillLayer* e : effects) {
        e->removeFromParent();
        e->release();
    }
    effects.clear();
}
} // namespace

void kvMonsterLayer::RemoveDebuffSkillEffect(int skillIdx) {
    auto it = debuffEffects_.find(skillIdx);
    if (it == debuffEffects_.end())
        return;
    // The list is taken out of the map first, so a call that comes back in during the removal
    // finds no entry and cannot release the effects twice.
    std::vector<kvActiveSkillLayer*> effects = std::move(it->second);
    debuffEffects_.erase(it);
    dropEffects(effects);
}

void kvMonsterLayer::ClearAllDebuffSkillEffect() {
    auto all = std::move(debuffEffects_);
    // A moved-from map may still hold something by the standard, so it is emptied explicitly.
    debuffEffects_.clear();
    for (auto& [skill, effects] : all)
        dropEffects(effects);
}

void kvMonsterLayer::loadSkill(int skillIdx, bool reload) {
    // Loaded effects are kept for later starts; only reload drops them and reads the table again.
    if (skillEffects_.count(skillIdx)) {
        if (!reload)
            return;
        removeSkill(skillIdx);
    }
    auto* db = kvSqlite3Mgr::sharedInstance();
    std::vector<kvActiveSkillLayer*> loaded;
    const std::pair<const char*, eng::Node*> sides[2] = {{"fx_bottom", fxBottom_}, {"fx_front", fxFront_}};
    for (const auto& [column, parent] : sides) {
        kvActiveSkillLayer* effect = loadEffect(
            db->getTableDataByTableNameAndIndex("BattleData_MonsterSkill", skillIdx, column), parent);
        if (!effect)
            continue;
        // Unlike a debuff, the effect is only stored here; startSkill places and plays it.
        effect->retain();
        loaded.push_back(effect);
    }
    if (!loaded.empty())
        skillEffects_[skillIdx] = std::move(loaded);
}

void kvMonsterLayer::startSkill(int skillIdx) {
    auto it = skillEffects_.find(skillIdx);
    if (shadow_)
        shadow_->setVisible(false);
    if (it == skillEffects_.end())
        return;
    for (kvActiveSkillLayer* e : it->second) {
        // Set anew at each start, so a scale or anchor changed since loading still takes effect.
        e->setEffectPos(getAnchorPointInPoints());
        e->setEffectScale(effectScale_);
        e->setEffectIgnoreAnchor(false);
        e->setEffectHideNodeDuringPlay(shadow_);
        e->setEffectPropertyApply();
        e->runAnimation("start");
    }
}

void kvMonsterLayer::removeSkill(int skillIdx) {
    auto it = skillEffects_.find(skillIdx);
    if (it == skillEffects_.end())
        return;
    std::vector<kvActiveSkillLayer*> effects = std::move(it->second);
    skillEffects_.erase(it);
    dropEffects(effects);
}

void kvMonsterLayer::clearAllSkill() {
    auto all = std::move(skillEffects_);
    skillEffects_.clear();
    for (auto& [skill, effects] : all)
        dropEffects(effects);
}

// Drops hits and skills but leaves the debuffs, which end on their own or with
// ClearAllDebuffSkillEffect.
void kvMonsterLayer::releaseFX() {
    ReleaseDefeateEffect();
    clearAllSkill();
}

void kvMonsterLayer::setOpacity(std::uint8_t opacity) {
    for (eng::Node* child : getChildren()) {
        // Reaches only the direct children that are visible sprites; effect layers and hidden
        // sprites keep their opacity.
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->isVisible())
            sprite->setOpacity(opacity);
    }
}

void kvMonsterLayer::Appear(float delay) {
    // Starts from nothing so that the sprites stay unseen during the delay. The loop picks the
    // same sprites as setOpacity, so those made transparent also fade back in: with a delay of 0.5
    // they are fully there after 1.5 seconds.
    setOpacity(0);
    for (eng::Node* child : getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->isVisible())
            sprite->runAction(
                eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(1.0f)}));
    }
}
