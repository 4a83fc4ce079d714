// The end-of-battle report: its body as the stand-in server decoded it, the server refusing lists of
// the wrong form, and the answer read into the result record (0, 1, 10 and 12 runes, wrong types).
#include "NetClientEnv.h"

#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleResult.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Both waves get the address of this one empty list. At namespace scope it stays valid for the
// whole run, however long the manager holds the pointer.
std::vector<BUFF_SKILL_DATA*> noBuffs;

// Two fought waves with their logged values, saved, and the stage file of 1102.
void twoWaves() {
    // The manager is shared by all tests, so old waves must go first, or the report would carry
    // more than two entries per list.
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    mgr->ClearData();
    auto* w0 = mgr->AddStageInfo();
    w0->SetBuffSkillData(&noBuffs);
    // Larger than a signed 32-bit number can hold (2147483647); the report must still show
    // 3000000000.
    w0->SetRestHp(3000000000L);
    w0->turns = 4;
    w0->SetMaxCombo(3);
    w0->SetMaxChain(2);
    w0->SetChainAttribute(5);
    w0->maxDamage = 812;
    w0->maxDamageAttribute = 1;
    // Combo, chain and damage are left unset here, so the report shows their defaults: -1 for
    // COMBO, CHAIN and CHAIN_ATTR, 0 for DAMAGE and DAMAGE_ATTR.
    auto* w1 = mgr->AddStageInfo();
    w1->SetBuffSkillData(&noBuffs);
    w1->SetRestHp(640);
    w1->turns = 9;
    w1->continues = 1;
    ASSERT_TRUE(mgr->SaveStageInfo(1));
    // The save has to be finished before a test looks for its file on disk. A failed ASSERT leaves
    // only this helper; the calling test runs on.
    ASSERT_EQ(mgr->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
}

std::string answer(const std::string& data, int result = 1) {
    return "{\"ServerResult\":\"" + std::to_string(result) + "\",\"ResponseData\":" + data + "}";
}

// Builds an accepted answer of fourteen elements with n entries in each of the four rune lists.
// For n = 2 the cards are 100 and 101, the levels 1 and 2, and the kinds 1 and 2; kinds repeat
// after 3.
std::string runes(int n) {
    std::string kinds, cards, levels, drops;
    for (int i = 0; i < n; ++i) {
        // No comma before the first entry, so n = 0 gives valid empty lists.
        const std::string sep = i ? "," : "";
        drops += sep + "\"0\"";
        kinds += sep + "\"" + std::to_string(1 + i % 3) + "\"";
        cards += sep + "\"" + std::to_string(100 + i) + "\"";
        levels += sep + "\"" + std::to_string(i + 1) + "\"";
    }
    // The reader goes by position: 500 is the gold, 1800 the exp, 120 the gained exp, then rank-up
    // and the two rank limits. After the rune count and lists come the first-clear pair and the
    // friend points.
    return answer("[\"500\",\"3\",\"1800\",\"120\",\"1\",\"1500\",\"2000\",\"" + std::to_string(n) + "\",[" +
                  drops + "],[" + kinds + "],[" + cards + "],[" + levels + "],[\"1\",\"25\"],\"15\"]");
}

// Brings the client to the point where a battle could end. The stage must be fetched before it is
// saved, and the saved copy is one of the two files that resumeFilesThere looks for.
void startStage(NetClientEnv& env) {
    env.configure();
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    kvUserStatus::Instance()->currentSArea = 1102;
    ASSERT_TRUE(kvStageInfoFromNetwork::Instance()->getSAreaInfo("1001", "2001", 1102));
    ASSERT_TRUE(kvStageInfoFromNetwork::Instance()->saveSAreaInfo(1102));
    // Not zero, so that a test can tell whether the report reset the count or left it alone.
    kvUserStatus::Instance()->continueCount() = 2;
}

// True only while both the stage file and the wave file exist.
bool resumeFilesThere(NetClientEnv& env) {
    return std::filesystem::exists(env.box.cache() + "RECOVER/SAreaInfo_1102.dat") &&
           std::filesystem::exists(env.box.cache() + "RECOVER/StageInfo_1.dat");
}

} // namespace

TEST(NetClientEndBattle, TwoWavesReportEightListsAndAnAcceptedReportClearsTheResumeFiles) {
    NetClientEnv env;
    env.startServer();
    startStage(env);
    twoWaves();
    // Drops any record left by an earlier test, so the values below can only come from this
    // report.
    kvBattleResult::Instance()->reset();
    ASSERT_TRUE(kvBattleResult::Instance()->update());
    const std::string log = env.serverLog();
    // Each list has one entry per wave, in the order the waves were added: TURN holds 4 for the
    // first and 9 for the second. The closing 1 is the server's result.
    EXPECT_NE(
        log.find("/battle/end.php AccountID=1001 CharacterID=2001 SArea=1102 HP=[\"3000000000\",\"640\"] "
                 "TURN=[\"4\",\"9\"] CONTINUE=[\"0\",\"1\"] COMBO=[\"3\",\"-1\"] CHAIN=[\"2\",\"-1\"] "
                 "CHAIN_ATTR=[\"5\",\"-1\"] DAMAGE=[\"812\",\"0\"] DAMAGE_ATTR=[\"1\",\"0\"] -> 1"),
        std::string::npos)
        << log;
    BATTLE_RESULT_INFO info;
    kvBattleResult::Instance()->getInfo(info, false);
    EXPECT_EQ(info.gold, 300u); // fixture stage 1102's result
    EXPECT_EQ(info.rank, 2);
    EXPECT_EQ(info.runeCount, 0);
    EXPECT_EQ(info.friendPoint, 10);
    EXPECT_FALSE(resumeFilesThere(env));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", -1), 0);
    EXPECT_EQ(kvUserStatus::Instance()->continueCount().get(), 0);
    EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->count(), 0);

    // A second report of the same stage is refused (6): false, the record invalid.
    EXPECT_FALSE(kvBattleResult::Instance()->update());
    kvBattleRecoverMgr::sharedInstance()->ClearData();
}

// Each row spoils a single list and keeps the others good, so the refusal can only be due to that
// one. With lengths that differ, each list is fine by itself, but one names two waves and the rest
// one.
TEST(NetClientEndBattle, TheServerRefusesListsOfTheWrongForm) {
    NetClientEnv env;
    env.startServer();
    startStage(env);
    const std::string good = "[\"1\"]";
    const struct {
        const char* name;
        std::vector<std::string> lists;
    } cases[] = {
        {"not JSON", {"1", good, good, good, good, good, good, good}},
        {"a number, not a string", {good, "[1]", good, good, good, good, good, good}},
        {"empty", {good, good, "[]", good, good, good, good, good}},
        {"more than the three waves",
         {good, good, good, "[\"1\",\"2\",\"3\",\"4\"]", good, good, good, good}},
        {"lengths differ", {good, good, good, good, "[\"1\",\"2\"]", good, good, good}},
        {"not decimal", {good, good, good, good, good, "[\"1e3\"]", good, good}},
        {"missing", {good, good, good, good, good, good, good, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lists = c.lists;
        // The sender keeps this function after the loop pass ends, so the lists are captured by
        // value. The kind is used directly as an index and must stay within 0 to 7.
        kvNetworkSender::Instance()->setStageLogSource(
            [lists](int kind) { return lists[static_cast<std::size_t>(kind)]; });
        EXPECT_FALSE(kvNetworkSender::Instance()->SendEndBattle("1001", "2001", 1102));
        EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), 6);
    }
    // The same stage goes through once all lists are good, so the refusals before it came from the
    // lists and did not use up the stage's one report.
    kvNetworkSender::Instance()->setStageLogSource([good](int) { return good; });
    EXPECT_TRUE(kvNetworkSender::Instance()->SendEndBattle("1001", "2001", 1102));
}

TEST(NetClientEndBattle, AnswersWithRunesFillTheRecordAndBadOnesKeepEverything) {
    const struct {
        const char* name;
        std::string answer;
        int runeCount;
    } good[] = {{"no runes", runes(0), 0},
                {"one rune", runes(1), 1},
                {"ten runes", runes(10), 10},
                {"twelve runes kept as ten", runes(12), 10}};
    for (const auto& c : good) {
        SCOPED_TRACE(c.name);
        NetClientEnv env;
        env.startServer({{"/battle/end.php", c.answer}});
        startStage(env);
        twoWaves();
        kvBattleResult::Instance()->reset();
        BATTLE_RESULT_INFO info;
        // There is no update call here: after a reset, getInfo sends the report itself and fills
        // the record from the answer.
        kvBattleResult::Instance()->getInfo(info, false);
        EXPECT_TRUE(kvBattleResult::Instance()->isValid());
        EXPECT_EQ(info.gold, 500u);
        EXPECT_EQ(info.exp, 1800u);
        EXPECT_EQ(info.gainedExp, 120u);
        EXPECT_EQ(info.rankUp, 1);
        EXPECT_EQ(info.rankExpMin, 1500u);
        EXPECT_EQ(info.rankExpMax, 2000u);
        // The record holds at most ten runes. Of twelve, the first ten are kept, cards 100 to 109
        // with levels 1 to 10, and the rest are dropped without an error.
        EXPECT_EQ(info.runeCount, c.runeCount);
        for (int i = 0; i < c.runeCount; ++i) {
            EXPECT_EQ(info.runeCard[i], 100 + i);
            EXPECT_EQ(info.runeLevel[i], i + 1);
        }
        EXPECT_EQ(info.firstClear, 1);
        EXPECT_EQ(info.firstClearReward, 25);
        EXPECT_EQ(info.friendPoint, 15);
        EXPECT_FALSE(resumeFilesThere(env));
        kvBattleRecoverMgr::sharedInstance()->ClearData();
    }

    // Two ways to fail: a refusal by the server makes update return false, while an accepted
    // answer with data of the wrong type throws.
    const struct {
        const char* name;
        std::string answer;
        bool throws;
    } bad[] = {
        {"server result 6", answer("[]", 6), false},
        {"data an object", answer("{\"0\":\"500\"}"), true},
        {"data a text", answer("\"500\""), true},
        {"rune list a text",
         answer("[\"500\",\"3\",\"1\",\"1\",\"0\",\"1\",\"2\",\"2\",[],\"x\",[],[],[\"0\"],\"1\"]"), true},
        {"first clear not a list",
         answer("[\"500\",\"3\",\"1\",\"1\",\"0\",\"1\",\"2\",\"0\",[],[],[],[],\"1\",\"1\"]"), true},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        NetClientEnv env;
        env.startServer({{"/battle/end.php", c.answer}});
        startStage(env);
        twoWaves();
        kvBattleResult::Instance()->reset();
        try {
            EXPECT_FALSE(kvBattleResult::Instance()->update());
            // Reached only if update returned, so a row that should have thrown fails here; the
            // catch block checks the opposite case.
            EXPECT_FALSE(c.throws);
        } catch (kvException e) {
            EXPECT_TRUE(c.throws);
            EXPECT_EQ(e, kvException_UNREADABLE_ANSWER);
        }
        EXPECT_FALSE(kvBattleResult::Instance()->isValid());
        // In the last two rows the gold of 500 is readable before the bad element comes, yet
        // nothing of it may show: the record is filled completely or not at all.
        EXPECT_EQ(kvBattleResult::Instance()->info().gold, 0u);
        EXPECT_TRUE(resumeFilesThere(env));
        // Waves, resume files and continue count all survive a failure, so the battle can still be
        // reported again. Only an accepted report clears them.
        EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->count(), 2);
        EXPECT_EQ(kvUserStatus::Instance()->continueCount().get(), 2);
        // The two waves are still held after a failure, and the manager outlives this environment.
        kvBattleRecoverMgr::sharedInstance()->ClearData();
    }
}
