/*
 * Drives the screens by changing scenes and tapping popup buttons, then stepping the virtual clock
 * by hand so that what was started can play out. The layer and popup getters look up the current
 * object on each call, so a pointer kept across a scene change may be out of date.
 */
#include "HomeEnv.h"

#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvHomeLayer.h"
#include "front/kvHomeScene.h"
#include "front/kvMenuBarLayer.h"

#include "eng/node/MenuItem.h"

#include <gtest/gtest.h>

#include <utility>

HomeEnv::HomeEnv(HarnessConfig config) : ScreenEnv(std::move(config)) {
    startFirstScene();
}

void HomeEnv::login(const std::map<std::string, std::string>& answers) {
    signIn(fixturesWith(answers), true);
}

void HomeEnv::goTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, true);
    // Outlasts the 0.2 s fade.
    harness.advance(0.3);
}

void HomeEnv::enterHome() {
    goTo(SCENE_HOME);
    // With the 0.3 s stepped in goTo this makes 0.55 s.
    harness.advance(0.25); // the entry timeline is 0.5 s long
}

// Null while another scene is running.
kvHomeLayer* HomeEnv::home() const {
    auto* scene = dynamic_cast<kvHomeScene*>(harness.runningScene());
    return scene ? scene->getLayer() : nullptr;
}

kvMenuBarLayer* HomeEnv::bar() const {
    return harness.findFirst<kvMenuBarLayer>();
}

kvCommonPopupLayer* HomeEnv::popup() const {
    return kvPopUpMgr::instance()->getCurrentPopup();
}

void HomeEnv::tapYes() {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(popup(), nullptr);
    harness.advance(0.5); // its buttons work once "OPEN" has ended
    harness.tapNode(popup()->getYesButton());
    // Short enough that a test can still see the progress overlay of a request the tap started.
    harness.advance(0.05);
}

void HomeEnv::tapNo() {
    ASSERT_NE(popup(), nullptr);
    harness.advance(0.5);
    harness.tapNode(popup()->getNoButton());
    harness.advance(0.05);
}

bool HomeEnv::waitForPopup(double seconds) {
    // An older popup still open also counts, so close it first.
    return harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, seconds);
}
