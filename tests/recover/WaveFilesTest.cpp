// The first wave of fixture stage 1102 fought headless on fixed seeds fills and saves its resume
// record each turn; the files are the golden ones and load back to the same record.
#include "BattlePlayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "board/BoardFixture.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "units/MonsterFixture.h"

#include "battle/kvBattleRecoverMgr.h"
#include "data/SAreaInfoFile.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/kvCCBIScene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct StageRows : MonsterFixture {
    using MonsterFixture::fixtureStage;
};

std::string hexFiles(const std::string& folder) {
    std::string out;
    for (const char* name :
         {"StageInfo_0.dat", "UserInfo_0.dat", "MonsterInfo_0.dat", "PuzzleInfo_0.dat", "CardInfo_0.dat",
          "CardInfo_1.dat", "CardInfo_2.dat", "CardInfo_3.dat", "CardInfo_4.dat", "CardInfo_5.dat"}) {
        const std::string bytes = Sandbox::readFile(folder + name);
        out += std::string(name) + " (" + std::to_string(bytes.size()) + " bytes):\n";
        char cell[4];
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(cell, sizeof cell, "%02x", static_cast<unsigned char>(bytes[i]));
            out += cell;
            out += (i % 32 == 31 || i + 1 == bytes.size()) ? "\n" : " ";
        }
    }
    return out;
}

class WaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.useGameResources();
        kvStageInfoFromNetwork::Instance()->reset();
        kvBattleRecoverMgr::DeleteInstance();
        ::srand48(1102);
        SAreaInfo stage = StageRows::fixtureStage("1102");
        stage.setReceiptTime(1798333200);
        ASSERT_TRUE(saveSAreaInfoToFile(stage.SAreaIndex, stage));
        ASSERT_TRUE(kvStageInfoFromNetwork::Instance()->loadSAreaInfo("", "", stage.SAreaIndex));
        party.useFixedFive();
        kvPuzzleFieldLayer::setDefaultPartySource(&party);
        h.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        h.step();
    }
    void TearDown() override {
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
        kvStageInfoFromNetwork::Instance()->reset();
        kvBattleRecoverMgr::DeleteInstance();
        BoardRandom::shared().reset();
    }

    std::string fightOnce() {
        ::srand48(1102);
        // A battle left before (its files go with it), then the battle scene on the stage, its first
        // wave played to its clear (state 8).
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        kvUserStatus::Instance()->currentSArea = 1102;
        BattlePlayer::seedBoard(1102, 11, 2);
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, true);
        BattlePlayer::Hands hands{[this] { h.step(); },
                                  [this](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
                                  [this](const eng::Point& p) { h.tap(p); }};
        BattlePlayer player(hands, [](const std::string&) {});
        player.setStopState(8);
        player.play(400);
        // What a frame queued is on the disk a few frames later; here at once.
        kvBattleRecoverMgr::sharedInstance()->finishSaves();
        return hexFiles(sandbox.cache() + "RECOVER/");
    }

    GameDataSandbox sandbox;
    AppHarness h;
    FakeParty party;
};

TEST_F(WaveFiles, TheFoughtWavesRecordIsTheGoldenFilesAndLoadsBack) {
    // The first fight also makes the caches that draw keys once per process; the second is the
    // one every process sees alike.
    fightOnce();
    const std::string files = fightOnce();
    // The cleared wave's record is written once more at its end, then the next wave's.
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 2);

    // Loaded back into a fresh manager and saved again: the same records, byte for byte.
    kvBattleRecoverMgr::DeleteInstance();
    ASSERT_TRUE(kvBattleRecoverMgr::sharedInstance()->LoadFullStageInfo());
    ASSERT_EQ(kvBattleRecoverMgr::sharedInstance()->count(), 2);
    RECOVER_BATTLE::kvStageInfo* back = kvBattleRecoverMgr::sharedInstance()->GetStageInfo(0);
    EXPECT_GT(back->turns.get(), 0);
    EXPECT_EQ(back->GetMonsterDataSize(), 2);
    EXPECT_EQ(back->GetMonsterData(0)->hp, 0u);
    EXPECT_GT(back->maxDamage, 0u);
    EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->GetStageInfo(1)->GetMonsterDataSize(), 0);
    for (int i : {0, 1}) {
        RECOVER_BATTLE::kvStageInfo* r = kvBattleRecoverMgr::sharedInstance()->GetStageInfo(i);
        r->SetBuffSkillData(r->GetBuffSkillData());
        ASSERT_TRUE(kvBattleRecoverMgr::sharedInstance()->SaveStageInfo(i));
    }
    ASSERT_EQ(kvBattleRecoverMgr::sharedInstance()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    EXPECT_EQ(hexFiles(sandbox.cache() + "RECOVER/"), files);

    const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/recover/golden/wave_1102_files.txt";
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path) << files;
        GTEST_SKIP() << "golden files written";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(files, golden.str());
}

} // namespace
