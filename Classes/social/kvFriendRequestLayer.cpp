/*
 * Lets the player type an id in a popup and sends a friend request to it. Layout binding stores an
 * anchor node, loading puts an edit box on that node, and the box's text callback records what is
 * typed. OK schedules the request behind a progress overlay, or closes the popup when nothing was
 * entered. Once the request has ended the popup closes first, and the outcome is then shown by the
 * friend list screen.
 */
#include "social/kvFriendRequestLayer.h"

#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/kvFriendListLayer.h"
#include "social/sendFriendRequest.h"

#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/node/NineSliceSprite.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

bool kvFriendRequestLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && LayoutBinding::sameName(name, "TXT_INPUT_NICKNAME_SNIC")) {
        // Kept for onNodeLoaded, which takes the edit box's size from this node and adds the box
        // as its child.
        anchor_ = node;
        return true;
    }
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFriendRequestLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "YES_POPUP")
        return eng_menu_selector(kvFriendRequestLayer::pressedOkBtn);
    if (name && std::string(name) == "NO_POPUP")
        return eng_menu_selector(kvFriendRequestLayer::pressedCancelBtn);
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvFriendRequestLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    if (anchor_) {
        const eng::Size size = anchor_->getContentSize();
        box_ = eng::EditBox::create(size, eng::NineSliceSprite::create("CM_BG_005_2.png"));
        if (box_) {
            box_->setContentSize(size);
            box_->setAnchorPoint(eng::Point(0, 0));
            box_->setPosition(eng::Point(0, 0));
            box_->setFontColor(eng::Color3B(233, 170, 140));
            box_->setFontName(kvSqlite3Mgr::sharedInstance()->getConfigTable("BOLD_FONT"));
            box_->setFontSize(26);
            box_->setMaxLength(kIdLength);
            box_->setReturnType(eng::EditBox::KeyboardReturnType::Done);
            box_->setInputFlag(eng::EditBox::InputFlag::Sensitive);
            box_->setInputMode(eng::EditBox::InputMode::Decimal);
            box_->setDelegate(this);
            box_->setEnabled(true);
            // Keeps the anchor's width but replaces the height set above with 30, so the area that
            // touchBegan tests is 30 high too.
            box_->setContentSize(eng::Size(size.width, 30));
            anchor_->addChild(box_);
            box_->openKeyboard();
        }
    }
    // Marks that nothing was entered: pressedOkBtn compares with this text, which stays until the
    // edit box reports a change.
    typed_ = "0";
    // The base registers the swallowing touch handler at the popup priority.
    kvCommonPopupLayer::onNodeLoaded(node, loader);
}

bool kvFriendRequestLayer::touchBegan(eng::Touch* touch) {
    if (box_ && touch) {
        // The box's origin is converted to world space so that it can be compared with the touch
        // location.
        const eng::Point origin = box_->convertToWorldSpace(eng::Point(0, 0));
        const eng::Size size = box_->getContentSize();
        if (eng::Rect(origin.x, origin.y, size.width, size.height).containsPoint(touch->getLocation()))
            box_->openKeyboard();
    }
    // Also returned for touches outside the box, so the popup claims each touch that reaches this
    // method.
    return true;
}

void kvFriendRequestLayer::pressedOkBtn(eng::Ref*) {
    // Holds a reference until the method returns, because ClosePopup can release the popup while
    // its own code still runs.
    eng::RefPtr<kvFriendRequestLayer> keep(this);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    if (typed_ != "0") {
        showProgress(label("LAB_CONNECT_SERVER").c_str());
        // The request runs in a later callback instead of inside the press, so the progress
        // overlay can appear before it starts.
        scheduleOnce(eng_schedule_selector(kvFriendRequestLayer::network_RequestAddFriend), 0.1f);
        return;
    }
    ClosePopup();
    if (kvFriendListLayer* screen = kvFriendListLayer::currentInstance())
        screen->ShowErrorNotEnterFriendID();
}

void kvFriendRequestLayer::pressedCancelBtn(eng::Ref*) {
    ClosePopup();
}

void kvFriendRequestLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}

void kvFriendRequestLayer::network_RequestAddFriend(float) {
    eng::RefPtr<kvFriendRequestLayer> keep(this);
    kvNetworkSender* sender = kvNetworkSender::Instance();
    bool sent = false;
    // Stays 0 unless a kvException is caught; the exception converts to its code.
    int thrown = 0;
    try {
        sent = sendFriendRequest(typed_);
    } catch (kvException e) {
        thrown = e;
    }
    hideProgress();
    ClosePopup();
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    // The popup is closed by now, so without a friend list screen the outcome is dropped.
    if (!screen)
        return;
    const std::string failed = label("LAB_ERROR_TO_REQUEST");
    const std::string failTitle = label("LAB_NETWORK_FAIL_TITLE");
    if (thrown != 0) {
        // An unreadable answer shows nothing more.
        if (thrown != kvException_UNREADABLE_ANSWER)
            screen->showResultFriendInvite(failed, failTitle, nullptr, nullptr);
        return;
    }
    const int result = sender->getLastResultCode();
    // The code is read together with sent: 8 on a sent request and 2 on an unsent one both show
    // the friend limit, while a sent request with a code such as 1 reaches the
    // LAB_FRIENDADD_RESULT texts.
    if (sent && result == 5)
        screen->showAlreadyFriend();
    else if (sent && result == 8)
        screen->ShowPopupFriendCountMax(true);
    else if (sent)
        screen->showResultFriendInvite(label("LAB_FRIENDADD_RESULT_DESC"),
                                       label("LAB_FRIENDADD_RESULT_TITLE"), nullptr, nullptr);
    else if (result == 2)
        screen->ShowPopupFriendCountMax(true);
    else if (result == 17)
        screen->showErrorNotExistFriend();
    else
        screen->showResultFriendInvite(failed, failTitle, nullptr, nullptr);
}
