/*
 * Takes the battle from a cleared wave or a defeat to what follows: the next wave, the result
 * scene, the map, the title or a continued fight. After the last wave, clearBattleEnter and
 * showResult lead into a chain of network steps whose progress is kept in resultStep_, so a retry
 * picks up where the chain failed. A defeat goes through askContinue: a yes ends in
 * gameVozBuyComplete, which revives the party once the server accepts, and a no in the game-over
 * state. Delayed calls, popup callbacks and state machine transitions link the steps, so what they
 * share has to live in members.
 */
#include "battle/kvBattleLayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleResult.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvStageInfo.h"
#include "data/ConfigNumber.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTutorialProgress.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "social/kvUserHelperMgr.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/base/Bool.h"
#include "eng/base/Log.h"

namespace {
// Both strings are overwritten; character stays empty when no hero is selected, and callers get no
// other sign of that.
void accountIds(std::string& account, std::string& character) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    account = user.accountId;
    character.clear();
    if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar()) {
        CHAR_INFO info;
        hero->getCharInfo(info);
        character = info.charId;
    }
}
} // namespace

void kvBattleLayer::sendClearCohort() {
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    if (!hero)
        return;
    SCENARIO_AREA_INFO progress;
    hero->getScenarioAreaInfo(progress);
    const int a = progress.areaOrder.get(), b = progress.sareaOrder.get();
    // The stage number packs both orders as tens and units: area 3 with sub-area 4 gives 34 and
    // the cohort "3-4". Replaying a stage other than the one the hero's progress stands at sends
    // nothing.
    if (kvUserStatus::Instance()->currentSArea == 10 * a + b) {
        const std::string cohort = std::to_string(a) + "-" + std::to_string(b);
        kvFiveRocks::instance()->SendUserCohort(1, cohort.c_str());
    }
}

// ---- clear, defeat, continue ----

void kvBattleLayer::checkReward(float t, bool last) {
    // The follow-up is picked once, so both branches below differ only in timing. With a drop
    // pending and t = 0.9 the drops show at 0.3 s and the follow-up runs at 0.9 s; with none it
    // runs after 0.2 s whatever t is.
    void (kvBattleLayer::*next)() = last ? &kvBattleLayer::clearBattleEnter : &kvBattleLayer::nextStage;
    if (rewardPending_) {
        after(t / 3.0f, &kvBattleLayer::getRewardAnimation);
        after(t, next);
    } else {
        after(0.2f, next);
    }
}

void kvBattleLayer::getRewardAnimation() {
    for (MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters()) {
        kvMonsterLayer* view = m->getMonsterLayer();
        // A monster may have no view, and then it has no drop to show.
        if (!view)
            continue;
        if (view->getReward(REWARD_DROP_GOLD))
            view->showReward(REWARD_DROP_GOLD, false);
        if (view->getReward(REWARD_DROP_RUNE))
            view->showReward(REWARD_DROP_RUNE, false);
    }
    // The flag covers the whole wave, so it is cleared once after the loop; left set, the next
    // checkReward would wait for drops already shown.
    rewardPending_ = false;
}

// A cleared wave always moves on; only a wave with a map plays its "move".
void kvBattleLayer::nextStage() {
    if (mapLayerCCB_ && mapLayerCCB_->getAnimationManager())
        mapLayerCCB_->runAnimation("move");
    kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext);
}

void kvBattleLayer::clearBattleEnter() {
    // From here until resultStep_ leaves 0, isClearUnreported holds and the stage's files have to
    // stay.
    zoneCleared_ = true;
    RemoveAllBuffSkillData();
    kvSoundMgr::instance()->playBGM("sounds/BGM_STAGE_CLEAR.mp3", false);
    kvSoundMgr::instance()->stopAllSE();
    kvSoundMgr::instance()->preAllPlaySE();
    if (clearOverlay_) {
        // With the overlay no timer is started here, while without it showResult is timed
        // directly, so a failed overlay load does not stop the battle from ending.
        clearOverlay_->setVisible(true);
        clearOverlay_->runAnimation("clear");
    } else {
        after(1.0f, &kvBattleLayer::showResult);
    }
}

void kvBattleLayer::showResult() {
    SAREA_INFO info;
    kvStaticSAreaDB* areas = kvStaticSAreaDB::Instance();
    const int stage = kvUserStatus::Instance()->currentSArea;
    if (areas->GetSAreaDataByIdx(info, stage)) {
        areas->setBAreaIdx(ConfigNumber::toInt(tableCell("QuestData_SAreaData", stage, "Area")));
        // Decided before the battle is reported and kept in a member, because the result scene
        // receives it only after the network steps, possibly several retries later. The order
        // counts from 1 and the look-up from 0, so order 1 asks for index 0.
        firstClear_ = !kvSmallAreaLayer::isClearedArea(info.sareaOrder - 1);
    }
    setMenuEnabled(false);
    SendToGetNetworkResultDelay();
}

// Also the retry entry of the network steps, which is why it shows the progress display again. The
// half second lets that display be drawn before the calls, whose results are awaited in place.
void kvBattleLayer::SendToGetNetworkResultDelay() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    after(0.5f, &kvBattleLayer::SendToGetNetworkResult);
}

// Runs the steps in one pass, each guarded by resultStep_: 0 reports the battle, 1 or 2 reloads
// the hero, 3 reloads the cards, 5 is done. If the hero reload fails the value stays 2, so the
// retry skips the report and starts with the hero.
void kvBattleLayer::SendToGetNetworkResult() {
    try {
        std::string account, character;
        accountIds(account, character);
        if (resultStep_ == 0) {
            if (!reportBattleEnd())
                throw static_cast<kvException>(kvNetworkSender::Instance()->getLastResultCode());
            // Advanced as soon as the report is accepted, so that a later failure cannot report
            // the same battle twice.
            resultStep_ = 1;
            // A won tutorial battle starts the guidance of the next stage from its first step.
            if (kvTutorialProgress::isRunning())
                kvTutorialProgress::setStep(0);
        }
        if (resultStep_ == 1 || resultStep_ == 2) {
            resultStep_ = 2;
            kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
            if (!hero || !hero->getCharInfoFromNetwork())
                throw static_cast<kvException>(kvNetworkSender::Instance()->getLastResultCode());
            resultStep_ = 3;
        }
        if (resultStep_ == 3) {
            if (!kvUserStatus::Instance()->initCardFromNetwork())
                throw static_cast<kvException>(kvNetworkSender::Instance()->getLastResultCode());
            resultStep_ = 5;
        }
    } catch (kvException e) {
        // resultStep_ is left as it is, since the retry depends on it. Giving up leads to the map
        // after a plain network failure and to the title after any other code.
        eng::Log::emit("battle", "end-of-battle step " + std::to_string(resultStep_) +
                                     " failed: " + std::to_string(static_cast<int>(e)));
        setTouchEnabled(true);
        hideProgress();
        showNetworkFailure(static_cast<int>(e), &kvBattleLayer::SendToGetNetworkResultDelay,
                           static_cast<int>(e) == kvException_NETWORK_FAIL ? &kvBattleLayer::showGameOver
                                                                           : &kvBattleLayer::showAppStart);
        return;
    }
    hideProgress();
    // Reached only when all steps have passed; the battlefield is let go before the scene changes.
    releaseAllBattleFieldNode();
    kvSceneChangeMgr::instance()->changeScene(SCENE_RESULT, eng::Bool::create(firstClear_), true, 0.2f,
                                              false);
}

bool kvBattleLayer::reportBattleEnd() {
    return kvBattleResult::Instance()->update();
}

void kvBattleLayer::showNetworkFailure(int value, void (kvBattleLayer::*retry)(),
                                       void (kvBattleLayer::*giveUp)()) {
    // The popup callbacks take no arguments, so the two answers are parked in members. There is
    // room for one pair: a new failure replaces the previous one.
    failureRetry_ = retry;
    failureGiveUp_ = giveUp;
    const std::string title = label("LAB_NETWORK_FAIL_TITLE");
    const std::string contents =
        label(value == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC");
    s_ShowPopup(contents.c_str(), title.c_str(), this, eng_callfunc_selector(kvBattleLayer::onFailureRetry),
                eng_callfunc_selector(kvBattleLayer::onFailureGiveUp));
}

// The answer runs a frame later: the closing popup would otherwise take a popup the answer opens.
void kvBattleLayer::onFailureRetry() {
    if (failureRetry_)
        after(0.0f, failureRetry_);
}

void kvBattleLayer::onFailureGiveUp() {
    if (failureGiveUp_)
        after(0.0f, failureGiveUp_);
}

void kvBattleLayer::showGameOver() {
    releaseAllBattleFieldNode();
    // Points the map at the area of the stage just fought before that scene opens.
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(kvUserStatus::Instance()->currentSArea);
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, false);
}

void kvBattleLayer::backMenuConfirmBtn() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, false);
}

void kvBattleLayer::showAppStart() {
    releaseAllBattleFieldNode();
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, 0.2f, false);
}

void kvBattleLayer::askContinue() {
    lockBoard(true);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    // A free continue is offered first and skips the price check, as its yes goes straight to the
    // server request. Without one, the game-over popup leads to gameContinueYes, which compares
    // price and balance.
    if (freeContinues_.get() > 0) {
        const std::string title = label("LAB_AUTO_CONTINUE_TITLE"), text = label("LAB_AUTO_CONTINUE_DESC");
        s_ShowPopup(text.c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvBattleLayer::gameContinueYesWithContinueCount),
                    eng_callfunc_selector(kvBattleLayer::gameContinueNo));
        return;
    }
    popups->cleanupPopup();
    popups->showPopUp(POPUP_GAMEOVER);
    popups->setPopupDelegate(POPUP_GAMEOVER, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvBattleLayer::gameContinueYes));
    popups->setPopupDelegate(POPUP_GAMEOVER, POPUP_BTN_CANCEL, this,
                             eng_callfunc_selector(kvBattleLayer::gameContinueNo));
}

void kvBattleLayer::gameContinueYes() {
    const std::string price = kvSqlite3Mgr::sharedInstance()->getConfigTable("CONTINUE_NEED_VOZ");
    // Without a configured price a continue cannot be sold, so the answer is treated as no.
    if (price.empty()) {
        gameContinueNo();
        return;
    }
    // A balance equal to the price is enough: with price 5, a balance of 5 goes on to the request
    // and 4 leads to the shop question.
    if (ConfigNumber::toInt(price) > kvUserStatus::Instance()->voz().get())
        after(0.5f, &kvBattleLayer::showVozCheck);
    else
        after(0.5f, &kvBattleLayer::gameVozBuyComplete);
}

// Serves the free continue and also the retry after a failed request. It does not touch the count
// itself; gameVozBuyComplete lowers it after the server agrees.
void kvBattleLayer::gameContinueYesWithContinueCount() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    after(0.5f, &kvBattleLayer::gameVozBuyComplete);
}

void kvBattleLayer::gameContinueNo() {
    kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kGameOver);
}

void kvBattleLayer::showVozCheck() {
    const std::string title = label("LAB_TITLE_NEEDRUA"), text = label("LAB_CONTENTS_NEEDRUA_BATTLE");
    s_ShowPopup(text.c_str(), title.c_str(), this, eng_callfunc_selector(kvBattleLayer::gameVozYes),
                eng_callfunc_selector(kvBattleLayer::gameVozNO));
}

void kvBattleLayer::gameVozYes() {
    // The shop hangs under the attack overlay when there is one, so that overlay must be made
    // visible below or the shop would stay hidden with it.
    eng::Node* parent = attackOverlay_ ? static_cast<eng::Node*>(attackOverlay_) : this;
    auto* shop = addLayerFromCCBIReader<kvCCBLayer>("POPUP_BATTLE_SHOP.ccbi", parent,
                                                    "POPUP_BATTLE_SHOP_LAYER", true, nullptr);
    if (auto* battleShop = dynamic_cast<kvBattleShopPopupLayer*>(shop)) {
        battleShop->setCompleteDelegate(this, eng_callfunc_selector(kvBattleLayer::gotoGameContinueCheck));
        if (attackOverlay_)
            attackOverlay_->setVisible(true);
        // Remembered so that whichever comes next, the continue question or the accepted purchase,
        // can remove it.
        shopPopup_ = shop;
        return;
    }
    // No shop to open: ask again rather than leave the battle without a way on.
    gotoGameContinueCheck();
}

void kvBattleLayer::gotoGameContinueCheck() {
    if (shopPopup_) {
        shopPopup_->removeFromParent();
        // Cleared so that a second pass does not remove the same node again.
        shopPopup_ = nullptr;
    }
    kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kGameContinueCheck);
}

short kvBattleLayer::continueAnswerVoz(const Json::Value& answer) {
    // -1 stands for "no balance given" and is kept for an answer that is not an array or has fewer
    // than two entries.
    short voz = -1;
    if (answer.isArray() && answer.size() > 1)
        kvJsonText::JSONStringToShort(&answer[1], &voz);
    return voz;
}

// Asks the server first and changes HP, counters and record only after it accepts, so a refused or
// failed request leaves the defeat as it was and the question can be asked again.
void kvBattleLayer::gameVozBuyComplete() {
    if (shopPopup_) {
        shopPopup_->removeFromParent();
        shopPopup_ = nullptr;
    }
    try {
        std::string account, character;
        accountIds(account, character);
        // Waves are counted from 0 here and from 1 in the request: the first wave is sent as 1.
        const bool ok = kvNetworkSender::Instance()->SendContinueBattle(account, character, waveIndex_ + 1);
        hideProgress();
        if (!ok) {
            gotoGameContinueCheck();
            return;
        }
        const short voz = continueAnswerVoz(kvNetworkMgr::Instance()->getResponseData());
        // A missing balance leaves the known one in place instead of storing -1.
        if (voz >= 0)
            kvUserStatus::Instance()->voz() = voz;
    } catch (kvException e) {
        hideProgress();
        // "No" after a failed transfer asks the continue question again.
        showNetworkFailure(static_cast<int>(e), &kvBattleLayer::gameContinueYesWithContinueCount,
                           static_cast<int>(e) == kvException_NETWORK_FAIL
                               ? &kvBattleLayer::gotoGameContinueCheck
                               : &kvBattleLayer::showAppStart);
        return;
    }
    // Must come before the gauge and record updates below, which read the refilled HP through
    // getPartyHp.
    partyHp_ = partyMaxHp_.get();
    ++continuesUsed_;
    ++totalContinues_;
    // Free continues are used up before paid ones, and the test keeps the count from going below
    // 0.
    if (freeContinues_.get() > 0)
        freeContinues_ = freeContinues_.get() - 1;
    showHudTotals();
    if (timeHpGauge_) {
        timeHpGauge_->ProgressFromToHpGauge(0.0f, 0.1f, -1.0f, 100.0f);
        timeHpGauge_->SetCurrentHp(getPartyHp(), 0.0f);
    }
    // The resume record takes the refilled HP and the continue count along, so it does not keep
    // describing a beaten party.
    if (stageRecord_) {
        stageRecord_->SetRestHp(static_cast<long>(getPartyHp()));
        stageRecord_->continues = continuesUsed_;
    }
    kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kGameContinue);
}

void kvBattleLayer::gameOverEnter() {
    RemoveAllBuffSkillData();
    lockBoard(true);
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    if (gameOverOverlay_) {
        gameOverOverlay_->setVisible(true);
        // Only a hero in the tutorial gets "GAMEOVER"; without a hero the guide version plays.
        gameOverOverlay_->runAnimation(hero && hero->isTutorial() ? "GAMEOVER" : "GAMEOVER_GUIDE");
    }
    kvSoundMgr::instance()->playBGM("sounds/BGM_LOST.mp3", false);
    // A lost battle must not be resumed, so its saved data goes as soon as the defeat is final.
    deleteStageFiles();
    // The borrowed helper's use ends with the lost battle.
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvUserStatus::Instance()->continueCount() = 0;
    kvSoundMgr::instance()->stopAllSE();
    kvSoundMgr::instance()->preAllPlaySE();
}

void kvBattleLayer::deleteStageFiles() {
    kvBattleRecoverMgr::sharedInstance()->ClearFile();
    kvBattleRecoverMgr::sharedInstance()->ClearData();
    // The record belongs to the resume manager, whose data was just cleared, so the pointer is
    // dropped; code such as gameVozBuyComplete tests it before use.
    stageRecord_ = nullptr;
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
}

void kvBattleLayer::releaseAllBattleFieldNode() {
    for (kvCCBLayer* effect : beatenEffects_)
        effect->removeFromParent();
    // Emptied after the removal so that a repeated call finds nothing left to remove.
    beatenEffects_.clear();
    puzzleField_ = nullptr;
    RemoveComboLayer();
}
