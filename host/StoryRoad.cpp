#include "StoryRoad.h"

#include "HostInput.h"
#include "StoryFiles.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"
#include "front/kvStoryStepper.h"
#include "world/kvDramaSceneLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Node.h"
#include "eng/sched/Scheduler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr eng::Point kScreen{320, 600}; // away from every button

void say(const std::string& text) {
    eng::Log::emit("story", text);
}

float timeScale() {
    return eng::Director::instance()->getScheduler()->getTimeScale();
}

std::string scale(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

kvDramaSceneLayer* findStoryLayer(eng::Node* node) {
    if (!node)
        return nullptr;
    if (auto* layer = dynamic_cast<kvDramaSceneLayer*>(node))
        return layer;
    for (eng::Node* child : node->getChildren())
        if (kvDramaSceneLayer* layer = findStoryLayer(child))
            return layer;
    return nullptr;
}

kvDramaSceneLayer* storyLayer() {
    return findStoryLayer(eng::Director::instance()->getRunningScene());
}

// Runs frames until the story waits on a step (NEXT enabled), at most `seconds`.
bool waitForStep(kvDramaSceneLayer* layer, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        HostInput::frame();
        if (layer->getNextButton()->isEnabled())
            return true;
    }
    return false;
}

void sayStep(kvDramaSceneLayer* layer) {
    kvStoryStepper* stepper = layer->getStepper();
    say("step " + std::to_string(stepper->currentStep()) + " shown; PREV " +
        (layer->getPrevButton()->isEnabled() ? "on" : "off") + ", SKIP " +
        (layer->getSkipButton()->isEnabled() ? "on" : "off") + ", " +
        (layer->getEndGroup()->isVisible() ? "the end button shown" : "a next step waits"));
}

} // namespace

bool StoryRoad::publish(const std::string& docRoot, const std::string& packageData) {
    return StoryFiles::publish(docRoot, kStory, {"STORY_0011.ccbi"}, packageData);
}

bool StoryRoad::play() {
    // The quest map's battle start of a new stage with a story before it.
    kvUserStatus* user = kvUserStatus::Instance();
    user->currentSArea = kStage;
    user->storyScene = -1;
    user->storyPhase = 1;
    user->skipStory = 0;
    user->isFirstPlay = 1;
    user->isCleared = 0;
    // The story's files come from the content server beside the game server, answered frame by frame.
    eng::HttpClient::getInstance()->setTransport(StoryFiles::settledTransport());
    struct NormalTransport {
        ~NormalTransport() { eng::HttpClient::getInstance()->setTransport(nullptr); }
    } normal;
    kvCCBIScene* scene =
        kvSceneChangeMgr::instance()->changeScene(SCENE_STORY_UPDATE, nullptr, true, 0.2f, true);
    auto* update = dynamic_cast<kvUpdateScene*>(scene);
    if (!update) {
        say("the story update scene did not open");
        return false;
    }
    update->storyUpdate = true;
    SAREA_INFO stage;
    kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, kStage);
    update->setAreaInfomation(stage.area, kStage);
    update->storyNumber = kStory;
    update->setUpdateStart(true);
    say("story update of story " + std::to_string(kStory) + " for stage " + std::to_string(kStage));

    kvDramaSceneLayer* layer = nullptr;
    for (int frame = 0; frame < 60 * 10 && !layer; ++frame) {
        HostInput::frame();
        if (kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_DRAMA)
            layer = storyLayer();
        if (kvPopUpMgr::instance()->isPopup())
            break;
    }
    if (!layer) {
        say("the story did not open (scene " +
            std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()) +
            (kvPopUpMgr::instance()->isPopup() ? ", a popup" : "") + ")");
        return false;
    }
    eng::RefPtr<kvDramaSceneLayer> held(layer);
    say("story player: \"" + layer->getChapterNumber() + "\" \"" + layer->getChapterTitle() + "\"");
    if (!waitForStep(layer, 3))
        return false;
    sayStep(layer);

    input_.tap(kScreen);
    waitForStep(layer, 3);
    sayStep(layer);
    layer->pressedPrevBtn(layer->getPrevButton());
    say("PREV: step 2 backwards");
    waitForStep(layer, 3);
    sayStep(layer);

    // A held touch: the steps chain by themselves while the speed rises every half second.
    const int id = input_.newId();
    input_.down(id, kScreen);
    HostInput::frame();
    float last = timeScale();
    std::string scales = scale(last);
    for (int frame = 0; frame < 90; ++frame) {
        HostInput::frame();
        if (timeScale() != last) {
            last = timeScale();
            scales += " " + scale(last);
        }
    }
    input_.up(id, kScreen);
    say("held for 1.5 s: time scale " + scales + "; step " +
        std::to_string(layer->getStepper()->currentStep()) + " playing");
    scales = scale(timeScale());
    for (int frame = 0; frame < 240 && !layer->getNextButton()->isEnabled(); ++frame) {
        HostInput::frame();
        if (timeScale() != last) {
            last = timeScale();
            scales += " " + scale(last);
        }
    }
    sayStep(layer);
    // After the release the speed falls back every half second of scaled time.
    for (int frame = 0; frame < 150; ++frame) {
        HostInput::frame();
        if (timeScale() != last) {
            last = timeScale();
            scales += " " + scale(last);
        }
    }
    say("released: time scale " + scales);

    layer->pressedSkipBtn(layer->getSkipButton());
    say("SKIP: time scale " + scale(timeScale()));
    waitForStep(layer, 10);
    sayStep(layer);
    say("time scale " + scale(timeScale()));

    input_.tap(kScreen);
    HostInput::frames(0.5);
    say("the end: scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()) +
        ", story timing " + std::to_string(user->storyPhase) + ", time scale " + scale(timeScale()));
    const bool battle = kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_BATTLE;
    // The next roads start from home, without the battle this story led to.
    kvPopUpMgr::instance()->cleanupPopup();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, true);
    HostInput::frames(0.5);
    return battle;
}
