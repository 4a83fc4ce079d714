#pragma once

// The definition is split by concern: kvBattleLayer.cpp (construction, layout binding, counters,
// the turn operations, the HUD), kvBattleLayerWaves.cpp (stage set-up and waves),
// kvBattleLayerParty.cpp (party HP, damage, heals, gains, buffs and leader skills),
// kvBattleLayerEnd.cpp (clear, defeat, continue and the hand-over to the result) and
// kvBattleLayerRecords.cpp (the resume records and resuming from them).

#include "data/SecureType.h"
#include "eng/base/Geometry.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvFSMProtocol.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Json {
class Value;
}

class BUFF_SKILL_DATA;
class LEADER_SKILL_ATTRIBUTE;
class kvBattleCard;
namespace RECOVER_BATTLE {
class kvStageInfo;
}
class MonsterInfomation;
class kvBattleGUILayer;
class kvCommonPopupLayer;
class kvChainLayer;
class kvSkillDebuffIconLayer;
class kvComboLayer;
class kvPuzzleFieldLayer;
class kvPuzzleTimeHpGaugeLayer;
class kvBoardLayer;
class kvStageInfoFromNetwork;

// The battle screen's main layer and the stage of the battle's state machine: it binds the
// battlefield nodes of its layout, builds the board, party and overlays, places each wave's monsters,
// keeps the party HP and runs the turn, clear, defeat and continue operations the machine calls.
class kvBattleLayer : public kvCCBLayer, public kvFSMProtocol {
public:
    static kvBattleLayer* create();
    ~kvBattleLayer() override;

    void setFSM(kvFSM*) override {}
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    // The set-up of a loaded layout: the whole battle, up to the first wave's banner.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Waves.
    void showStageInfoField(int wave, int count);
    void stageChange();
    void setStage(int wave);
    void setBackground(int map);
    // Wave set-up: the monster's damage-effect layer in "DAMAGE_EFFECT_LAYER" (null without one).
    kvCCBLayer* loadDamageEffect(MonsterInfomation* monster, int monsterRow);
    int getWaveIndex() const { return waveIndex_; }
    bool isWavePlaced() const { return wavePlaced_; }
    eng::Node* getAttackOverlay() const { return attackOverlay_; }
    eng::Node* getClearOverlay() const { return clearOverlay_; }
    eng::Node* getGameOverOverlay() const { return gameOverOverlay_; }
    kvCCBLayer* getStageBanner() const { return stageBanner_; }
    kvCCBLayer* getBossBanner() const { return bossBanner_; }
    const std::string& getPlayingBgm() const { return playingBgm_; }

    // Turn operations of the state machine.
    float boardInitialize();
    void puzzleBoardAppear(bool actionTurn);
    bool isActionTurnLook() const { return actionTurnLook_; }
    void timeTurn();
    void boardReset();
    void checkBoardEnter();
    void checkBoardExit();
    void skillTurn();
    void RunAniAttackTurn2_Attack();
    void lockBoard(bool lock);
    // The leader-skill turn: leader and helper heals, additional attacks, heal-over-time buffs.
    float ApplyCardHeal();
    float ApplyAdditionalAttack(float delay);
    bool RunAdditionalAttackSkill(kvBattleCard* card);
    float ApplyBuff(float delay);
    void StageEndAutoHeal();
    int getStageHealed() const { return stageHealed_; }
    void showNextWaveBanner();
    void sendClearCohort();

    // Resume records: the current wave's record, written at each wave start and skill turn.
    void SaveStageInfo(bool full);
    void AddStageInfo();
    void UpdateCardActiveSkillTurnInfoForRecover(int slot);
    void UpdateMonsterInfo();
    void AddMonsterInfo();
    void UpdateBlockState();
    // False when nothing was written; a failed write asks to retry once 0.5 s later.
    bool TryToSaveRecoverFile();
    void ShowPopupOfWriteFailure();
    // Restoring a battle started on saved waves.
    void RecoverBattleStage();
    void RecoverBlockState(float ignored = 0);
    void RecoverMonsterInfo();
    bool isRestoringBoard() const { return restoringBoard_; }
    bool isRestoringMonsters() const { return restoringMonsters_; }
    RECOVER_BATTLE::kvStageInfo* getStageRecord() const { return stageRecord_; }

    // Clear, defeat and continue.
    void checkReward(float t, bool last);
    void getRewardAnimation();
    void nextStage();
    void clearBattleEnter();
    void showResult();
    void SendToGetNetworkResultDelay();
    void SendToGetNetworkResult();
    void showGameOver();
    // Giving up from the battle menu: the quest map, with nothing reported.
    void backMenuConfirmBtn();
    void showAppStart();
    void askContinue();
    void gameContinueYes();
    void gameContinueYesWithContinueCount();
    void gameContinueNo();
    void showVozCheck();
    void gameVozYes();
    void gameVozNO() { gameContinueNo(); }
    void gotoGameContinueCheck();
    void gameVozBuyComplete();
    // The Voz balance at position 1 of the continue answer; -1 when it is not there.
    static short continueAnswerVoz(const Json::Value& answer);
    void gameOverEnter();
    int getResultStep() const { return resultStep_; }
    // The stage was cleared and its report has not been accepted yet: its files must stay.
    bool isClearUnreported() const { return zoneCleared_ && resultStep_ == 0; }
    int getContinuesUsed() const { return continuesUsed_; }
    int getFreeContinues() const { return freeContinues_.get(); }
    void setFreeContinues(int n) { freeContinues_ = n; }
    bool isFirstClear() const { return firstClear_; }
    void releaseAllBattleFieldNode();
    void ClearAllThisStageInfo();
    int getTotalContinues() const { return totalContinues_; }
    bool isMenuEnabled() const { return menuEnabled_; }
    kvBattleGUILayer* getHud() const;
    const std::vector<float>& appearDelays() const { return appearDelays_; }

    // Analytics turn counters.
    void FlurryAddTurn();
    void FlurryStageEnd();
    int getStageTurns() const { return stageTurns_; }
    int getTotalTurns() const { return totalTurns_; }
    const std::vector<int>& getTurnCombos() const { return turnCombos_; }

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
    // t × the leader skills' block-time factor.
    float GetModifiedTimeWithLeaderSkill(float t) const;
    float GetModifiedPuzzleTimeWithBuff() const { return puzzleTime_; }
    // The leader skills' puzzle-time seconds.
    float GetBonusPuzzleTime() const;
    // The battle's lasting leader-skill settings, filled when the party is built.
    LEADER_SKILL_ATTRIBUTE* getLeaderAttributes() const { return leaderAttributes_; }
    void InitializeBlockExistTime();

    // The party buffs, owned, in order of addition.
    void AddBuffSkillData(BUFF_SKILL_DATA* buff);
    void DeleteBuffSkillData(int skillId);
    // Each buff loses a turn; one left with fewer than 1 goes.
    void TurnDownBuffSkillData();
    void RemoveAllBuffSkillData();
    bool HaveThisSkillBuffType(int kindBits) const;
    // The party-buff icons by skill id (at most six shown).
    void AddBuffIcon(int skillId);
    void SetBuffIconTurn(int skillId, int turns);
    void RemoveBuffIcon(int skillId);
    void RemoveAllBuffIcon();
    const std::map<int, kvSkillDebuffIconLayer*>& buffIcons() const { return buffIcons_; }
    eng::Node* getUserBuffLayer(int i) const {
        return i >= 0 && i < static_cast<int>(userBuffLayers_.size())
                   ? userBuffLayers_[static_cast<std::size_t>(i)]
                   : nullptr;
    }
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
    // Heals the amount, at most up to the maximum, shown after the delay over the duration.
    void SetHpGaugeHeal(unsigned long amount, float delay, float duration);
    // A hit through the leader and helper damage cuts; never below 0.
    unsigned long GetModifiedDamageWithLeaderSkill(MonsterInfomation* monster);
    // 1 HP kept on a lethal hit while the HP ratio is at least the will-of-life ratio.
    unsigned long ApplyWillOfLife(unsigned long damage) const;
    void ApplyCounterAttack(unsigned long damage, MonsterInfomation* monster);
    bool RunCounterAttackSkill(kvBattleCard* card, MonsterInfomation* monster, unsigned long damage,
                               float delay);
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
    const std::vector<float>& chainExistTimes() const { return chainExistTimes_; }

private:
    kvBattleLayer();
    // Applies the card's leader skill, when it has one, to a record alone in an array.
    static bool applyLeaderSkill(kvBattleCard* card, eng::Ref* record);
    static kvBattleCard* helperCard();
    // Look-ups the layer's files share.
    static kvStageInfoFromNetwork* stageRecord();
    static std::string label(const char* key);
    static std::string tableCell(const char* table, int row, const char* column);
    kvCCBLayer* loadOverlay(const char* file, const char* root, eng::Node* parent, bool visible);
    void after(float delay, void (kvBattleLayer::*step)());
    void enterTimelines(kvCCBLayer* layer);
    void showNetworkFailure(int value, void (kvBattleLayer::*retry)(), void (kvBattleLayer::*giveUp)());
    void onFailureRetry();
    void onFailureGiveUp();
    void bannerEnded();
    bool reportBattleEnd();
    void setMenuEnabled(bool enabled);
    // Resume: the saved waves loaded at set-up (0 without), the record they leave current.
    int loadSavedWaves();
    void startOrRestoreStageRecord(int savedWaves);
    void startBlockStateRestore();
    void showPopupOfWriteFailureLater(float);
    // Each frame while a save is on its way to the disk: asks the failure popup when it failed.
    void watchRecoverFile(float);
    void retryRecoverFile();
    void deleteStageFiles();
    void showHudTotals();
    void saveRunesOfThisWave();
    void showIconOfNewBuff(const BUFF_SKILL_DATA* buff);

    void (kvBattleLayer::*failureRetry_)() = nullptr;
    void (kvBattleLayer::*failureGiveUp_)() = nullptr;
    std::vector<float> appearDelays_;
    int totalContinues_ = 0;
    bool zoneCleared_ = false;
    RECOVER_BATTLE::kvStageInfo* stageRecord_ = nullptr; // owned by the resume manager
    bool menuEnabled_ = false;

    // Layout nodes (index 0 and 4 beside the table of getBattleChildNode).
    eng::Node* bgLayer_ = nullptr;
    eng::Node* bgEffectLayer_ = nullptr;
    eng::Node* blockInfos_ = nullptr;
    eng::Node* cardLayer_ = nullptr;
    eng::Node* boardLayerNode_ = nullptr;
    eng::Node* grayNine_ = nullptr;
    eng::Node* txtRecentStage_ = nullptr;
    eng::Node* txtMaxStage_ = nullptr;
    std::array<eng::Node*, 6> userBuffLayers_{};
    std::map<int, kvSkillDebuffIconLayer*> buffIcons_; // children of the buff parents
    kvCCBLayer* hud_ = nullptr;
    kvCCBLayer* attackOverlay_ = nullptr;
    kvCCBLayer* clearOverlay_ = nullptr;
    kvCCBLayer* gameOverOverlay_ = nullptr;
    kvCCBLayer* stageBanner_ = nullptr;
    kvCCBLayer* bossBanner_ = nullptr;
    kvCCBLayer* mapLayerCCB_ = nullptr;
    eng::Node* mapEffectLayer_ = nullptr;
    eng::Node* shopPopup_ = nullptr;
    std::vector<kvCCBLayer*> beatenEffects_;
    std::string mapBgm_, playingBgm_;
    int resultStep_ = 0;
    int waveIndex_ = 0;
    bool wavePlaced_ = false;
    bool actionTurnLook_ = false;
    bool attackOverlayBusy_ = false;
    bool firstClear_ = false;
    bool restoringMonsters_ = false, restoringBoard_ = false;
    int boardRestoreIndex_ = 0;
    const kvCommonPopupLayer* writeFailurePopup_ = nullptr; // compared only, never used
    int stageStartHp_ = 0, stageHealed_ = 0, continuesUsed_ = 0, stageTurns_ = 0, totalTurns_ = 0;
    std::vector<int> turnCombos_;
    SecureInt freeContinues_ = 0;

    eng::Node* grayLayer_ = nullptr;
    eng::Node* puzzleLayer_ = nullptr;
    kvComboLayer* comboBonus_ = nullptr;              // child of the puzzle layer
    kvChainLayer* chainCounter_ = nullptr;            // child of the puzzle layer
    std::vector<kvComboLayer*> comboCounters_;        // retained
    kvPuzzleTimeHpGaugeLayer* timeHpGauge_ = nullptr; // a child of the puzzle field
    bool timeBarShown_ = false;
    float explosionTime_ = 1.0f;
    float puzzleTime_ = 0.0f;
    LEADER_SKILL_ATTRIBUTE* leaderAttributes_ = nullptr; // retained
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
