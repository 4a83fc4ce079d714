#pragma once

#include "social/GAME_USER_INFO.h"

#include <ctime>
#include <map>
#include <string>

// The battle's helper and the times helpers were last used today.
class kvUserHelperMgr {
public:
    static kvUserHelperMgr* Instance();

    // On first use empties the helper data and marks the manager ready; later calls do nothing.
    void Init();
    bool isReady() const { return m_ready; }

    GAME_USER_INFO* getHelper() const { return m_helper; }
    // Frees an own earlier copy; with copy true keeps a copy of the record, else the record itself.
    void setHelper(GAME_USER_INFO* helper, bool copy);

    void resetUsedHelper() { m_used.clear(); }
    // Recorded only when the time falls on the current day (whole days of 86400 s since 1970).
    void addUsedHelper(const std::string& helperId, std::time_t when);
    const std::map<std::string, std::time_t>& usedHelpers() const { return m_used; }

    // Seconds left in a friend's help window (0 or less once it has closed): 12 hours from the
    // friend's last login less the whole hours since then and one hour per 5 levels above the hero.
    int getRemainUsableTime(const GAME_USER_INFO& record) const;

private:
    kvUserHelperMgr() = default;

    bool m_ready = false;
    GAME_USER_INFO* m_helper = nullptr;
    bool m_ownsHelper = false;
    std::map<std::string, std::time_t> m_used;
};
