/*
 * Keeps the strangers the server offers, lists them with the usable friends, and fetches new ones
 * when too few are unused or the list is old. A refresh runs in scheduled steps: updateHelperList
 * stores layer, target and callback, then TryToRefreshHelperData shows the progress and
 * requestHelperData sends the request with this object as receiver. Success releases the stored
 * data and calls back, while failure keeps it for the retry button. The times in m_used decide who
 * is still available, both for the refresh check and for the selection.
 */
#include "social/kvUserHelperMgr.h"

#include "data/CHAR_INFO.h"
#include "data/GameRandom.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvDateTime.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/kvUserFriendsMgr.h"

#include "eng/director/Director.h"
#include "eng/node/Layer.h"
#include "eng/sched/Scheduler.h"
#include "eng/time/Clock.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr std::time_t kRefreshAge = 40 * 60;

// Whole seconds or hours held to the int range: a last login far in the future or past (a text
// from the server) must not overflow.
int clampedInt(double v) {
    // The negated comparison also catches NaN, which ends up as the minimum. Converting a double
    // outside the int range is undefined, so both bounds are tested before the cast.
    if (!(v > static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(v < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

CHAR_INFO currentHero() {
    CHAR_INFO info;
    // Without a current hero the caller gets a default CHAR_INFO.
    if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar())
        hero->getCharInfo(info);
    return info;
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

void schedule(eng::SEL_SCHEDULE step, eng::Ref* target) {
    eng::Director::instance()->getScheduler()->schedule(step, target, 0, 0, kStepDelay, false);
}

} // namespace

kvUserHelperMgr* kvUserHelperMgr::Instance() {
    // Lives for the whole process.
    static kvUserHelperMgr* instance = new kvUserHelperMgr();
    return instance;
}

void kvUserHelperMgr::Init() {
    if (m_ready)
        return;
    onHelperInfoBegin(0);
    m_ready = true;
}

void kvUserHelperMgr::reset() {
    // The scheduled steps go first, so none of them can run later on pending data that has been
    // released.
    eng::Director::instance()->getScheduler()->unscheduleAllForTarget(this);
    forgetPending();
    onHelperInfoBegin(0);
    m_used.clear();
    m_ready = false;
    m_updated = false;
    m_lastUpdate = 0;
}

void kvUserHelperMgr::setHelper(GAME_USER_INFO* helper, bool copy) {
    GAME_USER_INFO* old = m_ownsHelper ? m_helper : nullptr;
    m_ownsHelper = copy && helper;
    // The copy is made before the old one goes: the record handed in may be that old copy.
    m_helper = m_ownsHelper ? new GAME_USER_INFO(*helper) : helper;
    delete old;
}

void kvUserHelperMgr::addUsedHelper(const std::string& helperId, std::time_t when) {
    // The day number is a whole division: 86399 and 86400 lie one second apart but on days 0 and
    // 1, so the earlier time would be dropped on day 1.
    if (when / 86400 == eng::Clock::wallSeconds() / 86400)
        m_used[helperId] = when;
}

void kvUserHelperMgr::notifyUseHelper(const std::string& helperId) {
    m_used[helperId] = eng::Clock::wallSeconds();
}

int kvUserHelperMgr::getRemainUsableTime(const GAME_USER_INFO& record) const {
    const double now = static_cast<double>(eng::Clock::wallSeconds());
    const double login = static_cast<double>(kvDateTime(record.lastLogin).getTime());
    const double elapsed = now - login;
    const int days = clampedInt(elapsed / 86400.0);
    if (days < 0)
        return 0; // a login a day or more ahead of the clock
    // Only the hours beyond whole days count here: a login 25 h ago gives 1. The result is still
    // negative then, because the full distance is subtracted at the end.
    const int hours = clampedInt((elapsed - days * 86400.0) / 3600.0);
    const int heroLevel = currentHero().level;
    // Every five full levels the friend is above the hero cost one hour, at most 11: rank 20
    // against hero level 10 takes 2 hours off.
    const int levelHours = record.rank < heroLevel ? 0 : std::min((record.rank - heroLevel) / 5, 11);
    // A login 5.5 h ago at equal level gives 12 - 5 = 7 hours, so 1.5 h are left. After exactly 6
    // h the window is 6 hours and nothing is left.
    const double windowHours = 12.0 - hours - levelHours;
    return clampedInt(login + windowHours * 3600.0 - now);
}

std::uint32_t kvUserHelperMgr::_getFriendState(const GAME_USER_INFO& record) const {
    const auto used = m_used.find(record.uniqueId);
    const bool notUsed = used == m_used.end();
    // A used friend becomes usable again by logging in at or after the time of that use.
    const bool reusable = !notUsed && kvDateTime(record.lastLogin).getTime() >= used->second;
    // State 3 is a friend not used yet, 2 one used before and back since, 0 one that can't be
    // chosen. An open help window is needed for both 2 and 3.
    if ((notUsed || reusable) && getRemainUsableTime(record) > 0)
        return notUsed ? 3 : 2;
    return 0;
}

std::uint32_t kvUserHelperMgr::_getHelperState(const GAME_USER_INFO& record) const {
    const auto used = m_used.find(record.uniqueId);
    if (used == m_used.end())
        return 4;
    std::tm usedDay{};
    std::tm today{};
    kvDateTime(used->second).getTM(&usedDay);
    kvDateTime(eng::Clock::wallSeconds()).getTM(&today);
    const bool sameDay = usedDay.tm_year == today.tm_year && usedDay.tm_mon == today.tm_mon &&
                         usedDay.tm_mday == today.tm_mday;
    // Calendar days are compared, not a span of 24 hours: a stranger used shortly before midnight
    // is back at 4 shortly after it.
    return sameDay ? 1 : 4;
}

std::vector<GAME_USER_INFO*> kvUserHelperMgr::getUsableHelperList() {
    std::vector<GAME_USER_INFO*> usable;
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    for (int i = 0; i < friends->getFriendCount(); ++i) {
        GAME_USER_INFO* f = friends->getFriendAt(i);
        f->helperState = _getFriendState(*f);
        if (f->helperState == 2 || f->helperState == 3)
            usable.push_back(f);
    }
    const std::size_t n = m_helpers.size();
    // With fewer than three strangers in the list none is offered, only the friends.
    if (n < 3)
        return usable;
    std::vector<GAME_USER_INFO*> acceptable;
    for (const std::unique_ptr<GAME_USER_INFO>& h : m_helpers) {
        // The state is judged again only for used strangers; an unused one keeps the state it has
        // and is acceptable whatever that is.
        if (isUsed(h->uniqueId))
            h->helperState = _getHelperState(*h);
        if (!isUsed(h->uniqueId) || h->helperState == 4)
            acceptable.push_back(h.get());
    }
    if (acceptable.size() < 3) {
        // Too few to draw three: the draw would never end.
        usable.insert(usable.end(), acceptable.begin(), acceptable.end());
        return usable;
    }
    std::vector<bool> drawn(n, false);
    for (int taken = 0; taken < 3;) {
        // The cast to an unsigned type comes before the remainder, so the position stays within 0
        // to n - 1 whatever the sign of the random number.
        const std::size_t pos = static_cast<std::size_t>(GameRandom::next()) % n;
        if (drawn[pos])
            continue;
        // A position is marked even if its stranger is then turned down, so no one is judged twice
        // or listed twice. At least three acceptable ones exist here, so the loop can reach its
        // count.
        drawn[pos] = true;
        GAME_USER_INFO* h = m_helpers[pos].get();
        if (isUsed(h->uniqueId) && h->helperState != 4)
            continue;
        usable.push_back(h);
        ++taken;
    }
    return usable;
}

void kvUserHelperMgr::updateHelperList(eng::Layer* layer, eng::Ref* target, eng::SEL_CallFunc callback) {
    const auto unused =
        std::count_if(m_helpers.begin(), m_helpers.end(),
                      [&](const std::unique_ptr<GAME_USER_INFO>& h) { return !isUsed(h->uniqueId); });
    const bool stale = !m_updated || eng::Clock::wallSeconds() - m_lastUpdate >= kRefreshAge;
    // Strangers used on an earlier day don't count as unused here, although getUsableHelperList
    // may offer them again. The list is used as it is only below an age of 2400 s and with three
    // or more unused strangers.
    if (unused >= 3 && !stale) {
        // The callback then runs inside this call, before updateHelperList returns.
        forgetPending();
        if (target && callback)
            (target->*callback)();
        return;
    }
    forgetPending();
    if (layer) {
        layer->retain();
        layer->setTouchEnabled(false);
    }
    if (target)
        target->retain();
    // These references are held until forgetPending, which runs after a success, on going home, on
    // a reset or when another update is asked for.
    m_layer = layer;
    m_target = target;
    m_callback = callback;
    schedule(eng_schedule_selector(kvUserHelperMgr::refreshAfterDelay), this);
}

void kvUserHelperMgr::refreshAfterDelay(float) {
    TryToRefreshHelperData();
}

void kvUserHelperMgr::TryToRefreshHelperData() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    schedule(eng_schedule_selector(kvUserHelperMgr::requestHelperData), this);
}

void kvUserHelperMgr::requestHelperData(float) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    const CHAR_INFO hero = currentHero();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    bool ok = false;
    try {
        ok = sender->SendGetHelperList(user.accountId, hero.charId, hero.level, this);
    } catch (kvException e) {
        hideProgress();
        // The pending data stays and the layer still takes no touches, so a retry from the popup
        // ends in the same callback.
        showRefreshFailure(e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST"
                                                         : "LAB_NETWORK_RELOGIN_DESC");
        return;
    }
    hideProgress();
    if (!ok) {
        showRefreshFailure(sender->getLastResultCode() != 0 ? "LAB_NETWORK_RELOGIN_DESC"
                                                            : "LAB_ERROR_TO_REQUEST");
        return;
    }
    // Only a success moves the time on, so after a failure the list's age still counts from the
    // last good refresh.
    m_lastUpdate = eng::Clock::wallSeconds();
    m_updated = true;
    // The pending data goes before the callback, which may start the next refresh.
    eng::RefPtr<eng::Layer> layer(m_layer);
    eng::RefPtr<eng::Ref> target(m_target);
    const eng::SEL_CallFunc callback = m_callback;
    forgetPending();
    if (layer)
        layer->setTouchEnabled(true);
    if (target && callback)
        (target.get()->*callback)();
}

void kvUserHelperMgr::showRefreshFailure(const std::string& contentsKey) {
    s_ShowPopup(label(contentsKey.c_str()).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvUserHelperMgr::TryToRefreshHelperData),
                eng_callfunc_selector(kvUserHelperMgr::cbGoBackScreen));
}

void kvUserHelperMgr::cbGoBackScreen() {
    // Giving up drops the callback without calling it.
    forgetPending();
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}

void kvUserHelperMgr::forgetPending() {
    if (m_layer)
        m_layer->release();
    if (m_target)
        m_target->release();
    m_layer = nullptr;
    m_target = nullptr;
    m_callback = nullptr;
}

void kvUserHelperMgr::onHelperInfoBegin(int) {
    m_helpers.clear();
    // A helper chosen without a copy may be one of the records just freed, so the choice must go
    // with the list. An own copy is dropped too.
    setHelper(nullptr, false);
}

void kvUserHelperMgr::onHelperInfoUpdate(const HelperInfo* info) {
    if (info)
        m_helpers.push_back(std::make_unique<GAME_USER_INFO>(GAME_USER_INFO::fromFriendInfo(*info, 4)));
}
