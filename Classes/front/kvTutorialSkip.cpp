/*
 * Carries a SKIP press through to the end of the screen. The question's yes leads to
 * TryToSkipTutor, which raises the progress overlay and schedules SkipTutor; that step sends the
 * request and then either runs the end callback or opens a failure popup whose OK starts again at
 * TryToSkipTutor. The overlay is raised anew for each attempt and taken down before any popup
 * opens.
 */
#include "front/kvTutorialSkip.h"

#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvPopUpMgr.h"
#include "front/kvTutorialProgress.h"
#include "platform/kvJavaBridge.h"

#include "eng/director/Director.h"
#include "eng/sched/Scheduler.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvTutorialSkip* kvTutorialSkip::create(kvCCBLayer* screen, std::function<void()> end) {
    auto* skip = new kvTutorialSkip(screen, std::move(end));
    skip->autorelease();
    return skip;
}

kvTutorialSkip::kvTutorialSkip(kvCCBLayer* screen, std::function<void()> end)
    : screen_(screen), end_(std::move(end)) {}

void kvTutorialSkip::press() {
    if (!kvTutorialProgress::isRunning()) {
        if (end_)
            end_();
        return;
    }
    // NO only closes the question.
    s_ShowPopup(label("LAB_TUTORIAL_SKIP_DESC").c_str(), label("LAB_TUTORIAL_SKIP_TITLE").c_str(), this,
                eng_callfunc_selector(kvTutorialSkip::TryToSkipTutor),
                eng_callfunc_selector(kvTutorialSkip::closeQuestion));
}

void kvTutorialSkip::closeQuestion() {}

void kvTutorialSkip::TryToSkipTutor() {
    // Without a current character nothing is marked, but the request still goes out. The check
    // also keeps a retry from a failure popup from marking twice.
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    // Marked before the request and kept whatever its answer.
    if (hero && !hero->isSkipTutorial())
        hero->SetSkipTutorial();
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // Interval 0 and repeat 0 give a single run after the delay. SkipTutor waits for its answer,
    // so the overlay needs this gap to appear first.
    eng::Director::instance()->getScheduler()->schedule(eng_schedule_selector(kvTutorialSkip::SkipTutor),
                                                        this, 0, 0, kRequestDelay, false);
}

void kvTutorialSkip::SkipTutor(float) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    kvNetworkSender* sender = kvNetworkSender::Instance();
    // Holds the label key of the failure text; null means the skip was accepted and the screen may
    // end.
    const char* failure = nullptr;
    try {
        sender->SendSkipTutorial(user.accountId);
        hideProgress();
        if (sender->getLastResultCode() != 1)
            failure = "LAB_ERROR_TO_REQUEST";
    } catch (kvException e) {
        if (screen_)
            screen_->setTouchEnabled(true);
        hideProgress();
        failure = e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    }
    if (failure) {
        s_ShowPopup(label(failure).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvTutorialSkip::TryToSkipTutor), nullptr);
        return;
    }
    if (end_)
        end_();
}
