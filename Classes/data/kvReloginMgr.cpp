/*
 * Leads a player back to the title once the game day has changed. A screen asks NeedRelogin and
 * then calls ShowReloginPopup, whose confirm button calls back through a small reference-counted
 * target into cbGotoLogin. That target can outlive the manager, so the two are unlinked on
 * destruction.
 */
#include "data/kvReloginMgr.h"

#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Bool.h"

// The popup's button target; it forwards to the mixin, which is not an engine object itself.
class kvReloginMgr::Button : public eng::Ref {
public:
    explicit Button(kvReloginMgr* mgr) : mgr_(mgr) {}
    void pressed() {
        if (mgr_)
            mgr_->cbGotoLogin();
    }
    void detach() { mgr_ = nullptr; }

private:
    // Null after detach; a press that arrives then does nothing.
    kvReloginMgr* mgr_;
};

kvReloginMgr::kvReloginMgr(eng::Ref* owner, eng::TargetedTouchDelegate* touchDelegate)
    : owner_(owner), touchDelegate_(touchDelegate) {
    // The new object starts with one reference and button_ adds its own, so release leaves button_
    // holding it.
    auto* button = new Button(this);
    button_ = button;
    button->release();
}

kvReloginMgr::~kvReloginMgr() {
    // Must come before the manager's memory goes: other holders may keep the button alive, and its
    // raw pointer would dangle.
    button_->detach();
}

bool kvReloginMgr::NeedRelogin() const {
    if (!kvPlayerStateLink::gameDayChanged())
        return false;
    return !kvPlayerStateLink::isTutorial();
}

void kvReloginMgr::ShowReloginPopup() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    // An unrelated open popup is closed first, so that its own buttons never take the relogin.
    popups->cleanupPopup();
    popups->showPopUp(POPUP_CONTENTS_OK2);
    popups->setPopupDelegate(POPUP_CONTENTS_OK2, POPUP_BTN_CONFIRM, button_.get(),
                             eng_callfunc_selector(kvReloginMgr::Button::pressed));
    kvCommonPopupLayer* popup = popups->getCurrentPopup();
    // The labels go to whichever popup is current, so without one there is nothing to fill in.
    if (!popup)
        return;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    popup->setText(POPUP_LABEL_TITLE, db->getUILabelTable("LAB_CHANGE_DATE_TITLE"));
    popup->setText(POPUP_LABEL_CONTENTS, db->getUILabelTable("LAB_CHANGE_DATE_DESC"));
    popup->setText(POPUP_LABEL_YES, db->getUILabelTable("LAB_OK_BTN"));
}

bool kvReloginMgr::cbGotoLogin() {
    eng::Bool* relogin = eng::Bool::create(true);
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, relogin, true, 0.2f, false);
    kvPopUpMgr::instance()->cleanupPopup();
    return true;
}
