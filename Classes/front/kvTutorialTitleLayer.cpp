/*
 * Plays the opening music once the layout is loaded and waits for a tap. The tap only starts the
 * TITLE_TOUCH animation; the end of that animation schedules gotoNext, which picks the next scene.
 * The name used in pressTutoStart must therefore match the one checked in
 * completedAnimationSequenceNamed, or the screen never moves on.
 */
#include "front/kvTutorialTitleLayer.h"

#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "framework/kvUpdateScene.h"

#include "eng/director/Director.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"

#include <string>

kvTutorialTitleLayer* kvTutorialTitleLayer::create() {
    auto* layer = new kvTutorialTitleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvTutorialTitleLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_OPENING.mp3", true);
}

eng::SEL_MenuHandler kvTutorialTitleLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    if (std::string(name) == "TUTO_START")
        return eng_menu_selector(kvTutorialTitleLayer::pressTutoStart);
    return nullptr;
}

void kvTutorialTitleLayer::pressTutoStart(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_CUT_BUTTON, false);
    runAnimation("TITLE_TOUCH");
}

void kvTutorialTitleLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name || std::string(name) != "TITLE_TOUCH")
        return;
    scheduleOnce(eng_schedule_selector(kvTutorialTitleLayer::gotoNext), kNextDelay);
    // Unused frames and cached data are dropped during the half second before gotoNext changes the
    // scene.
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    eng::Director::instance()->purgeCachedData();
}

void kvTutorialTitleLayer::gotoNext(float) {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    // A missing "gotoUpdate" key reads as 0 and leads to the title. The update is started only if
    // changeScene really returned a kvUpdateScene.
    if (eng::Settings::getInstance()->getIntegerForKey("gotoUpdate", 0) != 0) {
        if (auto* update = dynamic_cast<kvUpdateScene*>(
                scenes->changeScene(SCENE_UPDATE, nullptr, true, kSceneFade, false)))
            update->setUpdateStart(true);
        return;
    }
    scenes->startTitleScene();
}
