/*
 * Shows web pages in a platform view placed over the popup's frame, with paging, skip and close
 * buttons. onNodeLoaded picks the address source from the player state, then updateWebview opens
 * the page at page_. Each view is tagged kTagBase + page_, so page turns remove the old view
 * before page_ moves. A refused address closes the popup and opens an error popup in its place.
 * closed_ lets one of the two closing paths run, once, and both lead to the opener's close
 * callback.
 */
#include "world/kvWebviewPopupLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvJavaBridge.h"
#include "world/kvBannerMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/director/View.h"
#include "eng/node/MenuItem.h"
#include "eng/sched/Scheduler.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <cctype>

namespace {

void enable(eng::MenuItem* item, bool on) {
    if (item)
        item->setEnabled(on);
}

// "host:port" of an https address, lower case, without user info; port 443 when none is named.
std::string authority(const std::string& url) {
    // An address that does not start with this scheme, in any letter case, gives an empty result.
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size() || !boost::algorithm::istarts_with(url, scheme))
        return std::string();
    const std::string rest = url.substr(scheme.size());
    // The host part ends at the first slash, question mark, hash or backslash, so nothing after
    // one of these can pass for the host.
    std::string part = rest.substr(0, rest.find_first_of("/?#\\"));
    // Everything up to the last @ is user info and is cut: "user@Host/x" becomes "host:443".
    const size_t at = part.rfind('@');
    if (at != std::string::npos)
        part = part.substr(at + 1);
    std::transform(part.begin(), part.end(), part.begin(), [](unsigned char c) { return std::tolower(c); });
    if (part.empty())
        return part;
    const size_t colon = part.rfind(':');
    // A colon followed by a closing bracket belongs to an IPv6 host and is not a port separator,
    // so the default port is still added.
    if (colon == std::string::npos || part.find(']', colon) != std::string::npos)
        part += ":443";
    return part;
}

// The refused popup, kept until the error popup's OK has run its opener's close callback.
kvWebviewPopupLayer* g_refused = nullptr;

} // namespace

// Null when init fails; otherwise autoreleased, so the popup lives on through whoever retains it.
kvWebviewPopupLayer* kvWebviewPopupLayer::create() {
    auto* layer = new kvWebviewPopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvWebviewPopupLayer::~kvWebviewPopupLayer() {
    clearAllData();
}

bool kvWebviewPopupLayer::sameServer(const std::string& url, const std::string& base) {
    const std::string a = authority(url);
    // The empty test matters: two addresses that both fail to parse would otherwise count as
    // equal.
    return !a.empty() && a == authority(base);
}

void kvWebviewPopupLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    // The base registers the swallowing touch handler at the popups' priority.
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    kvUserStatus* user = kvUserStatus::Instance();
    kind_ = user->getWebViewToLink();
    if (kind_ == LINK_BANNER)
        pages_ = kvBannerMgr::Instance()->GetUrls();
    else if (kind_ == LINK_PAGE_LIST)
        pages_ = user->webPages;
    else
        pages_.clear();
    // Points into the player state and copies nothing. The destructor empties that same container,
    // so headers do not carry over to a later popup.
    headers_ = user->webHeaders.empty() ? nullptr : &user->webHeaders;
    page_ = 0;
    updateWebview();
    updateBtnsVisiblity();
}

eng::SEL_MenuHandler kvWebviewPopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string n(name);
        if (n == "PREV_PEB")
            return eng_menu_selector(kvWebviewPopupLayer::pressedPrevBtn);
        if (n == "NEXT_PEB")
            return eng_menu_selector(kvWebviewPopupLayer::pressedNextBtn);
        if (n == "SKIP_PEB")
            return eng_menu_selector(kvWebviewPopupLayer::pressedSkipBtn);
        if (n == "CLOSE_PEB")
            return eng_menu_selector(kvWebviewPopupLayer::pressedCloseBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

bool kvWebviewPopupLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (LayoutBinding::sameName(name, "GROUP_BANNER"))
        frame_ = node;
    else if (LayoutBinding::sameName(name, "BTN_PREV_PEB"))
        prevBtn_ = dynamic_cast<eng::MenuItem*>(node);
    else if (LayoutBinding::sameName(name, "BTN_NEXT_PEB"))
        nextBtn_ = dynamic_cast<eng::MenuItem*>(node);
    else if (LayoutBinding::sameName(name, "BTN_SKIP_PEB"))
        skipBtn_ = dynamic_cast<eng::MenuItem*>(node);
    else
        return kvCommonPopupLayer::onAssignMember(target, name, node);
    return true;
}

// Texts set through the popup base are dropped.
void kvWebviewPopupLayer::setText(int, std::string) {}

bool kvWebviewPopupLayer::hasPages() const {
    return kind_ == LINK_BANNER || kind_ == LINK_PAGE_LIST;
}

std::string kvWebviewPopupLayer::currentAddress() const {
    // Outside the two paged kinds the single address in the player state is used and pages_ stays
    // empty.
    if (!hasPages())
        return kvUserStatus::Instance()->webPageAddress;
    if (page_ >= 0 && page_ < static_cast<int>(pages_.size()))
        return pages_[page_];
    return std::string();
}

void kvWebviewPopupLayer::updateWebview() {
    viewShown_ = false;
    // An empty page list ends here without a view and without an error popup.
    if (hasPages() && (page_ < 0 || page_ >= static_cast<int>(pages_.size())))
        return;
    const std::string address = currentAddress();
    // The check the server bases pass: a page that is not https on a host never reaches the platform.
    if (!kvUserStatus::isHttpsBase(address)) {
        eng::Log::emit("webview", "refused a page that is not https");
        // This can run inside onNodeLoaded, while the popup is still being set up, so closing
        // waits for the scheduler.
        scheduleOnce(eng_schedule_selector(kvWebviewPopupLayer::refuseAddress), 0.0f);
        return;
    }
    // Without a frame the view gets zero size.
    eng::Point position = frame_ ? frame_->getPosition() : eng::Point(0, 0);
    eng::Size size = frame_ ? frame_->getContentSize() : eng::Size(0, 0);
    eng::Director* director = eng::Director::instance();
    const eng::Point margin = director->getCenterMargin();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (eng::View* view = director->getOpenGLView()) {
        scaleX = view->getScaleX();
        scaleY = view->getScaleY();
    }
    // The centre margin is added before scaling: position 20, margin 10 and scale 2 give 60. The
    // size is scaled without the margin.
    const float x = (position.x + margin.x) * scaleX;
    const float y = (position.y + margin.y) * scaleY;
    // The extra headers go out just to the game server's own host and port; any other page is
    // opened without them.
    const bool ownServer = sameServer(address, kvUserStatus::Instance()->getGameServerBase());
    showWebViewWithFrame(address.c_str(), x, y, size.width * scaleX, size.height * scaleY, kTagBase + page_,
                         headers_ && ownServer ? headers_ : nullptr);
    viewShown_ = true;
}

void kvWebviewPopupLayer::updateBtnsVisiblity() {
    const int count = static_cast<int>(pages_.size());
    // With 3 pages, page 0 enables next alone, page 1 both and page 2 previous alone. A single
    // address has no pages, so both are off.
    enable(prevBtn_, page_ >= 1);
    enable(nextBtn_, page_ + 1 < count);
}

void kvWebviewPopupLayer::pressedPrevBtn(eng::Ref* sender) {
    // Disabled at once so that a second press cannot queue another turn; updateBtnsVisiblity sets
    // it again after the page change.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    // Must come before page_ changes, because the tag is computed from it.
    removeViewWithTag(kTagBase + page_);
    viewShown_ = false;
    scheduleOnce(eng_schedule_selector(kvWebviewPopupLayer::setPrevPage), 0.1f);
}

void kvWebviewPopupLayer::pressedNextBtn(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    removeViewWithTag(kTagBase + page_);
    viewShown_ = false;
    scheduleOnce(eng_schedule_selector(kvWebviewPopupLayer::setNextPage), 0.1f);
}

void kvWebviewPopupLayer::setPrevPage(float) {
    // For a single address there is no index to move, and the same page is opened again.
    if (hasPages()) {
        if (page_ <= 0)
            return;
        --page_;
    }
    updateWebview();
    updateBtnsVisiblity();
}

void kvWebviewPopupLayer::setNextPage(float) {
    if (hasPages()) {
        // Stops on the last page: with 3 pages, page_ 2 gives 3 >= 3.
        if (page_ + 1 >= static_cast<int>(pages_.size()))
            return;
        ++page_;
    }
    updateWebview();
    updateBtnsVisiblity();
}

void kvWebviewPopupLayer::pressedSkipBtn(eng::Ref* sender) {
    eng::Settings* settings = eng::Settings::getInstance();
    // Stores the time of the skip as whole seconds in text form, flushed before the popup closes.
    settings->setStringForKey("webNoticeKey",
                              std::to_string(static_cast<long long>(eng::Clock::wallSeconds())));
    settings->flush();
    pressedCloseBtn(sender);
}

void kvWebviewPopupLayer::pressedCloseBtn(eng::Ref*) {
    // A second press, or one after a refusal, would otherwise clean up whichever popup is open by
    // then and run the callback twice.
    if (closed_)
        return;
    closed_ = true;
    // Cleaning up may drop the last reference, and the callback below still reads members.
    eng::RefPtr<kvWebviewPopupLayer> keep(this);
    // A page turn still waiting would open a new web view after the popup has closed.
    unschedule(eng_schedule_selector(kvWebviewPopupLayer::setPrevPage));
    unschedule(eng_schedule_selector(kvWebviewPopupLayer::setNextPage));
    removeViewWithTag(kTagBase + page_);
    kvPopUpMgr::instance()->cleanupPopup();
    excuteCloseCallback();
}

void kvWebviewPopupLayer::setClosePopupCallBack(eng::Ref* target, eng::SEL_SCHEDULE selector) {
    closeTarget_ = target;
    closeSelector_ = selector;
}

void kvWebviewPopupLayer::excuteCloseCallback() {
    // Called directly with a time of 0; without a target or selector nothing happens.
    if (closeTarget_ && closeSelector_)
        (closeTarget_->*closeSelector_)(0);
}

void kvWebviewPopupLayer::refuseAddress(float) {
    // The close button may have been pressed between the refusal and this step.
    if (closed_)
        return;
    closed_ = true;
    // Kept past the close, so that the error popup's OK can still run the opener's callback.
    retain();
    // One refused popup is held at a time; an earlier one still waiting gives up its extra
    // reference here.
    if (g_refused)
        g_refused->release();
    g_refused = this;
    unschedule(eng_schedule_selector(kvWebviewPopupLayer::setPrevPage));
    unschedule(eng_schedule_selector(kvWebviewPopupLayer::setNextPage));
    // This popup is cleaned up first, so that the error popup opens as the current one.
    kvPopUpMgr::instance()->cleanupPopup();
    const std::string title = kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_NETWORK_FAIL_TITLE");
    const std::string text = kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_ERROR_TO_REQUEST");
    s_ShowPopup(text.c_str(), title.c_str(), this,
                eng_callfunc_selector(kvWebviewPopupLayer::runRefusedClose), nullptr);
}

void kvWebviewPopupLayer::runRefusedClose() {
    // The error popup is still the open one here: the opener's road goes on once it has closed.
    // This popup has left the scene, so the director's scheduler runs the step.
    eng::Director::instance()->getScheduler()->schedule(
        eng_schedule_selector(kvWebviewPopupLayer::finishRefusedClose), this, 0.0f, 0, 0.0f, false);
}

void kvWebviewPopupLayer::finishRefusedClose(float) {
    // The release below may give up the last reference, so this one lasts until the callback has
    // run.
    eng::RefPtr<kvWebviewPopupLayer> keep(this);
    eng::Director::instance()->getScheduler()->unschedule(
        eng_schedule_selector(kvWebviewPopupLayer::finishRefusedClose), this);
    // If a later refusal has replaced this popup, refuseAddress has already released it, and a
    // second release would be one too many.
    if (g_refused == this) {
        g_refused = nullptr;
        release();
    }
    excuteCloseCallback();
}

void kvWebviewPopupLayer::clearAllData() {
    pages_.clear();
    // Clears the shared headers in the player state, not a copy.
    kvUserStatus::Instance()->webHeaders.clear();
}
