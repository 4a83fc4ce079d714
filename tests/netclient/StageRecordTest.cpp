/*
 * Checks the stage record from the server's JSON list through its fixed binary layout to the saved
 * file and back. The helpers build answers of chosen sizes and an independent byte image, so the
 * reader and the writer are tested against hand-placed offsets and not against each other. Later
 * tests send the same three-wave answer through kvStageInfoFromNetwork, query it, and confirm that
 * a refused answer or file leaves the earlier record alone. The stage manager, settings and user
 * status are singletons, so what one step stores is visible to the next.
 */
#include "NetClientEnv.h"

#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "social/kvUserHelperMgr.h"
#include "support/TlsTestServer.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// Three waves of 2, 3 and 1 monsters; wave 1 names layout 0, so it shows wave 0's.
const char* kThreeWaves = R"([
  "3", "2", "3", "1", "2", "0", "3", "1", "2", "3",
  [["1", "1", "1", "2", "1", "120", "25", "5", "10", "8", "0", "0", "0"],
   ["2", "2", "2", "3", "1", "150", "30", "6", "12", "9", "0", "0", "0"]],
  [["1", "3", "3", "2", "2", "200", "35", "8", "15", "10", "1", "3", "1"],
   ["2", "4", "4", "3", "1", "180", "30", "7", "14", "10", "0", "0", "0"],
   ["3", "5", "5", "4", "1", "160", "28", "6", "13", "9", "0", "0", "0"]],
  [["1", "6", "1", "3", "3", "70000", "60", "20", "4000000000", "50", "2", "4", "-1"]],
  ["0", "1", "1"], ["1", "2", "-1"], ["0", "1", "2"],
  ["1", "2", "3"], "1102", "1", "0", "2", "19", "2026-12-27 10:00:00"
])";

// The stream operator of JsonCpp throws on malformed text, so a typing error in a test literal
// ends the test instead of giving a null value.
Json::Value parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    in >> v;
    return v;
}

// A well-formed answer of the given size: every wave holds the same number of monsters.
Json::Value answerOf(int waves, int monsters) {
    // Item order: the wave count, three blocks of one value per wave, one monster list per wave,
    // one drop triple per wave, a single list of ranks, then six closing values. That makes 5 *
    // waves + 8 items, or 23 for three waves.
    Json::Value d(Json::arrayValue);
    d.append(std::to_string(waves));
    // Block 0 holds the monster counts. The other two blocks hold the layout and position values,
    // for which 1 will do in each wave.
    for (int block = 0; block < 3; ++block)
        for (int w = 0; w < waves; ++w)
            d.append(block == 0 ? std::to_string(monsters) : "1");
    for (int w = 0; w < waves; ++w) {
        Json::Value list(Json::arrayValue);
        for (int m = 0; m < monsters; ++m) {
            Json::Value monster(Json::arrayValue);
            // A monster has thirteen values. They all repeat its one-based number, since the size
            // tests look at counts and not at contents.
            for (int i = 0; i < 13; ++i)
                monster.append(std::to_string(m + 1));
            list.append(monster);
        }
        d.append(list);
    }
    for (int w = 0; w < waves; ++w)
        d.append(parse(R"(["0", "1", "1"])"));
    // The ranks form one nested list with an entry per wave, unlike the blocks above, whose values
    // lie flat in the answer.
    Json::Value ranks(Json::arrayValue);
    for (int w = 0; w < waves; ++w)
        ranks.append("1");
    d.append(ranks);
    // The stage index comes first of these six; the stamina and the start time come last.
    for (const char* v : {"1101", "0", "0", "0", "19", "2026-12-27 10:00:00"})
        d.append(v);
    return d;
}

std::string envelope(const std::string& data) {
    return R"({"ServerResult": "1", "ResponseData": )" + data + "}";
}

// The expected file bytes, written field by field at their offsets.
class Golden {
public:
    // Starts from zeros, so bytes no test sets, such as unused waves and padding, are expected to
    // be zero in the record as well.
    Golden() : bytes(SAreaInfo::kSize, 0) {}
    void i16(std::size_t at, int v) { put(at, static_cast<std::uint32_t>(v), 2); }
    void u32(std::size_t at, std::uint32_t v) { put(at, v, 4); }
    // Takes the thirteen values in the order of the answer. They are long long because 4000000000
    // does not fit a signed 32-bit int.
    void monster(int wave, int m, std::initializer_list<long long> v) {
        // The header takes 32 bytes and a wave 216: 4 bytes of its own, five monsters of 40 bytes,
        // then 12 bytes of drops. Monster 2 of wave 1 therefore starts at 32 + 216 + 4 + 80 = 332.
        const std::size_t base = 32 + 216 * wave + 4 + 40 * m;
        // Offsets inside a monster. The first five values end at 10, and the next starts at 12 to
        // keep the 32-bit values aligned, which leaves two padding bytes.
        const std::size_t at[] = {0, 2, 4, 6, 8, 12, 16, 20, 24, 28, 32, 34, 36};
        std::size_t i = 0;
        for (long long x : v) {
            // Values 5 to 9 take 32 bits and the rest 16. Through the unsigned cast 4000000000
            // keeps its bits, and a -1 in a 16-bit field becomes FF FF.
            if (i >= 5 && i < 10)
                u32(base + at[i], static_cast<std::uint32_t>(x));
            else
                i16(base + at[i], static_cast<int>(x));
            ++i;
        }
    }
    std::vector<unsigned char> bytes;

private:
    // Writes the low byte first whatever the host's byte order: 70000 is 0x11170 and comes out as
    // 70 11 01 00.
    void put(std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
};

// The buffer must have kSize bytes before the call, because toBytes gets a bare pointer and no
// length.
std::vector<unsigned char> bytesOf(const SAreaInfo& info) {
    std::vector<unsigned char> out(SAreaInfo::kSize);
    info.toBytes(out.data());
    return out;
}

} // namespace

TEST(NetClientStage, ThreeWaveAnswerGivesTheGoldenRecord) {
    SAreaInfo info;
    info.clear();
    ASSERT_TRUE(info.readAnswer(parse(kThreeWaves)));
    // The receipt time is not part of the answer, so it is set by hand to a fixed value that can
    // be compared.
    info.setReceiptTime(1798333200);
    const std::vector<unsigned char> bytes = bytesOf(info);

    Golden g;
    g.i16(8, 1102);
    g.i16(10, 3);
    g.i16(12, 2);
    g.i16(14, 3);
    g.i16(16, 1);
    // Items 4 to 6 of the answer are 2, 0, 3. The 0 in the middle is replaced by the first wave's
    // 2, so the record never shows the 0.
    const int map[] = {2, 2, 3};
    for (int w = 0; w < 3; ++w) {
        g.i16(32 + 216 * w, map[w]);
        g.i16(32 + 216 * w + 2, w + 1);
    }
    g.monster(0, 0, {1, 1, 1, 2, 1, 120, 25, 5, 10, 8, 0, 0, 0});
    g.monster(0, 1, {2, 2, 2, 3, 1, 150, 30, 6, 12, 9, 0, 0, 0});
    g.monster(1, 0, {1, 3, 3, 2, 2, 200, 35, 8, 15, 10, 1, 3, 1});
    g.monster(1, 1, {2, 4, 4, 3, 1, 180, 30, 7, 14, 10, 0, 0, 0});
    g.monster(1, 2, {3, 5, 5, 4, 1, 160, 28, 6, 13, 9, 0, 0, 0});
    g.monster(2, 0, {1, 6, 1, 3, 3, 70000, 60, 20, 4000000000LL, 50, 2, 4, -1});
    // Each drop triple starts 204 bytes into its wave, after the five monster slots, and its
    // values lie 4 bytes apart although each is written as 16 bits.
    const int drops[3][3] = {{0, 1, 1}, {1, 2, -1}, {0, 1, 2}};
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 3; ++k)
            g.i16(32 + 216 * w + 204 + 4 * k, drops[w][k]);
    // The values after the ten wave slots: items 18 and 19 of the answer, ten rank slots of 2
    // bytes from 2202, and item 20 at 2222.
    g.i16(2198, 1);
    g.i16(2200, 0);
    for (int w = 0; w < 3; ++w)
        g.i16(2202 + 2 * w, w + 1);
    g.i16(2222, 2);
    // The receipt time is a masked pair; only its plain value is fixed.
    std::memcpy(g.bytes.data(), bytes.data(), 8);
    EXPECT_EQ(bytes, g.bytes);
    EXPECT_EQ(info.receiptTime(), 1798333200);

    // Byte order, spelled out for the first monster.
    const unsigned char first[40] = {1, 0, 1, 0, 1,  0, 2, 0, 1, 0, 0, 0, 0x78, 0, 0, 0, 0x19, 0, 0, 0,
                                     5, 0, 0, 0, 10, 0, 0, 0, 8, 0, 0, 0, 0,    0, 0, 0, 0,    0, 0, 0};
    // Offset 36 is the 32-byte header plus the 4 bytes that open wave 0. This check does not go
    // through Golden, so a mistake in its helper cannot hide one in the record.
    EXPECT_EQ(std::memcmp(bytes.data() + 36, first, 40), 0);
    // Counts given as numbers read the same.
    Json::Value numbers = parse(kThreeWaves);
    numbers[0] = 3;
    numbers[1] = 2;
    // A whole number held as a double is accepted as a count too.
    numbers[2] = 3.0;
    SAreaInfo same;
    same.clear();
    ASSERT_TRUE(same.readAnswer(numbers));
    same.setReceiptTime(1798333200);
    std::vector<unsigned char> sameBytes = bytesOf(same);
    // The masked pair may differ between two records with the same time, so its 8 bytes are copied
    // over before the whole records are compared.
    std::memcpy(sameBytes.data(), bytes.data(), 8);
    EXPECT_EQ(sameBytes, bytes);
    // And the way back.
    SAreaInfo back;
    back.clear();
    ASSERT_TRUE(back.fromBytes(bytes.data(), bytes.size()));
    // No bytes are copied over here: reading a record and writing it again must keep even the
    // masked pair as it was.
    EXPECT_EQ(bytesOf(back), bytes);
}

TEST(NetClientStage, AnswersThatDoNotFitAreRefusedWhole) {
    const Json::Value good = parse(kThreeWaves);
    // Copies the good answer on each call, so a case differs from it in one item and changes do
    // not add up.
    auto with = [&](Json::ArrayIndex i, const Json::Value& v) {
        Json::Value d = good;
        d[i] = v;
        return d;
    };
    Json::Value shortAnswer = good;
    // The full answer has 23 items; this drops the last one, the start time.
    shortAnswer.resize(22);
    // Only the count changes; the list still has two monsters. The answerOf(1, 6) case supplies
    // all six, so there only the limit of five can refuse it.
    Json::Value sixMonsters = with(1, "6");
    // Counts that fit only once narrowed to 16 bits, in answers laid out for the narrowed count.
    Json::Value waves65537 = answerOf(1, 1);
    // 65537 is 65536 + 1 and would become 1 in 16 bits. The layout fits one wave, so the range
    // check must come before the narrowing.
    waves65537[0] = "65537";
    Json::Value monsters65541 = answerOf(1, 5);
    // Likewise 65536 + 5: cut to 16 bits it would match the five monsters that are present.
    monsters65541[1] = "65541";
    Json::Value twelveValues = good;
    // Item 10 is the monster list of the first wave; its first monster loses the last of its
    // thirteen values.
    twelveValues[10][0].resize(12);
    const struct {
        const char* name;
        Json::Value d;
    } cases[] = {
        {"not a list", parse(R"({"a": 1})")},
        {"no waves", with(0, "0")},
        {"eleven waves", with(0, "11")},
        {"eleven waves as a number", with(0, 11)},
        {"65537 waves, 1 in 16 bits", waves65537},
        {"a wave count of an array", with(0, parse("[3]"))},
        {"six monsters", sixMonsters},
        {"six monsters, all six given", answerOf(1, 6)},
        {"eleven waves, all given", answerOf(11, 1)},
        {"six monsters as a number", with(1, 6)},
        {"65541 monsters, 5 in 16 bits", monsters65541},
        {"a monster count past 32 bits", with(1, 1e12)},
        {"negative monsters", with(2, "-1")},
        {"an item missing", shortAnswer},
        {"fewer monsters than counted",
         with(11, parse(R"([["1","1","1","1","1","1","1","1","1","1","1","1","1"]])"))},
        {"a monster of twelve values", twelveValues},
        {"a drop of two values", with(13, parse(R"(["0", "1"])"))},
        {"too few drop ranks", with(16, parse(R"(["1", "2"])"))},
    };
    // The largest and the smallest record that fit.
    for (const auto& [waves, monsters] : {std::pair{10, 5}, std::pair{1, 0}}) {
        SAreaInfo info;
        info.clear();
        ASSERT_TRUE(info.readAnswer(answerOf(waves, monsters))) << waves << " x " << monsters;
        EXPECT_EQ(info.waveCount, waves);
        // Looks at the last wave used, index 9 for ten waves, to show that the counts are read to
        // the end of the block.
        EXPECT_EQ(info.monsterCount[waves - 1], monsters);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SAreaInfo info;
        info.clear();
        // A marker: the three-wave answer carries 1102, so a 77 afterwards shows that a refused
        // answer wrote nothing, even when its fault lies in a late item.
        info.SAreaIndex = 77;
        EXPECT_FALSE(info.readAnswer(c.d));
        EXPECT_EQ(info.SAreaIndex, 77);
        EXPECT_EQ(info.waveCount, 0);
    }
}

TEST(NetClientStage, RequestedStageAnswersTheBattlesQuestions) {
    NetClientEnv env;
    env.startServer({{"/stage/stage_new.php", envelope(kThreeWaves)}});
    env.configure();
    // Stamina starts full at 25, so the 19 seen further down can only come from the answer.
    kvUserStatus::Instance()->maxStamina() = 25;
    kvUserStatus::Instance()->SetStamina(25);
    kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();
    // Taken before the request as the lower bound for the receipt time, which comes from the clock
    // and not from the answer.
    const std::time_t before = std::time(nullptr);
    // The helper chosen in the helper manager goes with the request.
    GAME_USER_INFO helper;
    helper.uniqueId = "3001";
    kvUserHelperMgr::Instance()->setHelper(&helper, true);
    // The client counts decks from 0 and the request from 1, so deck 2 is sent as UseDeckNo=3, and
    // deck 0 below as 1.
    kvCharStatus::Instance()->changeDeck(2);
    ASSERT_TRUE(stage->getSAreaInfo("1001", "2001", 1102));
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(),
              "AccountID=1001&CharacterID=2001&SArea=1102&SelectHelperID=3001&UseDeckNo=3");
    // The helper manager is a singleton: clearing the helper makes the next request send
    // SelectHelperID=0.
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvCharStatus::Instance()->changeDeck(0);
    ASSERT_TRUE(stage->getSAreaInfo("1001", "2001", 1102));
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(),
              "AccountID=1001&CharacterID=2001&SArea=1102&SelectHelperID=0&UseDeckNo=1");

    EXPECT_EQ(stage->getWaveCount(), 3);
    EXPECT_GE(stage->getRecord().receiptTime(), before);
    EXPECT_EQ(kvUserStatus::Instance()->getStamina(), 19);
    EXPECT_NE(kvUserStatus::Instance()->getStaminaTime(), 0);
    EXPECT_STREQ(kvUserStatus::Instance()->stageStartTime().c_str(), "2026-12-27 10:00:00");

    // The stage index belongs to the whole record, so wave 7 of a three-wave stage still gives
    // 1102.
    EXPECT_EQ(stage->getSAreaDataInfo(7, "SAreaIndex"), 1102);
    EXPECT_EQ(stage->getSAreaDataInfo(1, "MapCCBIIndex"), 2);
    EXPECT_EQ(stage->getSAreaDataInfo(2, "idxposidx"), 3);
    // The spelling of the key may differ in case.
    for (const char* key : {"hp", "HP", "Hp"})
        EXPECT_EQ(stage->getSAreaMonsterInfo(2, 0, key), 70000);
    // The short form keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(stage->getSAreaMonsterInfoShort(2, 0, "HP"), 4464);
    // The 32 bits come back as a signed int, so 4000000000 reads as -294967296.
    EXPECT_EQ(stage->getSAreaMonsterInfo(2, 0, "RewardGold"), static_cast<int>(4000000000u));
    EXPECT_EQ(stage->getSAreaMonsterInfo(2, 0, "SkillEffect"), -1);
    EXPECT_EQ(stage->getSAreaMonsterInfo(1, 2, "mobIdx"), 5);
    EXPECT_EQ(stage->getSAreaMonsterInfo(1, 2, "Speed"), 0);
    // The -1 is stored in 16 bits and must come back with its sign.
    EXPECT_EQ(stage->getSAreaDropInfo(1, "DropInfo_drop_value"), -1);
    EXPECT_EQ(stage->getSAreaDropInfo(1, "DropInfo_MonsterPosition"), 1);
    EXPECT_EQ(stage->getSAreaDropInfo(1, "DropInfo_Monster_idx"), 1);
    EXPECT_EQ(stage->getSAreaDropRankInfo(2), 3);
    // Indexes outside the record.
    EXPECT_EQ(stage->getSAreaMonsterInfo(10, 0, "HP"), 0);
    EXPECT_EQ(stage->getSAreaMonsterInfo(0, 5, "HP"), 0);
    EXPECT_EQ(stage->getSAreaMonsterInfo(-1, 0, "HP"), 0);
    EXPECT_EQ(stage->getSAreaDropInfo(-1, "DropInfo_drop_type"), 0);
    EXPECT_EQ(stage->getSAreaDropRankInfo(10), 0);
}

TEST(NetClientStage, AnOversizedAnswerThrows32AndKeepsTheRecord) {
    NetClientEnv env;
    // A canned server is used because its answer has to change between two requests in one test.
    TlsTestServer server(env.ca.serverCert, env.ca.serverKey);
    ASSERT_TRUE(server.start());
    env.pointAt(server.baseUrl() + "/V", "");
    server.setResponse("/V/stage/stage_new.php", {200, envelope(kThreeWaves), 0});
    kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();
    ASSERT_TRUE(stage->getSAreaInfo("1001", "2001", 1102));
    // A copy of the bytes, not a reference, since the manager's record is the thing under test.
    const std::vector<unsigned char> kept = bytesOf(stage->getRecord());

    Json::Value eleven = parse(kThreeWaves);
    eleven[0] = "11";
    // Eleven waves need 5 * 11 + 8 = 63 items. With these 60 extras there are 83, so the answer is
    // not refused just for being too short.
    for (int i = 0; i < 60; ++i)
        eleven.append("1");
    server.setResponse("/V/stage/stage_new.php",
                       {200, envelope(Json::writeString(Json::StreamWriterBuilder(), eleven)), 0});
    try {
        stage->getSAreaInfo("1001", "2001", 1102);
        ADD_FAILURE() << "no exception";
    } catch (kvException e) {
        EXPECT_EQ(e, kvException_UNREADABLE_ANSWER);
    }
    EXPECT_EQ(stage->getWaveCount(), 3);
    EXPECT_EQ(bytesOf(stage->getRecord()), kept);
}

TEST(NetClientStage, SavedRecordLoadsBackOnlyWithItsKey) {
    NetClientEnv env;
    SAreaInfo info;
    info.clear();
    ASSERT_TRUE(info.readAnswer(parse(kThreeWaves)));
    info.setReceiptTime(1798333200);
    eng::Settings* settings = eng::Settings::getInstance();

    ASSERT_TRUE(saveSAreaInfoToFile(1102, info));
    const std::string file = env.box.cache() + "RECOVER/SAreaInfo_1102.dat";
    EXPECT_EQ(sAreaInfoFilePath(1102), file);
    const std::string saved = Sandbox::readFile(file);
    const std::vector<unsigned char> expected = bytesOf(info);
    // The file is the plain record image, with no header or checksum around it.
    EXPECT_EQ(saved, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(settings->getIntegerForKey("SaveBattleStage"), 1102);
    // The key that ties the file to the settings is the plain receipt time as decimal text.
    EXPECT_EQ(settings->getStringForKey("UniqueKeySaveBattleStage"), "1798333200");

    SAreaInfo back;
    back.clear();
    ASSERT_TRUE(loadSAreaInfoFromFile(1102, back));
    EXPECT_EQ(bytesOf(back), expected);
    // A successful load resets the stored stage number to 0.
    EXPECT_EQ(settings->getIntegerForKey("SaveBattleStage"), 0);

    // Through the stage manager: the wave count comes with the record.
    kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();
    // A second load works, so the first one left both the file and its key in place.
    ASSERT_TRUE(loadSAreaInfoFromFile(1102, back));
    ASSERT_TRUE(stage->loadSAreaInfo("", "", 1102));
    EXPECT_EQ(stage->getWaveCount(), 3);
    EXPECT_TRUE(stage->saveSAreaInfo(1102));

    // Files that do not belong to the stored key, or are not one whole valid record, are dropped.
    Sandbox::writeFile(env.box.cache() + "RECOVER/HelperInfo.dat", "helper");
    // Sizes one byte off on either side show that the length must match exactly. The last case
    // zeroes bytes 10 and 11, the wave count, while size and key are right, so the content is
    // checked too.
    const struct {
        const char* name;
        std::string bytes;
        std::string key;
    } bad[] = {
        {"other key", saved, "1798333201"},
        {"one byte short", saved.substr(0, SAreaInfo::kSize - 1), "1798333200"},
        {"one byte over", saved + "x", "1798333200"},
        {"no waves", saved.substr(0, 10) + std::string(2, '\0') + saved.substr(12), "1798333200"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // The files are written anew in each round because a refused load deletes both the record
        // and the helper file beside it.
        Sandbox::writeFile(file, c.bytes);
        Sandbox::writeFile(env.box.cache() + "RECOVER/HelperInfo.dat", "helper");
        settings->setStringForKey("UniqueKeySaveBattleStage", c.key);
        SAreaInfo other;
        other.clear();
        EXPECT_FALSE(loadSAreaInfoFromFile(1102, other));
        EXPECT_EQ(other.waveCount, 0);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(env.box.cache() + "RECOVER/HelperInfo.dat"));
    }
    // The last round deleted the file, so the manager has nothing to load; it answers false and
    // keeps the three waves it had.
    EXPECT_FALSE(stage->loadSAreaInfo("", "", 1102));
    EXPECT_EQ(stage->getWaveCount(), 3);
}
