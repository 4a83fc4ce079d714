#pragma once

#include <json/value.h>

#include <vector>

// The banners of the login answers; each answer's banners are appended.
class kvBannerMgr {
public:
    static kvBannerMgr* Instance();

    void Clear() { m_entries.clear(); }
    // False when the value is not an array; nothing is added then.
    bool ParseFromJson(const Json::Value& list);
    const std::vector<Json::Value>& entries() const { return m_entries; }

private:
    kvBannerMgr() = default;

    std::vector<Json::Value> m_entries;
};
