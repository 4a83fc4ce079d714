// A link planted under the cache folder never leads a write or a removal outside it: the quest map's
// removal of "story/", a whole data update and a story update, and the first use of the database
// leave a folder reached through such a link byte for byte as it was.
#include "UpdaterFixture.h"

#include "framework/kvScenes.h"
#include "world/kvMoveAreaScene.h"

#include "support/PakWriter.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Every entry under folder (links as links), with the bytes of the files.
std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string rel = entry.path().string().substr(folder.size());
        entries[rel] = entry.is_symlink()        ? "<link>"
                       : entry.is_regular_file() ? Sandbox::readFile(entry.path().string())
                                                 : "<dir>";
    }
    return entries;
}

struct Row {
    const char* what;
    const char* link;          // under the cache folder, pointing at the sentinel folder
    const char* updateRefusal; // the data update's popup title, "" when it completes
    const char* storyRefusal;  // the same for the story update
};

class CacheLinks : public ::testing::TestWithParam<Row> {
protected:
    UpdaterFixture f;
};

TEST_P(CacheLinks, NothingOutsideTheCacheIsWrittenOrRemoved) {
    const Row& row = GetParam();
    {
        // The sentinel holds files of the names the update and the database would write.
        const std::string sentinel = f.sandbox.root() + "sentinel/";
        Sandbox::writeFile(sentinel + "gamedata.sqlite", "not to be replaced");
        Sandbox::writeFile(sentinel + "BGM_TITLE.mp3", "old music");
        Sandbox::writeFile(sentinel + "STORY_7.ccbi", "old story");
        Sandbox::writeFile(sentinel + "deep/keep.txt", "keep");
        const auto before = tree(sentinel);
        fs::create_directories(fs::path(f.cache() + row.link).parent_path());
        fs::create_directory_symlink(sentinel, f.cache() + row.link);

        // The quest map drops the fetched stories on entry.
        kvMoveAreaScene::setTargetScene(1, 3);
        {
            eng::PoolScope pool;
            kvCCBIScene* map = kvSceneChangeMgr::instance()->createScene(SCENE_MOVE_AREA, nullptr);
            ASSERT_NE(map, nullptr);
            map->cleanup();
        }

        // A data update with a database, music, an image and a pak of both kinds.
        f.serve("version.json", R"({"aos_version": "2.6.1"})");
        f.serveList(
            "update/2.6.1/",
            {{"gamedata.sqlite", UpdaterFixture::databaseWithLabel(f.sandbox.root(), "LAB_OK_BTN", "New")},
             {"BGM_TITLE.mp3", "new music"},
             {"icon.png", "icon"},
             {"extra.pak", PakWriter().add("VOICE.mp3", "v").add("pak.png", "p").build()}});
        ASSERT_NE(f.openDataUpdate(), nullptr);
        ASSERT_TRUE(f.waitPopup());
        f.tapPopupYes();
        if (*row.updateRefusal) {
            ASSERT_TRUE(f.waitFor([this] { return f.popup() && f.popupTitle() != "Data update"; }));
            EXPECT_EQ(f.popupTitle(), row.updateRefusal);
            EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version", "unset"), "unset");
        } else {
            ASSERT_TRUE(f.waitScene(SCENE_TITLE)) << f.popupTitle() << ": " << f.popupText();
            EXPECT_EQ(Sandbox::readFile(f.cache() + "sounds/BGM_TITLE.mp3"), "new music");
        }

        // A story update of two files.
        f.serveList("story/7/", {{"STORY_7.ccbi", "story layout"}, {"VOICE_7.mp3", "voice"}});
        kvPlayerStateLink::stageIsNew = [] { return false; };
        kvPlayerStateLink::isTutorial = [] { return false; };
        kvPlayerStateLink::startBattle = [](int) { return true; };
        ASSERT_NE(f.openStoryUpdate(7, true), nullptr);
        if (*row.storyRefusal) {
            ASSERT_TRUE(f.waitPopup());
            EXPECT_EQ(f.popupTitle(), row.storyRefusal);
            EXPECT_EQ(f.popupText(), "can not make dir : " + f.cache() + "story/");
        } else {
            ASSERT_TRUE(f.waitScene(SCENE_BATTLE)) << f.popupTitle() << ": " << f.popupText();
            EXPECT_EQ(Sandbox::readFile(f.cache() + "story/VOICE_7.mp3"), "voice");
        }

        // The first use of the database copies or reads it; through a linked "DATA/" it reads the
        // shipped file instead.
        kvSqlite3Mgr::DeleteInstance();
        EXPECT_TRUE(kvSqlite3Mgr::sharedInstance()->isLoaded());
        EXPECT_FALSE(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_OK_BTN").empty());

        EXPECT_EQ(tree(sentinel), before);
        EXPECT_TRUE(fs::is_symlink(f.cache() + row.link) || std::string(row.link) == "story/inner");
        // Lets the last scene change end before the next row.
        f.harness.advance(1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CacheLinks,
    ::testing::Values(Row{"story", "story", "", "ERROR"}, Row{"sounds", "sounds", "ERROR", ""},
                      Row{"DATA", "DATA", "SQLITE ERROR", ""}, Row{"inside", "story/inner", "", ""}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.what); });

} // namespace
