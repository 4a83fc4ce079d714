#pragma once

#include <vector>

// The battle's tuning constants, read once per battle from the configuration, and the formulas on
// them: a run's score factor, the combo factor and the attribute factor.
class BattleFormulaUtil {
public:
    static BattleFormulaUtil* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();

    float CalCuBlockScoreFactor(int connected, int chain) const;
    float CalcuComboScoreFactor(int combo) const;
    float CalcuCardTypeFactor(int attacker, int target) const;

    int connectThreshold() const { return connectThreshold_; }
    float damageConversionValue() const { return damageConversion_; }
    const std::vector<float>& chainMultipliers() const { return chainMultipliers_; }

    BattleFormulaUtil(const BattleFormulaUtil&) = delete;
    BattleFormulaUtil& operator=(const BattleFormulaUtil&) = delete;

private:
    BattleFormulaUtil();
    ~BattleFormulaUtil() = default;

    int connectThreshold_ = 0;
    float normalConnect_ = 0;
    float underConnect_ = 0;
    float comboBonusRate_ = 0;
    int comboBonusThreshold_ = 0;
    float advantageRate_ = 0;
    float disadvantageRate_ = 0;
    float chainDamageMultiple_ = 0; // loaded with the others; no formula reads it
    float damageConversion_ = 0;
    int chainTableSize_ = 0;
    std::vector<float> chainMultipliers_;
};
