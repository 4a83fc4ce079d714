/*
 * Runs the scene change manager under the test harness and checks what a change leaves behind: the
 * recorded scene type, the last scene, the scene the director runs and whether touches are
 * dispatched. A change is asked for first and frames are stepped afterwards, because the director
 * takes up the new scene, or the fade leading to it, during a frame. Further tests cover refused
 * changes, textures freed on exit, changes asked for while another scene is still being built, and
 * the patterns that fill the margins of a frame.
 */
#include "framework/kvCCBIScene.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"

#include "eng/director/Director.h"
#include "eng/director/TransitionScene.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/layout/LayerLoader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

#include "FrameworkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

eng::Director* director() {
    return eng::Director::instance();
}
bool touchOn() {
    return director()->getTouchDispatcher()->isDispatchEvents();
}

class SceneChange : public ::testing::Test {
protected:
    // The design box is fitted before a test builds its first scene, so the layouts load at their
    // final scale.
    SceneChange() { fixture.harness.fitDesignBox(); }
    // Starts the manager and steps one frame, so that the logo scene is already the running one
    // when a test begins. Tests that need the state before this frame call the manager themselves.
    kvSceneChangeMgr* start() {
        kvSceneChangeMgr* mgr = kvSceneChangeMgr::instance();
        mgr->startFirstScene();
        fixture.harness.step();
        return mgr;
    }
    FrameworkFixture fixture;
};

// The last scene stays null although a scene runs: a plain first start does not count as a change,
// and touch is left on because there is no fade to wait for.
TEST_F(SceneChange, FirstSceneRunsWithoutTransitionAndIsNotRecorded) {
    kvSceneChangeMgr* mgr = start();
    EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_LOGO);
    EXPECT_NE(dynamic_cast<kvSceneLogoScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(mgr->getLastScene(), nullptr);
    EXPECT_EQ(mgr->getListOffset(), eng::Point(0, 0));
    EXPECT_TRUE(touchOn());
}

TEST_F(SceneChange, FadeTurnsTouchOffUntilItsEnd) {
    kvSceneChangeMgr* mgr = start();
    // The type and the last scene are updated before the call returns, while the director still
    // has to pass through the fade. Code that reads the manager right after a change therefore
    // sees the new scene, not the running one.
    kvCCBIScene* home = mgr->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
    ASSERT_NE(dynamic_cast<kvHomeScene*>(home), nullptr);
    EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_HOME);
    EXPECT_EQ(mgr->getLastScene(), home);
    EXPECT_FALSE(touchOn());
    fixture.harness.step();
    EXPECT_NE(dynamic_cast<eng::TransitionScene*>(director()->getRunningScene()), nullptr);
    // The fade lasts 0.2 s. After one frame and 0.1 s it is still under way; the next 0.15 s bring
    // the total past 0.25 s, so the fade has ended and touch is back.
    fixture.harness.advance(0.1);
    EXPECT_FALSE(touchOn());
    fixture.harness.advance(0.15);
    EXPECT_EQ(director()->getRunningScene(), home);
    EXPECT_TRUE(touchOn());
}

// Touch goes off with the change and, with no fade whose end would turn it on, is still off two
// frames later. A caller that passes false for the fade cannot count on the manager to restore it.
TEST_F(SceneChange, WithoutFadeTouchStaysOff) {
    kvSceneChangeMgr* mgr = start();
    kvCCBIScene* title = mgr->changeScene(SCENE_TITLE, nullptr, false, 0.2f, false);
    fixture.harness.step(2);
    EXPECT_EQ(director()->getRunningScene(), title);
    EXPECT_FALSE(touchOn());
}

TEST_F(SceneChange, RefusalsCloseThePopupAndChangeNothing) {
    kvSceneChangeMgr* mgr = start();
    eng::Scene* running = director()->getRunningScene();
    // The current id without force, and ids that name no scene.
    for (int id : {0, 3, 11, 31, 53, 55, -1, -2, 1000}) {
        // A refused change closes the popup too, so each round has to open a new one.
        s_ShowPopup("text", "title", nullptr, nullptr, nullptr);
        ASSERT_TRUE(s_IsPopup());
        // The last argument is the force flag. It is false only for id 0, the current scene, which
        // is refused for being current; the other ids are forced, so their refusal can only come
        // from the id itself.
        EXPECT_EQ(mgr->changeScene(id, nullptr, true, 0.2f, id != 0), nullptr) << id;
        EXPECT_FALSE(s_IsPopup()) << id;
        EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_LOGO) << id;
        EXPECT_TRUE(touchOn()) << id;
        EXPECT_EQ(mgr->getLastScene(), nullptr) << id;
        fixture.harness.step();
        EXPECT_EQ(director()->getRunningScene(), running) << id;
    }
}

TEST_F(SceneChange, ForcedChangeBuildsTheCurrentSceneAgain) {
    kvSceneChangeMgr* mgr = start();
    eng::Scene* before = director()->getRunningScene();
    kvCCBIScene* again = mgr->changeScene(SCENE_LOGO, true); // fade 0.5 s
    ASSERT_NE(again, nullptr);
    // The old scene is still running here, so a different pointer proves a newly built object and
    // not a reused address.
    EXPECT_NE(again, before);
    // At 0.4 s the 0.5 s fade still runs; at 0.6 s it is over.
    fixture.harness.advance(0.4);
    EXPECT_NE(director()->getRunningScene(), again);
    fixture.harness.advance(0.2);
    EXPECT_EQ(director()->getRunningScene(), again);
}

TEST_F(SceneChange, TitleIsBuiltAgainWhenItIsCurrent) {
    kvSceneChangeMgr* mgr = start();
    mgr->startTitleScene();
    fixture.harness.advance(0.3);
    eng::Scene* title = director()->getRunningScene();
    ASSERT_NE(dynamic_cast<kvTitleScene*>(title), nullptr);
    // Unlike an unforced change to the current id, this second call is not refused. The new title
    // is built while the old one runs, so comparing the two pointers below is sound.
    mgr->startTitleScene();
    EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_TITLE);
    fixture.harness.advance(0.3);
    EXPECT_NE(director()->getRunningScene(), title);
    EXPECT_NE(dynamic_cast<kvTitleScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(SceneChange, FirstSceneFromAGameSceneIsAnOrdinaryChange) {
    kvSceneChangeMgr* mgr = start();
    eng::Scene* logo = director()->getRunningScene();
    mgr->startFirstScene(); // current already: refused
    fixture.harness.advance(0.3);
    EXPECT_EQ(director()->getRunningScene(), logo);
    // Leaving the logo without a fade makes it no longer current, so the next first-scene call is
    // accepted. That call fades, which is why a transition runs after one frame and the logo only
    // after another 0.25 s.
    mgr->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
    fixture.harness.step();
    mgr->startFirstScene();
    EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_LOGO);
    fixture.harness.step();
    EXPECT_NE(dynamic_cast<eng::TransitionScene*>(director()->getRunningScene()), nullptr);
    fixture.harness.advance(0.25);
    EXPECT_NE(dynamic_cast<kvSceneLogoScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(SceneChange, UpdateScenesCarryTheirRecord) {
    kvSceneChangeMgr* mgr = start();
    // The change returns the base scene type, and the record fields belong to the concrete class,
    // hence the cast. With nothing supplied they hold false and 0.
    auto* story =
        dynamic_cast<kvStoryUpdateScene*>(mgr->changeScene(SCENE_STORY_UPDATE, nullptr, true, 0.2f, false));
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->storyUpdate);
    EXPECT_EQ(story->storyNumber, 0);
    EXPECT_EQ(story->largeAreaIndex, 0);
    EXPECT_EQ(story->stageIndex, 0);
}

// Every id of the table builds a scene of its class.
TEST_F(SceneChange, EveryNamedIdBuildsAScene) {
    kvSceneChangeMgr* mgr = start();
    int named = 0;
    // The range goes beyond the table at both ends, so ids that must give null are tried as well
    // as the valid ones.
    for (int id = -1; id <= 60; ++id) {
        kvCCBIScene* scene = mgr->createScene(id, nullptr);
        EXPECT_EQ(scene != nullptr, kvSceneChangeMgr::isSceneId(id)) << id;
        named += scene != nullptr;
    }
    // The comparison in the loop would still pass if an id were absent from both the builder and
    // the id check. The fixed count catches that, and has to change when a scene is added or
    // removed.
    EXPECT_EQ(named, 40);
    EXPECT_NE(dynamic_cast<kvBattleScene*>(mgr->createScene(SCENE_BATTLE, nullptr)), nullptr);
    // The same id gave a story update scene in the test above, so that class must also remain an
    // update scene.
    EXPECT_NE(dynamic_cast<kvUpdateScene*>(mgr->createScene(SCENE_STORY_UPDATE, nullptr)), nullptr);
}

// The counter is not reset between cases, so the test compares differences. The hook is a plain
// function because the same pointer is needed to remove it.
int g_purges = 0;
void countPurge() {
    ++g_purges;
}

// The short exit purge drops the textures nothing holds; the battle's full one also purges the
// director's cached data.
TEST_F(SceneChange, ExitPurgesFreeWhatTheScreenUsed) {
    kvSceneChangeMgr* mgr = start();
    director()->addPurgeHook(countPurge);
    struct Case {
        int to;
        int purges;
    } cases[] = {{SCENE_HOME, 0}, {SCENE_BATTLE, 0}, {SCENE_TITLE, 1}};
    // The rows form a chain, logo to home to battle to title, and each one leaves the scene the
    // previous one entered. Only the third leaves the battle, so only it expects a purge;
    // reordering the rows changes the expected numbers.
    for (const Case& c : cases) {
        // Holding the scene keeps it alive after the change, so its child count can still be read
        // once the director has let go of it.
        eng::RefPtr<eng::Scene> scene(director()->getRunningScene());
        auto* sprite = eng::Sprite::create("CM_POPUP_BG.png");
        scene->addChild(sprite);
        fixture.harness.step(); // only the scene holds the sprite now
        ASSERT_NE(eng::TextureCache::getInstance()->textureForKey("CM_POPUP_BG.png"), nullptr);
        int before = g_purges;
        mgr->changeScene(c.to, nullptr, false, 0.2f, false);
        fixture.harness.step(2);
        EXPECT_EQ(scene->getChildrenCount(), 0u) << c.to;
        EXPECT_EQ(eng::TextureCache::getInstance()->textureForKey("CM_POPUP_BG.png"), nullptr) << c.to;
        EXPECT_EQ(g_purges - before, c.purges) << c.to; // the scene left was the battle
    }
    // Removed so that changes in later tests do not go on counting here.
    director()->removePurgeHook(countPurge);
}

// A layer whose loading asks for another scene, as a screen that routes on at once does.
class RoutingLayer : public kvCCBLayer {
public:
    explicit RoutingLayer(int to) : to_(to) {}
    // Runs while the layout is being loaded, so this change starts and completes inside the outer
    // one, before the outer call has returned.
    void onNodeLoaded(eng::Node*, eng::NodeLoader*) override {
        kvSceneChangeMgr::instance()->changeScene(to_, nullptr, false, 0.2f, false);
    }

private:
    int to_;
};

// Puts a routing layer wherever a layout names the class it is registered for, which lets a test
// trigger a nested change without touching the game's own layers.
class RoutingLayerLoader : public eng::LayerLoader {
public:
    // The target is set after construction, and the loader is returned autoreleased, so it lives
    // on only if someone retains it.
    static RoutingLayerLoader* loader(int to) {
        auto* l = new RoutingLayerLoader();
        l->to_ = to;
        l->autorelease();
        return l;
    }
    eng::Node* createNode(eng::Node*, eng::LayoutReader*) override {
        auto* layer = new RoutingLayer(to_);
        layer->init();
        layer->autorelease();
        return layer;
    }

private:
    int to_ = SCENE_NONE;
};

TEST(SceneChangeNested, AChangeFromInsideABuildStepWins) {
    FrameworkFixture fixture;
    // Registered before the game's loaders, so it is the one the home layout gets.
    eng::NodeLoaderLibrary::shared()->registerLoader("homeLayer", RoutingLayerLoader::loader(SCENE_TITLE));
    kvSceneChangeMgr* mgr = kvSceneChangeMgr::instance();
    mgr->startFirstScene();
    fixture.harness.step();
    // The outer call still returns the home scene it built, but the title change made during that
    // build is the one recorded. The outer change must not overwrite the type or the last scene on
    // its way out, or the title would be lost.
    kvCCBIScene* home = mgr->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
    EXPECT_NE(dynamic_cast<kvHomeScene*>(home), nullptr);
    EXPECT_EQ(mgr->getCurrentSceneType(), SCENE_TITLE);
    EXPECT_NE(dynamic_cast<kvTitleScene*>(mgr->getLastScene()), nullptr);
    fixture.harness.advance(0.5);
    EXPECT_NE(dynamic_cast<kvTitleScene*>(director()->getRunningScene()), nullptr);
}

// The start paths that run a scene directly keep the change made while it was built.
TEST(SceneChangeNested, AChangeFromInsideTheFirstOrTitleBuildWins) {
    // One start path with the scene its layout routes to. The check is a function because each row
    // expects a different class, and a lambda without captures converts to such a pointer.
    struct Case {
        const char* rootName; // of the layout the started scene loads
        int to;
        void (kvSceneChangeMgr::*start)();
        bool (*shows)(eng::Scene*);
    };
    const Case cases[] = {
        {"SCENE_LOGO_LAYER", SCENE_TITLE, &kvSceneChangeMgr::startFirstScene,
         [](eng::Scene* s) { return dynamic_cast<kvTitleScene*>(s) != nullptr; }},
        {"kvTitleLayer", SCENE_HOME, &kvSceneChangeMgr::startTitleScene,
         [](eng::Scene* s) { return dynamic_cast<kvHomeScene*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        // A new fixture for each row gives a director with no running scene, which the assertion
        // below confirms; otherwise the start would be an ordinary change.
        FrameworkFixture fixture;
        eng::NodeLoaderLibrary::shared()->registerLoader(c.rootName, RoutingLayerLoader::loader(c.to));
        kvSceneChangeMgr* mgr = kvSceneChangeMgr::instance();
        ASSERT_EQ(director()->getRunningScene(), nullptr);
        (mgr->*c.start)();
        // One frame is enough, because the routing layer asks for its change without a fade.
        fixture.harness.step();
        EXPECT_EQ(mgr->getCurrentSceneType(), c.to) << c.rootName;
        EXPECT_TRUE(c.shows(mgr->getLastScene())) << c.rootName;
        EXPECT_TRUE(c.shows(director()->getRunningScene())) << c.rootName;
    }
}

struct Letterbox {
    int width, height;
    std::vector<std::string> patterns; // "image x y sx sy"
};

class SceneLetterbox : public ::testing::TestWithParam<Letterbox> {};

// Lists the letterbox sprites among the scene's direct children, in child order, as text that can
// be compared with the expected rows. Other sprites are told apart by their z order alone.
std::vector<std::string> patternsOf(eng::Scene* scene) {
    std::vector<std::string> out;
    for (eng::Node* child : scene->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (!sprite || child->getZOrder() != kvSceneChangeMgr::kLetterboxZOrder)
            continue;
        std::string key = sprite->getTexture() ? sprite->getTexture()->getKey() : "";
        // Keeps the file name only. Without a slash rfind gives npos, and adding 1 wraps to 0, so
        // the whole key stays.
        key = key.substr(key.rfind('/') + 1);
        char line[128];
        std::snprintf(line, sizeof line, "%s %g %g %g %g", key.c_str(), child->getPosition().x,
                      child->getPosition().y, child->getScaleX(), child->getScaleY());
        out.push_back(line);
    }
    return out;
}

TEST_P(SceneLetterbox, PatternsFillTheMargins) {
    // The frame size must be in the config before the fixture is made, and the box fitted before
    // the scene is built, since the patterns are read straight after creation with no frame
    // stepped.
    HarnessConfig config;
    config.frameWidth = GetParam().width;
    config.frameHeight = GetParam().height;
    FrameworkFixture fixture(config);
    fixture.harness.fitDesignBox();
    kvCCBIScene* scene = kvSceneChangeMgr::instance()->createScene(SCENE_HOME, nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(patternsOf(scene), GetParam().patterns);
}

// A 720x1280 frame scaled to 640 wide is about 1138 high, close enough to 1136 to need no
// patterns. The wide frame gets one at each side, 1 unit inside the edges (0 + 1 and 640 - 1), the
// left one mirrored by scale -1. The tall frame gets them 88 units outside: 1136 + 88 = 1224,
// flipped, and 0 - 88.
INSTANTIATE_TEST_SUITE_P(
    Frames, SceneLetterbox,
    ::testing::Values(Letterbox{640, 1136, {}}, Letterbox{720, 1280, {}},
                      Letterbox{1536, 2048, {"pattern_right.png 1 0 -1 1", "pattern_right.png 639 0 1 1"}},
                      Letterbox{
                          1080, 2340, {"pattern_bottom.png 0 1224 1 -1", "pattern_bottom.png 0 -88 1 1"}}));

} // namespace
