/*
 * Checks the shipped game fixtures from two sides. The first test loads them and walks accounts,
 * decks, friends, mail and stages, holding array lengths, text values and ranges to fixed numbers.
 * The second copies the fixtures to a temporary directory, breaks one file per round and expects a
 * load error whose text names that file. The copy is restored after a round, so a failure points
 * to a single broken file.
 */
#include "RouterFixture.h"

#include <filesystem>
#include <fstream>

namespace {

bool allTexts(const Json::Value& v) {
    // An empty array passes; a value that is not an array, null included, fails.
    if (!v.isArray())
        return false;
    for (const Json::Value& item : v)
        if (!item.isString())
            return false;
    return true;
}

} // namespace

// The shipped fixtures keep the answer shapes the client reads.
TEST(GameFixtures, ShippedDataHasTheShapesTheClientReads) {
    auto f = gamesrv::GameFixtures::load(ORV_SOURCE_DIR "/tools/gameserver/fixtures");
    for (const char* key :
         {"Notice", "Banner", "AreaEvent", "SpecialAreaEvent", "SummonEvent", "CollectCollaboPoint",
          "VozItem", "AttendReward", "UsedList", "KakaoInviteEventReward", "KakaoInviteReward"})
        EXPECT_TRUE(f.login.isMember(key)) << key;
    std::vector<Json::Value> seeds(f.accounts.begin(), f.accounts.end());
    // newAccount has to meet the same checks as the stored accounts.
    seeds.push_back(f.newAccount);
    for (const Json::Value& a : seeds) {
        EXPECT_EQ(a["Account"].size(), 43u);
        EXPECT_TRUE(allTexts(a["Account"]));
        const Json::Value& c = a["Character"];
        // ASSERT ends the test on a wrong length, because the next lines index slots 13 to 15.
        ASSERT_EQ(c.size(), 16u);
        EXPECT_EQ(c[13].size(), 4u);
        EXPECT_EQ(c[14].size(), 4u);
        EXPECT_TRUE(c[15].isArray());
        std::set<std::string> handles;
        for (const Json::Value& card : a["Cards"]) {
            EXPECT_EQ(card.size(), 11u);
            EXPECT_TRUE(allTexts(card));
            handles.insert(card[0].asString());
        }
        // The deck number is text. atoi turns text without leading digits into 0, which the range
        // 1 to 6 rejects.
        int current = std::atoi(a["Decks"][0].asCString());
        EXPECT_TRUE(current >= 1 && current <= 6);
        for (const Json::Value& pair : a["Decks"][1]) {
            int slot = std::atoi(pair[1].asCString());
            EXPECT_TRUE(slot >= 1 && slot <= 30);
            // A deck entry may name only a card the same account owns, so handles must be filled
            // from Cards before this loop.
            EXPECT_TRUE(handles.count(pair[0].asString())) << pair[0].asString();
        }
        for (const Json::Value& e : a["Friends"])
            EXPECT_EQ(e.size(), 13u);
        for (const Json::Value& e : a["Mail"])
            EXPECT_EQ(e.size(), 17u);
    }
    for (const std::string& id : f.stages.getMemberNames()) {
        const Json::Value& waves = f.stages[id]["Waves"];
        EXPECT_TRUE(waves.size() >= 1 && waves.size() <= 10) << id;
        for (const Json::Value& w : waves) {
            EXPECT_LE(w["Monsters"].size(), 5u) << id;
            for (const Json::Value& m : w["Monsters"])
                EXPECT_EQ(m.size(), 13u) << id;
            EXPECT_EQ(w["Drop"].size(), 3u) << id;
        }
        EXPECT_EQ(f.stages[id]["EndResult"].size(), 14u) << id;
    }
}

TEST(GameFixtures, UnreadableFixturesNameTheFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gs_bad_" + std::to_string(::getpid()));
    // A leftover directory with the same process id would make the copy fail on existing files.
    fs::remove_all(dir);
    fs::copy(ORV_SOURCE_DIR "/tools/gameserver/fixtures", dir, fs::copy_options::recursive);
    struct Case {
        const char* file;
        const char* content; // nullptr: the file is removed
    };
    // The cases cover a missing file, cut-off JSON, valid JSON of the wrong type, an answer
    // without ServerResult, and one whose ServerResult is an object.
    const Case cases[] = {{"accounts.json", nullptr},
                          {"stages.json", "{\"11\": "},
                          {"config.json", "[]"},
                          {"answers/account/post_reward.json", "{\"ResponseData\": 1}"},
                          {"answers/account/schedule_areaevent.json", "{\"ServerResult\": {}}"}};
    for (const Case& c : cases) {
        fs::path file = dir / c.file;
        std::string saved;
        {
            // The inner scope closes the reader before the file is overwritten or removed.
            std::ifstream in(file);
            saved.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (c.content)
            std::ofstream(file) << c.content;
        else
            fs::remove(file);
        try {
            auto f = gamesrv::GameFixtures::load(dir.string());
            // The answer files are read through loadAnswer, so both steps must sit inside the try.
            for (const std::string& path : gamesrv::GameServerRouter::endpointPaths())
                f.loadAnswer(dir.string(), path);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const gamesrv::GameFixtures::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        // Without this the next round would have two broken files and could report the wrong one.
        std::ofstream(file) << saved;
    }
    fs::remove_all(dir);
}
