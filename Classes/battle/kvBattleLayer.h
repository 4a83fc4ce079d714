#pragma once

#include "data/SecureType.h"
#include "eng/base/Geometry.h"
#include "framework/kvCCBLayer.h"

#include <array>
#include <vector>

class BUFF_SKILL_DATA;
class MonsterInfomation;
class kvChainLayer;
class kvComboLayer;
class kvPuzzleFieldLayer;
class kvPuzzleTimeHpGaugeLayer;

// The battle screen's main layer, as far as the board uses it: the combo and chain displays, the grey
// cover, the time bar flag and the block and puzzle times with their buffs and leader factors.
class kvBattleLayer : public kvCCBLayer {
public:
    static kvBattleLayer* create();
    ~kvBattleLayer() override;

    // The puzzle field node ("PUZZLE_LAYER") the counters are shown in; the combo bonus display is
    // loaded into it, showing 0.
    void setPuzzleLayer(eng::Node* puzzleLayer);
    void completedAnimationSequenceNamed(const char* name) override;
    void RemoveComboLayer();
    kvComboLayer* comboBonus() const { return comboBonus_; }
    int comboBonusNumber() const { return comboBonusNumber_; }
    kvChainLayer* chainCounter() const { return chainCounter_; }
    const std::vector<kvComboLayer*>& comboCounters() const { return comboCounters_; }

    void ShowComboCount(int n, const eng::Point& p);
    void ShowChainCount(int attribute, int chain, const eng::Point& p);
    // A tap on the board's monster side: false when no live monster is under p. Marking the aim
    // target is the battle manager's part.
    bool SetAttackTarget(const eng::Point& p);
    void ShowTimebar(bool shown);
    void timeAlert();

    float GetModifiedExplTimeWithBuff(int chain) const;
    float GetModifiedTimeWithLeaderSkill(float t) const { return t * blockTimeFactor_; }
    float GetModifiedPuzzleTimeWithBuff() const { return puzzleTime_; }
    float GetBonusPuzzleTime() const { return bonusPuzzleTime_; }
    void InitializeBlockExistTime();

    // The party buffs, owned, in order of addition.
    void AddBuffSkillData(BUFF_SKILL_DATA* buff);
    void DeleteBuffSkillData(int skillId);
    // Each buff loses a turn; one left with fewer than 1 goes.
    void TurnDownBuffSkillData();
    void RemoveAllBuffSkillData();
    bool HaveThisSkillBuffType(int kindBits) const;
    const std::vector<BUFF_SKILL_DATA*>& GetBuffSkillData() const { return buffs_; }
    // Damage after the reduce-damage buffs that hold the attribute, in order.
    unsigned long GetModifiedDamageWithBuff(unsigned long damage, int attribute) const;
    // The explosion time (and the chain-time table) times the product of (1 − rate).
    float CalcuModifiedExplTimeWithBuff();
    // The configured puzzle time plus the puzzle-time buffs' seconds.
    float CalcuModifiedPuzzleTimeWithBuff();
    float getExplosionTime() const { return explosionTime_; }

    eng::Node* grayLayer() const { return grayLayer_; }
    void setGrayLayer(eng::Node* node) { grayLayer_ = node; }
    bool timeBarShown() const { return timeBarShown_; }
    kvPuzzleTimeHpGaugeLayer* timeHpGauge() const { return timeHpGauge_; }
    void setTimeHpGauge(kvPuzzleTimeHpGaugeLayer* gauge) { timeHpGauge_ = gauge; }

    int lastCombo() const { return lastCombo_; }
    int maxCombo() const { return maxCombo_; }
    int maxChain() const { return maxChain_; }
    // The attribute of the longest chain; -1 before any chain.
    int maxChainAttribute() const { return maxChainAttribute_; }
    int timeAlerts() const { return timeAlerts_; }

    // Party HP and the monster turn's hits on it. A hit never takes more than the remaining HP.
    void setPartyMaxHp(unsigned long hp);
    unsigned long getPartyMaxHp() const { return static_cast<unsigned long>(partyMaxHp_.get()); }
    void setPartyHp(unsigned long hp) { partyHp_ = static_cast<int>(hp); }
    unsigned long getPartyHp() const { return static_cast<unsigned long>(partyHp_.get()); }
    bool checkUserDead() const { return partyHp_.get() == 0; }
    void ApplyDamage(MonsterInfomation* monster);
    void getoutHP(unsigned long damage);
    // Screen shakes: the map layer (a light hit) and the whole layer after a delay (a strong hit).
    void earthquake();
    void DefeateEarthquake(float delay);
    void setPuzzleField(kvPuzzleFieldLayer* field) { puzzleField_ = field; }
    void setMapLayer(eng::Node* node) { mapLayer_ = node; }
    eng::Node* getMapLayer() const { return mapLayer_; }

    // Gold and runes gained in this battle.
    void applyGoldValue(unsigned long amount);
    void applyLuaValue(unsigned long amount);
    unsigned long goldGained() const { return goldGained_; }
    unsigned long runeGained() const { return runeGained_; }
    // Set while a wave carries a drop that has not been collected yet.
    void setRewardPending(bool pending) { rewardPending_ = pending; }
    bool isRewardPending() const { return rewardPending_; }

    // The layout's named nodes by index; 11 is the same node as 7 ("SKILL_ACTIVE_LAYER").
    enum BATTLEFIELD_NODE_TYPE {
        kBackMonLayer = 1,
        kBossMonLayer = 2,
        kFrontMonLayer = 3,
        kMonsterTargetLayer = 5,
        kPuzzleLayer = 6,
        kSkillActiveLayer = 7,
        kAttackEffectLayer = 8,
        kAttackEffectLayerB = 9,
        kAttackEffectLayerM = 10,
        kSkillActiveLayer2 = 11,
        kDamageEffectLayer = 12,
        kGaugeLayer = 13,
        kStateLayer = 14,
        kBattleChildNodeCount = 15,
    };
    // Null for an index outside the table or a node not bound.
    eng::Node* getBattleChildNode(int index) const;
    void setBattleChildNode(int index, eng::Node* node);

    // Set by stage set-up and buffs; tests set them directly.
    void setExplosionTime(float t) { explosionTime_ = t; }
    void setPuzzleTime(float t) { puzzleTime_ = t; }
    void setBonusPuzzleTime(float t) { bonusPuzzleTime_ = t; }
    void setBlockTimeFactor(float f) { blockTimeFactor_ = f; }
    const std::vector<float>& chainExistTimes() const { return chainExistTimes_; }

private:
    kvBattleLayer();

    eng::Node* grayLayer_ = nullptr;
    eng::Node* puzzleLayer_ = nullptr;
    kvComboLayer* comboBonus_ = nullptr;              // child of the puzzle layer
    kvChainLayer* chainCounter_ = nullptr;            // child of the puzzle layer
    std::vector<kvComboLayer*> comboCounters_;        // retained
    kvPuzzleTimeHpGaugeLayer* timeHpGauge_ = nullptr; // a child of the puzzle field
    bool timeBarShown_ = false;
    float explosionTime_ = 1.0f;
    float puzzleTime_ = 0.0f;
    float bonusPuzzleTime_ = 0.0f;
    float blockTimeFactor_ = 1.0f;
    std::vector<float> chainExistTimes_;
    float explosionTimeBase_ = 1.0f;
    std::vector<BUFF_SKILL_DATA*> buffs_;
    bool clearingBuffs_ = false;
    SecureInt partyHp_ = 0;
    SecureInt partyMaxHp_ = 0;
    eng::Node* mapLayer_ = nullptr;
    kvPuzzleFieldLayer* puzzleField_ = nullptr;
    std::array<eng::Node*, kBattleChildNodeCount> childNodes_{};
    unsigned long goldGained_ = 0;
    unsigned long runeGained_ = 0;
    bool rewardPending_ = false;
    int lastCombo_ = 0, maxCombo_ = 0, maxChain_ = 0, comboBonusNumber_ = 0, timeAlerts_ = 0;
    int maxChainAttribute_ = -1;
};
