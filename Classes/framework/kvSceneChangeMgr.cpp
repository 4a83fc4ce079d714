/*
 * Moves the game from scene to scene by id. kScenes maps an id to a factory, createScene builds
 * the scene, and changeScene or runFirstScene hands it to the director. current_ holds the id of
 * the latest accepted change and lastScene_ the scene it handed over. changeCount_ numbers the
 * builds, so that an outer change notices when a scene's build step has started another, and steps
 * back. A change switches touch dispatch off and leaves it off on return.
 */
#include "framework/kvSceneChangeMgr.h"

#include "framework/kvLoaderRegistry.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvScenes.h"

#include "eng/audio/AudioEngine.h"
#include "eng/base/Log.h"
#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/director/FadeTransition.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/Sprite.h"

#include <cstdio>
#include <string>

namespace {

using SceneFactory = kvCCBIScene* (*)();

// Gives all scene types one factory signature. The caller takes over the reference that new
// creates; createScene gives it to the autorelease pool.
template <class T> kvCCBIScene* make() {
    return new T();
}

struct SceneRow {
    int id;
    SceneFactory factory;
};

// The order is free because rows are found by id; of two rows with the same id only the first
// would be used.
const SceneRow kScenes[] = {
    {SCENE_LOGO, make<kvSceneLogoScene>},
    {SCENE_COMPANY_LOGO, make<kvLogoScene>},
    {SCENE_TITLE, make<kvTitleScene>},
    {SCENE_HOME, make<kvHomeScene>},
    {SCENE_BATTLE, make<kvBattleScene>},
    {SCENE_MOVE_AREA, make<kvMoveAreaScene>},
    {SCENE_TEAM_MENU, make<kvTeamMenuScene>},
    {SCENE_CHAR_SELECT, make<kvCharSelectScene>},
    {SCENE_ITEM_SHOP, make<kvItemShopScene>},
    {SCENE_FRIEND_LIST, make<kvFriendListScene>},
    {SCENE_ORGANIZE, make<kvOrganizeScene>},
    {SCENE_EVOLUTION, make<kvEvolutionScene>},
    {SCENE_EVOL_RESULT, make<kvEvolResultScene>},
    {SCENE_CONS, make<kvConsScene>},
    {SCENE_CONS_RESULT, make<kvConsResultScene>},
    {SCENE_SELL, make<kvSellScene>},
    {SCENE_CARD_BOOK, make<kvCardBookScene>},
    {SCENE_ETC, make<kvETCScene>},
    {SCENE_NOTICE, make<kvNoticeScene>},
    {SCENE_OPTION, make<kvOptionScene>},
    {SCENE_CREDIT, make<kvCreditScene>},
    {SCENE_SUMMON_MAIN, make<kvSummonMainScene>},
    {SCENE_PREMIUM_SUMMON, make<kvPremiumSummonScene>},
    {SCENE_SUMMON_RESULT, make<kvSummonResultScene>},
    {SCENE_FP_SUMMON, make<kvFPSummonScene>},
    {SCENE_FP_SUMMON_RESULT, make<kvFPSummonResultScene>},
    {SCENE_DRAMA, make<kvDramaScene>},
    {SCENE_SCENARIO_REVIEW, make<kvScenarioReviewScene>},
    {SCENE_RESULT, make<kvResultScene>},
    {SCENE_GODDESS_SELECT, make<kvGoddessSelectScene>},
    {SCENE_UPDATE, make<kvUpdateScene>},
    {SCENE_STORY_UPDATE, make<kvStoryUpdateScene>},
    {SCENE_TUTORIAL, make<kvTutorialScene>},
    {SCENE_TUTORIAL_TITLE, make<kvTutorialTitleScene>},
    {SCENE_TUTORIAL_BATTLE, make<kvTutorialBattleScene>},
    {SCENE_TUTORIAL_ORGANIZE, make<kvTutorialOrganizeScene>},
    {SCENE_TUTORIAL_CONS, make<kvTutorialConsScene>},
    {SCENE_TUTORIAL_EVOLUTION, make<kvTutorialEvolutionScene>},
    {SCENE_TUTORIAL_REVIEW, make<kvTutorialReviewScene>},
    {SCENE_DRAMA_TEST, make<kvDramaTestScene>},
};

// Null for an id without a row, which is also how isSceneId tells valid ids.
SceneFactory factoryOf(int type) {
    for (const SceneRow& row : kScenes)
        if (row.id == type)
            return row.factory;
    return nullptr;
}

eng::Director* director() {
    return eng::Director::instance();
}

kvSceneChangeMgr* g_instance = nullptr;

void trace(const std::string& text) {
    eng::Log::emit("scene", text);
}

// With the anchor at the lower left corner, a scale of -1 mirrors the picture about its position:
// flipped in x it extends to the left of x, flipped in y it hangs below y. An image that cannot be
// loaded adds nothing.
void addPattern(kvCCBIScene* scene, const char* image, float x, float y, bool flipX, bool flipY) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    if (!sprite)
        return;
    sprite->setAnchorPoint(eng::Point(0, 0));
    if (flipX)
        sprite->setScaleX(-1);
    if (flipY)
        sprite->setScaleY(-1);
    sprite->setPosition(eng::Point(x, y));
    scene->addChild(sprite, kvSceneChangeMgr::kLetterboxZOrder);
}

} // namespace

kvSceneChangeMgr* kvSceneChangeMgr::instance() {
    if (!g_instance) {
        g_instance = new kvSceneChangeMgr();
        // An engine reset (a fresh process, as the tests make one) starts the switcher afresh too.
        eng::addResetHook([] {
            delete g_instance;
            g_instance = nullptr;
        });
        // Runs after g_instance is set, so a call to instance() from within it gets this object
        // and does not build a second one.
        g_instance->initSceneMgr();
    }
    return g_instance;
}

bool kvSceneChangeMgr::isSceneId(int type) {
    return factoryOf(type) != nullptr;
}

void kvSceneChangeMgr::initSceneMgr() {
    // The loaders have to be known before the first scene reads a layout.
    kvLoaderRegistry::registerAll();
    // The first scene counts as current from the start, so an unforced change to it is refused
    // until another id has been taken.
    current_ = kFirstScene;
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(1.0f);
}

// The short form passes no parameter and fades for half a second.
kvCCBIScene* kvSceneChangeMgr::changeScene(int type, bool force) {
    return changeScene(type, nullptr, true, 0.5f, force);
}

// Returns null when refused. force allows the current scene to be built again but does not help an
// id without a row. An open popup is closed even if the change is then refused.
kvCCBIScene* kvSceneChangeMgr::changeScene(int type, void* param, bool fade, float duration, bool force) {
    kvPopUpMgr::instance()->cleanupPopup();
    if ((type == current_ && !force) || !isSceneId(type)) {
        trace("change to " + std::to_string(type) + " refused");
        return nullptr;
    }
    director()->getTouchDispatcher()->setDispatchEvents(false);
    // Set before the build, so that an unforced change to the same id from inside it is refused
    // and cannot recurse.
    current_ = type;
    // With the count at 4 this change becomes 5; a change from inside the build makes it 6, and
    // the mismatch keeps the older scene from replacing the newer one.
    int before = ++changeCount_;
    kvCCBIScene* scene = createScene(type, param);
    // A change made from inside the new scene's build step has already replaced it.
    if (changeCount_ != before)
        return scene;
    // Set before the director is told, so that popups already attach to the new scene while the
    // fade runs.
    lastScene_ = scene;
    char line[64];
    std::snprintf(line, sizeof line, "change to %d, fade %g s, touch off", type, fade ? duration : 0.0f);
    trace(line);
    if (fade)
        director()->replaceScene(eng::FadeTransition::create(duration, scene));
    else
        director()->replaceScene(scene);
    return scene;
}

// initScene relies on init having run, and the letterbox is added last. The scene is returned
// autoreleased, so it has to reach the director before the pool drains.
kvCCBIScene* kvSceneChangeMgr::createScene(int type, void* param) {
    SceneFactory factory = factoryOf(type);
    if (!factory)
        return nullptr;
    kvCCBIScene* scene = factory();
    scene->init();
    scene->initScene(param);
    scene->autorelease();
    // The company logo fills the screen by itself.
    if (type != SCENE_COMPANY_LOGO)
        addLetterbox(scene);
    return scene;
}

// Margins are cut to whole numbers, so 0.8 adds no bars. The upper bar hangs down from 1224 and
// the lower one rises from -88, mirrored about y = 568; the side bars start at 1 and 639, mirrored
// about x = 320.
void kvSceneChangeMgr::addLetterbox(kvCCBIScene* scene) {
    eng::Point margin = director()->getCenterMargin();
    if (static_cast<int>(margin.y) > 0) {
        addPattern(scene, "pattern_bottom.png", 0, 1224, false, true);
        addPattern(scene, "pattern_bottom.png", 0, -88, false, false);
        trace("letterbox: pattern_bottom.png at (0, 1224) flipped and at (0, -88)");
    }
    if (static_cast<int>(margin.x) > 0) {
        addPattern(scene, "pattern_right.png", 1, 0, true, false);
        addPattern(scene, "pattern_right.png", 639, 0, false, false);
        trace("letterbox: pattern_right.png at (1, 0) flipped and at (639, 0)");
    }
}

void kvSceneChangeMgr::startFirstScene() {
    // During a fade the running scene is the transition; any running scene takes the change path.
    if (director()->getRunningScene()) {
        changeScene(kFirstScene, nullptr, true, 0.2f, false);
        return;
    }
    runFirstScene(kFirstScene);
}

void kvSceneChangeMgr::startTitleScene() {
    if (director()->getRunningScene()) {
        // Forgetting the current id lets the title be built again even when it is the one showing;
        // the unforced change would otherwise be refused.
        current_ = SCENE_NONE;
        changeScene(SCENE_TITLE, nullptr, true, 0.2f, false);
        return;
    }
    runFirstScene(SCENE_TITLE);
}

// For a start with no running scene: there is nothing to fade from, so the scene is run directly.
void kvSceneChangeMgr::runFirstScene(int type) {
    int before = ++changeCount_;
    kvCCBIScene* scene = createScene(type, nullptr);
    // A change made from inside its build step has already handed the director another scene.
    if (changeCount_ != before)
        return;
    // lastScene_ stays unset on this path, and popups find their parent through the running scene.
    director()->runWithScene(scene);
}
