#include "battle/kvBattleLayer.h"

#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/kvBattleCardMgr.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <cstdlib>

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
    explosionTime_ = ConfigNumber::readFloat("PUZ_EXPLOS_TIMER_SECOND");
    puzzleTime_ = ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");
    InitializeBlockExistTime();
}

void kvBattleLayer::InitializeBlockExistTime() {
    chainExistTimes_.clear();
    auto* db = kvSqlite3Mgr::sharedInstance();
    const int k = std::max(0, ConfigNumber::readInt("CHAIN_EXIST_TIME_TABLE_MAXINDEX"));
    const int r = std::max(0, db->getRowCount("ChainExistTime"));
    for (int i = 0; i < std::min(k, r); ++i)
        chainExistTimes_.push_back(
            ConfigNumber::toFloat(db->getRowTableData("ChainExistTime", i, "existtime")));
}

float kvBattleLayer::GetModifiedExplTimeWithBuff(int chain) const {
    if (chain > 0 && !chainExistTimes_.empty()) {
        const auto n = static_cast<int>(chainExistTimes_.size());
        return chainExistTimes_[static_cast<std::size_t>(std::min(chain, n) - 1)];
    }
    return explosionTime_;
}

kvBattleLayer::~kvBattleLayer() {
    for (kvComboLayer* counter : comboCounters_)
        counter->release();
}

void kvBattleLayer::setPuzzleLayer(eng::Node* puzzleLayer) {
    puzzleLayer_ = puzzleLayer;
    if (!puzzleLayer_ || comboBonus_)
        return;
    comboBonus_ = addLayerFromCCBIReader<kvComboLayer>("BATTLE_COMBO_UI.ccbi", puzzleLayer_, "kvComboLayer",
                                                       true, this);
    if (comboBonus_)
        comboBonus_->SetNumber(0);
    comboBonusNumber_ = 0;
}

namespace {
void centreOn(eng::Node* node, const eng::Point& p) {
    const eng::Size size = node->getContentSize();
    node->setPosition(p.x - size.width * 0.5f, p.y - size.height * 0.5f);
}
} // namespace

void kvBattleLayer::ShowComboCount(int n, const eng::Point& p) {
    if (n == -1) {
        if (comboBonus_) {
            comboBonus_->SetNumber(static_cast<unsigned int>(std::max(comboBonusNumber_, 0)));
            comboBonus_->runAnimation("ANI_COMBONUS_OUT");
        }
        return;
    }
    if (n == 0) {
        comboBonusNumber_ = 0;
        if (comboBonus_) {
            comboBonus_->SetNumber(0);
            comboBonus_->runAnimation("ANI_COMBONUS_IN");
        }
        return;
    }
    if (puzzleLayer_) {
        if (auto* counter = addLayerFromCCBIReader<kvComboLayer>("BATTLE_COMBO2_UI.ccbi", puzzleLayer_,
                                                                 "kvComboLayer", true, this)) {
            centreOn(counter, p);
            counter->SetNumber(static_cast<unsigned int>(n));
            counter->runAnimation("ANI_COMBO_IN");
            counter->retain();
            comboCounters_.push_back(counter);
        }
    }
    comboBonusNumber_ = lastCombo_ = n;
    maxCombo_ = std::max(maxCombo_, n);
}

void kvBattleLayer::RemoveComboLayer() {
    for (kvComboLayer* counter : comboCounters_) {
        counter->removeFromParent();
        counter->release();
    }
    comboCounters_.clear();
}

void kvBattleLayer::ShowChainCount(int attribute, int chain, const eng::Point& p) {
    if (!chainCounter_ && puzzleLayer_)
        chainCounter_ = addLayerFromCCBIReader<kvChainLayer>("BATTLE_CHAIN_UI.ccbi", puzzleLayer_,
                                                             "kvChainLayer", true, this);
    if (chainCounter_) {
        centreOn(chainCounter_, p);
        chainCounter_->SetNumber(static_cast<unsigned int>(std::max(chain, 0)));
        chainCounter_->runAnimation("ANI_CHAIN_IN");
    }
    kvBattleCardMgr::sharedInstance()->ShowChainCount(attribute, chain);
    maxChain_ = std::max(maxChain_, chain);
}

void kvBattleLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name)
        return;
    if (boost::algorithm::iequals(name, "ANI_COMBO_IN")) {
        // A counter already taken off the screen leaves the list; the bonus display takes the number.
        for (auto it = comboCounters_.begin(); it != comboCounters_.end(); ++it) {
            kvComboLayer* counter = *it;
            if (counter->isRunning())
                continue;
            counter->removeFromParent();
            counter->release();
            comboCounters_.erase(it);
            break;
        }
        if (comboBonus_) {
            comboBonus_->SetNumber(static_cast<unsigned int>(std::max(comboBonusNumber_, 0)));
            comboBonus_->runAnimation("ANI_COMBONUS_IN");
        }
    } else if (boost::algorithm::iequals(name, "ANI_COMBONUS_OUT")) {
        comboBonusNumber_ = 0;
        if (comboBonus_)
            comboBonus_->ToNumber(0, 0.3f);
    }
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
