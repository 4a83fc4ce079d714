/*
 * Keeps a monster's HP and attack-turn counter and mirrors them on the bar, the numbers and the
 * debuff icons. The layout hands over its nodes in onAssignMember; onNodeLoaded then builds the
 * two numbers on them, so it must run afterwards. setMaximumHP fills the HP and getoutDamage
 * lowers it, while the turn setters end in showTurn. Debuff icons fill the slots from the front
 * without gaps, a rule that adding and removing both rely on.
 */
#include "units/kvMonsterGaugeLayer.h"

#include "battle/kvSkillDebuffIconLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/PopNumber.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvGaugeSprite.h"

#include "eng/action/ActionInterval.h"
#include "eng/action/ActionProgress.h"
#include "eng/node/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

kvMonsterGaugeLayer* kvMonsterGaugeLayer::create() {
    auto* layer = new kvMonsterGaugeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvMonsterGaugeLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "SPR_TURN1_BMO")) {
        turn1_ = node;
        return true;
    }
    if (LayoutBinding::sameName(name, "SPR_TURN2_BMO")) {
        turn2_ = node;
        return true;
    }
    if (LayoutBinding::sameName(name, "MONSTER_GUAGE")) {
        // A node of another type leaves the gauge null, which the methods using it check for.
        gauge_ = dynamic_cast<kvGaugeSprite*>(node);
        return true;
    }
    if (LayoutBinding::sameName(name, "CHANGEHP_MONSTER")) {
        changeHp_ = node;
        return true;
    }
    for (int i = 0; i < kIconSlots; ++i) {
        char slot[32];
        // Layout names count from 1, the array from 0: GROUP_ICON1_BMO goes to slot 0.
        std::snprintf(slot, sizeof slot, "GROUP_ICON%d_BMO", i + 1);
        if (LayoutBinding::sameName(name, slot)) {
            slots_[static_cast<std::size_t>(i)] = node;
            return true;
        }
    }
    return false;
}

void kvMonsterGaugeLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // The layout's turn node only marks the place: the number takes over its anchor, position and
    // parent, so the node can be removed only after these are read.
    if (turn1_ && turn1_->getParent()) {
        PopNumber* number = PopNumber::create();
        if (number->initializeNumber("NUM_COMMON.png", 28, 32, 17)) {
            number->setScale(0.8f);
            number->setAnchorPoint(turn1_->getAnchorPoint());
            number->setPosition(turn1_->getPositionX() + turn1_->getContentSize().width - 34,
                                turn1_->getPositionY());
            number->setPopAnimation(false);
            number->resetNumber(9);
            number->SetAlignType(eALIGN_RIGHT);
            number->setZeroHide(false);
            // Stays hidden until the first showTurn.
            number->setVisible(false);
            turn1_->getParent()->addChild(number);
            turnNumber_ = number;
        }
        turn1_->removeFromParent();
        // Cleared because the node may be gone now; a second call then builds no second turn
        // number.
        turn1_ = nullptr;
    }
    if (turn2_)
        turn2_->setVisible(false);
    if (changeHp_) {
        PopNumber* number = PopNumber::create();
        if (number->initializeNumber("NUM_DAMAGE.png", 24, 24, 13)) {
            changeHp_->addChild(number);
            number->setPopAnimation(false);
            number->resetNumber(0);
            number->setZeroHide(false);
            number->SetAlignType(eALIGN_CENTER);
            damageNumber_ = number;
        }
    }
    setTouchEnabled(true);
}

void kvMonsterGaugeLayer::setMaximumHP(unsigned long hp) {
    // A maximum of at least 1 keeps the HP ratio defined.
    if (hp == 0)
        hp = 1;
    maximumHp_ = currentHp_ = hp;
    targetPercentage_ = 100.0f;
    if (gauge_ && gauge_->getBar()) {
        gauge_->getBar()->setPercentage(100.0f);
        gauge_->getBar()->setVisible(true);
    }
}

void kvMonsterGaugeLayer::getoutDamage(unsigned long damage) {
    // The HP is unsigned, so a hit larger than the rest must end at 0 instead of wrapping round.
    currentHp_ = damage < currentHp_ ? currentHp_ - damage : 0;
    const auto ratio =
        static_cast<float>(static_cast<double>(currentHp_) / static_cast<double>(std::max(maximumHp_, 1ul)));
    // With 3 of 1000 HP left the ratio gives 0.3, which is raised to 1. Exactly 0 stays 0, so a
    // dead monster has an empty bar.
    float pct = ratio * 100.0f;
    // A sliver of HP left stays visible.
    if (pct > 0.0f && pct < 1.0f)
        pct = 1.0f;
    targetPercentage_ = pct;
    // Only the displayed number is capped; the HP above has already lost the full damage.
    if (damageNumber_)
        damageNumber_->resetNumber(
            static_cast<std::uint32_t>(std::min<unsigned long>(damage, PopNumber::kMaxValue)));
    if (gauge_ && gauge_->getBar()) {
        eng::ProgressBar* bar = gauge_->getBar();
        bar->setVisible(true);
        bar->stopAllActions();
        // Starts from what the bar shows now, so a hit during a running change carries on without
        // a jump.
        bar->runAction(eng::ProgressFromTo::create(kBarSeconds, bar->getPercentage(), pct));
    }
}

void kvMonsterGaugeLayer::setMaximumTurn(int n) {
    maximumTurn_ = n;
}

void kvMonsterGaugeLayer::showTurn() {
    if (!turnNumber_)
        return;
    turnNumber_->setVisible(true);
    // A counter below 0 is shown as 0 but keeps its value.
    turnNumber_->resetNumber(static_cast<std::uint32_t>(std::max(turn_.get(), 0)));
    // Stops an earlier pulse, which repeats forever and would otherwise go on after the turn
    // changes.
    turnNumber_->stopAllActions();
    if (turn_ == 1) {
        // The last turn before the attack pulses.
        turnNumber_->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(0.3f, 0.7f), eng::ScaleTo::create(0.3f, 1.3f)})));
    } else {
        // The stopped pulse may have left any scale from 0.7 to 1.3, so the normal one is set
        // again.
        turnNumber_->setScale(0.8f);
    }
}

void kvMonsterGaugeLayer::setTurn(int n) {
    turn_ = n;
    showTurn();
}

void kvMonsterGaugeLayer::turnDown() {
    turn_ = turn_ - 1;
    showTurn();
}

// Starts a new countdown from the maximum only when the counter is used up; a counter above 0 is
// just shown again.
void kvMonsterGaugeLayer::resetZeroTurn() {
    if (turn_ <= 0)
        setTurn(maximumTurn_);
    showTurn();
}

void kvMonsterGaugeLayer::SetDamageNumberColor(const eng::Color3B& color) {
    if (damageNumber_)
        damageNumber_->SetColor(color);
}

namespace {
// Puts the icon's anchor point onto the slot's: anchors at 20,20 and 15,15 give the position 5,5.
void placeInSlot(eng::Node* icon, eng::Node* slot) {
    const eng::Point a = slot->getAnchorPointInPoints();
    const eng::Point b = icon->getAnchorPointInPoints();
    icon->setPosition(a.x - b.x, a.y - b.y);
}
} // namespace

void kvMonsterGaugeLayer::AddDebuffIcon(int skillIdx) {
    kvSkillDebuffIconLayer* icon = nullptr;
    // A skill that already has an icon keeps its slot; only the picture and the turns are
    // refreshed.
    auto it = icons_.find(skillIdx);
    if (it != icons_.end()) {
        icon = it->second;
    } else {
        // The icon count is also the index of the next free slot, because the used slots have no
        // gaps.
        const auto count = icons_.size();
        // Beyond the shown slots the icon is skipped; the debuff still works.
        if (count >= static_cast<std::size_t>(kIconSlots) || !slots_[count])
            return;
        icon = addLayerFromCCBIReader<kvSkillDebuffIconLayer>(
            "BATTLE_MBUFF_ICON.ccbi", slots_[count], "BATTLE_BUFF_R_LAYER", true, nullptr, true, nullptr);
        if (!icon)
            return;
        icons_[skillIdx] = icon;
        placeInSlot(icon, slots_[count]);
    }
    auto* db = kvSqlite3Mgr::sharedInstance();
    icon->SetIcon(db->getTableDataByTableNameAndIndex("Skill_Active_DataTable", skillIdx, "Icon"));
    const std::string persistency =
        db->getTableDataByTableNameAndIndex("Skill_Active_DataTable", skillIdx, "persistency_1");
    // A value containing "instant" has no turns. Otherwise strtol reads the leading number and
    // gives 0 for text without one.
    const long turns =
        persistency.find("instant") != std::string::npos ? 0 : std::strtol(persistency.c_str(), nullptr, 10);
    icon->SetTurn(static_cast<unsigned int>(std::max(turns, 0L)));
}

void kvMonsterGaugeLayer::SetDebuffIconTurn(int skillIdx, int turns) {
    auto it = icons_.find(skillIdx);
    if (it != icons_.end())
        it->second->SetTurn(static_cast<unsigned int>(std::max(turns, 0)));
}

void kvMonsterGaugeLayer::RemoveDebuffIcon(int skillIdx) {
    auto it = icons_.find(skillIdx);
    if (it == icons_.end())
        return;
    it->second->removeFromParent();
    icons_.erase(it);
    // The rest close up in ascending skill order.
    std::size_t slot = 0;
    // The map is sorted by skill index: with skills 3, 7 and 9, removing 3 moves 7 to the first
    // slot and 9 to the second.
    for (auto& [skill, icon] : icons_) {
        if (!slots_[slot])
            break;
        // Holds the icon during the move, since leaving its old slot drops that parent's
        // reference.
        icon->retain();
        // Without cleanup the icon's running actions survive the move.
        icon->removeFromParentAndCleanup(false);
        slots_[slot]->addChild(icon);
        icon->release();
        placeInSlot(icon, slots_[slot]);
        ++slot;
    }
}

void kvMonsterGaugeLayer::RemoveAllDebuffIcon() {
    for (auto& [skill, icon] : icons_)
        icon->removeFromParent();
    icons_.clear();
}

void kvMonsterGaugeLayer::Appear() {
    setVisible(true);
    if (gauge_) {
        gauge_->setOpacity(0);
        gauge_->runAction(eng::FadeIn::create(0.4f));
    }
    if (turnNumber_)
        turnNumber_->FadeIn(0.1f, 0.4f);
}

// Only the gauge and the turn number fade; the layer's visible flag and the icons stay as they
// are.
void kvMonsterGaugeLayer::Disappear() {
    if (gauge_)
        gauge_->runAction(eng::FadeOut::create(0.4f));
    if (turnNumber_)
        turnNumber_->FadeOut(0.1f, 0.4f);
}
