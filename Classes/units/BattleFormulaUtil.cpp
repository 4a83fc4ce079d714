/*
 * Loads the battle's tuning numbers once, when the singleton is first requested, and computes
 * score, combo and attribute factors from them without changing any state. New configuration
 * values take effect only after the instance is deleted and requested again.
 */
#include "units/BattleFormulaUtil.h"

#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
BattleFormulaUtil* g_instance = nullptr;
} // namespace

BattleFormulaUtil* BattleFormulaUtil::sharedInstance() {
    if (!g_instance)
        g_instance = new BattleFormulaUtil();
    return g_instance;
}

void BattleFormulaUtil::EnableCreateInstance() {
    DeleteInstance();
}

void BattleFormulaUtil::DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

BattleFormulaUtil::BattleFormulaUtil() {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    connectThreshold_ = ConfigNumber::readInt("TRASHHOLD_VALUE_OF_CONNECTEDBLOCK");
    normalConnect_ = ConfigNumber::readFloat("FACTOR_OF_NORMAL_CONNECT");
    underConnect_ = ConfigNumber::readFloat("FACTOR_OF_UNDER_CONNECT");
    comboBonusRate_ = ConfigNumber::readFloat("COMBO_DAMAGE_BONUSRATE");
    comboBonusThreshold_ = ConfigNumber::readInt("COMBO_BONUS_NEEDNUMBER");
    advantageRate_ = ConfigNumber::readFloat("ATTACK_BONUS_RATE_APPRO");
    disadvantageRate_ = ConfigNumber::readFloat("ATTACK_BONUS_RATE_IMPRO");
    chainDamageMultiple_ = ConfigNumber::readFloat("DAMAGE_MULTIPLE_OF_CHAIN");
    damageConversion_ = ConfigNumber::readFloat("DAMAGE_CV_CON_VALUE");
    // A negative size would index before the table; it counts as 0.
    chainTableSize_ = std::max(0, ConfigNumber::readInt("DAMAGE_MULTIPLE_OF_CHAIN_TABLE_MAXINDEX"));
    // Entry 0 is the neutral multiplier and makes the table non-empty, which the clamp in
    // CalCuBlockScoreFactor relies on.
    chainMultipliers_.push_back(1.0f);
    for (int i = 1; i <= chainTableSize_; ++i) {
        const std::string v = db->getTableDataByTableNameAndIndex("ChainMultiple", i, "chainmultiple");
        // The table ends at the rows that exist.
        if (v.empty())
            break;
        chainMultipliers_.push_back(ConfigNumber::toFloat(v));
    }
}

float BattleFormulaUtil::CalCuBlockScoreFactor(int connected, int chain) const {
    const auto n = static_cast<float>(connected);
    // A run below the threshold earns a flat share per block and ignores the chain.
    if (connected < connectThreshold_)
        return n * underConnect_;
    const auto last = static_cast<int>(chainMultipliers_.size()) - 1;
    // A chain past the end of the table uses the last multiplier, and a negative one uses entry 0.
    // With a threshold of 3 and a normal factor of 0.25, 5 blocks give 1.5 times the chain's
    // multiplier.
    const int index = std::clamp(chain, 0, last);
    return (1.0f + (n - static_cast<float>(connectThreshold_)) * normalConnect_) *
           chainMultipliers_[static_cast<std::size_t>(index)];
}

float BattleFormulaUtil::CalcuComboScoreFactor(int combo) const {
    // The threshold itself earns nothing: with a threshold of 4, combo 4 gives 1.0 and combo 6
    // gives 1.0 plus twice the rate.
    if (combo <= comboBonusThreshold_)
        return 1.0f;
    return 1.0f + static_cast<float>(combo - comboBonusThreshold_) * comboBonusRate_;
}

float BattleFormulaUtil::CalcuCardTypeFactor(int attacker, int target) const {
    // Attributes 1 to 5 form a ring in which each beats the next. Attacker 1 on target 2 gives 1,
    // and attacker 5 on target 1 gives -4, so both have the advantage.
    const int d = target - attacker;
    if (d == 1 || d == -4)
        return advantageRate_;
    if (d == -1 || d == 4)
        return disadvantageRate_;
    return 1.0f;
}
