/*
 * Scrolls the credits by a repeating timer. onNodeLoaded fills the scroll view, moves it to the
 * start and schedules CheckAutoScrollDone, which keeps renewing a timed move towards the end. A
 * drag restarts the timer, and reaching the end stops it.
 */
#include "front/kvCreditLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/ScrollView.h"

#include <strings.h>

#include <cmath>
#include <string>

kvCreditLayer* kvCreditLayer::create() {
    auto* layer = new kvCreditLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvCreditLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (strcasecmp(name, "LAB_TITLE_SECR") == 0)
        return (title_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (strcasecmp(name, "SCV_CREDIT_SECR") == 0)
        return (scroll_ = dynamic_cast<eng::ScrollView*>(node)) != nullptr;
    if (strcasecmp(name, "LAB_CREDIT_BACK_SECR") == 0) {
        if ((back_ = dynamic_cast<eng::BitmapLabel*>(node)))
            back_->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_BACK_BTN"));
        return back_ != nullptr;
    }
    return false;
}

eng::SEL_MenuHandler kvCreditLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name && std::string(name) == "CREDIT_BACK_SECR")
        return eng_menu_selector(kvCreditLayer::pressedBackBtn);
    return nullptr;
}

void kvCreditLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // Without the scroll view no timer is scheduled, so the methods below have nothing to move.
    if (!scroll_)
        return;
    text_ = addLayerFromCCBIReader<kvCommonViewLayer>("COMMON_TEXT_VIEW_CREDIT.ccbi", scroll_, "", true,
                                                      nullptr, true, nullptr);
    if (text_) {
        text_->FixViewSizeAccordingToSize(scroll_->getViewSize());
        // The content size must be set before the minimum offset is asked for, since that offset
        // is the starting position.
        scroll_->setContentSize(text_->getContentSize());
    }
    scroll_->setContentOffset(eng::Point(0, scroll_->minContainerOffset().y), false);
    scroll_->setBounceable(false);
    scroll_->setDelegate(this);
    schedule(eng_schedule_selector(kvCreditLayer::CheckAutoScrollDone), kCheckInterval);
}

// True while the timer is scheduled, which includes the pause after a drag.
bool kvCreditLayer::isAutoScrolling() const {
    return isScheduled(eng_schedule_selector(kvCreditLayer::CheckAutoScrollDone));
}

void kvCreditLayer::CheckAutoScrollDone(float) {
    if (!scroll_)
        return;
    const float y = scroll_->getContentOffset().y;
    eng::Node* content = scroll_->getContainer();
    // The previous move is stopped first, or it would run together with the new one.
    if (content)
        content->stopAllActions();
    // The offset rises from a negative value to 0 at the end of the text.
    if (!(y < 0)) {
        unschedule(eng_schedule_selector(kvCreditLayer::CheckAutoScrollDone));
        return;
    }
    const eng::Point target(0, scroll_->maxContainerOffset().y);
    // Dividing the remaining distance by the speed keeps the pace constant however often the move
    // is renewed: from -992 to 0 takes 992 / 19.84 = 50 seconds.
    scroll_->setContentOffsetInDuration(target, std::fabs(target.y - y) / kPointsPerSecond);
}

void kvCreditLayer::scrollViewDidScroll(eng::ScrollView* view) {
    // Movement made by the timer itself is ignored; otherwise it would keep restarting the timer
    // and the next check would never come.
    if (!view || !view->isTouchMoved())
        return;
    // Scheduling anew starts the interval from zero, and also revives the scroll if it had already
    // reached the end.
    unschedule(eng_schedule_selector(kvCreditLayer::CheckAutoScrollDone));
    schedule(eng_schedule_selector(kvCreditLayer::CheckAutoScrollDone), kCheckInterval);
}

void kvCreditLayer::scrollViewDidZoom(eng::ScrollView*) {}

void kvCreditLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, 0.2f, false);
}
