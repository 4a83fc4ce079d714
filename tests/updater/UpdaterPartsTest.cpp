// The updater's building blocks: accepted names and paths, the blocking GET's refusals.
#include "UpdaterFixture.h"

#include "data/GameFiles.h"
#include "data/kvNetworkMgr.h"
#include "data/kvUpdateLayer.h"
#include "data/kvVersionFile.h"

#include <gtest/gtest.h>

namespace {

// The content server's files and the game server's answers nested beyond the JSON reader's depth
// limit (which it reports by throwing) are refused like any text that is not JSON.
TEST(UpdaterNames, TextsNestedTooDeeplyAreRefused) {
    for (const std::string& deep : {std::string(5000, '['), "{\"a\":" + std::string(5000, '{')}) {
        std::string server, errors;
        EXPECT_FALSE(kvVersionFile::readServerVersion(deep, server, errors));
        EXPECT_FALSE(errors.empty());
        std::vector<std::pair<std::string, std::string>> entries;
        std::string error;
        EXPECT_FALSE(kvUpdateLayer::readFileList(deep, entries, error));
        EXPECT_TRUE(entries.empty());
        int result = 7;
        Json::Value data("kept");
        EXPECT_FALSE(kvNetworkMgr::ParseResponse(deep, result, data));
        EXPECT_EQ(result, 7);
        EXPECT_EQ(data.asString(), "kept");
    }
}

TEST(UpdaterNames, OnlyPlainNamesJoinBelowTheCache) {
    eng::FileUtils::getInstance()->setCachePath("/data/cache/");
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"gamedata.sqlite", true},
        {"a", true},
        {std::string(255, 'n'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.png", false},
        {"DATA/x", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {std::string(256, 'n'), false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFiles::isPlainFileName(c.name), c.plain) << c.name;
        EXPECT_EQ(kvUpdateLayer::cacheJoin("sounds/", c.name), c.plain ? "/data/cache/sounds/" + c.name : "")
            << c.name;
    }
}

TEST(UpdaterNames, LocalPlaceByEndingAndMode) {
    eng::FileUtils::getInstance()->setCachePath("/c/");
    eng::RefPtr<kvUpdateLayer> layer(kvUpdateLayer::create());
    EXPECT_EQ(layer->getWriteFileName("BGM.mp3"), "/c/sounds/BGM.mp3");
    EXPECT_EQ(layer->getWriteFileName("BGM.MP3"), "/c/BGM.MP3"); // the ending is compared exactly
    EXPECT_EQ(layer->getWriteFileName("x.ccbi"), "/c/x.ccbi");
    EXPECT_EQ(layer->getWriteFileName("noext"), "/c/noext");
    EXPECT_EQ(layer->getWriteFileName("../x.mp3"), "");
    layer->setStoryDownload();
    for (const char* name : {"v.mp3", "s.sqlite", "l.ccbi"})
        EXPECT_EQ(layer->getWriteFileName(name), std::string("/c/story/") + name);
}

TEST(UpdaterNames, Md5InLowerHex) {
    EXPECT_EQ(kvUpdateLayer::str2md5("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string long1k(1000, 'a');
    EXPECT_EQ(kvUpdateLayer::str2md5(long1k.data(), long1k.size()),
              kv::MD5_Hex(long1k.data(), long1k.size()));
}

class BlockingGet : public ::testing::Test {
protected:
    UpdaterFixture f;
    eng::RefPtr<kvUpdateLayer> layer{kvUpdateLayer::create()};
};

TEST_F(BlockingGet, OnlyVerifiedHttpsAndStatus200) {
    f.serve("version.json", R"({"aos_version": "2.6.1"})");
    const std::string https = f.server->base() + "version.json";
    EXPECT_EQ(kvVersionFile::getHTTPData(https), R"({"aos_version": "2.6.1"})");
    // Plain HTTP is refused before any transfer.
    EXPECT_EQ(
        kvVersionFile::getHTTPData("http://127.0.0.1:" + std::to_string(f.server->port()) + "/version.json"),
        "");
    // A 404 page is no version file.
    EXPECT_EQ(kvVersionFile::getHTTPData(f.server->base() + "missing.json"), "");
    // Bodies are read up to the game server's answer cap and not one byte further.
    const std::string atCap(kvNetworkMgr::kMaxAnswerBytes, 'v');
    f.serve("cap.json", atCap);
    f.serve("over.json", atCap + "v");
    EXPECT_EQ(kvVersionFile::getHTTPData(f.server->base() + "cap.json").size(), atCap.size());
    EXPECT_EQ(kvVersionFile::getHTTPData(f.server->base() + "over.json"), "");
    // A server that the trusted authority did not sign.
    eng::HttpClient::getInstance()->setCaFile(f.ca.otherCaCert);
    EXPECT_EQ(kvVersionFile::getHTTPData(https), "");
}

TEST_F(BlockingGet, HttpContentBaseEndsInTheRetryPopup) {
    const std::string base = "http://127.0.0.1:" + std::to_string(f.server->port()) + "/";
    kvPlayerStateLink::contentBase = [base] { return base; };
    f.serve("version.json", R"({"aos_version": "2.6.1"})");
    ASSERT_NE(f.openDataUpdate(), nullptr);
    ASSERT_TRUE(f.waitPopup());
    EXPECT_EQ(f.popupTitle(), "Network error");
}

TEST_F(BlockingGet, UnreadableVersionFile) {
    f.serve("version.json", "{not json");
    ASSERT_NE(f.openDataUpdate(), nullptr);
    ASSERT_TRUE(f.waitPopup());
    EXPECT_EQ(f.popupTitle(), "ERROR");
    EXPECT_EQ(f.popupText().rfind("version.json can not parse : ", 0), 0u) << f.popupText();
    // The retry checks again and finds a good file.
    f.serve("version.json", R"({"aos_version": "2.6.0"})");
    f.tapPopupYes();
    ASSERT_TRUE(f.waitScene(SCENE_TITLE));
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version"), "2.6.0");
}

} // namespace
