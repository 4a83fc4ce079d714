#pragma once

#include <json/value.h>

#include <vector>

// The attendance-reward table of the last login answer that had one.
class kvAttendRewardMgr {
public:
    static kvAttendRewardMgr* Instance();

    void Clear() { m_entries.clear(); }
    // Replaces the table; false (and an empty table) when the value is not an array.
    bool ParseFromJson(const Json::Value& list);
    const std::vector<Json::Value>& entries() const { return m_entries; }

private:
    kvAttendRewardMgr() = default;

    std::vector<Json::Value> m_entries;
};
