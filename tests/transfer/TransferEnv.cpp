/*
 * Carries out the steps shared by the transfer tests: preparing stored state, changing scenes,
 * typing into boxes and answering popups. Actions that need time to take effect also step the
 * harness, so a test can check the result directly. The popup manager, keyboard and sound manager
 * are shared instances, so they are put in order around each test.
 */
#include "TransferEnv.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/director/Director.h"
#include "eng/input/Keyboard.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/Settings.h"
#include "eng/ui/EditBox.h"

#include <algorithm>

void TransferEnv::SetUp() {
    settings = eng::Settings::getInstance();
    settings->setBoolForKey("AGREE_NOTICE_1", true);
    // The sound manager outlives a test: its switches and recent plays start afresh.
    kvSoundMgr::instance()->initSoundMgr();
}

void TransferEnv::TearDown() {
    kvPopUpMgr::instance()->cleanupPopup();
    // A box still being edited would otherwise leave the keyboard open for the next test.
    eng::Keyboard::instance().close(true);
}

void TransferEnv::openScene(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, false, 0, true);
    harness.step(2);
    // A change without a fade leaves the touches off.
    eng::Director::instance()->getTouchDispatcher()->setDispatchEvents(true);
    // Gives the scene time to settle, so timers shorter than 0.3 s have already fired when this
    // returns.
    harness.advance(0.3);
}

kvCommonPopupLayer* TransferEnv::currentPopup() {
    return kvPopUpMgr::instance()->getCurrentPopup();
}

std::string TransferEnv::label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

int TransferEnv::count(const std::string& request) const {
    // Matches whole entries, so "payment.registerAge(true)" does not count the "(false)" requests.
    const auto& r = tessel.requests();
    return static_cast<int>(std::count(r.begin(), r.end(), request));
}

void TransferEnv::type(const std::string& text, bool pressReturn) {
    eng::Keyboard& keyboard = eng::Keyboard::instance();
    ASSERT_TRUE(keyboard.isOpen());
    if (!text.empty())
        keyboard.type(text);
    if (pressReturn)
        keyboard.pressReturn();
}

bool TransferEnv::keyboardOn(const eng::EditBox* box) const {
    return box && eng::Keyboard::instance().getOpenBox() == box;
}

void TransferEnv::pressYes() {
    kvCommonPopupLayer* p = currentPopup();
    ASSERT_NE(p, nullptr);
    // The popup's own button is passed as the sender, as in a real press.
    p->pressedConfirmBtn(p->getYesButton());
    harness.step();
}

void TransferEnv::pressNo() {
    kvCommonPopupLayer* p = currentPopup();
    ASSERT_NE(p, nullptr);
    p->pressedCancelBtn(p->getNoButton());
    harness.step();
}
