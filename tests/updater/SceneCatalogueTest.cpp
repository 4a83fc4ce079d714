// Every scene id builds its scene with the layouts, menu bar and parameter use of the catalogue.
#include "data/kvPlayerStateLink.h"
#include "data/kvUpdateLayer.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvScenes.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Bool.h"
#include "eng/base/Integer.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"

#include "framework/FrameworkFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

namespace {

// Scenes are built through the scene manager and inspected without being put on screen, so a test
// sees what building alone does: which layouts were loaded, which animation runs, how the
// parameter was read. The bindings of kvPlayerStateLink and the in-memory settings are the inputs
// that tests vary. The last test of the file is different, as it really changes scenes and lets
// time pass.
class SceneCatalogue : public ::testing::Test {
protected:
    // Settings go to memory, so each test starts without stored keys and leaves nothing on disk.
    SceneCatalogue() {
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::MemorySettingsBackend>());
        kvPlayerStateLink::reset();
        mgr = kvSceneChangeMgr::instance();
    }
    ~SceneCatalogue() override {
        // Never shown, so their timelines are stopped here, as a scene's exit would.
        for (kvCCBIScene* scene : built)
            scene->cleanup();
        kvPlayerStateLink::reset();
    }
    // An id without a scene gives null, which is returned but not recorded, because the destructor
    // calls cleanup on each recorded pointer.
    kvCCBIScene* build(int id, void* param = nullptr) {
        kvCCBIScene* scene = mgr->createScene(id, param);
        if (scene)
            built.push_back(scene);
        return scene;
    }
    // The second argument of getCCBILayer picks what is returned: with 0 the callers here use the
    // result as the layer's node, with 1 as its animation manager.
    static bool loaded(kvCCBIScene* scene, const char* file) {
        return scene->getCCBILayer(file, 0) != nullptr;
    }

    FrameworkFixture fixture;
    // Declared after fixture, so it is destroyed before it, and only once the destructor body has
    // run. Scenes autoreleased into it are thus still alive for the cleanup calls there.
    eng::PoolScope pool;
    kvSceneChangeMgr* mgr = nullptr;
    std::vector<kvCCBIScene*> built;
};

struct Row {
    int id;
    const char* file;     // outside the tutorial
    const char* tutoFile; // in the tutorial (at every step)
    int menu;             // 0 none, 1 by tutorial state, 2 main only
};

// Where both names are equal, the tutorial does not change the layout. Id 48 chooses its layout by
// its step parameter, so the loops below must pass 1 to get the SCENE_TUTO_BATTLE_1 named here.
const Row kRows[] = {
    {0, "SCENE_LOGO.ccbi", "SCENE_LOGO.ccbi", 0},
    {1, "Q7_Logo.ccbi", "Q7_Logo.ccbi", 0},
    {2, "SCENE_TITLE_AOS.ccbi", "SCENE_TITLE_AOS.ccbi", 0},
    {5, "SCENE_HOME.ccbi", "SCENE_HOME.ccbi", 1},
    {6, "SCENE_BATTLE_MAIN.ccbi", "SCENE_BATTLE_MAIN.ccbi", 0},
    {8, "SCENE_QUEST.ccbi", "SCENE_QUEST_TUTO.ccbi", 1},
    {9, "SCENE_CARD.ccbi", "SCENE_CARD_TUTO.ccbi", 1},
    {10, "SCENE_CHA_SELECT.ccbi", "SCENE_CHA_SELECT.ccbi", 0},
    {12, "SCENE_SHOP.ccbi", "SCENE_SHOP.ccbi", 2},
    {17, "SCENE_FRIEND.ccbi", "SCENE_FRIEND.ccbi", 1},
    {18, "SCENE_CARD_ORGA.ccbi", "SCENE_CARD_ORGA.ccbi", 0},
    {20, "SCENE_CARD_EVOL.ccbi", "SCENE_CARD_EVOL.ccbi", 0},
    {21, "SCENE_CARD_REEVOL.ccbi", "SCENE_CARD_REEVOL.ccbi", 0},
    {22, "SCENE_CARD_CONS.ccbi", "SCENE_CARD_CONS.ccbi", 0},
    {23, "SCENE_CARD_RECONS.ccbi", "SCENE_CARD_RECONS.ccbi", 0},
    {24, "SCENE_CARD_SELL.ccbi", "SCENE_CARD_SELL.ccbi", 0},
    {25, "SCENE_CARD_BOOK.ccbi", "SCENE_CARD_BOOK.ccbi", 0},
    {26, "SCENE_ETC.ccbi", "SCENE_ETC.ccbi", 1},
    {27, "SCENE_ETC_NOTICE_VIEW.ccbi", "SCENE_ETC_NOTICE_VIEW.ccbi", 1},
    {28, "SCENE_ETC_OPTION.ccbi", "SCENE_ETC_OPTION.ccbi", 1},
    {30, "SCENE_ETC_CREDIT.ccbi", "SCENE_ETC_CREDIT.ccbi", 1},
    {32, "SCENE_SUMMON.ccbi", "SCENE_SUMMON_TUTO.ccbi", 1},
    {33, "SCENE_SUM_PREMIUM.ccbi", "SCENE_SUM_PREMIUM.ccbi", 1},
    {34, "SCENE_SUM_PRESULT.ccbi", "SCENE_SUM_PRESULT_TUTO.ccbi", 0},
    {35, "SCENE_SUM_FPOINT.ccbi", "SCENE_SUM_FPOINT.ccbi", 1},
    {36, "SCENE_SUM_FRESULT.ccbi", "SCENE_SUM_FRESULT.ccbi", 0},
    {38, "SCENE_SCENARIO.ccbi", "SCENE_SCENARIO.ccbi", 0},
    {39, "SCENE_SCENARIO_REVIEW.ccbi", "SCENE_SCENARIO_REVIEW.ccbi", 1},
    {40, "SCENE_BATTLE_RESULT.ccbi", "SCENE_BATTLE_RESULT.ccbi", 0},
    {42, "SCENE_GODDESS.ccbi", "SCENE_GODDESS.ccbi", 0},
    {43, "SCENE_DATA_UPDATE.ccbi", "SCENE_DATA_UPDATE.ccbi", 0},
    {44, "SCENE_CHAPTER.ccbi", "SCENE_CHAPTER.ccbi", 0},
    {46, "SCENE_TUTORIAL.ccbi", "SCENE_TUTORIAL.ccbi", 0},
    {47, "TUTO_TITLE.ccbi", "TUTO_TITLE.ccbi", 0},
    {48, "SCENE_TUTO_BATTLE_1.ccbi", "SCENE_TUTO_BATTLE_1.ccbi", 0},
    {49, "SCENE_CARD_ORGA_TUTO.ccbi", "SCENE_CARD_ORGA_TUTO.ccbi", 0},
    {50, "SCENE_CARD_CONS_TUTO.ccbi", "SCENE_CARD_CONS_TUTO.ccbi", 0},
    {51, "SCENE_CARD_EVOL_TUTO.ccbi", "SCENE_CARD_EVOL_TUTO.ccbi", 0},
    {52, "SCENE_TUTORIAL_REVIEW.ccbi", "SCENE_TUTORIAL_REVIEW.ccbi", 1},
};

TEST_F(SceneCatalogue, EverySceneIdBuildsItsSceneAndNoOtherIdDoes) {
    std::set<int> ids;
    for (const Row& row : kRows)
        ids.insert(row.id);
    ids.insert(54); // the developer story list, built in code
    // The 39 rows plus 54 make 40. As the ids are collected in a set, a duplicate row would make
    // the count fall short.
    ASSERT_EQ(ids.size(), 40u);
    // The range runs past both ends of the catalogue and over its gaps, such as 3, 4 and 7. For
    // those ids createScene has to give null, and isSceneId has to agree with it on each id.
    for (int id = -3; id <= 64; ++id) {
        kvCCBIScene* scene = build(id, id == 48 ? kvSceneLoads::intParam(1) : nullptr);
        EXPECT_EQ(scene != nullptr, ids.count(id) == 1) << id;
        EXPECT_EQ(kvSceneChangeMgr::isSceneId(id), ids.count(id) == 1) << id;
    }
}

TEST_F(SceneCatalogue, LayoutsAndMenuBarByTutorialState) {
    for (bool tutorial : {false, true}) {
        // Captured by value because the binding outlives this pass of the loop and stays installed
        // until the destructor resets it.
        kvPlayerStateLink::isTutorial = [tutorial] { return tutorial; };
        // Steps -3 (quest) and 1 (summon) choose their tutorial layouts.
        kvPlayerStateLink::isTutorialNum = [tutorial](int n) { return tutorial && (n == -3 || n == 1); };
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::to_string(row.id) + (tutorial ? " in the tutorial" : ""));
            kvCCBIScene* scene = build(row.id, row.id == 48 ? kvSceneLoads::intParam(1) : nullptr);
            ASSERT_NE(scene, nullptr);
            const char* file = tutorial ? row.tutoFile : row.file;
            EXPECT_TRUE(loaded(scene, file)) << file;
            // Both bars are checked for each scene, so finding the right one is not enough: the
            // other must be absent. The quest scene (8, menu 1) swaps the main bar for the
            // tutorial bar, while the shop (12, menu 2) keeps the main bar in the tutorial too.
            const bool tutoBar = row.menu == 1 && tutorial;
            EXPECT_EQ(loaded(scene, "COM_TUTO_MENU.ccbi"), tutoBar);
            EXPECT_EQ(loaded(scene, "COM_MAIN_MENU.ccbi"), row.menu == 2 || (row.menu == 1 && !tutorial));
        }
    }
}

TEST_F(SceneCatalogue, TitleStartsByParameterAndSettings) {
    eng::Settings* settings = eng::Settings::getInstance();
    // A missing manager and a manager with no running sequence both become an empty text, since a
    // std::string must not be made from a null pointer.
    auto runningOf = [](kvCCBIScene* scene) {
        auto* manager = static_cast<eng::AnimationManager*>(scene->getCCBILayer("SCENE_TITLE_AOS.ccbi", 1));
        const char* name = manager ? manager->getRunningSequenceName() : nullptr;
        return std::string(name ? name : "");
    };
    // A boolean of either value takes the relogin path.
    for (bool value : {true, false}) {
        auto* title = dynamic_cast<kvTitleScene*>(build(SCENE_TITLE, eng::Bool::create(value)));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->isRelogin());
        EXPECT_EQ(runningOf(title), "");
    }
    // An integer is not a boolean object, so it does not select the relogin path and the normal
    // start animation runs.
    auto* title = dynamic_cast<kvTitleScene*>(build(SCENE_TITLE, eng::Integer::create(1)));
    EXPECT_FALSE(title->isRelogin());
    EXPECT_EQ(runningOf(title), "TITLE_START");
    // The settings add up from here on. FIRSTTIME_LOGIN alone selects the first-time animation;
    // with godessType then set to 1 the normal one returns although FIRSTTIME_LOGIN is still true.
    settings->setBoolForKey("FIRSTTIME_LOGIN", true);
    EXPECT_EQ(runningOf(build(SCENE_TITLE)), "TITLE_START_FIRST");
    settings->setIntegerForKey("godessType", 1);
    EXPECT_EQ(runningOf(build(SCENE_TITLE)), "TITLE_START");
}

TEST_F(SceneCatalogue, ParametersOfShopResultTutorialsAndStoryBackground) {
    // No parameter opens tab 0, and a boolean opens tab 2 even when it is false: its presence
    // counts, not its value. For the result scene below the value itself decides.
    EXPECT_EQ(dynamic_cast<kvItemShopScene*>(build(SCENE_ITEM_SHOP))->getTabType(), 0);
    EXPECT_EQ(dynamic_cast<kvItemShopScene*>(build(SCENE_ITEM_SHOP, eng::Bool::create(false)))->getTabType(),
              2);
    EXPECT_TRUE(dynamic_cast<kvResultScene*>(build(SCENE_RESULT, eng::Bool::create(true)))->isFirstClear());
    EXPECT_FALSE(dynamic_cast<kvResultScene*>(build(SCENE_RESULT, eng::Bool::create(false)))->isFirstClear());
    EXPECT_EQ(dynamic_cast<kvTutorialScene*>(build(SCENE_TUTORIAL, kvSceneLoads::intParam(2)))->getDialogue(),
              2);

    auto* battle =
        dynamic_cast<kvTutorialBattleScene*>(build(SCENE_TUTORIAL_BATTLE, kvSceneLoads::intParam(-3)));
    ASSERT_NE(battle, nullptr);
    // The step keeps its sign, while the layout loaded for -3 is the one numbered 3.
    EXPECT_EQ(battle->getStep(), -3);
    EXPECT_TRUE(loaded(battle, "SCENE_TUTO_BATTLE_3.ccbi"));

    kvPlayerStateLink::currentStage = [] { return 1201; };
    auto* story = dynamic_cast<kvStoryUpdateScene*>(build(SCENE_STORY_UPDATE));
    EXPECT_EQ(story->getBackground(), "bg_forest.png");
    // currentStage still answers 1201 here, so the changed background shows that a replayed stage
    // takes precedence over the current one.
    kvPlayerStateLink::replayStage = [] { return 1103; };
    story = dynamic_cast<kvStoryUpdateScene*>(build(SCENE_STORY_UPDATE));
    EXPECT_EQ(story->getBackground(), "bg_keep.png");
    EXPECT_EQ(story->getUpdateLayer()->getTextLabel(UPDATE_TEXT_PERCENT)->getString(), "0");

    auto* update = dynamic_cast<kvUpdateScene*>(build(SCENE_UPDATE));
    kvUpdateLayer* layer = update->getUpdateLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTextLabel(UPDATE_TEXT_HEADING)->getString(), "Updating data");
    EXPECT_EQ(layer->getTextLabel(UPDATE_TEXT_STATUS)->getString(), "version check...");
    EXPECT_EQ(layer->getTextLabel(UPDATE_TEXT_FILE_TOTAL)->getString(), "0");
}

TEST_F(SceneCatalogue, CardScreensHoldTheCardList) {
    for (int id : {SCENE_ORGANIZE, SCENE_EVOLUTION, SCENE_CONS, SCENE_SELL}) {
        kvCCBIScene* scene = build(id);
        auto* list = static_cast<eng::Node*>(scene->getCCBILayer("COMMON_CARD_LIST.ccbi", 0));
        ASSERT_NE(list, nullptr) << id;
        // The list has to hang below some node of the layout and not directly on the root layer.
        // The z order checked next is its place among the children of that node.
        ASSERT_NE(list->getParent(), scene->getRootLayer()) << id;
        EXPECT_EQ(list->getZOrder(), 1) << id;
    }
}

TEST_F(SceneCatalogue, QuestMapDropsTheFetchedStoriesOnly) {
    const std::string story = fixture.sandbox.cache() + "story/";
    Sandbox::writeFile(story + "STORY_1.ccbi", "s");
    Sandbox::writeFile(fixture.sandbox.root() + "outside/keep.txt", "keep");
    // A link inside the folder to be removed: the removal has to delete the link itself and must
    // not follow it to the files behind it.
    std::filesystem::create_directory_symlink(fixture.sandbox.root() + "outside", story + "link");
    kvMoveAreaScene::setTargetScene(1, 3);
    // Building is enough to drop the stories; the scene is not shown here. It also uses up the
    // target set just before, which is why the area index is back at -1 at the end.
    ASSERT_NE(build(SCENE_MOVE_AREA), nullptr);
    EXPECT_FALSE(std::filesystem::exists(story));
    EXPECT_EQ(Sandbox::readFile(fixture.sandbox.root() + "outside/keep.txt"), "keep");
    EXPECT_EQ(kvMoveAreaScene::s_TargetAreaIndex, -1);
}

} // namespace

namespace {

TEST_F(SceneCatalogue, QuestMapGoesHomeWhenTheCardsExceedTheSlots) {
    fixture.harness.fitDesignBox();
    // The map is entered in both passes, since it is the current scene 0.25 s after the change
    // began. When the cards exceed the slots, the move to the home scene follows within the next
    // 0.15 s, so the check comes in two steps.
    for (bool exceed : {false, true}) {
        kvPlayerStateLink::cardsExceedSlots = [exceed] { return exceed; };
        mgr->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
        fixture.harness.advance(0.25); // the fade
        EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_MOVE_AREA);
        fixture.harness.advance(0.15);
        EXPECT_EQ(mgr->getCurrentSceneType(), exceed ? SCENE_HOME : SCENE_MOVE_AREA) << exceed;
    }
}

} // namespace
