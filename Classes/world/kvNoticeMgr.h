#pragma once

#include <json/value.h>

#include <vector>

// The notices of the last login, as the answer gave them.
class kvNoticeMgr {
public:
    static kvNoticeMgr* Instance();

    void Clear() { m_entries.clear(); }
    // False when the value is not an array; nothing is added then.
    bool ParseFromJson(const Json::Value& list);
    const std::vector<Json::Value>& entries() const { return m_entries; }

private:
    kvNoticeMgr() = default;

    std::vector<Json::Value> m_entries;
};
