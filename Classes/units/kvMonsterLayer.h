/*
 * Declares the view of one monster in battle, which holds what is drawn for it and the reward
 * amounts to show on its defeat. kvMonsterMgr::addMonster loads it from a layout, then sets its
 * boss flag, effect scale and rewards; deadCheck later asks it to show those rewards. Skill and
 * debuff effects are kept apart in two maps keyed by skill index, while hit effects sit in a queue
 * of their own. The node and marker getters return plain pointers that start as null, so callers
 * have to check them.
 */
#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/base/Geometry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class kvActiveSkillLayer;
class MonsterInfomation;

// The values double as array indices: getRewardEffect uses one directly on an array of three. They
// must stay 0 to 2 unless rewards_ and rewardEffects_ grow too.
enum REWARD_TYPE {
    REWARD_GOLD = 0,      // the monster's own gold
    REWARD_DROP_GOLD = 1, // an extra gold drop
    REWARD_DROP_RUNE = 2, // a rune drop
};

// One monster on the battle screen: its animations, effect anchors, aim and skill-target markers,
// reward drops, card-hit effects and the lasting effects of the debuffs laid on it.
class kvMonsterLayer : public kvCCBLayer {
public:
    static kvMonsterLayer* create();
    ~kvMonsterLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;
    bool touchBegan(eng::Touch* touch) override;

    void initFX(const eng::Point& aimCenter);
    void SetTargeting(const eng::Point& p, bool local);
    void SetActiveSkillTargeting(const eng::Point& p, bool local);
    void SetVisibleAimTargetImg(bool visible);
    void SetVisibleActiveSkillTargetImg(bool visible);
    // "TARGET_AREA" in this layer's coordinates; empty without that member.
    eng::Rect GetTouchArea() const;

    // For the two drop kinds a value of 0 means no drop, because kvMonsterMgr::deadCheck shows
    // them only when the stored value is not 0.
    void setReward(REWARD_TYPE type, unsigned long value);
    unsigned long getReward(REWARD_TYPE type) const;
    void showReward(REWARD_TYPE type, bool show);
    // addMonster calls this only together with a REWARD_DROP_RUNE reward, and with a rank from 1
    // to 6.
    void setRuneRank(int rank);

    void setDefeateEffect(const std::string& file, const std::string& sequence, const eng::Point& p,
                          bool visible);
    void ShowDefeateEffect(int attribute, const eng::Point& p, bool chain);
    void ReleaseDefeateEffect();
    std::size_t hitEffectCount() const { return hitEffects_.size(); }

    void AddDebuffSkillEffect(int skillIdx, MonsterInfomation* monster);
    void EndDebuffSkillEffect(int skillIdx);
    void RemoveDebuffSkillEffect(int skillIdx);
    void ClearAllDebuffSkillEffect();
    // This is a reference to the live map, not a copy, so an iterator into it can go stale when a
    // debuff effect is added or removed.
    const std::map<int, std::vector<kvActiveSkillLayer*>>& debuffEffects() const { return debuffEffects_; }

    void loadSkill(int skillIdx, bool reload);
    void startSkill(int skillIdx);
    void removeSkill(int skillIdx);
    void clearAllSkill();

    void releaseFX();
    void setOpacity(std::uint8_t opacity) override;
    void Appear(float delay);

    float getEffectScale() const { return effectScale_; }
    // addMonster passes the row's effect_scale here and also multiplies it by the monster's scale
    // to get the touch scale, so 0.5 and 1.2 give 0.6.
    void setEffectScale(float s) { effectScale_ = s; }
    bool getBoss() const { return boss_; }
    void setBoss(bool boss) { boss_ = boss; }
    eng::Node* getFXBottom() const { return fxBottom_; }
    eng::Node* getFXFront() const { return fxFront_; }
    eng::Node* getShadow() const { return shadow_; }
    eng::Node* getTargetArea() const { return targetArea_; }
    kvCCBLayer* getAimMarker() const { return aimMarker_; }
    kvCCBLayer* getSkillTargetMarker() const { return skillMarker_; }
    kvCCBLayer* getRewardEffect(REWARD_TYPE type) const { return rewardEffects_[type]; }

    // The layer whose "start" timeline plays this monster's attack on the party (set at wave set-up).
    kvCCBLayer* getDamageEffectLayer() const { return damageEffect_; }
    void setDamageEffectLayer(kvCCBLayer* layer) { damageEffect_ = layer; }
    eng::Node* getAttackEffectParent() const { return attackEffectParent_; }
    void setAttackEffectParent(eng::Node* node) { attackEffectParent_ = node; }

private:
    // The manager is retained, so dropping an entry has to go with a release of its manager.
    struct HitEffect {
        eng::Node* node = nullptr;
        eng::AnimationManager* manager = nullptr; // retained
    };
    kvActiveSkillLayer* loadEffect(const std::string& file, eng::Node* parent);
    kvCCBLayer* loadMarker(const char* file, const eng::Point& p, bool convertFirst);
    void placeAtAnchor(eng::Node* node) const;

    // One skill index can own several layers, hence a vector for each key.
    std::map<int, std::vector<kvActiveSkillLayer*>> skillEffects_;
    std::map<int, std::vector<kvActiveSkillLayer*>> debuffEffects_;
    eng::Node* fxBottom_ = nullptr;
    eng::Node* fxFront_ = nullptr;
    eng::Node* shadow_ = nullptr;
    eng::Node* targetArea_ = nullptr;
    float effectScale_ = 1.0f;
    bool boss_ = false;
    // The braces set the amounts to 0, so a new monster has no reward until setReward is called.
    std::array<unsigned long, 3> rewards_{};
    std::array<kvCCBLayer*, 3> rewardEffects_{};
    kvCCBLayer* aimMarker_ = nullptr;
    kvCCBLayer* skillMarker_ = nullptr;
    std::deque<HitEffect> hitEffects_;
    kvCCBLayer* damageEffect_ = nullptr;
    eng::Node* attackEffectParent_ = nullptr;
};
