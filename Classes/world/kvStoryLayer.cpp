/*
 * Plays the main theme on the story screen and, on its back button, returns to the extras scene
 * with a fade.
 */
#include "world/kvStoryLayer.h"

#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include <string>

// Gives null when init fails; the returned layer is autoreleased and needs a parent or a retain to
// stay alive.
kvStoryLayer* kvStoryLayer::create() {
    auto* layer = new kvStoryLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvStoryLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
}

eng::SEL_MenuHandler kvStoryLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    // The compare is exact, trailing colon included.
    if (std::string(name) == "pressedBackBtn:")
        return eng_menu_selector(kvStoryLayer::pressedBackBtn);
    return nullptr;
}

void kvStoryLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, kSceneFade, false);
}
