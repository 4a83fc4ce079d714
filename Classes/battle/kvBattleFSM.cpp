/*
 * Wires the battle's turn loop into a generic state machine from three tables and supplies the
 * entry actions. A round goes from the skill turn (4) through puzzle states 6, 21, 32, 22 and 33
 * to card states 18, 9 and 19, repeats 30, 20 and 17 while volleys remain, then passes 3 and 28 to
 * monster states 10, 34, 24, 25, 26 and 29 and back to 4. Some entry actions fire kNext
 * themselves; the others leave the state to a decision or to an event from elsewhere. The battle
 * layer must be set before runFSM, because delayed events run as its actions.
 */
#include "battle/kvBattleFSM.h"

#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvPuzzleGame.h"
#include "framework/kvFSM.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Integer.h"

#include <algorithm>

namespace {
kvBattleFSM* g_fsm = nullptr;
// Set by DeleteInstance and cleared only by EnableCreateInstance. sharedInstance does not consult
// it, so code that may run after the battle has to ask CanUseInstance first.
bool g_deleted = false;

struct StateRow {
    int id;
    const char* name;
    SEL_FSMCallback enter;
};

#define ENTRY(f) fsm_selector(kvBattleFSM::f)
// Registration order: 0 first (the initial state), then 1 to 12, 14, 16, 15, 17 to 29, 31, 30, 32 to 35.
const StateRow kStates[] = {
    {1, "[[**스테이지 시작**]]", ENTRY(FSMEntryBattleState_Start)},
    {2, "[[**스테이지 종료**]]", ENTRY(FSMEntryBattleState_End)},
    {3, "[[**리더 스킬 적용 턴**]]", ENTRY(FSMEntryBattleState_LeaderSkillTurn)},
    {4, "[[**스킬 사용 턴**]]", ENTRY(FSMEntryBattleState_SkillTurn)},
    {5, "[[**퍼즐판 등장**]]", ENTRY(FSMEntryBattleState_PuzzleAppear)},
    {6, "[[**퍼즐 턴**]]", ENTRY(FSMEntryBattleState_PuzzleTurn)},
    {7, "[[**스테이지 이동**]]", ENTRY(FSMEntryBattleState_NextStage)},
    {8, "[[**스테이지 클리어**]]", ENTRY(FSMEntryBattleState_Clear)},
    {9, "[[**카드 공격턴**]]", ENTRY(FSMEntryBattleState_Card)},
    {10, "[[**몬스터 공격턴**]]", ENTRY(FSMEntryBattleState_Monster)},
    {11, "[[**패배**]]", ENTRY(FSMEntryBattleState_Fail)},
    {12, "[[**존 클리어**]]", ENTRY(FSMEntryBattleState_AllClear)},
    {14, "<이어하기 체크>", ENTRY(FSMEntryBattleState_GameContinueCheck)},
    {16, "<게임 이어하기>", ENTRY(FSMEntryBattleState_GameContinue)},
    {15, "<게임 오버>", ENTRY(FSMEntryBattleState_GameOver)},
    {17, "**카드 공격**", ENTRY(FSMEntryBattleSubState_CardAttack)},
    {18, "**카드 공격력 계산**", ENTRY(FSMEntryBattleSubState_CardUp)},
    {19, "**카드 타겟 설정**", ENTRY(FSMEntryBattleSubState_CardTarget)},
    {20, "**몬스터 조준**", ENTRY(FSMEntryBattleSubState_MonsterAiming)},
    {21, "**퍼즐타이머 시작**", ENTRY(FSMEntryBattleSubState_PuzzleStart)},
    {22, "**퍼즐타이머 종료**", ENTRY(FSMEntryBattleSubState_PuzzleEnd)},
    {23, "**퍼즐게임**", ENTRY(FSMEntryBattleSubState_PuzzleGame)},
    {24, "**몬스터 전진**", ENTRY(FSMEntryBattleSubState_MonsterFWRD)},
    {25, "**부대 공격**", ENTRY(FSMEntryBattleSubState_AttackToPlayer)},
    {26, "**유저 데드 체크**", ENTRY(FSMEntryBattleSubState_CheckUserDead)},
    {27, "<존 클리어 확인>", ENTRY(FSMEntryBattleCheckState_Zone)},
    {28, "<플레이어 공격 후 몬스터 전멸 확인>", ENTRY(FSMEntryBattleCheckState_WipeOutMonster)},
    {29, "<몬스터 공격 후 몬스터 전멸 확인 : 반격으로 인해>",
     ENTRY(FSMEntryBattleCheckState_WipeOutMonsterAsCounterAttack)},
    {31, "<공격카드 확인>", ENTRY(FSMEntryBattleCheckState_Card)},
    {30, "<남은타겟 확인>", ENTRY(FSMEntryBattleCheckState_RemainTarget)},
    {32, "<타이머 확인>", ENTRY(FSMEntryBattleCheckState_Timer)},
    {33, "<퍼즐게임 종료 확인>", ENTRY(FSMEntryBattleCheckState_Safe)},
    {34, "<공격몬스터 확인>", ENTRY(FSMEntryBattleCheckState_ActiveMonster)},
    {35, "<유저 사망>", ENTRY(FSMEntryBattleCheckState_PlayerDead)},
};
#undef ENTRY

// A state that kNext leaves for one fixed target. States 14 and 15 have no row here or among the
// decisions, so only a jump such as gotoFSM leads out of them.
struct NormalRow {
    int from, to;
};
// Event 2 ("next") of the normal states; 12 leads to the empty slot 13, so it is never left.
const NormalRow kNextRows[] = {{0, 1},   {1, 4},   {3, 28},  {4, 6},   {5, 21},  {6, 21},  {7, 4},
                               {8, 27},  {9, 19},  {10, 34}, {12, 13}, {16, 4},  {17, 30}, {18, 9},
                               {19, 30}, {20, 17}, {21, 32}, {22, 33}, {24, 25}, {25, 26}, {35, 14}};

// A state with two exits: yes is taken when the test answers true, no when it answers false. For
// example, 26 goes to 35 when the user is dead and to 29 otherwise.
struct DecisionRow {
    int from, yes, no;
    SEL_FSMDecision test; // null: left only by an event
};
#define TEST(f) fsm_decision_selector(kvBattleFSM::f)
// Rows 32 and 33 name themselves as the no target, which makes them waiting states: 32 holds until
// kYes is fired, and 33 holds until safeBoardCheck answers true.
const DecisionRow kDecisions[] = {
    {26, 35, 29, TEST(checkUserDead)},         {27, 7, 12, TEST(checkNextStage)},
    {28, 10, 8, TEST(checkAliveMonster)},      {29, 4, 8, TEST(checkAliveMonster)},
    {30, 20, 3, TEST(checkRemainingRevolver)}, {32, 22, 32, nullptr},
    {33, 18, 33, TEST(safeBoardCheck)},        {34, 24, 4, TEST(checkActiveMonster)},
};
#undef TEST
} // namespace

kvBattleFSM* kvBattleFSM::sharedInstance() {
    if (!g_fsm)
        g_fsm = new kvBattleFSM();
    return g_fsm;
}

void kvBattleFSM::EnableCreateInstance() {
    // A new battle starts from a fresh machine.
    if (g_fsm) {
        kvBattleFSM* old = g_fsm;
        // The global is cleared before the release, so that code reached from the destructor no
        // longer finds the old machine through it.
        g_fsm = nullptr;
        old->release();
    }
    g_deleted = false;
}

void kvBattleFSM::DeleteInstance() {
    kvBattleFSM* old = g_fsm;
    g_fsm = nullptr;
    g_deleted = true;
    if (old)
        old->release();
}

// Also false before the first sharedInstance call of a battle, since EnableCreateInstance lifts
// the deleted mark but creates nothing.
bool kvBattleFSM::CanUseInstance() {
    return !g_deleted && g_fsm != nullptr;
}

kvBattleFSM::kvBattleFSM() {
    fsm_ = new kvFSM();
    build();
}

kvBattleFSM::~kvBattleFSM() {
    if (fsm_) {
        // The tick is stopped explicitly because release only drops this object's reference; the
        // selectors registered in build point at this object and must not be called once it is
        // gone.
        fsm_->stopAutoUpdate();
        fsm_->release();
    }
}

void kvBattleFSM::build() {
    fsm_->initializeFSM(kStateSlots, 0);
    fsm_->registrationFSM(kInit, this, nullptr, nullptr, nullptr);
    for (const StateRow& row : kStates)
        fsm_->registrationFSM(row.id, row.name, this, row.enter, nullptr, nullptr);
    for (const NormalRow& row : kNextRows)
        fsm_->setNormalState(row.from, kNext, row.to);
    for (const DecisionRow& row : kDecisions) {
        fsm_->setDecisionState(row.from, row.yes, row.no);
        // State 32 has no test, so it gets its two targets but no selector.
        if (row.test)
            fsm_->setDecisionSelector(row.from, this, row.test);
    }
}

// Recovers the state's number by comparing the current state's pointer with every slot, and
// answers -1 when there is no current state or no slot matches.
int kvBattleFSM::currentState() const {
    kvFSMState* current = fsm_ ? fsm_->getCurrentState() : nullptr;
    if (!current)
        return -1;
    for (int i = 0; i < kStateSlots; ++i)
        if (fsm_->getState(i) == current)
            return i;
    return -1;
}

void kvBattleFSM::runFSM() {
    // A second call does not start another tick, but it still fires kNext. That event goes
    // straight to the machine and so is not recorded in transitions_.
    if (!running_)
        fsm_->automaticUpdateState();
    running_ = true;
    fsm_->changeTransition(kNext, 0.0f);
}

void kvBattleFSM::stopFSM() {
    fsm_->stopAutoUpdate();
}

void kvBattleFSM::changeTransition(FSMTransition event) {
    transitions_.push_back(event);
    if (running_)
        fsm_->changeTransition(event);
}

void kvBattleFSM::changeTransition(FSMTransition event, float delay) {
    if (!battleLayer_)
        return;
    // The callback captures only the event and looks the machine up again when it fires, so an
    // action that outlives the machine does nothing instead of using a dangling pointer. A
    // negative delay counts as 0.
    battleLayer_->runAction(
        eng::Sequence::create({eng::DelayTime::create(std::max(0.0f, delay)), eng::CallFunc::create([event] {
                                   if (CanUseInstance())
                                       sharedInstance()->changeTransition(event);
                               })}));
}

void kvBattleFSM::gotoFSM(int state) {
    fsm_->jumpState(state);
}

// Returns to the initial state, which has no entry action. The histories in transitions_ and
// entered_ are kept, and a further kNext leads to kStart again.
void kvBattleFSM::reset() {
    if (battleLayer_)
        battleLayer_->setRewardPending(false);
    fsm_->jumpState(kInit);
}

// ---- decisions ----

bool kvBattleFSM::checkUserDead() {
    return kvBattleMgr::sharedInstance()->checkUserDead();
}

bool kvBattleFSM::checkNextStage() {
    return kvBattleMgr::sharedInstance()->checkNextStage();
}

bool kvBattleFSM::checkAliveMonster() {
    return kvMonsterMgr::sharedInstance()->checkAliveMonster();
}

bool kvBattleFSM::checkRemainingRevolver() {
    return kvBattleMgr::sharedInstance()->checkRemainingRevolver();
}

bool kvBattleFSM::safeBoardCheck() {
    return kvPuzzleGame::sharedInstance()->safeBoardCheck();
}

bool kvBattleFSM::checkActiveMonster() {
    return kvMonsterMgr::sharedInstance()->checkActiveMonster();
}

// ---- entry actions ----

void kvBattleFSM::FSMEntryBattleState_Start() {
    entered(kStart);
    float delay = 0.0f;
    if (battleLayer_) {
        // The time boardInitialize returns holds back kNext, so the skill turn begins only after
        // that delay.
        delay = battleLayer_->boardInitialize();
        kvFiveRocks::instance()->Send5Rocks_Start(battleLayer_);
    }
    changeTransition(kNext, delay);
}

// Fires no event: the state holds until kNext arrives from elsewhere and leads to the puzzle turn.
// It is entered after the start, after a stage change, after a continue and after the monsters'
// turn, so the recovery save below is tried at each of these points.
void kvBattleFSM::FSMEntryBattleState_SkillTurn() {
    entered(kSkillTurn);
    if (battleLayer_) {
        battleLayer_->puzzleBoardAppear(false);
        battleLayer_->skillTurn();
    }
    kvBattleCardMgr::sharedInstance()->setActive(true);
    kvMonsterMgr::sharedInstance()->monsterZeroTurnCheck();
    kvPuzzleGame::sharedInstance()->ChangeBlockGray(false);
    if (battleLayer_) {
        battleLayer_->SaveStageInfo(false);
        battleLayer_->TryToSaveRecoverFile();
    }
    kvSoundMgr::instance()->stopAllSE();
    kvSoundMgr::instance()->preAllPlaySE();
}

void kvBattleFSM::FSMEntryBattleState_PuzzleTurn() {
    entered(kPuzzleTurn);
    if (battleLayer_)
        battleLayer_->boardReset();
    kvBattleCardMgr::sharedInstance()->setActive(false);
    kvMonsterMgr::sharedInstance()->monsterZeroTurnCheck();
    // The overload without a delay passes the event on at once and needs no battle layer, unlike
    // the 0.0f calls in the other entry actions.
    changeTransition(kNext);
}

void kvBattleFSM::FSMEntryBattleSubState_PuzzleStart() {
    entered(kPuzzleStart);
    kvPuzzleGame::sharedInstance()->timerEntry();
    if (battleLayer_)
        battleLayer_->timeTurn();
    // Leads to the timer state 32, which then waits for kYes.
    changeTransition(kNext, 0.0f);
}

void kvBattleFSM::FSMEntryBattleSubState_PuzzleEnd() {
    entered(kPuzzleEnd);
    if (battleLayer_) {
        battleLayer_->puzzleBoardAppear(true);
        battleLayer_->checkBoardEnter();
    }
    changeTransition(kNext, 0.0f);
}

// Reached once the board check in 33 answers true. No event is fired here, so the cards' attack
// does not follow until kNext comes from elsewhere.
void kvBattleFSM::FSMEntryBattleSubState_CardUp() {
    entered(kCardUp);
    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    game->ChangeBlockGray(true);
    party->powerUp();
    if (battleLayer_)
        battleLayer_->RemoveComboLayer();
    game->SetComboCount(-1, eng::Point(0, 0));
    if (battleLayer_)
        battleLayer_->checkBoardExit();
    party->lockCard();
}

void kvBattleFSM::FSMEntryBattleState_Card() {
    entered(kCard);
    changeTransition(kNext, 0.15f);
}

void kvBattleFSM::FSMEntryBattleSubState_CardTarget() {
    entered(kCardTarget);
    kvBattleMgr::sharedInstance()->battleCardLoading();
    changeTransition(kNext, 0.0f);
}

void kvBattleFSM::FSMEntryBattleSubState_MonsterAiming() {
    entered(kMonsterAiming);
    kvBattleMgr* volleys = kvBattleMgr::sharedInstance();
    volleys->ready();
    // The time aiming returns is used as the delay, so the attack state is entered only after it
    // has passed.
    changeTransition(kNext, volleys->aiming(nullptr));
}

// Fires one volley and no event. The following kNext, or changeState, leads back to 30, which
// picks the next volley or goes on to state 3 when none remain.
void kvBattleFSM::FSMEntryBattleSubState_CardAttack() {
    entered(kCardAttack);
    kvBattleMgr::sharedInstance()->attack();
}

void kvBattleFSM::FSMEntryBattleState_LeaderSkillTurn() {
    entered(kLeaderSkillTurn);
    float t2 = 0.2f, tb = 0.0f, ta = 0.2f;
    if (battleLayer_) {
        // The effects are timed one after another. With a heal of 0.5, an attack of 0.3 and a buff
        // of 0.4, t1 is 0.7, t2 is 1.0, the buff is given 1.0 as its start, and kNext fires at
        // 1.4. The debuff gets only the attack's 0.3.
        const float t1 = battleLayer_->ApplyCardHeal() + 0.2f;
        ta = battleLayer_->ApplyAdditionalAttack(0);
        t2 = t1 + ta;
        tb = battleLayer_->ApplyBuff(t2);
    }
    kvMonsterMgr::sharedInstance()->ApplyDebuff(ta);
    changeTransition(kNext, t2 + tb);
}

// Only hides the aim; the decision row of 28 then sends the battle to the monsters' turn if any
// are alive, or to the clear state.
void kvBattleFSM::FSMEntryBattleCheckState_WipeOutMonster() {
    entered(kCheckWipeOut);
    kvBattleMgr::sharedInstance()->aimInvisible();
}

void kvBattleFSM::FSMEntryBattleState_Monster() {
    entered(kMonster);
    // Runs before state 34 is entered, whose test asks the same manager whether a monster is
    // active in this turn.
    kvMonsterMgr::sharedInstance()->monsterTurnDown();
    kvBattleMgr::sharedInstance()->cardTurnEnd();
    changeTransition(kNext, 0.0f);
}

void kvBattleFSM::FSMEntryBattleCheckState_ActiveMonster() {
    entered(kCheckActiveMonster);
    if (battleLayer_)
        battleLayer_->FlurryAddTurn();
}

void kvBattleFSM::FSMEntryBattleSubState_MonsterFWRD() {
    entered(kMonsterFWRD);
    changeTransition(kNext, 0.0f);
}

// Starts the monsters' attack and fires nothing; the death check in 26 is reached when kNext comes
// from elsewhere.
void kvBattleFSM::FSMEntryBattleSubState_AttackToPlayer() {
    entered(kAttackToPlayer);
    kvBattleMgr::sharedInstance()->monsterAttack();
}

void kvBattleFSM::FSMEntryBattleCheckState_PlayerDead() {
    entered(kPlayerDead);
    changeTransition(kNext, 0.0f);
}

// Reports the loss before asking the player, so a battle that is then continued has already sent
// its "Lose" events. The answer has to jump to another state, as 14 has no transition of its own.
void kvBattleFSM::FSMEntryBattleState_GameContinueCheck() {
    entered(kGameContinueCheck);
    if (!battleLayer_)
        return;
    kvFiveRocks* rocks = kvFiveRocks::instance();
    rocks->Send5Rocks_End(battleLayer_, "Lose");
    rocks->Send5Rocks_Leader(battleLayer_, "Lose");
    rocks->Send5Rocks_Friend(battleLayer_, "Lose");
    rocks->Send5Rocks_Fail(battleLayer_);
    battleLayer_->askContinue();
}

void kvBattleFSM::FSMEntryBattleState_GameContinue() {
    entered(kGameContinue);
    if (battleLayer_) {
        kvFiveRocks::instance()->Send5Rocks_Continue(battleLayer_);
        battleLayer_->lockBoard(true);
    }
    // Leads back to the skill turn, so a continued battle resumes with the player's move.
    changeTransition(kNext, 0.0f);
}

void kvBattleFSM::FSMEntryBattleState_GameOver() {
    entered(kGameOver);
    if (battleLayer_)
        battleLayer_->gameOverEnter();
}

void kvBattleFSM::FSMEntryBattleState_Clear() {
    entered(kClear);
    if (battleLayer_) {
        battleLayer_->FlurryAddTurn();
        battleLayer_->FlurryStageEnd();
    }
    kvPuzzleGame::sharedInstance()->ChangeBlockGray(true);
    if (battleLayer_)
        battleLayer_->RunAniAttackTurn2_Attack();
    // With a further stage, the stage reward is handled here and no kNext is fired, so the move to
    // 27 waits for an event from elsewhere. On the last stage kNext fires after one second, 27
    // asks the same question, and its no leads to 12, where the final reward is checked.
    if (kvBattleMgr::sharedInstance()->checkNextStage() && battleLayer_) {
        battleLayer_->AddStageInfo();
        battleLayer_->checkReward(1.0f, false);
    } else {
        changeTransition(kNext, 1.0f);
    }
}

// Fires no event itself; state 7 is left for the next skill turn once kNext arrives.
void kvBattleFSM::FSMEntryBattleState_NextStage() {
    entered(kNextStage);
    if (!battleLayer_)
        return;
    battleLayer_->showNextWaveBanner();
    battleLayer_->StageEndAutoHeal();
}

void kvBattleFSM::FSMEntryBattleState_AllClear() {
    entered(kAllClear);
    if (!battleLayer_)
        return;
    battleLayer_->sendClearCohort();
    kvFiveRocks* rocks = kvFiveRocks::instance();
    rocks->Send5Rocks_End(battleLayer_, "Win");
    rocks->Send5Rocks_Leader(battleLayer_, "Win");
    rocks->Send5Rocks_Friend(battleLayer_, "Win");
    // The true flag marks this as the final check, where kClear passes false between stages. No
    // event follows, because state 12 is the end of the loop.
    battleLayer_->checkReward(1.0f, true);
}
