#pragma once

#include "world/kvNoticeItem.h"

#include <json/value.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

// The notices of the last login, keyed by their start day; today's notice is the one whose start
// day is today's calendar date.
class kvNoticeMgr {
public:
    static kvNoticeMgr* Instance();

    void Clear() { m_notices.clear(); }
    // Clears, then stores each element under its start day (a later one replaces an earlier one).
    // False when the value is not an array or at the first invalid element; the notices before it stay.
    bool ParseFromJson(const Json::Value& list);
    // The notice stored under exactly that key, or null.
    const kvNoticeItem* getNotice(const std::string& key) const;
    std::size_t size() const { return m_notices.size(); }

    // The local calendar date of t as "%04d%02d%02d" (midnight boundary, not the game day).
    static std::string dayKey(std::time_t t);
    // The key of now on the engine's clock.
    static std::string todayKey();

private:
    kvNoticeMgr() = default;

    std::map<std::string, std::unique_ptr<kvNoticeItem>> m_notices;
};
