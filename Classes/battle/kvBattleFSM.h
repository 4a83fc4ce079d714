#pragma once

#include "framework/kvFSMProtocol.h"

#include "eng/base/Ref.h"

#include <vector>

class kvBattleLayer;
class kvFSM;

// The battle's turn loop: 35 states on the generic machine, their entry actions and the seven
// decisions taken on its 0.5 s tick. The board and the battle units fire its events (yes, no,
// next), now or after a delay, and reach the battle layer through it.
class kvBattleFSM : public eng::Ref, public kvFSMProtocol {
public:
    enum BATTLESTATUS_TYPE {
        kInit = 0,
        kStart = 1,
        kEnd = 2,
        kLeaderSkillTurn = 3,
        kSkillTurn = 4,
        kPuzzleAppear = 5,
        kPuzzleTurn = 6,
        kNextStage = 7,
        kClear = 8,
        kCard = 9,
        kMonster = 10,
        kFail = 11,
        kAllClear = 12,
        kGameContinueCheck = 14,
        kGameOver = 15,
        kGameContinue = 16,
        kCardAttack = 17,
        kCardUp = 18,
        kCardTarget = 19,
        kMonsterAiming = 20,
        kPuzzleStart = 21,
        kPuzzleEnd = 22,
        kPuzzleGame = 23,
        kMonsterFWRD = 24,
        kAttackToPlayer = 25,
        kCheckUserDead = 26,
        kCheckZone = 27,
        kCheckWipeOut = 28,
        kCheckWipeOutAsCounter = 29,
        kCheckRemainTarget = 30,
        kCheckCard = 31,
        kCheckTimer = 32,
        kCheckSafe = 33,
        kCheckActiveMonster = 34,
        kPlayerDead = 35,
    };
    static constexpr int kStateSlots = 50;
    // The machine's events: a decision's first and second target, and the next state.
    enum FSMTransition {
        kYes = 0,
        kNo = 1,
        kNext = 2,
    };

    static kvBattleFSM* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();
    // False once the battle's machine is gone.
    static bool CanUseInstance();
    ~kvBattleFSM() override;

    void setFSM(kvFSM*) override {}
    kvFSM* getFSM() const { return fsm_; }
    kvBattleLayer* getBattleLayer() const { return battleLayer_; }
    void setBattleLayer(kvBattleLayer* layer) { battleLayer_ = layer; }

    // Starts the tick and fires event 2 on the next scheduler pass.
    void runFSM();
    void stopFSM();
    // Until the machine runs, events are only recorded (the board may be played on its own).
    void changeTransition(FSMTransition event);
    // A wait-then-fire action on the battle layer: even a delay of 0 fires one frame later; nothing
    // without a battle layer.
    void changeTransition(FSMTransition event, float delay);
    void gotoFSM(int state);
    void changeState() { gotoFSM(kCheckRemainTarget); }
    void reset();

    int currentState() const;
    bool isRunning() const { return running_; }
    // Every event fired through this machine, in order.
    const std::vector<int>& transitions() const { return transitions_; }
    // Entered states, in order (the trace and the tests read it).
    const std::vector<int>& enteredStates() const { return entered_; }

    // Entry actions.
    void FSMEntryBattleState_Start();
    void FSMEntryBattleState_End() {}
    void FSMEntryBattleState_LeaderSkillTurn();
    void FSMEntryBattleState_SkillTurn();
    void FSMEntryBattleState_PuzzleAppear() {}
    void FSMEntryBattleState_PuzzleTurn();
    void FSMEntryBattleState_NextStage();
    void FSMEntryBattleState_Clear();
    void FSMEntryBattleState_Card();
    void FSMEntryBattleState_Monster();
    void FSMEntryBattleState_Fail() {}
    void FSMEntryBattleState_AllClear();
    void FSMEntryBattleState_GameContinueCheck();
    void FSMEntryBattleState_GameOver();
    void FSMEntryBattleState_GameContinue();
    void FSMEntryBattleSubState_CardAttack();
    void FSMEntryBattleSubState_CardUp();
    void FSMEntryBattleSubState_CardTarget();
    void FSMEntryBattleSubState_MonsterAiming();
    void FSMEntryBattleSubState_PuzzleStart();
    void FSMEntryBattleSubState_PuzzleEnd();
    void FSMEntryBattleSubState_PuzzleGame() {}
    void FSMEntryBattleSubState_MonsterFWRD();
    void FSMEntryBattleSubState_AttackToPlayer();
    void FSMEntryBattleSubState_CheckUserDead() {}
    void FSMEntryBattleCheckState_Zone() {}
    void FSMEntryBattleCheckState_WipeOutMonster();
    void FSMEntryBattleCheckState_WipeOutMonsterAsCounterAttack() {}
    void FSMEntryBattleCheckState_RemainTarget() {}
    void FSMEntryBattleCheckState_Card() {}
    void FSMEntryBattleCheckState_Timer() {}
    void FSMEntryBattleCheckState_Safe() {}
    void FSMEntryBattleCheckState_ActiveMonster();
    void FSMEntryBattleCheckState_PlayerDead();

    // The decisions, each asking its battle singleton.
    bool checkUserDead();
    bool checkNextStage();
    bool checkAliveMonster();
    bool checkRemainingRevolver();
    bool safeBoardCheck();
    bool checkActiveMonster();

private:
    kvBattleFSM();
    void build();
    void entered(int state) { entered_.push_back(state); }

    kvFSM* fsm_ = nullptr; // retained
    kvBattleLayer* battleLayer_ = nullptr;
    bool running_ = false;
    std::vector<int> transitions_;
    std::vector<int> entered_;
};
