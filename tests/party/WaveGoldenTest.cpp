// The first wave of fixture stage 1102 fought by the turn driver and the first-run policy on fixed
// seeds: its trace of swaps, numbers, volleys, monster attacks and party HP is the golden text.
#include "BattleTurnDriver.h"
#include "board/BoardFixture.h"
#include "units/MonsterFixture.h"

#include "data/SAreaInfoFile.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/kvCCBIScene.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct StageRows : MonsterFixture {
    using MonsterFixture::fixtureStage;
};

class WaveGolden : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), sandbox.writable() + "gamedata.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        kvStageInfoFromNetwork::Instance()->reset();
        SAreaInfo stage = StageRows::fixtureStage("1102");
        stage.setReceiptTime(1798333200);
        ASSERT_TRUE(saveSAreaInfoToFile(stage.SAreaIndex, stage));
        ASSERT_TRUE(kvStageInfoFromNetwork::Instance()->loadSAreaInfo("", "", stage.SAreaIndex));
        // A young deck of the fixture's card kinds (three fire, a light, a dark): weak enough that
        // the monsters get their turns.
        const kvPartySource::OwnedCard cards[] = {
            {1, 5, 1, 60, 320, 60, 1, 1, 1, 1}, {2, 3, 1, 50, 260, 70, 2, 0, 0, 1},
            {4, 7, 1, 55, 300, 40, 4, 2, 2, 1}, {1, 5, 1, 45, 280, 50, 1, 1, 1, 1},
            {5, 9, 1, 50, 240, 65, 1, 1, 1, 1},
        };
        for (int i = 0; i < 5; ++i) {
            party.owned[i + 1] = cards[i];
            party.deck[static_cast<std::size_t>(i)] = i + 1;
        }
        auto* screen = new kvCCBIScene();
        screen->init();
        screen->autorelease();
        scene = screen;
        eng::Director::instance()->runWithScene(scene);
        h.step();
    }
    void TearDown() override {
        kvStageInfoFromNetwork::Instance()->reset();
        BoardRandom::shared().reset();
    }

    std::string fightOnce() {
        std::ostringstream trace;
        const long long start = h.framesRun();
        BattleTurnDriver::Hands hands{[this] { h.step(); },
                                      [this](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); }};
        BattleTurnDriver driver(hands, [&](const std::string& line) {
            char at[16];
            std::snprintf(at, sizeof at, "[%7.3f] ", static_cast<double>(h.framesRun() - start) / 60.0);
            trace << at << line << "\n";
        });
        BattleTurnDriver::seedBoard(1102, 11, 2);
        EXPECT_TRUE(driver.build(scene, &party, 0));
        const BattleTurnDriver::Result result = driver.fight(20);
        EXPECT_TRUE(result.cleared);
        driver.tearDown();
        return trace.str();
    }

    GameDataSandbox sandbox;
    AppHarness h;
    eng::Scene* scene = nullptr;
    FakeParty party;
};

TEST_F(WaveGolden, FirstWaveOfStage1102GivesTheGoldenTrace) {
    const std::string trace = fightOnce();
    // Fought again on the same seeds, the wave goes the same way.
    EXPECT_EQ(fightOnce(), trace);
    const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/party/golden/wave_1102.txt";
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path) << trace;
        GTEST_SKIP() << "golden trace written";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(trace, golden.str());
}

} // namespace
