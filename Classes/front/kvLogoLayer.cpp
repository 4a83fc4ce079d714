/*
 * Shows the logo until either a one-shot timer or the end of a touch asks for the title scene.
 * onNodeLoaded arms both, and they meet in goToNextScene, where left_ lets only the first one
 * through.
 */
#include "front/kvLogoLayer.h"

#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

kvLogoLayer* kvLogoLayer::create() {
    auto* layer = new kvLogoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvLogoLayer::~kvLogoLayer() = default;

bool kvLogoLayer::touchBegan(eng::Touch*) {
    // Claims the touch, so that its end is delivered to touchEnded.
    return true;
}

void kvLogoLayer::touchMoved(eng::Touch*) {}

void kvLogoLayer::touchEnded(eng::Touch*) {
    // Without this test a touch ending during the fade would play the OK sound again.
    if (left_)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    goToNextScene(0);
}

void kvLogoLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    scheduleOnce(eng_schedule_selector(kvLogoLayer::goToNextScene), 1.5f);
}

void kvLogoLayer::completedAnimationSequenceNamed(const char*) {}

void kvLogoLayer::goToNextScene(float) {
    // The timer and a touch may both arrive: the title is asked for once.
    if (left_)
        return;
    left_ = true;
    setTouchEnabled(false);
    unschedule(eng_schedule_selector(kvLogoLayer::goToNextScene));
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, true, 0.2f, false);
}
