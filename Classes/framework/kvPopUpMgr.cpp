/*
 * Opens popup layouts over the current scene and keeps at most one, in current_. The working order
 * is cleanup, show, then delegates and texts: showing does nothing while a popup is open, and
 * delegates and texts are dropped when none is. s_ShowPopup and s_ZeltErrorPopup run that whole
 * order; code that uses the manager directly has to keep to it. A popup's id is its row in
 * kPopups, which gives the layout file and the root's class name.
 */
#include "framework/kvPopUpMgr.h"

#include "framework/TextUtil.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"

#include <boost/format.hpp>

namespace {

// The position is the id: the first row is 0 and POPUP_ERROR_YESNO is 36, so a row put in the
// middle shifts every later popup. One row too many fails to compile, but a missing one only
// leaves a null entry at the end. Rows 14 and 15 are empty on purpose to hold their numbers.
const kvPopUpMgr::Entry kPopups[POPUP_TYPE_COUNT] = {
    {"POPUP_CONTENTS_OK.ccbi", "kvCommonPopupLayer"},
    {"POPUP_CONTENTS_YESNO.ccbi", "kvCommonPopupLayer"},
    {"POPUP_NICKNAME.ccbi", "kvCommonPopupLayer"},
    {"POPUP_CARD_DETAIL.ccbi", "POPUP_CARD_DETAIL_LAYER"},
    {"POPUP_CARD_DROPMENU.ccbi", "POPUP_CARD_DROPMENU_LAYER"},
    {"POPUP_FULL_CARDSLOT.ccbi", "POPUP_CARD_FULL_LAYER"},
    {"POPUP_SKILL_USE.ccbi", "POPUP_SKILL_USE_LAYER"},
    {"POPUP_STAMINA_LESS.ccbi", "kvCommonPopupLayer"},
    {"POPUP_CONTENTS_OK.ccbi", "kvCommonPopupLayer"},
    {"POPUP_MAIL_DETAIL.ccbi", "POPUP_MAIL_DETAIL_LAYER"},
    {"POPUP_BATTLE_MENU.ccbi", "POPUP_BATTLE_MENU_LAYER"},
    {"POPUP_GAMEOVER.ccbi", "POPUP_GAMEOVER_LAYER"},
    {"POPUP_NOTICE_OK.ccbi", "POPUP_NOTICE_OK_LAYER"},
    {"POPUP_FPOINT_INFO.ccbi", "POPUP_FPOINT_INFO_LAYER"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"POPUP_INVITE_REWARD.ccbi", "POPUP_INVITE_REWARD_LAYER"},
    {"POPUP_ATTEND_REWARD.ccbi", "POPUP_ATTEND_REWARD_LAYER"},
    {"POPUP_EVENT_BANNER.ccbi", "POPUP_EVENT_BANNER_LAYER"},
    {"POPUP_SAREA_REWARD.ccbi", "POPUP_SAREA_REWARD_LAYER"},
    {"POPUP_WEB_VIEW.ccbi", "POPUP_WEB_VIEW_LAYER"},
    {"POPUP_VOZ_ITEMS.ccbi", "POPUP_VOZ_ITEMS_LAYER"},
    {"POPUP_INQUIRY.ccbi", "POPUP_INQUIRY_LAYER"},
    {"POPUP_TERMS.ccbi", "POPUP_TERMS_LAYER"},
    {"POPUP_MAINTENANCE_OK.ccbi", "POPUP_MAINTENANCE_OK_LAYER"},
    {"POPUP_TRANSFER_INFO.ccbi", "POPUP_TRANSFER_INFO_LAYER"},
    {"POPUP_TRANSFER_SETUP.ccbi", "POPUP_TRANSFER_SETUP_LAYER"},
    {"POPUP_TRANSFER_ADVICE.ccbi", "POPUP_TRANSFER_ADVICE_LAYER"},
    {"POPUP_TRANSFER_INPUT.ccbi", "POPUP_TRANSFER_INPUT_LAYER"},
    {"POPUP_TRANSFER_OUTPUT.ccbi", "POPUP_TRANSFER_OUTPUT_LAYER"},
    {"POPUP_NONAGE_CHECK.ccbi", "POPUP_NONAGE_CHECK_LAYER"},
    {"POPUP_NONAGE_INPUT.ccbi", "POPUP_NONAGEINPUT_LAYER"},
    {"POPUP_NONAGE_GUIDE.ccbi", "kvCommonPopupLayer"},
    {"POPUP_FRIEND_REQUEST.ccbi", "POPUP_FRIEND_REQUEST_LAYER"},
    {"POPUP_POSTING.ccbi", "POPUP_POSTING_LAYER"},
    {"POPUP_POSTING_FIRST.ccbi", "POPUP_POSTING_FIRST_LAYER"},
    {"POPUP_ERROR_YESNO.ccbi", "kvCommonPopupLayer"},
    {"POPUP_CLIENT_UPDATE.ccbi", "POPUP_CLIENT_UPDATE_LAYER"},
};

constexpr int kPopupZOrder = 10000;

// The switcher's last scene comes first because during a fade the running scene is the transition,
// which has no root layer to offer. The running scene serves when the switcher has made no change
// yet; null when neither gives a scene.
eng::Node* popupParent() {
    kvCCBIScene* scene = kvSceneChangeMgr::instance()->getLastScene();
    if (!scene)
        scene = dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene());
    return scene ? scene->getRootLayer() : nullptr;
}

} // namespace

// Ids -1 and 38 give null, 0 and 37 are the ends of the range. Ids 14 and 15 give an entry whose
// file is null, so callers have to test both.
const kvPopUpMgr::Entry* kvPopUpMgr::entry(int type) {
    if (type < 0 || type >= POPUP_TYPE_COUNT)
        return nullptr;
    return &kPopups[type];
}

kvPopUpMgr* kvPopUpMgr::instance() {
    static kvPopUpMgr* s = new kvPopUpMgr();
    return s;
}

// Fails silently; a caller learns the outcome from getCurrentPopup(). An open popup stays,
// whatever type is asked for, and the selector is ignored.
void kvPopUpMgr::showPopUp(int type, eng::SEL_CallFunc) {
    if (current_)
        return;
    eng::Node* parent = popupParent();
    const Entry* e = entry(type);
    if (!parent || !e || !e->file)
        return;
    current_ = addLayerFromCCBIReader<kvCommonPopupLayer>(e->file, parent, e->rootName, true, nullptr, true,
                                                          nullptr);
    // Nothing was loaded: current_ is null again, and the delegate and text calls that follow do
    // nothing.
    if (!current_)
        return;
    eng::Log::emit("popup", "open " + std::to_string(type) + " " + e->file);
    if (eng::AnimationManager* manager = current_->getAnimationManager())
        manager->runAnimationsForSequenceNamed("OPEN");
    current_->setZOrder(kPopupZOrder);
}

// The delegate goes to whichever popup is open; type is only held against the highest id. Call it
// straight after the matching showPopUp.
void kvPopUpMgr::setPopupDelegate(int type, int button, eng::Ref* target, eng::SEL_CallFunc selector) {
    if (type > POPUP_CLIENT_UPDATE || !current_)
        return;
    current_->registerDelegate(button, target, selector);
}

void kvPopUpMgr::setPopupEditTextString(std::string* target) {
    if (current_)
        current_->setEditTextString(target);
}

void kvPopUpMgr::cleanupPopup() {
    if (!current_)
        return;
    kvCommonPopupLayer* popup = current_;
    // Cleared before the removal, so that code run while the popup is torn down already sees no
    // popup, and its forget() call finds nothing to clear.
    current_ = nullptr;
    popup->unregisterTouch();
    popup->removeFromParentAndCleanup(true);
    eng::Log::emit("popup", "closed");
}

// With target and confirm, a cancel selector picks the yes/no layout (1) and its absence the OK
// layout (0). Without target or confirm the OK layout opens with no delegates, and cancel is
// ignored. Returns null when nothing could be opened.
kvCommonPopupLayer* s_ShowPopup(const char* contents, const char* title, eng::Ref* target,
                                eng::SEL_CallFunc confirm, eng::SEL_CallFunc cancel) {
    kvPopUpMgr* mgr = kvPopUpMgr::instance();
    mgr->cleanupPopup();
    if (target && confirm) {
        int type = cancel ? POPUP_CONTENTS_YESNO : POPUP_CONTENTS_OK;
        mgr->showPopUp(type);
        mgr->setPopupDelegate(type, POPUP_BTN_CONFIRM, target, confirm);
        if (cancel)
            mgr->setPopupDelegate(type, POPUP_BTN_CANCEL, target, cancel);
    } else {
        mgr->showPopUp(POPUP_CONTENTS_OK);
    }
    kvCommonPopupLayer* popup = mgr->getCurrentPopup();
    if (popup) {
        eng::Log::emit("popup", std::string("title \"") + (title ? title : "") + "\", contents \"" +
                                    (contents ? contents : "") + "\"");
        // A null text becomes an empty one, since a std::string must not be built from a null
        // pointer.
        popup->setText(POPUP_LABEL_TITLE, title ? title : "");
        popup->setText(POPUP_LABEL_CONTENTS, contents ? contents : "");
    }
    return popup;
}

void s_ZeltErrorPopup(int code, std::string title, eng::Ref* target, eng::SEL_CallFunc confirm,
                      eng::SEL_CallFunc cancel) {
    std::string message = formatNumberText(kvSqlite3Mgr::sharedInstance()->getZeltErrorTable(code), code);
    kvPopUpMgr* mgr = kvPopUpMgr::instance();
    // Close what is open, so that the error never takes over another popup's texts and buttons.
    mgr->cleanupPopup();
    // The yes/no layout is used even without a cancel selector; its cancel button then gets no
    // delegate.
    mgr->showPopUp(POPUP_ERROR_YESNO);
    mgr->setPopupDelegate(POPUP_ERROR_YESNO, POPUP_BTN_CONFIRM, target, confirm);
    if (cancel)
        mgr->setPopupDelegate(POPUP_ERROR_YESNO, POPUP_BTN_CANCEL, target, cancel);
    if (kvCommonPopupLayer* popup = mgr->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, title);
        popup->setText(POPUP_LABEL_CONTENTS, message);
    }
}

// Does nothing when no popup is open.
void s_ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}

bool s_IsPopup() {
    return kvPopUpMgr::instance()->isPopup();
}
