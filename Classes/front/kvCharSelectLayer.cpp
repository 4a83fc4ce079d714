/*
 * Runs the hero selection screen. The layout's buttons are bound by name to open, cancel and
 * confirm handlers; open and cancel play a timeline, and confirming either changes the scene or
 * shows a message. The busy_ flag ties them together: it is set when a timeline starts, cleared
 * when one ends, and while it is set presses are ignored.
 */
#include "front/kvCharSelectLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/MenuItem.h"

#include <strings.h>

#include <string>

kvCharSelectLayer* kvCharSelectLayer::create() {
    auto* layer = new kvCharSelectLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvCharSelectLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (name && strcasecmp(name, "BTN_CHA_SELECT_GC2S") == 0) {
        // The second hero cannot be chosen yet.
        if ((ziveduConfirm_ = dynamic_cast<eng::MenuItem*>(node)))
            ziveduConfirm_->setEnabled(false);
        return ziveduConfirm_ != nullptr;
    }
    return false;
}

eng::SEL_MenuHandler kvCharSelectLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    // Unlike the member name above, selector names are compared with exact case. An unknown name
    // resolves to nullptr.
    const std::string selector = name;
    if (selector == "CHA1_SELECT_GCM")
        return eng_menu_selector(kvCharSelectLayer::dazoSelected);
    if (selector == "CHA2_SELECT_GCM")
        return eng_menu_selector(kvCharSelectLayer::ziveduSelected);
    if (selector == "CHA_CANCEL_GC1S")
        return eng_menu_selector(kvCharSelectLayer::dazoCanceled);
    if (selector == "CHA_CANCEL_GC2S")
        return eng_menu_selector(kvCharSelectLayer::ziveduCanceled);
    if (selector == "CHA_SELECT_GC1S")
        return eng_menu_selector(kvCharSelectLayer::dazoConfirmed);
    if (selector == "CHA_SELECT_GC2S")
        return eng_menu_selector(kvCharSelectLayer::ziveduConfirmed);
    return nullptr;
}

void kvCharSelectLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_OPENING.mp3", true);
}

void kvCharSelectLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    // The name is not checked, so the end of any timeline unlocks the buttons.
    busy_ = false;
}

// Presses during a running timeline are dropped, not queued, and make no sound. Without this an
// open could be cut short by a close.
void kvCharSelectLayer::runTimeline(const char* name, int effect) {
    if (busy_)
        return;
    runAnimation(name);
    busy_ = true;
    kvSoundMgr::instance()->playSE(static_cast<SE_TYPE>(effect), false);
}

void kvCharSelectLayer::dazoSelected(eng::Ref*) {
    runTimeline("CHA1_OPEN", SE_CHARACTER_SELECT);
}
void kvCharSelectLayer::ziveduSelected(eng::Ref*) {
    runTimeline("CHA2_OPEN", SE_CHARACTER_SELECT);
}
void kvCharSelectLayer::dazoCanceled(eng::Ref*) {
    runTimeline("CHA1_CLOSE", SE_OK);
}
void kvCharSelectLayer::ziveduCanceled(eng::Ref*) {
    runTimeline("CHA2_CLOSE", SE_OK);
}

void kvCharSelectLayer::dazoConfirmed(eng::Ref*) {
    // A confirm during the open or close timeline is ignored, so the scene cannot change halfway
    // through it.
    if (busy_)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    chosen_ = HEROTYPE_DAZO;
    gotoNextScene();
}

void kvCharSelectLayer::ziveduConfirmed(eng::Ref*) {
    if (busy_)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The choice is recorded, but only a message follows; this path does not call gotoNextScene.
    chosen_ = HEROTYPE_ZIVEDU;
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_CONTENTS_OK);
    // The text can be set only after showPopUp, when there is a current popup to receive it.
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup())
        popup->setText(POPUP_LABEL_CONTENTS,
                       kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_POPUP_ZIVEDU"));
}

void kvCharSelectLayer::gotoNextScene() {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    // The parameter 1 is the dialogue number with which the tutorial scene opens. Another choice
    // goes to the home scene without a parameter.
    if (chosen_ == HEROTYPE_DAZO)
        scenes->changeScene(SCENE_TUTORIAL, kvSceneLoads::intParam(1), true, 0.2f, false);
    else
        scenes->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}
