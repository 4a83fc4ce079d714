#include "battle/kvBattleLayer.h"

#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "units/kvBattleCardMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {
float configFloat(const char* key) {
    return std::strtof(kvSqlite3Mgr::sharedInstance()->getConfigTable(key).c_str(), nullptr);
}
} // namespace

kvBattleLayer* kvBattleLayer::create() {
    auto* layer = new kvBattleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvBattleLayer::kvBattleLayer() {
    explosionTime_ = configFloat("PUZ_EXPLOS_TIMER_SECOND");
    puzzleTime_ = configFloat("PUZ_ENTIRE_TIMER_SECOND");
    InitializeBlockExistTime();
}

void kvBattleLayer::InitializeBlockExistTime() {
    chainExistTimes_.clear();
    auto* db = kvSqlite3Mgr::sharedInstance();
    const int k =
        std::max(0, static_cast<int>(std::strtol(
                        db->getConfigTable("CHAIN_EXIST_TIME_TABLE_MAXINDEX").c_str(), nullptr, 10)));
    const int r = std::max(0, db->getRowCount("ChainExistTime"));
    for (int i = 0; i < std::min(k, r); ++i)
        chainExistTimes_.push_back(
            std::strtof(db->getRowTableData("ChainExistTime", i, "existtime").c_str(), nullptr));
}

float kvBattleLayer::GetModifiedExplTimeWithBuff(int chain) const {
    if (chain > 0 && !chainExistTimes_.empty()) {
        const auto n = static_cast<int>(chainExistTimes_.size());
        return chainExistTimes_[static_cast<std::size_t>(std::min(chain, n) - 1)];
    }
    return explosionTime_;
}

void kvBattleLayer::ShowComboCount(int n, const eng::Point&) {
    if (n == -1)
        return;
    if (n == 0) {
        comboBonusNumber_ = 0;
        return;
    }
    comboBonusNumber_ = lastCombo_ = n;
    maxCombo_ = std::max(maxCombo_, n);
}

void kvBattleLayer::ShowChainCount(int attribute, int chain, const eng::Point&) {
    kvBattleCardMgr::sharedInstance()->ShowChainCount(attribute, chain);
    maxChain_ = std::max(maxChain_, chain);
}

void kvBattleLayer::SetAttackTarget(const eng::Point&) {}

void kvBattleLayer::ShowTimebar(bool shown) {
    if (timeHpGauge_) {
        timeHpGauge_->setTimeMode(shown);
        timeHpGauge_->runAnimation(shown ? "ANI_HP_ACTIONTURN" : "ANI_HP_PUZZLETURN");
    }
    timeBarShown_ = shown;
}

void kvBattleLayer::timeAlert() {
    ++timeAlerts_;
    if (timeHpGauge_) {
        timeHpGauge_->runAnimation("ANI_TIME");
        timeHpGauge_->ShowTimeAlert();
    }
}
