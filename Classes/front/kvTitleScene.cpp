/*
 * Loads the title layout and then chooses one of its two opening timelines, or, given an eng::Bool
 * parameter, sends the layer down the relogin path instead.
 */
#include "front/kvTitleScene.h"

#include "framework/kvSceneLoads.h"
#include "front/kvTitleLayer.h"

#include "eng/base/Bool.h"
#include "eng/storage/Settings.h"

void kvTitleScene::initScene(void* param) {
    kvCCBLayer* layer = kvSceneLoads::load(this, "kvTitleLayer", "SCENE_TITLE_AOS.ccbi");
    eng::Settings* settings = eng::Settings::getInstance();
    const bool firstTime = settings->getBoolForKey("FIRSTTIME_LOGIN", false);
    if (!layer)
        return;
    if (param && dynamic_cast<eng::Bool*>(static_cast<eng::Ref*>(param))) {
        relogin_ = true;
        if (auto* title = dynamic_cast<kvTitleLayer*>(layer))
            title->ReloginToGoHome();
        return;
    }
    // Both conditions must hold: with the flag set but a stored godessType of 2, the ordinary
    // start plays.
    if (firstTime && settings->getIntegerForKey("godessType", 0) < 1)
        layer->runAnimation("TITLE_START_FIRST");
    else
        layer->runAnimation("TITLE_START");
}
