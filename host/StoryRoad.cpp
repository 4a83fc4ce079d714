/*
 * Walks a stage that has a story, from the update scene to the home screen. play() waits to see
 * which scene comes up and takes one of two orders from it: story, battle, home, or battle, story,
 * home. In the first order the story is stepped forwards, backwards, by a held touch and by SKIP,
 * with the scheduler's time scale logged along the way; in the second only its shown step is read
 * and ended. storyEnd(), battle() and home() are the shared pieces, each starting on the screen
 * the one before it left.
 */
#include "StoryRoad.h"

#include "BattlePlayer.h"
#include "HostInput.h"
#include "HostTouch.h"
#include "QuestMapRoad.h"
#include "ResultRoad.h"
#include "StoryFiles.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvStoryStepper.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvDramaSceneLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Node.h"
#include "eng/sched/Scheduler.h"
#include "eng/storage/Settings.h"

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

// Four significant digits without trailing zeros: 1.0 becomes "1" and 1.25 stays "1.25".
std::string scale(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

// Depth first, the node itself before its children. A null node gives null, so that a missing
// running scene simply counts as no story.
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
    // Three seconds make 180 frames. A frame runs before each look at NEXT, so that a tap just
    // made has had one frame to take effect.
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
    return StoryFiles::publish(docRoot, kStory, {"STORY_0012.ccbi"}, packageData);
}

bool StoryRoad::battle() {
    // The stage's battle, played to its result.
    BattlePlayer::seedBoard(kStage, 11, 2);
    const BattlePlayer::Hands hands = input_.battleHands();
    BattlePlayer player(hands, [](const std::string& line) { say("battle: " + line); });
    const BattlePlayer::Summary s = player.play(600);
    char line[160];
    std::snprintf(line, sizeof line, "the battle of stage %d: %s, waves %d, turns %d", kStage,
                  BattlePlayer::outcomeName(s.outcome), s.waves, s.turns);
    say(line);
    // Evaluated left to right: the result's screens are walked only after a cleared battle that
    // did end on the result scene.
    return s.outcome == BattlePlayer::Outcome::Cleared && s.sceneAfter == SCENE_RESULT &&
           ResultRoad(input_).play();
}

bool StoryRoad::play() {
    HostTouch finger(input_);
    // The quest map's battle start left the story update scene fetching the story's files from the
    // content server, on the transport that answers frame by frame.
    struct NormalTransport {
        // Done in a destructor because play() has many returns, and the roads after it are to find
        // the client without the frame-by-frame transport on each of them.
        ~NormalTransport() { eng::HttpClient::getInstance()->setTransport(nullptr); }
    } normal;
    const auto sceneType = [] { return kvSceneChangeMgr::instance()->getCurrentSceneType(); };
    say("story update of story " + std::to_string(kStory) + " for stage " + std::to_string(kStage) +
        ", scene " + std::to_string(sceneType()));
    // A story told before the stage plays first; one told after it follows the battle's result.
    if (!HostTouch::waitFor(
            "the story player or the battle",
            [&] { return sceneType() == SCENE_DRAMA || sceneType() == SCENE_BATTLE; }, 10)) {
        say("the story update went nowhere (scene " + std::to_string(sceneType()) +
            (kvPopUpMgr::instance()->isPopup() ? ", a popup" : "") + ")");
        return false;
    }
    // A story told after its stage follows the battle's result.
    const bool after = sceneType() == SCENE_BATTLE;
    // Kept from before the battle, because the scene type will have moved on by the time the
    // choice is needed again below.
    if (after) {
        say("the battle comes first, the story after its result");
        if (!battle())
            return false;
        if (!HostTouch::waitFor(
                "the story after the result", [&] { return sceneType() == SCENE_DRAMA; }, 5))
            return false;
    }
    kvDramaSceneLayer* layer = nullptr;
    // The scene type can change before the layer is found in the running scene, so this is a wait
    // of its own; its condition also stores the layer it finds.
    if (!HostTouch::waitFor(
            "the story player", [&] { return (layer = storyLayer()) != nullptr; }, 2))
        return false;
    // Keeps the layer alive to the end of play(), since the raw pointer is used further on while
    // taps may change the scene.
    eng::RefPtr<kvDramaSceneLayer> held(layer);
    say("story player: \"" + layer->getChapterNumber() + "\" \"" + layer->getChapterTitle() + "\"");
    if (!waitForStep(layer, 3))
        return false;
    sayStep(layer);
    // A story after the battle skips the stepping below; the tap in storyEnd() has to end it from
    // the step now shown.
    if (after)
        return storyEnd(finger, layer) && home(finger);

    if (!finger.tapAt(layer, "the story screen", kScreen))
        return false;
    // From here on a wait that runs out does not fail the road; the step line logged next shows
    // where the story stood.
    waitForStep(layer, 3);
    sayStep(layer);
    if (!finger.tap(layer->getPrevButton(), "PREV"))
        return false;
    say("PREV: step 2 backwards");
    waitForStep(layer, 3);
    sayStep(layer);

    // A held touch: the steps chain by themselves while the speed rises every half second.
    const int id = finger.hold(layer, "the story screen", kScreen);
    // A zero id means that the touch was not placed, so there would be nothing to lift later.
    if (!id)
        return false;
    float last = timeScale();
    std::string scales = scale(last);
    // 90 frames are the 1.5 s named in the log line. Only changes are noted: scales of 1, 1, 2, 2
    // come out as "1 2".
    for (int frame = 0; frame < 90; ++frame) {
        HostInput::frame();
        if (timeScale() != last) {
            last = timeScale();
            scales += " " + scale(last);
        }
    }
    // The id from hold() is needed here; without this the finger would stay down through the taps
    // below.
    input_.up(id, kScreen);
    say("held for 1.5 s: time scale " + scales + "; step " +
        std::to_string(layer->getStepper()->currentStep()) + " playing");
    // A new list for the time after the release, starting from the scale the hold ended with.
    scales = scale(timeScale());
    // Lets the step that was playing at the release run out, for at most 240 frames, or four
    // seconds.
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
    // The list spans both loops above: the frames until the step was done and the 150 after it.
    say("released: time scale " + scales);

    if (!finger.tap(layer->getSkipButton(), "SKIP"))
        return false;
    say("SKIP: time scale " + scale(timeScale()));
    // A longer limit than for a single step: 600 frames instead of 180.
    waitForStep(layer, 10);
    sayStep(layer);
    say("time scale " + scale(timeScale()));

    // The story's end has to lead into the battle, and the menu bar's home button is tapped once
    // the result's screens are done.
    return storyEnd(finger, layer) && battle() && home(finger);
}

// Needs the story on its last step. Any scene other than the story player counts as the end, so a
// wrong destination only shows in the log line here or in the step that follows.
bool StoryRoad::storyEnd(HostTouch& finger, kvDramaSceneLayer* layer) {
    const auto sceneType = [] { return kvSceneChangeMgr::instance()->getCurrentSceneType(); };
    if (!finger.tapAt(layer, "the story screen", kScreen))
        return false;
    if (!HostTouch::waitFor(
            "the story's end", [&] { return sceneType() != SCENE_DRAMA; }, 2))
        return false;
    HostInput::frames(0.4);
    say("the end: scene " + std::to_string(sceneType()) + ", story timing " +
        std::to_string(kvUserStatus::Instance()->storyPhase) + ", time scale " + scale(timeScale()));
    return true;
}

bool StoryRoad::home(HostTouch& finger) {
    // The next roads start from home.
    if (!finger.tap("BTN_HOME_GCB") ||
        !HostTouch::waitFor(
            "the home screen",
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_HOME; }, 3))
        return false;
    HostInput::frames(0.5);
    return true;
}
