// The story review list (39) with a loopback content server serving the replayed story, the story
// screen, and the developer story list (54).
#include "support/NewDeviceEnv.h"

#include "NginxServer.h"
#include "TestCa.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvUpdateLayer.h"
#include "data/kvUserStatus.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvLoaderRegistry.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"
#include "world/kvDramaSceneLayer.h"
#include "world/kvDramaTestLayer.h"
#include "world/kvScenarioBtn.h"
#include "world/kvScenarioLayer.h"
#include "world/kvScenarioReviewLayer.h"
#include "world/kvStoryLayer.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/net/HttpClient.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/ui/TableView.h"
#include "eng/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads the whole record, changes areaOrder and writes it back, so the other fields keep their
// values. The review list compares this number with the areaorder of its rows.
void setProgress(int progress) {
    SCENARIO_AREA_INFO info;
    kvCharStatus::Instance()->getScenarioAreaInfo(info);
    info.areaOrder = progress;
    kvCharStatus::Instance()->setScenarioAreaInfo(info);
}

// Makes missing folders first. Binary mode keeps the bytes as given, which the checksum in the
// served file list relies on, and the temporary stream closes at the end of the statement, so the
// file is complete on return.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Holds the device environment, finders for the review list and an optional content server.
// Members are destroyed in reverse order, so the server stops before the environment whose folder
// it serves from goes away.
class StoryReview : public ::testing::Test {
protected:
    NewDeviceEnv s;

    // The content address and the CA file are set globally, outside this fixture. Both are put
    // back so that the next test does not inherit the address or certificate of a server that has
    // stopped.
    ~StoryReview() override {
        kvPlayerStateLink::reset();
        eng::HttpClient::getInstance()->setCaFile("");
    }
    // Null when the review screen is not up, so callers assert on it before using the rows.
    kvScenarioLayer* list() {
        auto* layer = s.harness.findFirst<kvScenarioReviewLayer>();
        return layer ? layer->getList() : nullptr;
    }
    // Null for a missing list, an index past the end or a row of another type, so a wrong screen
    // shows up as a failed assertion and not as a crash.
    kvScenarioBtn* row(unsigned int i) {
        kvScenarioLayer* l = list();
        return l && i < l->getRows().size() ? dynamic_cast<kvScenarioBtn*>(l->getRows()[i]) : nullptr;
    }
    // Ends in a slash, so file names are appended directly.
    std::string storyFolder() const { return eng::FileUtils::getInstance()->getCachePath() + "story/"; }

    // A content server on loopback; the story files of story 12 when served.
    std::unique_ptr<NginxServer> content;
    // Creates a CA with a server certificate, starts the server with it, makes the HTTP client
    // trust that CA and points the game's content address at the server. Until files are put under
    // its document root it has no story to give.
    void startContent() {
        const TestCaFiles ca = createTestCa(s.env.box.root() + "content-ca");
        NginxServer::Options options;
        options.certFile = ca.serverCert;
        options.keyFile = ca.serverKey;
        content = std::make_unique<NginxServer>(s.env.box.root() + "www/", options);
        eng::HttpClient::getInstance()->setCaFile(ca.caCert);
        const std::string base = content->base();
        // Captures a copy of the address, so the function stays callable after the server object
        // is gone.
        kvPlayerStateLink::contentBase = [base] { return base; };
    }
    // Needs startContent() first, because it writes into that server's document root. It puts up
    // the layout and a file list whose MD5 is computed from the same bytes, so the two agree even
    // when the layout in the resources changes.
    void serveStory12() {
        const std::string layout =
            GameDataSandbox::readFile(std::string(ORV_SOURCE_DIR) + "/Resources/data/STORY_0012.ccbi");
        writeFile(content->docRoot() + "story/12/STORY_0012.ccbi", layout);
        writeFile(content->docRoot() + "story/12/file_list.json",
                  R"({"FILE_LIST": [{"FILENAME": "STORY_0012.ccbi", "MD5CHECKSUM": ")" +
                      kvUpdateLayer::str2md5(layout.data(), layout.size()) + R"("}]})");
    }
    // Real pauses between frames, so that the transfers finish meanwhile.
    bool waitFor(const std::function<bool()>& done) {
        // The harness steps a virtual clock, but the transfers take real time. 4000 rounds with a
        // pause of 500 microseconds wait at least 2 seconds before giving up; the final call also
        // counts a condition met by the last step.
        for (int i = 0; i < 4000 && !done(); ++i) {
            s.harness.step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
};

// Rows of another type are skipped, so the result can be shorter than the list itself.
std::vector<std::string> names(kvScenarioLayer* list) {
    std::vector<std::string> out;
    for (eng::Node* node : list->getRows())
        if (auto* row = dynamic_cast<kvScenarioBtn*>(node))
            out.push_back(row->getNameLabel()->getString());
    return out;
}

TEST_F(StoryReview, ListsExactlyTheRowsTheProgressUnlocksInTableOrder) {
    // The rows' areaorder runs 3, 1, x, 0, 2, so a list sorted by progress would differ from one
    // in table order. A row is unlocked when its areaorder is at most the progress: at 1 that is
    // First and Zero, in that order. The x matters because a lenient conversion would read it as 0
    // and unlock the row early.
    s.editDatabase(
        "DELETE FROM Resource_scenario_info;"
        "INSERT INTO Resource_scenario_info (idx, icon, name, number, ccbi, sarea, before, areaorder)"
        " VALUES (1, 'SCEN_THUMB_01.png', 'Third', '3', 'a', '1103', '0', '3'),"
        " (2, 'SCEN_THUMB_01.png', 'First', '1', 'b', '1101', '0', '1'),"
        " (3, 'SCEN_THUMB_01.png', 'Odd', '9', 'c', '1101', '0', 'x'),"
        " (4, 'SCEN_THUMB_01.png', 'Zero', '0', 'd', '1102', '1', '0'),"
        " (5, 'SCEN_THUMB_01.png', 'Second', '2', 'e', '1103', '1', '2');");
    s.veteranAccount();
    struct Case {
        int progress;
        std::vector<std::string> rows;
    } cases[] = {
        {-1, {}},
        {0, {"Zero"}},
        {1, {"First", "Zero"}},
        {2, {"First", "Zero", "Second"}},
        {3, {"Third", "First", "Zero", "Second"}}, // "x" is never unlocked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Set before the screen is entered, since each entry builds the list anew from the current
        // progress.
        setProgress(c.progress);
        s.goTo(SCENE_SCENARIO_REVIEW, 0);
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(names(list()), c.rows);
    }
    // The cell of "Second": its number, and the story after stage 1103.
    kvScenarioBtn* second = row(3);
    // The loop leaves the list at progress 3, where Second is the fourth row.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getNumberLabel()->getString(), "2");
    EXPECT_EQ(second->getStage(), 1103);
    // The row's before value of 1 becomes timing 2, the phase for a story that follows its stage.
    EXPECT_EQ(second->getTiming(), 2);
    // 14 is not among the inserted values: the story number is looked up by stage and timing.
    EXPECT_EQ(second->getStory(), 14);
    EXPECT_EQ(second->getCcbi(), "e");
    // The cell and its menu take touches 10 below the area the list gives.
    second->setTouchAccetableArea(eng::Rect(0, 300, 567, 80));
    // The top edge of the check is 300 - 10 = 290, and the menu inside the cell must have moved
    // along with it.
    EXPECT_EQ(second->getTouchAccetableArea().origin.y, 290);
    EXPECT_EQ(second->getMenu()->getAcceptableArea().origin.y, 290);
}

TEST_F(StoryReview, EnteringDeletesTheDownloadedStoriesWithoutFollowingALink) {
    s.veteranAccount();
    const std::string outside = s.env.box.root() + "outside/keep.txt";
    writeFile(outside, "kept");
    writeFile(storyFolder() + "STORY_0099.ccbi", "old");
    // A link inside the story folder to a folder outside it. Deleting must remove the link itself;
    // going through it would take keep.txt along.
    std::filesystem::create_directory_symlink(s.env.box.root() + "outside", storyFolder() + "linked");
    s.goTo(SCENE_SCENARIO_REVIEW, 0);
    EXPECT_FALSE(std::filesystem::exists(storyFolder()));
    EXPECT_EQ(GameDataSandbox::readFile(outside), "kept");
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_MAIN_THEME.mp3");
    // Again, with nothing to delete.
    s.goTo(SCENE_SCENARIO_REVIEW, 0);
    // The folder is already gone on this second entry, and that must neither stop the screen from
    // opening nor raise an error popup.
    EXPECT_EQ(NewDeviceEnv::scene(), SCENE_SCENARIO_REVIEW);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
}

// Follows one replay all the way: the tap stores the stage and phase in the player state, the
// update scene fetches the files, the player opens, and its end button leads back to the list with
// the state reset.
TEST_F(StoryReview, AReplayedStoryAfterItsStageIsFetchedPlayedAndReturnsToTheList) {
    startContent();
    serveStory12();
    s.veteranAccount(); // progress 1: rows 1 and 2
    // Deliberately a different stage from the row's 1102, so the values checked below must come
    // from the tapped row and not from the player's current stage.
    kvUserStatus::Instance()->currentSArea = 1101;
    s.goTo(SCENE_SCENARIO_REVIEW, 0);
    ASSERT_EQ(list()->getRows().size(), 2u);
    kvScenarioBtn* after = row(1); // "before" 1: the story after stage 1102
    // Brings the rows' touch areas up to date with the list before the tap, which goes through the
    // touch handling and not straight to the row's method.
    list()->updateAcceptableTouchArea();
    s.harness.tapNode(after);
    s.harness.step();
    kvUserStatus* state = kvUserStatus::Instance();
    EXPECT_EQ(state->storyScene, 1102);
    EXPECT_EQ(state->storyPhase, 2);
    EXPECT_EQ(state->skipStory, 0);
    EXPECT_EQ(state->isFirstPlay, 1);
    EXPECT_EQ(state->isCleared, 0);
    // A replay goes through the story update first, because entering the review list has deleted
    // the stories fetched earlier.
    ASSERT_EQ(NewDeviceEnv::scene(), SCENE_STORY_UPDATE);
    auto* update = dynamic_cast<kvUpdateScene*>(kvSceneChangeMgr::instance()->getLastScene());
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->storyUpdate);
    EXPECT_EQ(update->storyNumber, 12);
    EXPECT_EQ(update->largeAreaIndex, 11);
    EXPECT_EQ(update->stageIndex, 1102);

    // Waits in real time because files are being transferred. If the player never opens, the text
    // of the popup on screen is printed with the failure.
    ASSERT_TRUE(waitFor([] { return NewDeviceEnv::scene() == SCENE_DRAMA; })) << NewDeviceEnv::popupText();
    EXPECT_EQ(GameDataSandbox::readFile(storyFolder() + "STORY_0012.ccbi").empty(), false);
    auto* player = s.harness.findFirst<kvDramaSceneLayer>();
    ASSERT_NE(player, nullptr);
    // The same 2 as storyPhase above: the player opens in the mode for a story after its stage.
    EXPECT_EQ(player->getMode(), 2);
    player->pressedEndBtn();
    ASSERT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_SCENARIO_REVIEW; }, 2));
    // -1 marks that no replay is pending any more, and the phase falls back to 1.
    EXPECT_EQ(state->storyScene, -1);
    EXPECT_EQ(state->storyPhase, 1);
    EXPECT_FALSE(std::filesystem::exists(storyFolder())); // fetched again next time
}

// Tries two failures, a server that cannot be reached and one that answers with an error. Both
// must end in the same message, with the update scene still up and the player never opened.
TEST_F(StoryReview, AStoryTheContentServerDoesNotServeEndsInTheUpdateErrorWithTheReplayKept) {
    s.veteranAccount();
    for (bool errorPage : {false, true}) {
        SCOPED_TRACE(errorPage ? "an error page" : "no answer");
        if (errorPage) {
            startContent(); // serves nothing: 404 for the file list
        } else {
            // Loopback port 1, where no server is expected to listen, so the connection itself
            // fails.
            kvPlayerStateLink::contentBase = [] { return std::string("https://127.0.0.1:1/"); };
        }
        s.goTo(SCENE_SCENARIO_REVIEW, 0);
        ASSERT_NE(row(0), nullptr);
        // Calls the row's method directly; the tap is covered by the test above.
        row(0)->ReviewScenario();
        ASSERT_TRUE(waitFor([] { return kvPopUpMgr::instance()->isPopup(); }));
        EXPECT_EQ(NewDeviceEnv::scene(), SCENE_STORY_UPDATE);
        EXPECT_EQ(NewDeviceEnv::popupText(), s.label("LAB_ERROR_TO_REQUEST"));
        EXPECT_EQ(s.harness.findFirst<kvDramaSceneLayer>(), nullptr);
        // The stage and phase are not reset to -1 and 1 as after a finished replay: the stage
        // stays at 1101, so the chosen story is still known.
        EXPECT_EQ(kvUserStatus::Instance()->storyScene, 1101);
        EXPECT_EQ(kvUserStatus::Instance()->storyPhase, 1);
        // Has to happen before the second round, whose wait would otherwise end at once on this
        // round's popup.
        kvPopUpMgr::instance()->cleanupPopup();
        content.reset();
    }
}

TEST_F(StoryReview, BackButtonsSoundTheirEffectsAndOpenTheExtras) {
    s.veteranAccount();
    s.goTo(SCENE_SCENARIO_REVIEW, 0);
    auto* layer = s.harness.findFirst<kvScenarioReviewLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->getList()->getScrollBar(), nullptr);
    // Counted relative to this point, as earlier screens may have played the same effect.
    const int backs = s.audio().countPlayed("sounds/SE_BACK.wav");
    layer->pressedBackBtn();
    EXPECT_EQ(s.audio().countPlayed("sounds/SE_BACK.wav"), backs + 1);
    ASSERT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_ETC; }, 1));

    // The story screen, registered under its loader name.
    kvLoaderRegistry::registerAll();
    // This layer is not added to a scene, so the reference keeps it alive across the frames run
    // below.
    eng::RefPtr<kvStoryLayer> story(kvStoryLayer::create());
    ASSERT_NE(story.get(), nullptr);
    // Called by hand, in place of the layout reader that would call it after loading.
    story->onNodeLoaded(story.get(), nullptr);
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_MAIN_THEME.mp3");
    EXPECT_NE(story->onResolveMenuItemSelector(story.get(), "pressedBackBtn:"), nullptr);
    // The first half ended in the extras, so the test leaves them again; otherwise the story
    // screen's back button could do nothing and the last check would still pass.
    s.goTo(SCENE_SCENARIO_REVIEW, 0);
    const int oks = s.audio().countPlayed("sounds/SE_OK.wav");
    story->pressedBackBtn();
    EXPECT_EQ(s.audio().countPlayed("sounds/SE_OK.wav"), oks + 1);
    EXPECT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_ETC; }, 1));
}

// Adds helpers for the developer story list and takes over the environment, the server and the
// clean-up of the fixture above.
class StoryTest : public StoryReview {
protected:
    // Enters the screen anew on each call, so a layer pointer from an earlier call must not be
    // used afterwards.
    kvDramaTestLayer* open() {
        s.goTo(SCENE_DRAMA_TEST, 0);
        return s.harness.findFirst<kvDramaTestLayer>();
    }
    // A missing cell or label gives a text that no expected row has, so the comparison fails
    // without a null being followed.
    static std::string cellText(kvDramaTestLayer* layer, unsigned int i) {
        eng::TableViewCell* cell = layer->getTable()->cellAtIndex(i);
        auto* label =
            cell ? dynamic_cast<eng::TextLabel*>(cell->getChildByTag(kvDramaTestLayer::kLabelTag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
};

TEST_F(StoryTest, ListsEveryStoryInTableOrderAndOpensTheChosenOneThroughTheUpdateWhenItNeedsIt) {
    s.veteranAccount();
    kvDramaTestLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Guards the fixed cell indices used below.
    ASSERT_GE(layer->getStories().size(), 6u);
    EXPECT_EQ(layer->getStories()[0].first, 1);
    EXPECT_EQ(cellText(layer, 0), "1 -> STORY_TUTO_01.ccbi");
    EXPECT_EQ(cellText(layer, 2), "11 -> STORY_0011.ccbi");
    // Story 11 needs its files fetched; story 12 does not.
    struct Case {
        unsigned int cell;
        int story, scene;
    } cases[] = {{2, 11, SCENE_STORY_UPDATE}, {3, 12, SCENE_DRAMA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        layer = open();
        ASSERT_NE(layer, nullptr);
        // The player plays the story the player state names (here story 12, after stage 1102).
        kvUserStatus::Instance()->currentSArea = 1102;
        kvUserStatus::Instance()->storyPhase = 2;
        // Hands the cell to the list's touch handler directly, which selects the story and asks
        // for confirmation; the scene changes after the yes.
        layer->tableCellTouched(layer->getTable(), layer->getTable()->cellAtIndex(c.cell));
        EXPECT_EQ(layer->getSelected(), c.story);
        EXPECT_EQ(NewDeviceEnv::popupTitle(), "?");
        EXPECT_EQ(NewDeviceEnv::popupText(), std::to_string(c.story) + " 드라마를 열까요 ?");
        s.pressYes();
        // The change comes with a delay: after 0.05 s the list must still be up, after 0.15 s in
        // all the next scene must have taken over.
        s.harness.advance(0.05);
        EXPECT_EQ(NewDeviceEnv::scene(), SCENE_DRAMA_TEST);
        s.harness.advance(0.1);
        EXPECT_EQ(NewDeviceEnv::scene(), c.scene);
        // Holds for story 11, which goes through the update; for story 12 the last scene is the
        // player's, and these checks are skipped.
        if (auto* update = dynamic_cast<kvUpdateScene*>(kvSceneChangeMgr::instance()->getLastScene())) {
            EXPECT_EQ(update->storyNumber, c.story);
            EXPECT_TRUE(update->storyUpdate);
            // Started in story mode.
            EXPECT_EQ(update->getUpdateLayer()->getTextLabel(UPDATE_TEXT_STATUS)->getString(),
                      "story checking...");
        }
        kvPopUpMgr::instance()->cleanupPopup();
    }
    layer = open();
    ASSERT_NE(layer, nullptr);
    layer->tableCellTouched(layer->getTable(), layer->getTable()->cellAtIndex(0));
    EXPECT_EQ(layer->getSelected(), 1);
    s.pressNo();
    // Answering no clears the selection; 0 stands for no story chosen.
    EXPECT_EQ(layer->getSelected(), 0);
}

TEST_F(StoryTest, AnEmptyStoryTableGivesAnEmptyListAndAPlainLayerStaysPlain) {
    s.editDatabase("DELETE FROM BattleData_Scenario;");
    kvDramaTestLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getStories().empty());
    // With no stories, asking for the first cell gives null and not an empty cell.
    EXPECT_EQ(layer->getTable()->cellAtIndex(0), nullptr);

    // Registers the game's loaders first, so the plain layer below is read with them in place and
    // must still not come out as a story list.
    kvLoaderRegistry::registerAll();
    const std::string file = s.env.box.writable() + "PLAIN_LAYER.ccbi";
    std::ofstream(file) << R"({"layout": 1, "root": {"class": "Layer", "size": [640, 1136]},)"
                           R"( "sequences": [], "autoplay": null})";
    eng::AnimationManager* manager = nullptr;
    // Loads the file by its bare name, so it has to be found in the writable folder it was just
    // written to. Checking for a node first matters, since a failed load would also pass the cast
    // check that follows.
    eng::Node* node = kvLayoutLoading::readLayout("PLAIN_LAYER.ccbi", "", nullptr, manager);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<kvDramaTestLayer*>(node), nullptr);
}

} // namespace
