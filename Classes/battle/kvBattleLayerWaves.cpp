/*
 * Moves the battle from one wave to the next: a banner shows the wave number, bannerEnded steps
 * the battle state machine and schedules stageChange, and setStage then swaps the background and
 * fills the field with monsters. Wave numbers handed between these methods are one-based, while
 * waveIndex_ is zero-based. setStage clears the previous wave's monsters and damage effects before
 * it places new ones. A restored battle takes a variant of this path, with a longer wait after the
 * banner and RecoverMonsterInfo called in place of AddMonsterInfo.
 */
#include "battle/kvBattleLayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleStageInfoLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvStageInfo.h"
#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "eng/node/Sprite.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvSoundMgr.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <cstdlib>

// ---- waves ----

void kvBattleLayer::showStageInfoField(int wave, int count) {
    if (auto* t = dynamic_cast<eng::TextLabel*>(txtRecentStage_))
        t->setString(std::to_string(wave));
    if (auto* t = dynamic_cast<eng::TextLabel*>(txtMaxStage_))
        t->setString(std::to_string(count));
    // The last wave uses the boss banner and returns early, so a stage with a single wave shows it
    // straight away. When that banner is absent there is no animation to wait for, and bannerEnded
    // is queued with no delay so the battle still moves on.
    if (wave == count) {
        if (bossBanner_)
            bossBanner_->runAnimation("ANI_STAGENUM_IN");
        else
            after(0.0f, &kvBattleLayer::bannerEnded);
        return;
    }
    if (stageBanner_) {
        if (auto* banner = dynamic_cast<kvBattleStageInfoLayer*>(stageBanner_))
            banner->setStageInfo(wave, count);
        stageBanner_->runAnimation("ANI_STAGENUM_IN");
    } else {
        after(0.0f, &kvBattleLayer::bannerEnded);
    }
}

// The state machine runs first and the wave follows after a pause: 1.8 seconds while a board is
// being restored, otherwise 1.0.
void kvBattleLayer::bannerEnded() {
    kvBattleFSM::sharedInstance()->runFSM();
    after(restoringBoard_ ? 1.8f : 1.0f, &kvBattleLayer::stageChange);
}

void kvBattleLayer::showNextWaveBanner() {
    // Two is added because waveIndex_ is the zero-based current wave and the banner wants the
    // one-based next one: at index 0 it shows wave 2.
    showStageInfoField(waveIndex_ + 2, stageRecord()->getWaveCount());
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

// nextStage advances the wave counter as it reads it, so each call consumes a wave; calling this
// twice for one banner would skip one.
void kvBattleLayer::stageChange() {
    setStage(kvBattleMgr::sharedInstance()->nextStage());
}

void kvBattleLayer::setStage(int wave) {
    waveIndex_ = wave - 1;
    kvStageInfoFromNetwork* stage = stageRecord();
    // An index outside the stage returns before the field is touched: the old monsters and
    // background stay and nothing is saved.
    if (waveIndex_ < 0 || waveIndex_ >= stage->getWaveCount())
        return;
    setBackground(stage->getSAreaDataInfo(waveIndex_, "MapCCBIIndex"));
    kvMonsterMgr* mobs = kvMonsterMgr::sharedInstance();
    mobs->clearMonster();
    // These layers belong to the monsters just cleared. They are detached before the list is
    // emptied, since the list is how this method finds them again.
    for (kvCCBLayer* effect : beatenEffects_)
        effect->removeFromParent();
    beatenEffects_.clear();

    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string r = db->getConfigTable("MONSTER_COLOR_FIX_R"),
                      g = db->getConfigTable("MONSTER_COLOR_FIX_G"),
                      b = db->getConfigTable("MONSTER_COLOR_FIX_B");
    int front = 0, back = 0;
    for (int s = 0; s < 5; ++s) {
        int m = stage->getSAreaMonsterInfo(waveIndex_, s, "mobIdx");
        if (m <= 0)
            continue;
        // A monster row without a layout falls back to row 381, and the lookups below then use
        // that row as well.
        if (tableCell("BattleData_Monster", m, "ccbi").empty())
            m = 381;
        // The wave's position set turns a slot into a place on the field: slot 0 reads column
        // PosIdx1 and slot 4 reads PosIdx5. Set 0 means no placement, so the slot is skipped.
        const int set = stage->getSAreaDataInfo(waveIndex_, "IdxPosIdx");
        if (set == 0)
            continue;
        const std::string column = "PosIdx" + std::to_string(s + 1);
        const std::string posText = tableCell("SizeSetIdxToPosIdx", set, column.c_str());
        char* end = nullptr;
        const long p = std::strtol(posText.c_str(), &end, 10);
        // Rejects an empty cell, text with no leading number, and zero or negative positions,
        // because the result is used as a row of BattleData_Position.
        if (posText.empty() || end == posText.c_str() || p <= 0)
            continue;
        const int pos = static_cast<int>(p);
        const bool boss = tableCell("BattleData_Monster", m, "boss") == "1";
        const bool isFront = ConfigNumber::toInt(tableCell("BattleData_Position", pos, "front")) == 1;
        const float scale = ConfigNumber::toFloat(tableCell("BattleData_Position", pos, "scale"));
        // The boss test comes first, so a boss goes to the boss layer whatever its position row
        // says about front or back.
        eng::Node* parent = getBattleChildNode(boss      ? kBossMonLayer
                                               : isFront ? kFrontMonLayer
                                                         : kBackMonLayer);
        if (!parent)
            parent = this;
        // The holder carries position and scale for everything the monster manager puts inside it,
        // so the anchor is pinned to the corner before placing.
        eng::Layer* holder = eng::Layer::create();
        holder->setAnchorPoint(eng::Point(0, 0));
        holder->setPosition(ConfigNumber::toFloat(tableCell("BattleData_Position", pos, "pos_x")),
                            ConfigNumber::toFloat(tableCell("BattleData_Position", pos, "pos_y")));
        holder->setTouchEnabled(false);
        holder->setScale(scale);
        parent->addChild(holder);
        MonsterInfomation* monster = mobs->addMonster(holder, waveIndex_, s, m, scale, boss);
        if (!monster)
            continue;
        kvMonsterLayer* view = monster->getMonsterLayer();
        // Monsters that are not in front are darkened or tinted, bosses included. The configured
        // colour applies when all three components are present; otherwise a grey is derived from
        // the position's shadow level.
        if (view && !isFront) {
            eng::Color3B colour;
            if (!r.empty() && !g.empty() && !b.empty()) {
                colour = eng::Color3B(static_cast<std::uint8_t>(ConfigNumber::toInt(r)),
                                      static_cast<std::uint8_t>(ConfigNumber::toInt(g)),
                                      static_cast<std::uint8_t>(ConfigNumber::toInt(b)));
            } else {
                // The level is a fraction of full brightness: 0.5 gives 127.5, cut to 127.
                // Clamping before the narrowing cast keeps a level above 1 from wrapping round to
                // a dark value.
                const auto v = static_cast<std::uint8_t>(
                    std::clamp(static_cast<int>(ConfigNumber::toFloat(
                                                    tableCell("BattleData_Position", pos, "shadow_level")) *
                                                255.0f),
                               0, 255));
                colour = eng::Color3B(v, v, v);
            }
            view->setColor(colour);
            // The direct child sprites are coloured one by one in addition to the view; sprites
            // nested deeper are not visited here.
            for (eng::Node* child : view->getChildren())
                if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                    sprite->setColor(colour);
        }
        if (view)
            view->initFX(monster->getAimCenter());
        // Staggers the entrances by 0.3 seconds, counting the monsters placed so far. With slots
        // front, front, back, back the delays are 0, 0.3, 0.6 and 0.9. A boss takes the current
        // front delay without advancing the count, so the next front monster shares its moment.
        float t = 0.0f;
        if (boss) {
            t = static_cast<float>(front) * 0.3f;
        } else if (isFront) {
            t = static_cast<float>(front) * 0.3f;
            ++front;
        } else {
            t = static_cast<float>(back) * 0.3f + static_cast<float>(front) * 0.3f;
            ++back;
        }
        appearDelays_.push_back(t);
        if (view) {
            view->runAnimation("APPEAR", 0.0f, t);
            if (kvMonsterGaugeLayer* gauge = monster->getGaugeLayer()) {
                // The gauge stays hidden until the same delay has passed, so it does not show
                // ahead of its monster.
                gauge->setVisible(false);
                gauge->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(t), eng::CallFunc::create([gauge] { gauge->Appear(); })}));
            }
            loadDamageEffect(monster, m);
            view->setAttackEffectParent(getBattleChildNode(!isFront                 ? kAttackEffectLayerB
                                                           : (pos == 1 || pos == 9) ? kAttackEffectLayerM
                                                                                    : kAttackEffectLayer));
        }
    }
    // Runs after the loop because the monsters must exist before their saved state can be applied.
    // The flag is cleared at once, so later waves take the ordinary branch.
    if (restoringMonsters_) {
        RecoverMonsterInfo();
        restoringMonsters_ = false;
    } else {
        AddMonsterInfo();
    }
    if (stageRecord_) {
        // The save comes after the monsters have been restored or added, so that the record
        // describes the wave now standing.
        SaveStageInfo(true);
        TryToSaveRecoverFile();
    }
    wavePlaced_ = true;
    // The board opens only once the wave stands (a swap before it could "clear" an empty wave).
    if (kvBattleFSM::sharedInstance()->currentState() == kvBattleFSM::kSkillTurn && puzzleField_)
        puzzleField_->unlockBoard();
}

// The one damage-effect layer of a monster, by its row's attack type; none when the type has no
// layout (its hits then land at once).
kvCCBLayer* kvBattleLayer::loadDamageEffect(MonsterInfomation* monster, int monsterRow) {
    kvMonsterLayer* view = monster ? monster->getMonsterLayer() : nullptr;
    if (!view)
        return nullptr;
    const int attType = ConfigNumber::toInt(tableCell("BattleData_Monster", monsterRow, "AttType"));
    const std::string file = tableCell("Resource_damage_effect_type", attType, "ccbi");
    kvCCBLayer* hit =
        file.empty() ? nullptr
                     : loadOverlay(file.c_str(), "kvCCBLayer", getBattleChildNode(kDamageEffectLayer), false);
    // Set even when null, so the view does not keep an earlier effect layer.
    view->setDamageEffectLayer(hit);
    // Listed here so that the next setStage can remove it along with its wave.
    if (hit)
        beatenEffects_.push_back(hit);
    return hit;
}

void kvBattleLayer::setBackground(int map) {
    mapBgm_ = tableCell("BattleData_Map", map, "bgm");
    // Comparing with the track already playing lets music run on unbroken between waves that share
    // it. A map without a track stops the music and leaves playingBgm_ empty, so a later map with
    // one starts it again.
    if (mapBgm_ != playingBgm_) {
        kvSoundMgr::instance()->stopBGM();
        if (!mapBgm_.empty())
            kvSoundMgr::instance()->playBGM(mapBgm_, true);
        playingBgm_ = mapBgm_;
    }
    const std::string original = tableCell("BattleData_Map", map, "originalTexture");
    const std::string modified = tableCell("BattleData_Map", map, "modifiedTexture");
    std::vector<std::string> substitution;
    // The texture swap needs both names; with one missing the layout loads with its own texture.
    if (!original.empty() && !modified.empty())
        substitution = {original, modified};
    // The effect layer is a child of the map layer and leaves with it, so all three pointers are
    // cleared together. This precedes the layout check, which means a map without a layout leaves
    // the background empty.
    if (mapLayerCCB_) {
        mapLayerCCB_->removeFromParent();
        mapLayerCCB_ = nullptr;
        mapLayer_ = nullptr;
        mapEffectLayer_ = nullptr;
    }
    const std::string file = tableCell("BattleData_Map", map, "ccbi");
    if (file.empty() || !bgLayer_)
        return;
    mapLayerCCB_ = addLayerFromCCBIReader<kvCCBLayer>(file, bgLayer_, "kvCCBLayer", true, this, true,
                                                      substitution.empty() ? nullptr : &substitution);
    mapLayer_ = mapLayerCCB_;
    const std::string effect = tableCell("BattleData_Map", map, "effect_ccbi");
    if (mapLayerCCB_ && !effect.empty())
        mapEffectLayer_ =
            addLayerFromCCBIReader<kvCCBLayer>(effect, mapLayerCCB_, "kvCCBLayer", true, nullptr);
}
