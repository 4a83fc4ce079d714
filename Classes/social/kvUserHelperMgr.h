#pragma once

#include "data/kvHelperInfoDelegate.h"
#include "social/GAME_USER_INFO.h"

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Layer;
}

// The battle helpers: the strangers the server offers, the times helpers were used, the helper
// chosen for the next battle and the rule for fetching the strangers again.
class kvUserHelperMgr : public eng::Ref, public kvHelperInfoDelegate {
public:
    static kvUserHelperMgr* Instance();

    // On first use empties the helper list and the chosen helper and marks the manager ready; later
    // calls do nothing. The used-helper times stay.
    void Init();
    bool isReady() const { return m_ready; }
    // Back to the state of a new manager (for tests).
    void reset();

    GAME_USER_INFO* getHelper() const { return m_helper; }
    // Frees an own earlier copy; with copy true keeps a copy of the record, else the record itself.
    void setHelper(GAME_USER_INFO* helper, bool copy);

    int getHelperCount() const { return static_cast<int>(m_helpers.size()); }
    GAME_USER_INFO* getHelperAt(int i) const { return m_helpers[static_cast<std::size_t>(i)].get(); }

    void resetUsedHelper() { m_used.clear(); }
    // Recorded only when the time falls on the current UTC day (whole days of 86400 s since 1970).
    void addUsedHelper(const std::string& helperId, std::time_t when);
    // A battle starts with this helper now.
    void notifyUseHelper(const std::string& helperId);
    const std::map<std::string, std::time_t>& usedHelpers() const { return m_used; }

    // Seconds left in a friend's help window (0 or less once it has closed). The whole hours since
    // the login shorten the window as well as counting in the distance, so with a friend at or
    // below the hero's level the window closes 6 h after the login.
    int getRemainUsableTime(const GAME_USER_INFO& record) const;

    // Calls callback on target once the helper list may be used: at once, or after a refresh during
    // which the layer takes no touches. A failed refresh asks to retry or to go home.
    void updateHelperList(eng::Layer* layer, eng::Ref* target, eng::SEL_CallFunc callback);
    void TryToRefreshHelperData();
    void cbGoBackScreen();
    bool isRefreshing() const { return m_layer != nullptr || m_target != nullptr; }
    // When the last refresh succeeded; 0 before the first.
    std::time_t lastUpdate() const { return m_lastUpdate; }

    // The usable friends in friend-list order, then three strangers; writes the states it judges.
    std::vector<GAME_USER_INFO*> getUsableHelperList();

    void onHelperInfoBegin(int count) override;
    void onHelperInfoUpdate(const HelperInfo* info) override;
    void onHelperInfoEnd() override {}

private:
    kvUserHelperMgr() = default;

    std::uint32_t _getFriendState(const GAME_USER_INFO& record) const;
    std::uint32_t _getHelperState(const GAME_USER_INFO& record) const;
    bool isUsed(const std::string& uniqueId) const { return m_used.count(uniqueId) != 0; }
    void refreshAfterDelay(float);
    void requestHelperData(float);
    void showRefreshFailure(const std::string& contentsKey);
    void forgetPending();

    bool m_ready = false;
    GAME_USER_INFO* m_helper = nullptr;
    bool m_ownsHelper = false;
    std::vector<std::unique_ptr<GAME_USER_INFO>> m_helpers;
    std::map<std::string, std::time_t> m_used;
    std::time_t m_lastUpdate = 0;
    bool m_updated = false;
    eng::Layer* m_layer = nullptr; // retained while a refresh runs
    eng::Ref* m_target = nullptr;  // retained while a refresh runs
    eng::SEL_CallFunc m_callback = nullptr;
};
