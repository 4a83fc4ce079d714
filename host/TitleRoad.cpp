/*
 * Opens the title scene with the terms already agreed in the settings, taps the start button and
 * then watches frame by frame for the home scene. The run ends with false when no title layer is
 * found, the tap fails, a popup opens or the frames run out. Progress is logged under "title".
 */
#include "TitleRoad.h"
#include "HostTouch.h"

#include "HostInput.h"

#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvTitleLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Scene.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <functional>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("title", text);
}

// Depth-first search that returns the first title layer met, or null when the subtree has none; a
// null node is accepted, so a missing running scene is simply "not found".
kvTitleLayer* findTitle(eng::Node* node) {
    if (!node)
        return nullptr;
    if (auto* title = dynamic_cast<kvTitleLayer*>(node))
        return title;
    for (eng::Node* child : node->getChildren())
        if (kvTitleLayer* found = findTitle(child))
            return found;
    return nullptr;
}

} // namespace

bool TitleRoad::play() {
    eng::Settings* settings = eng::Settings::getInstance();
    // This device agreed to the terms before.
    settings->setBoolForKey("AGREE_NOTICE_1", true);
    settings->setIntegerForKey("godessType", 1);
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    scenes->startTitleScene();
    HostInput::frames(0.5);
    kvTitleLayer* title = findTitle(eng::Director::instance()->getRunningScene());
    if (!title) {
        say("the title did not open");
        return false;
    }
    say("title shown: game id " + settings->getStringForKey("UniqueID", "0") + ", version " +
        settings->getStringForKey("version", "2.6.0") + ", start button " +
        (title->buttonsEnabled() ? "enabled" : "disabled"));
    say("tap the start button");
    if (!HostTouch(input_).tap(title->getStartButton(), "the start button"))
        return false;
    HostInput::frame();
    say("start button " + std::string(title->buttonsEnabled() ? "enabled" : "disabled"));
    // Taken before the loop so that a state is logged when it changes, not on every frame.
    int lastState = title->getTitleState();
    bool home = false;
    // At most 600 frames, ten seconds at 60 frames a second.
    for (int frame = 0; frame < 60 * 10 && !home; ++frame) {
        HostInput::frame();
        if (title->getTitleState() != lastState) {
            lastState = title->getTitleState();
            say("sign-in state " + std::to_string(lastState));
        }
        // A popup here counts as failure: its text is logged, or an empty text if it has no label,
        // and the wait ends at once.
        if (kvPopUpMgr::instance()->isPopup()) {
            kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
            say("popup: " + (popup->getContentsLabel() ? popup->getContentsLabel()->getString() : ""));
            return false;
        }
        home = scenes->getCurrentSceneType() == SCENE_HOME;
    }
    say(home ? "the touch timeline ended: the home screen" : "the title did not reach the home screen");
    HostInput::frames(0.3);
    return home;
}
