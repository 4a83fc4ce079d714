#include "social/kvUserHelperMgr.h"

#include "eng/time/Clock.h"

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
