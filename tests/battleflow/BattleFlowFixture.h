/*
 * Runs whole battle scenes for tests on a virtual clock that moves only when the harness steps
 * frames. A stage record is written to disk, loaded back into the stage singleton and played after
 * a change to the battle scene. The scripted player then acts through callbacks into the harness
 * and writes its log to the trace. Singletons outlive a test, so set-up and tear-down both reset
 * the state they share.
 */
#pragma once

#include "BattlePlayer.h"
#include "board/BoardFixture.h"
#include "units/MonsterFixture.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleScene.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "data/SAreaInfoFile.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"

#include <cstdio>
#include <sstream>

// The using-declaration makes fixtureStage callable from startStage, which does not derive from
// MonsterFixture.
struct FlowStageRows : MonsterFixture {
    using MonsterFixture::fixtureStage;
};

// A battle scene on a fixture stage record and a fixed party, played by the scripted player on the
// virtual clock.
class BattleFlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.useGameResources();
        kvStageInfoFromNetwork::Instance()->reset();
        party.useFixedFive();
        kvPuzzleFieldLayer::setDefaultPartySource(&party);
        h.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        h.step();
        // A party that can fall: the tutorial's battles keep its last point of HP.
        FixtureBattle::heroPastTutorial();
    }
    void TearDown() override {
        // The source points at this fixture's party member, so it is cleared before that member is
        // destroyed.
        kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        kvStageInfoFromNetwork::Instance()->reset();
        BoardRandom::shared().reset();
    }

    // The stage record as the stage start leaves it, then the change to the battle scene.
    void startStage(SAreaInfo stage) {
        stage.setReceiptTime(1798333200);
        // A failed ASSERT returns from startStage only; the calling test goes on, without a battle
        // scene.
        ASSERT_TRUE(saveSAreaInfoToFile(stage.SAreaIndex, stage));
        ASSERT_TRUE(kvStageInfoFromNetwork::Instance()->loadSAreaInfo("", "", stage.SAreaIndex));
        kvUserStatus::Instance()->currentSArea = stage.SAreaIndex;
        BattlePlayer::seedBoard(1102, 11, 2);
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
        h.step();
    }
    void startStage(const std::string& id) { startStage(FlowStageRows::fixtureStage(id)); }

    kvBattleLayer* battle() const {
        auto* scene = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getBattleLayer() : nullptr;
    }
    // CanUseInstance is asked first because sharedInstance would create the machine; -1 means
    // there is none.
    int state() const {
        return kvBattleFSM::CanUseInstance() ? kvBattleFSM::sharedInstance()->currentState() : -1;
    }

    BattlePlayer player() {
        // Trace times count from here, so a second player starts again at zero.
        start_ = h.framesRun();
        BattlePlayer::Hands hands{[this] { h.step(); },
                                  [this](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
                                  [this](const eng::Point& p) { h.tap(p); }};
        return BattlePlayer(hands, [this](const std::string& line) {
            char at[16];
            // Frames become seconds at 60 per second: 90 frames print as 1.500.
            std::snprintf(at, sizeof at, "[%7.3f] ", static_cast<double>(h.framesRun() - start_) / 60.0);
            trace << at << line << "\n";
        });
    }

    GameDataSandbox sandbox;
    AppHarness h;
    FakeParty party;
    std::ostringstream trace;
    long long start_ = 0;
};
