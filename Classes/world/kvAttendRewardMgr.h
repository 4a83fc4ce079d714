#pragma once

#include <json/value.h>

#include <map>
#include <string>

// The attendance-reward table of the last login answer that had one, keyed by day.
class kvAttendRewardMgr {
public:
    struct ATTEND_REWARD_ITEM {
        int idx = 0;
        int day = 0;
        int type = 0;
        std::string value;
    };

    static kvAttendRewardMgr* Instance();

    void Clear() { m_items.clear(); }
    // Clears, then stores each element under its day (a later one replaces an earlier one); false
    // (and an empty table) when the value is not an array.
    bool ParseFromJson(const Json::Value& list);
    // The reward of that day, or null.
    const ATTEND_REWARD_ITEM* GetItem(int day) const;
    int size() const { return static_cast<int>(m_items.size()); }

private:
    kvAttendRewardMgr() = default;

    std::map<int, ATTEND_REWARD_ITEM> m_items;
};
