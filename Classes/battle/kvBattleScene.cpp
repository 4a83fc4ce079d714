#include "battle/kvBattleScene.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPuzzleGame.h"
#include "data/SAreaInfoFile.h"
#include "data/kvUserStatus.h"
#include "units/BattleFormulaUtil.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvMonsterMgr.h"

void kvBattleScene::enableBattleSingletons() {
    kvPuzzleGame::EnableCreateInstance();
    kvMonsterMgr::EnableCreateInstance();
    kvBattleFSM::EnableCreateInstance();
    kvBattleCardMgr::EnableCreateInstance();
    kvBattleMgr::EnableCreateInstance();
    BattleFormulaUtil::EnableCreateInstance();
    kvLeaderSkillMgr::EnableCreateInstance();
}

void kvBattleScene::deleteBattleSingletons() {
    kvPuzzleGame::DeleteInstance();
    kvMonsterMgr::DeleteInstance();
    kvBattleFSM::DeleteInstance();
    kvBattleCardMgr::DeleteInstance();
    kvBattleMgr::DeleteInstance();
    BattleFormulaUtil::DeleteInstance();
    kvLeaderSkillMgr::DeleteInstance();
}

void kvBattleScene::initScene(void*) {
    enableBattleSingletons();
    setPendingRootName("kvBattleLayer");
    mainLayer_ = addCCBILayer<kvBattleLayer>("SCENE_BATTLE_MAIN.ccbi");
}

void kvBattleScene::onExit() {
    // The layer's buffs go before the singletons they point into.
    if (mainLayer_) {
        keepStageFiles_ = mainLayer_->isClearUnreported();
        mainLayer_->RemoveAllBuffSkillData();
    }
    deleteBattleSingletons();
    mainLayer_ = nullptr;
    purgeFull();
    eng::Scene::onExit();
}

// A cleared stage whose report did not go through keeps its files and "SaveBattleStage", so that it
// can be resumed and reported; every other way out deletes them.
kvBattleScene::~kvBattleScene() {
    if (!keepStageFiles_) {
        kvBattleRecoverMgr::sharedInstance()->ClearFile();
        kvBattleRecoverMgr::sharedInstance()->ClearData();
        clearSAreaInfoFromFile();
        clearHelpInfoFromFile();
    } else {
        // No frame polls the kept records' flush any more: the count that names them is stored now.
        kvBattleRecoverMgr::sharedInstance()->finishSaves();
    }
    kvUserStatus::Instance()->continueCount() = 0;
}
