#pragma once

#include "eng/base/Geometry.h"
#include "framework/kvCCBLayer.h"

#include <vector>

class kvChainLayer;
class kvComboLayer;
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
    void SetAttackTarget(const eng::Point& p);
    void ShowTimebar(bool shown);
    void timeAlert();

    float GetModifiedExplTimeWithBuff(int chain) const;
    float GetModifiedTimeWithLeaderSkill(float t) const { return t * blockTimeFactor_; }
    float GetModifiedPuzzleTimeWithBuff() const { return puzzleTime_; }
    float GetBonusPuzzleTime() const { return bonusPuzzleTime_; }
    void InitializeBlockExistTime();

    eng::Node* grayLayer() const { return grayLayer_; }
    void setGrayLayer(eng::Node* node) { grayLayer_ = node; }
    bool timeBarShown() const { return timeBarShown_; }
    kvPuzzleTimeHpGaugeLayer* timeHpGauge() const { return timeHpGauge_; }
    void setTimeHpGauge(kvPuzzleTimeHpGaugeLayer* gauge) { timeHpGauge_ = gauge; }

    int lastCombo() const { return lastCombo_; }
    int maxCombo() const { return maxCombo_; }
    int maxChain() const { return maxChain_; }
    int timeAlerts() const { return timeAlerts_; }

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
    int lastCombo_ = 0, maxCombo_ = 0, maxChain_ = 0, comboBonusNumber_ = 0, timeAlerts_ = 0;
};
