#include "social/kvUserHelperMgr.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvDateTime.h"

#include "eng/time/Clock.h"

#include <algorithm>
#include <limits>

namespace {

// Whole seconds or hours held to the int range: a last login far in the future or past (a text
// from the server) must not overflow.
int clampedInt(double v) {
    if (!(v > static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(v < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

kvUserHelperMgr* kvUserHelperMgr::Instance() {
    static kvUserHelperMgr instance;
    return &instance;
}

void kvUserHelperMgr::Init() {
    if (m_ready)
        return;
    setHelper(nullptr, false);
    m_used.clear();
    m_ready = true;
}

void kvUserHelperMgr::setHelper(GAME_USER_INFO* helper, bool copy) {
    if (m_ownsHelper)
        delete m_helper;
    m_ownsHelper = copy && helper;
    m_helper = m_ownsHelper ? new GAME_USER_INFO(*helper) : helper;
}

void kvUserHelperMgr::addUsedHelper(const std::string& helperId, std::time_t when) {
    if (when / 86400 == eng::Clock::wallSeconds() / 86400)
        m_used[helperId] = when;
}

int kvUserHelperMgr::getRemainUsableTime(const GAME_USER_INFO& record) const {
    const double now = static_cast<double>(eng::Clock::wallSeconds());
    const double login = static_cast<double>(kvDateTime(record.lastLogin).getTime());
    const double elapsed = now - login;
    const int days = std::max(0, clampedInt(elapsed / 86400.0));
    const int hours = clampedInt((elapsed - days * 86400.0) / 3600.0);
    int heroLevel = 0;
    if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar()) {
        CHAR_INFO info;
        hero->getCharInfo(info);
        heroLevel = info.level;
    }
    const int levelHours = record.rank < heroLevel ? 0 : std::min((record.rank - heroLevel) / 5, 11);
    const double windowHours = 12.0 - hours - levelHours;
    // The whole hours count twice (in the window and in the distance from the login), as the
    // server's own rule does.
    return clampedInt(login + windowHours * 3600.0 - now);
}
