/*
 * Input, animation and server work meet here around one index, currentIndex_, which names the card
 * set in front and picks the animation to run. Buttons from the layout and raw touches end in the
 * same press methods, so both follow the same index and selection rules. Confirming schedules a
 * request that advances requestStep_ from 0 to 4. When all steps are done, nextScene starts the
 * closing animation, and its completion callback changes the scene.
 */
#include "front/kvGoddessSelectLayer.h"

#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/input/Touch.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/Settings.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

std::string indexed(const char* format, int i) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

// Both positions go into the name without a separator, so a move from 3 to 4 runs "ANI_MOVE_34".
// This stays unambiguous because positions have one digit, 1 to 5.
std::string move(int from, int to) {
    char name[32];
    std::snprintf(name, sizeof name, "ANI_MOVE_%d%d", from, to);
    return name;
}

} // namespace

// Entry i handles card i + 1. The layout's card buttons and a plain tap both look up their handler
// here, so the order must follow the card numbers.
const kvGoddessSelectLayer::Handler kvGoddessSelectLayer::kSelectHandlers[5] = {
    &kvGoddessSelectLayer::pressCD1_SELECT_SGOD, &kvGoddessSelectLayer::pressCD2_SELECT_SGOD,
    &kvGoddessSelectLayer::pressCD3_SELECT_SGOD, &kvGoddessSelectLayer::pressCD4_SELECT_SGOD,
    &kvGoddessSelectLayer::pressCD5_SELECT_SGOD};

kvGoddessSelectLayer* kvGoddessSelectLayer::create() {
    auto* layer = new kvGoddessSelectLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvGoddessSelectLayer::~kvGoddessSelectLayer() = default;

// Names are compared without regard to case. A known name whose node is not a menu item stores
// null and returns false, so code that uses these fields must test them first.
bool kvGoddessSelectLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    auto* item = dynamic_cast<eng::MenuItem*>(node);
    const auto is = [name](const std::string& member) { return strcasecmp(name, member.c_str()) == 0; };
    eng::MenuItem** slot = nullptr;
    if (is("BTN_ARROW_R_SGOD"))
        slot = &arrowRight_;
    else if (is("BTN_ARROW_L_SGOD"))
        slot = &arrowLeft_;
    else if (is("BTN_GODDESS_SELECT_SGOD"))
        slot = &confirm_;
    else if (is("BTN_GODDESS_CANCEL_SGOD"))
        slot = &cancel_;
    for (int i = 0; i < 5 && !slot; ++i)
        if (is(indexed("BTN_CD%d_SELECT_SGOD", i + 1)))
            slot = &cards_[i];
    if (!slot)
        return false;
    *slot = item;
    return item != nullptr;
}

// Unlike the member names, selector names must match exactly, including case. The card names are
// built from the index: i = 2 gives "CD3_SELECT_SGOD" and the handler in entry 2.
eng::SEL_MenuHandler kvGoddessSelectLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string selector = name;
    if (selector == "ARROW_R_SGOD")
        return eng_menu_selector(kvGoddessSelectLayer::pressARROW_R_SGOD);
    if (selector == "ARROW_L_SGOD")
        return eng_menu_selector(kvGoddessSelectLayer::pressARROW_L_SGOD);
    if (selector == "GODDESS_SELECT_SGOD")
        return eng_menu_selector(kvGoddessSelectLayer::pressGODDESS_SELECT_SGOD);
    if (selector == "GODDESS_CANCEL_SGOD")
        return eng_menu_selector(kvGoddessSelectLayer::pressGODDESS_CANCEL_SGOD);
    for (int i = 0; i < 5; ++i)
        if (selector == indexed("CD%d_SELECT_SGOD", i + 1))
            return static_cast<eng::SEL_MenuHandler>(kSelectHandlers[i]);
    return nullptr;
}

void kvGoddessSelectLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
}

bool kvGoddessSelectLayer::touchBegan(eng::Touch* touch) {
    touchStart_ = touch->getLocation();
    return true;
}

void kvGoddessSelectLayer::touchMoved(eng::Touch*) {}

void kvGoddessSelectLayer::touchEnded(eng::Touch* touch) {
    const eng::Point end = touch->getLocation();
    const float dx = end.x - touchStart_.x, dy = end.y - touchStart_.y;
    if (selected_)
        return;
    // The distance counts in any direction, but only x decides which way to turn. A drag from x =
    // 600 to x = 250 at the same height covers 350, more than 300, and ends further left, so it
    // acts as the right arrow and set 3 gives way to set 4. A shorter touch on set 3 calls entry
    // 2, which is select(3).
    if (std::sqrt(dx * dx + dy * dy) > kSwipeDistance) {
        if (end.x > touchStart_.x)
            pressARROW_L_SGOD();
        else
            pressARROW_R_SGOD();
        return;
    }
    (this->*kSelectHandlers[currentIndex_ - 1])(nullptr);
}

void kvGoddessSelectLayer::pressARROW_R_SGOD(eng::Ref*) {
    if (currentIndex_ >= 5)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The animation name needs the old index as its start, so it is built before currentIndex_
    // changes. The check above keeps the index within 1 to 5, which the handler table relies on.
    runAnimation(move(currentIndex_, currentIndex_ + 1).c_str());
    currentIndex_ += 1;
}

void kvGoddessSelectLayer::pressARROW_L_SGOD(eng::Ref*) {
    if (currentIndex_ <= 1)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    runAnimation(move(currentIndex_, currentIndex_ - 1).c_str());
    currentIndex_ -= 1;
}

// Only the set in front can be selected, and only once until it is cancelled. If one touch reaches
// both the card button and the tap handler, the second call finds selected_ set and does nothing.
void kvGoddessSelectLayer::select(int n) {
    if (selected_ || currentIndex_ != n)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    selected_ = true;
    runAnimation(indexed("ANI_SELECT_%d", n).c_str());
}

void kvGoddessSelectLayer::pressCD1_SELECT_SGOD(eng::Ref*) {
    select(1);
}
void kvGoddessSelectLayer::pressCD2_SELECT_SGOD(eng::Ref*) {
    select(2);
}
void kvGoddessSelectLayer::pressCD3_SELECT_SGOD(eng::Ref*) {
    select(3);
}
void kvGoddessSelectLayer::pressCD4_SELECT_SGOD(eng::Ref*) {
    select(4);
}
void kvGoddessSelectLayer::pressCD5_SELECT_SGOD(eng::Ref*) {
    select(5);
}

void kvGoddessSelectLayer::pressGODDESS_CANCEL_SGOD(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    runAnimation(indexed("ANI_IDLE_%d", currentIndex_).c_str());
    selected_ = false;
}

void kvGoddessSelectLayer::pressGODDESS_SELECT_SGOD(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    setEnableButton(false);
    // The request blocks inside its callback, so the short delay gives the progress display a
    // chance to appear first.
    scheduleOnce(eng_schedule_selector(kvGoddessSelectLayer::network_provideGoddessCard), kRequestDelay);
}

void kvGoddessSelectLayer::tryProvideGoddessCard() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvGoddessSelectLayer::network_provideGoddessCard), kRequestDelay);
}

void kvGoddessSelectLayer::setEnableButton(bool enabled) {
    setTouchEnabled(enabled);
    if (confirm_)
        confirm_->setEnabled(enabled);
    if (cancel_)
        cancel_->setEnabled(enabled);
}

// Each completed step raises requestStep_, and the checks fall through from one step to the next
// in a single call. The value outlives a failure: if the full login fails at step 1, a retry
// starts there and does not send the card request again.
void kvGoddessSelectLayer::network_provideGoddessCard(float) {
    kvUserStatus* player = kvUserStatus::Instance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    eng::Settings* settings = eng::Settings::getInstance();
    try {
        if (requestStep_ == 0) {
            setEnableButton(false);
            setTouchEnabled(false);
            USER_INFO user;
            player->getUserInfo(user);
            // Any result but 1 is thrown as its value.
            sender->SendProvideGoddessCard(user.accountId, settings->getStringForKey("CharID", "0"),
                                           currentIndex_);
            requestStep_ = 1;
            // The choice is stored only after the send has returned without throwing, so a refused
            // request leaves the saved value alone.
            settings->setIntegerForKey("godessType", currentIndex_);
            settings->flush();
        }
        if (requestStep_ == 1) {
            if (!player->fulllogin()) {
                requestFailed(sender->getLastResultCode());
                return;
            }
            requestStep_ = 2;
        }
        if (requestStep_ == 2) {
            kvCharStatus* hero = player->GetCurrentChar();
            if (!hero || !hero->getCharInfoFromNetwork()) {
                requestFailed(sender->getLastResultCode());
                return;
            }
            requestStep_ = 3;
        }
        if (requestStep_ == 3) {
            if (!player->initCardFromNetwork()) {
                requestFailed(sender->getLastResultCode());
                return;
            }
            requestStep_ = 4;
        }
    } catch (kvException e) {
        requestFailed(e);
        return;
    }
    setEnableButton(true);
    setTouchEnabled(true);
    hideProgress();
    nextScene();
}

// Controls are given back before the popup opens. A network failure offers a retry or the title
// screen, while other values lead only to the title. requestStep_ is left as it is, which is what
// lets the retry resume.
void kvGoddessSelectLayer::requestFailed(int value) {
    setEnableButton(true);
    setTouchEnabled(true);
    hideProgress();
    const std::string title = label("LAB_NETWORK_FAIL_TITLE");
    if (value == kvException_NETWORK_FAIL) {
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvGoddessSelectLayer::tryProvideGoddessCard),
                    eng_callfunc_selector(kvGoddessSelectLayer::failToGetGoddessAndReturnTitle));
        return;
    }
    s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), title.c_str(), this,
                eng_callfunc_selector(kvGoddessSelectLayer::failToGetGoddessAndReturnTitle), nullptr);
}

void kvGoddessSelectLayer::nextScene() {
    setEnableButton(false);
    hideProgress();
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setBoolForKey("FIRSTTIME_LOGIN", false);
    settings->flush();
    runAnimation(indexed("ANI_OK_%d", currentIndex_).c_str());
}

// The scene changes only when the closing animation of the current set ends; the end of a move,
// select or idle animation is ignored. With set 3 in front, only "ANI_OK_3" passes.
void kvGoddessSelectLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name || indexed("ANI_OK_%d", currentIndex_) != name)
        return;
    kvSceneChangeMgr::instance()->changeScene(SCENE_TUTORIAL_BATTLE, kvSceneLoads::intParam(1), true, 0.2f,
                                              false);
}

void kvGoddessSelectLayer::failToGetGoddessAndReturnTitle() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, true, 0.2f, false);
}

void kvGoddessSelectLayer::skipTutorial() {}
