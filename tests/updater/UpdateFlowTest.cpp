// The data and story updates run against a loopback content server: version file, confirm popup,
// file list, checked downloads, pak unpacking, the database swapped under the running game.
#include "UpdaterFixture.h"

#include "framework/kvGaugeSprite.h"
#include "social/kvUserHelperMgr.h"

#include "eng/node/ProgressBar.h"
#include "eng/storage/Plist.h"

#include "support/PakWriter.h"

#include <gtest/gtest.h>

namespace {

// A test puts files on the loopback server, opens an update scene through the fixture, answers the
// popup and lets frames run until an expected popup or scene appears. The results are then read
// from three places: the cache folder, the stored version and the labels of the update layer.
class UpdateFlow : public ::testing::Test {
protected:
    // A label that is not bound gives a text of its own, so a failed check tells it apart from an
    // empty label, and a null layer is not dereferenced.
    std::string text(int type) const {
        eng::TextLabel* label = layer ? layer->getTextLabel(type) : nullptr;
        return label ? label->getString() : std::string("<unbound>");
    }
    // Opens scene 43, confirms the update and waits for the title.
    void runConfirmedUpdate() {
        kvUpdateScene* scene = f.openDataUpdate();
        ASSERT_NE(scene, nullptr);
        layer = scene->getUpdateLayer();
        ASSERT_NE(layer.get(), nullptr);
        ASSERT_TRUE(f.waitPopup());
        EXPECT_EQ(f.popupTitle(), "Data update");
        EXPECT_EQ(f.popupText(), "New game data is available.");
        f.tapPopupYes();
        ASSERT_TRUE(f.waitScene(SCENE_TITLE)) << f.popupTitle() << ": " << f.popupText();
    }

    UpdaterFixture f;
    // Holds a reference of its own, because the tests read the labels and the gauge after the
    // title has replaced the update scene.
    eng::RefPtr<kvUpdateLayer> layer;
};

TEST_F(UpdateFlow, DataUpdateInstallsDatabaseMusicAndPakThenTheTitle) {
    // Reads the label before the update, so the database is already in use when its file is
    // replaced. The new one differs in this label, which makes the switch visible at the end.
    EXPECT_EQ(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_OK_BTN"), "OK");
    f.serve("version.json", R"({"aos_version": "2.6.1"})");
    const std::string db = UpdaterFixture::databaseWithLabel(f.sandbox.root(), "LAB_OK_BTN", "Okay!");
    const std::string pak = PakWriter().add("TITLE_BG.png", "png bytes").add("VOICE_1.mp3", "voice").build();
    f.serveList("update/2.6.1/",
                {{"gamedata.sqlite", db}, {"BGM_TITLE.mp3", "ID3 music"}, {"extra.pak", pak}});

    kvUpdateScene* scene = f.openDataUpdate();
    ASSERT_NE(scene, nullptr);
    layer = scene->getUpdateLayer();
    EXPECT_EQ(text(UPDATE_TEXT_HEADING), "Updating data");
    EXPECT_EQ(text(UPDATE_TEXT_STATUS), "version check...");
    ASSERT_TRUE(f.waitPopup());
    EXPECT_EQ(layer->getTargetVersion(), "2.6.1");
    // The version has been compared by the time the popup shows, so the status line has already
    // moved on while the player's answer is awaited.
    EXPECT_EQ(text(UPDATE_TEXT_STATUS), "Try to get file..");
    EXPECT_EQ(f.popup()->getYesLabel()->getString(), "OK");
    f.tapPopupYes();
    ASSERT_TRUE(f.waitScene(SCENE_TITLE));

    // The kind of file decides its place: the database goes to DATA/, mp3 files to sounds/ and the
    // image to the cache root. Files out of a pak follow the same rule, as VOICE_1.mp3 and
    // TITLE_BG.png show.
    EXPECT_EQ(Sandbox::readFile(f.cache() + "DATA/gamedata.sqlite"), db);
    EXPECT_EQ(Sandbox::readFile(f.cache() + "sounds/BGM_TITLE.mp3"), "ID3 music");
    EXPECT_EQ(Sandbox::readFile(f.cache() + "TITLE_BG.png"), "png bytes");
    EXPECT_EQ(Sandbox::readFile(f.cache() + "sounds/VOICE_1.mp3"), "voice");
    EXPECT_FALSE(std::filesystem::exists(f.cache() + "extra.pak")); // unpacked, then removed
    eng::PoolScope pool;
    eng::Dictionary* record = eng::Plist::readDictionary(f.cache() + "pakDownloadList.plist");
    ASSERT_NE(record, nullptr);
    // The one pak leaves one record. With extra.pak itself deleted, this record is what lets a
    // later run know that it was already unpacked.
    EXPECT_EQ(record->count(), 1u);
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version"), "2.6.1");
    EXPECT_EQ(text(UPDATE_TEXT_PERCENT), "100%");
    // A pak counts as one file whatever it holds, so the total is 3 and not 4.
    EXPECT_EQ(text(UPDATE_TEXT_FILE_TOTAL), "3");
    EXPECT_EQ(text(UPDATE_TEXT_STATUS), "Update Complete");
    // The database was dropped and reads the new file.
    EXPECT_EQ(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_OK_BTN"), "Okay!");
    // Temporary names must not remain once the files have been moved into place.
    for (const auto& [path, bytes] : f.snapshot())
        EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;

    // A second run: the version is current, so no popup and nothing fetched.
    const auto before = f.snapshot();
    scene = f.openDataUpdate();
    layer = scene->getUpdateLayer();
    // Waits until the layer reaches its closing step before looking for a popup. Checked right
    // after opening, the absence of a popup would prove nothing, as the version answer might not
    // have arrived yet.
    ASSERT_TRUE(f.waitFor([&] { return layer->getCloseStep() == 7; }));
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    ASSERT_TRUE(f.waitScene(SCENE_TITLE));
    EXPECT_EQ(f.snapshot(), before);

    // An older stored version lists the same files again: all match, nothing to fetch.
    eng::Settings::getInstance()->setStringForKey("version", "2.6.0");
    // 2.6.0 differs from the served 2.6.1, so the popup returns, but the copies and the pak record
    // match the list and the file count is 0. With no file there is no 1/n step to add up, yet
    // percent and gauge must still show 100.
    runConfirmedUpdate();
    EXPECT_EQ(layer->getFileCount(), 0);
    EXPECT_EQ(layer->getGaugePercent(), 100.0f);
    ASSERT_NE(layer->getGauge(), nullptr);
    EXPECT_EQ(layer->getGauge()->getBar()->getPercentage(), 100.0f);
    EXPECT_EQ(f.snapshot(), before);
}

TEST_F(UpdateFlow, AFileThatCannotBeInstalledStopsTheUpdateBeforeItsVersion) {
    // A folder in the way of "icon.png": its flush and rename fail after the download.
    Sandbox::writeFile(f.cache() + "icon.png/inside", "kept");
    f.serve("version.json", R"({"aos_version": "2.6.1"})");
    f.serveList("update/2.6.1/", {{"icon.png", "new icon"}, {"BGM_TITLE.mp3", "music"}});
    ASSERT_NE(f.openDataUpdate(), nullptr);
    ASSERT_TRUE(f.waitPopup());
    f.tapPopupYes();
    const std::string title = kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_UPDATE_LIMIT_TITLE");
    // The title is compared inside the wait because the confirm popup may still be the current
    // one; any popup at all would end the wait too early.
    ASSERT_TRUE(f.waitFor([&] { return f.popup() && f.popupTitle() == title; })) << f.popupTitle();
    // The version is stored after the files are in place. A failed install therefore leaves it
    // unset, and the next check offers the update again.
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version", "unset"), "unset");
    EXPECT_EQ(Sandbox::readFile(f.cache() + "icon.png/inside"), "kept");
}

TEST_F(UpdateFlow, LocalCopiesDecideWhatIsFetched) {
    f.serve("version.json", R"({"aos_version": "3.0.0"})");
    const std::string pak = PakWriter().add("a.ccbi", "a").build();
    // Five files for five outcomes: an equal copy and a recorded pak are skipped, while a
    // differing copy, a missing file and a checksum in the wrong letter case are fetched. The
    // pak's upper-case extension must not keep it from being looked up in the record.
    f.serveList("update/3.0.0/", {{"same.png", "same"},
                                  {"changed.png", "new"},
                                  {"missing.png", "m"},
                                  {"done.PAK", pak},
                                  {"upper.png", "u"}});
    Sandbox::writeFile(f.cache() + "same.png", "same");
    Sandbox::writeFile(f.cache() + "changed.png", "old");
    // Recorded as unpacked with its checksum: skipped although its contents are gone.
    eng::FileUtils::getInstance()->writeFileAtomically(f.cache() + "pakDownloadList.plist",
                                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                                       "version=\"1.0\"><dict><key>done.PAK</key><string>" +
                                                           kvUpdateLayer::str2md5(pak.data(), pak.size()) +
                                                           "</string></dict></plist>\n");
    // A list whose checksum differs only in letter case is fetched: the comparison is exact.
    Sandbox::writeFile(f.cache() + "upper.png", "u");
    // The served list is edited after serveList has written it, so the file on the server stays
    // good and only its listed checksum changes.
    std::string list = Sandbox::readFile(f.www() + "update/3.0.0/file_list.json");
    const std::string lower = kvUpdateLayer::str2md5("u", 1);
    std::string upper = lower;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    list.replace(list.find(lower), lower.size(), upper);
    f.serve("update/3.0.0/file_list.json", list);

    kvUpdateScene* scene = f.openDataUpdate();
    layer = scene->getUpdateLayer();
    ASSERT_TRUE(f.waitPopup());
    f.tapPopupYes();
    // A popup also ends this wait, so an early refusal fails at the name check below instead of
    // running into the time limit.
    ASSERT_TRUE(f.waitFor([&] { return layer->getFileCount() > 0 || f.popup() != nullptr; }));
    std::vector<std::string> names;
    for (const auto& entry : layer->getDownloadList())
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"changed.png", "missing.png", "upper.png"}));
    // The upper-case checksum never matches a download, so the run stops at the retry popup.
    ASSERT_TRUE(f.waitPopup());
    EXPECT_EQ(f.popupTitle(), "Network error");
    // A file that passed its check stays installed although a later one in the same run failed.
    // upper.png keeps the copy it had before.
    EXPECT_EQ(Sandbox::readFile(f.cache() + "changed.png"), "new");
    EXPECT_EQ(Sandbox::readFile(f.cache() + "upper.png"), "u");
}

TEST_F(UpdateFlow, ShortStatusAndIntegerPercent) {
    // The percent is the running single-precision sum of 1/n steps times 100, truncated: twelve
    // steps of 1/12 stay below 1 and end at 99%, ten steps of 1/10 reach 100%.
    const struct {
        const char* version;
        int count;
        const char* first;
        const char* last;
    } rows[] = {{"2.7.0", 12, "8%", "99%"}, {"2.8.0", 10, "10%", "100%"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        std::vector<std::pair<std::string, std::string>> files;
        // The contents begin with the version because the second row reuses the names file_0 to
        // file_9. With equal contents they would match the copies left by the first row and not be
        // fetched. The growing run of x gives each file its own length.
        for (int i = 0; i < row.count; ++i)
            files.emplace_back("file_" + std::to_string(i) + "_long_name.png",
                               row.version + std::string(10 + i, 'x'));
        f.serve("version.json", std::string(R"({"aos_version": ")") + row.version + "\"}");
        f.serveList(std::string("update/") + row.version + "/", files);
        std::vector<std::string> percents;
        bool namesShown = false;
        kvPopUpMgr::instance()->cleanupPopup();
        kvUpdateScene* scene = f.openDataUpdate();
        ASSERT_NE(scene, nullptr);
        layer = scene->getUpdateLayer();
        // The second row starts on the title that ended the first one. Without waiting for the
        // update scene here, the loop below could take that old title for the end of this run.
        ASSERT_TRUE(f.waitScene(SCENE_UPDATE));
        ASSERT_TRUE(f.waitPopup());
        f.tapPopupYes();
        // The condition also samples the labels each time it is evaluated, keeping a percent only
        // when it differs from the last one kept.
        ASSERT_TRUE(f.waitFor([&] {
            std::string p = text(UPDATE_TEXT_PERCENT);
            if (percents.empty() || percents.back() != p)
                percents.push_back(p);
            namesShown = namesShown || text(UPDATE_TEXT_STATUS).rfind("file_", 0) == 0;
            return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_TITLE;
        }));
        // Searched for instead of expected at the front, as the label already shows a text before
        // the first file is done. One step of 1/12 is 8.33 percent, cut to 8%.
        EXPECT_NE(std::find(percents.begin(), percents.end(), row.first), percents.end());
        EXPECT_EQ(percents.back(), row.last);
        EXPECT_TRUE(namesShown) << "the status line names the file just stored";
        // The gauge shows the same sum times 100, not rounded to a whole percent.
        if (row.count == 12) {
            EXPECT_LT(layer->getGaugePercent(), 100.0f);
            EXPECT_GT(layer->getGaugePercent(), 99.9f);
        } else {
            // Ten single-precision steps of 0.1 may miss 1 by the last bits, hence a comparison
            // with tolerance.
            EXPECT_FLOAT_EQ(layer->getGaugePercent(), 100.0f);
        }
        EXPECT_EQ(text(UPDATE_TEXT_STATUS), "Update Complete");
    }
    layer->setText(UPDATE_TEXT_STATUS, "file_11_long_name.png");
    // The 21 characters of the name are over the limit, so the first 15 are kept and two dots
    // follow. The next text has exactly 16 characters and stays whole.
    EXPECT_EQ(text(UPDATE_TEXT_STATUS), "file_11_long_na..");
    layer->setText(UPDATE_TEXT_STATUS, "exactly16bytes.x");
    EXPECT_EQ(text(UPDATE_TEXT_STATUS), "exactly16bytes.x");
}

// The story plays when the stage is new, was not cleared before and has a story ahead of it;
// failing one of these leads to the battle, or to the tutorial battle during the tutorial. A stage
// cleared before also skips the download.
TEST_F(UpdateFlow, StoryUpdateGoesToTheStoryOrTheBattle) {
    struct Case {
        int stage;
        bool isNew, clearedBefore, tutorial;
        int expectScene;
        bool fetches;
    };
    // 1101 has a story before it, 1102 has none.
    const Case cases[] = {
        {1101, true, false, false, SCENE_DRAMA, true},
        {1102, true, false, false, SCENE_BATTLE, true},
        {1101, false, false, false, SCENE_BATTLE, true},
        {1101, true, true, false, SCENE_BATTLE, false},
        {1102, true, false, true, SCENE_TUTORIAL_BATTLE, true},
    };
    f.serveList("story/7/", {{"STORY_7.ccbi", "story layout"}, {"VOICE_7.mp3", "voice"}});
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    GAME_USER_INFO helper;
    helper.uniqueId = "helper-7";
    helpers->setHelper(&helper, true);
    for (const Case& c : cases) {
        // The flags are packed into the last two digits: stage 1101, new and cleared before, reads
        // 110111.
        SCOPED_TRACE(c.stage * 100 + c.isNew * 10 + c.clearedBefore);
        // Removes what the case before has fetched, so the file checks below speak for this case
        // alone.
        std::filesystem::remove_all(f.cache() + "story/");
        helpers->resetUsedHelper();
        int started = 0;
        kvPlayerStateLink::currentStage = [&c] { return c.stage; };
        kvPlayerStateLink::stageIsNew = [&c] { return c.isNew; };
        kvPlayerStateLink::stageClearedBefore = [&c] { return c.clearedBefore; };
        kvPlayerStateLink::isTutorial = [&c] { return c.tutorial; };
        kvPlayerStateLink::tutoAnimNum = [] { return 2; };
        // Counts the starts and reports success, so a case can tell a battle started once from one
        // not started or started twice.
        kvPlayerStateLink::startBattle = [&](int stage) {
            EXPECT_EQ(stage, c.stage);
            return ++started > 0;
        };
        kvStoryUpdateScene* scene = f.openStoryUpdate(7, true, 11, c.stage);
        ASSERT_NE(scene, nullptr);
        layer = scene->getUpdateLayer();
        EXPECT_EQ(text(UPDATE_TEXT_CHAPTER_NUM), "Chapter 1: The Gate");
        ASSERT_TRUE(f.waitScene(c.expectScene));
        EXPECT_EQ(std::filesystem::exists(f.cache() + "story/STORY_7.ccbi"), c.fetches);
        // Without a fetch the file is missing, and readFile is expected to give an empty text for
        // it.
        EXPECT_EQ(Sandbox::readFile(f.cache() + "story/VOICE_7.mp3"), c.fetches ? "voice" : "");
        EXPECT_EQ(started, c.expectScene == SCENE_DRAMA ? 0 : 1);
        // A battle started here records the chosen helper's use; the story player records its own.
        EXPECT_EQ(helpers->usedHelpers().count("helper-7"), c.expectScene == SCENE_DRAMA ? 0u : 1u);
        if (c.expectScene == SCENE_DRAMA) {
            // The story player of this case would route on (stage 0 has no story) into the next.
            kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, false, 0.0f, true);
            f.harness.step();
        }
        if (c.expectScene == SCENE_TUTORIAL_BATTLE) {
            f.harness.step();
        }
        // A story download must not touch the stored data version, or the next data update would
        // be judged against a wrong one.
        EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version", "unset"), "unset");
    }
    // The helper manager is a shared instance, so the choice made here would otherwise carry over
    // into later tests.
    helpers->setHelper(nullptr, false);
}

TEST_F(UpdateFlow, ReviewedStoryNeverEndsInABattle) {
    kvPlayerStateLink::replayStage = [] { return 1102; };
    // A stage cleared before needs no download, so no story list is served in this test. In the
    // cases above the same answer led to a battle; opened as a review, the run must go to the
    // story player instead.
    kvPlayerStateLink::stageClearedBefore = [] { return true; };
    kvStoryUpdateScene* scene = f.openStoryUpdate(0, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBackground(), "bg_gate.png");
    // The story player takes it; stage 1102 tells no story before it, so the replay ends at once
    // where every replay ends: the review list.
    ASSERT_TRUE(f.waitScene(SCENE_SCENARIO_REVIEW));
}

} // namespace
