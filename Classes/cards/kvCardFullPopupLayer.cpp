/*
 * Runs the four buttons of the full-box popup and the card reload behind two of them. The extend
 * button goes straight to the shop, while the reinforce and sell buttons store a target scene,
 * show the progress and let network_updateCardInfo change to it once the cards have loaded. A
 * failed load opens an error popup instead, whose callbacks land in cbGoBackScreen or
 * closePopupMenu. The popup is reference counted, and pendingAnswer holds the extra reference that
 * keeps it alive for those callbacks.
 */
#include "cards/kvCardFullPopupLayer.h"

#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvHomeLayer.h"
#include "front/kvHomeScene.h"
#include "platform/kvJavaBridge.h"

#include "eng/base/Ref.h"
#include "eng/director/Director.h"

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// The error popup's buttons call back into a popup that is already closed: it stays alive until
// they have answered.
eng::RefPtr<kvCardFullPopupLayer>& pendingAnswer() {
    static eng::RefPtr<kvCardFullPopupLayer> popup;
    return popup;
}

} // namespace

kvCardFullPopupLayer* kvCardFullPopupLayer::create() {
    auto* layer = new kvCardFullPopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::SEL_MenuHandler kvCardFullPopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Names are compared exactly, case included; a null or unlisted name goes on to the base
    // class.
    static const struct {
        const char* name;
        eng::SEL_MenuHandler handler;
    } entries[] = {
        {"YES_POPUP", eng_menu_selector(kvCardFullPopupLayer::pressedExtendBtn)},
        {"NO_POPUP", eng_menu_selector(kvCardFullPopupLayer::pressedReinforceBtn)},
        {"SUB_POPUP", eng_menu_selector(kvCardFullPopupLayer::pressedSellBtn)},
        {"SUB2_POPUP", eng_menu_selector(kvCardFullPopupLayer::pressedEndBtn)},
    };
    if (name)
        for (const auto& e : entries)
            if (std::string(name) == e.name)
                return e.handler;
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvCardFullPopupLayer::setText(int, std::string) {}

void kvCardFullPopupLayer::closeSelf() {
    // cleanupPopup takes no popup to close, so the test keeps this one from closing another that
    // has become current.
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    if (popups->getCurrentPopup() == this)
        popups->cleanupPopup();
}

void kvCardFullPopupLayer::pressedExtendBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Static because changeScene gets its address, and the value is read after this function has
    // returned.
    static int shopTab = 1; // the card-slot tab; read by the shop when it loads
    kvSceneChangeMgr::instance()->changeScene(SCENE_ITEM_SHOP, &shopTab, true, kFade, false);
    closeSelf();
}

void kvCardFullPopupLayer::pressedReinforceBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    TryToUpdateCardInfo();
    // Set in time although it follows the scheduling: the delayed step reads it kStepDelay later.
    m_targetScene = SCENE_CONS;
}

void kvCardFullPopupLayer::pressedSellBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    TryToUpdateCardInfo();
    m_targetScene = SCENE_SELL;
}

void kvCardFullPopupLayer::pressedEndBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    closeSelf();
}

void kvCardFullPopupLayer::TryToUpdateCardInfo() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // The delay gives the progress a chance to be drawn before the network call starts.
    scheduleOnce(eng_schedule_selector(kvCardFullPopupLayer::network_updateCardInfo), kStepDelay);
}

void kvCardFullPopupLayer::network_updateCardInfo(float) {
    // Keeps the popup alive to the end of this step, whatever the calls below close or release.
    eng::RefPtr<kvCardFullPopupLayer> keep(this);
    const bool loaded = kvUserStatus::Instance()->initCardFromNetwork();
    hideProgress();
    if (loaded) {
        kvSceneChangeMgr::instance()->changeScene(m_targetScene, nullptr, true, kFade, false);
        closeSelf();
        return;
    }
    // Must come before s_ShowPopup, which closes this popup and could otherwise drop its last
    // reference while the callbacks still point at it.
    pendingAnswer() = this;
    // A non-zero last code picks the relogin text and the way home; zero picks the network-fail
    // text, whose button only drops the held reference.
    const bool answered = kvNetworkSender::Instance()->getLastResultCode() != 0;
    // Opening the error popup closes this one.
    s_ShowPopup(label(answered ? "LAB_NETWORK_RELOGIN_DESC" : "LAB_NETWORK_FAIL_DESC").c_str(),
                label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                answered ? eng_callfunc_selector(kvCardFullPopupLayer::cbGoBackScreen)
                         : eng_callfunc_selector(kvCardFullPopupLayer::closePopupMenu),
                nullptr);
}

void kvCardFullPopupLayer::cbGoBackScreen() {
    // Clearing pendingAnswer below may drop the last other reference, so this one holds the popup
    // until the function ends.
    eng::RefPtr<kvCardFullPopupLayer> keep(this);
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    auto* home = dynamic_cast<kvHomeScene*>(eng::Director::instance()->getRunningScene());
    // With the home scene already running, its opening animation is replayed instead of loading
    // the scene again.
    if (scenes->getCurrentSceneType() == SCENE_HOME && home && home->getLayer()) {
        home->getLayer()->runAnimation("ANI_START");
    } else {
        kvSoundMgr::instance()->stopBGM();
        scenes->changeScene(SCENE_HOME, nullptr, true, kFade, false);
    }
    closeSelf();
    if (pendingAnswer().get() == this)
        pendingAnswer() = nullptr;
}

void kvCardFullPopupLayer::closePopupMenu() {
    if (pendingAnswer().get() == this)
        pendingAnswer() = nullptr;
}
