/*
 * Handles the menu of miscellaneous pages. The layout's button names are looked up in a table of
 * handlers, which change the scene, open a web page or show a message that the feature is not
 * available. Each time the layer is entered it also checks shortly afterwards whether the player
 * must log in again.
 */
#include "front/kvETCLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/node/TextLabel.h"

#include <strings.h>

#include <string>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvETCLayer* kvETCLayer::create() {
    auto* layer = new kvETCLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvETCLayer::kvETCLayer() : kvReloginMgr(this, nullptr) {}

bool kvETCLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (name && strcasecmp(name, "LAB_TITLE_SE") == 0) {
        // The title is filled in as soon as its node is bound; a node that is not a text label
        // counts as not assigned.
        if ((title_ = dynamic_cast<eng::TextLabel*>(node)))
            title_->setString(label("LAB_ETC_NAME"));
        return title_ != nullptr;
    }
    return false;
}

eng::SEL_MenuHandler kvETCLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    // The table is static, so it is built on the first call and reused. A new button needs a row
    // here as well as a handler.
    static const LayoutBinding::Selector rows[] = {
        {"NOTICE_GEM", eng_menu_selector(kvETCLayer::pressedNoticeBtn)},
        {"FRIEND_GEM", eng_menu_selector(kvETCLayer::pressedFriendBtn)},
        {"OPTION_GEM", eng_menu_selector(kvETCLayer::pressedOptionBtn)},
        {"SCENARIO_GEM", eng_menu_selector(kvETCLayer::pressedStoryBtn)},
        {"TUTORIAL_GEM", eng_menu_selector(kvETCLayer::pressedTutorialReviewBtn)},
        {"BACK_GEM", eng_menu_selector(kvETCLayer::pressedBackBtn)},
        {"LICENSE_GEM", eng_menu_selector(kvETCLayer::pressedLicenseBtn)},
        {"CREDIT_GEM", eng_menu_selector(kvETCLayer::pressedCreditBtn)},
        {"SHOP_GEM", eng_menu_selector(kvETCLayer::pressedCashShopBtn)},
        {"HELP_GEM", eng_menu_selector(kvETCLayer::pressedHelpBtn)},
        {"COLLECTION_GEM", eng_menu_selector(kvETCLayer::pressedCardCBtn)},
    };
    return LayoutBinding::findSelector(rows, name);
}

void kvETCLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
}

void kvETCLayer::onEnter() {
    kvCCBLayer::onEnter();
    // The check runs once, 0.1 seconds after entering, so it happens outside onEnter itself and
    // again on each later entry.
    scheduleOnce(eng_schedule_selector(kvETCLayer::CheckRelogin), 0.1f);
}

void kvETCLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

// Shared by the handlers that lead to another scene: the sound comes first, then the change
// without a scene parameter. The effect is passed as an int and cast back to SE_TYPE.
void kvETCLayer::changeTo(int scene, int effect) {
    kvSoundMgr::instance()->playSE(static_cast<SE_TYPE>(effect), false);
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, false);
}

void kvETCLayer::pressedNoticeBtn(eng::Ref*) {
    changeTo(SCENE_NOTICE, SE_OK);
}
void kvETCLayer::pressedFriendBtn(eng::Ref*) {
    changeTo(SCENE_FRIEND_LIST, SE_OK);
}
void kvETCLayer::pressedOptionBtn(eng::Ref*) {
    changeTo(SCENE_OPTION, SE_OK);
}
void kvETCLayer::pressedStoryBtn(eng::Ref*) {
    changeTo(SCENE_SCENARIO_REVIEW, SE_OK);
}
void kvETCLayer::pressedTutorialReviewBtn(eng::Ref*) {
    changeTo(SCENE_TUTORIAL_REVIEW, SE_OK);
}
void kvETCLayer::pressedBackBtn(eng::Ref*) {
    // Back leads to the home scene, whichever scene was shown before, and is the one change here
    // with the back sound.
    changeTo(SCENE_HOME, SE_BACK);
}

void kvETCLayer::pressedLicenseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvUserStatus* user = kvUserStatus::Instance();
    // showPopUp takes only the popup's number, so the address and the kind of link are left in the
    // shared user status before it is called.
    user->webPageAddress = kvDeploymentConfig::instance()->getLicensePage();
    user->setWebViewToLink(kvWebviewPopupLayer::LINK_LICENCE);
    kvPopUpMgr::instance()->showPopUp(POPUP_WEB_VIEW);
}

void kvETCLayer::pressedCreditBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // This opens the community page from the configuration through the platform; it does not
    // change to the credits scene.
    showOpenUrl(kvDeploymentConfig::instance()->getCommunityPage().c_str());
}

// Common answer of the shop, help and collection buttons: a buzz instead of the OK sound, then a
// one-button popup. No scene changes, so the menu stays as it was.
void kvETCLayer::showNotAvailable() {
    kvSoundMgr::instance()->playSE(SE_BUZZ, false);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_CONTENTS_OK);
    // The label belongs to the popup just shown, so it is looked up afterwards and skipped if
    // there is none.
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup())
        popup->setText(POPUP_LABEL_CONTENTS, label("LAB_POPUP_NOT_DEFINED"));
}

void kvETCLayer::pressedCashShopBtn(eng::Ref*) {
    showNotAvailable();
}
void kvETCLayer::pressedHelpBtn(eng::Ref*) {
    showNotAvailable();
}
void kvETCLayer::pressedCardCBtn(eng::Ref*) {
    showNotAvailable();
}
