/*
 * Holds the attendance rewards in a map by day, refilled as a whole by each parse; a day without
 * an entry gives null.
 */
#include "world/kvAttendRewardMgr.h"

#include "data/kvJsonText.h"

kvAttendRewardMgr* kvAttendRewardMgr::Instance() {
    static kvAttendRewardMgr instance;
    return &instance;
}

bool kvAttendRewardMgr::ParseFromJson(const Json::Value& list) {
    Clear();
    if (!list.isArray())
        return false;
    for (const Json::Value& element : list) {
        ATTEND_REWARD_ITEM item;
        if (element.isObject()) {
            item.idx = kvJsonText::toInt(element["idx"]);
            item.day = kvJsonText::toInt(element["day"]);
            item.type = kvJsonText::toInt(element["type"]);
            item.value = kvJsonText::toText(element["value"]);
        }
        // Keyed by the element's own day, not its list position; an element that is not an object
        // keeps the defaults and lands under day 0.
        m_items[item.day] = item;
    }
    return true;
}

const kvAttendRewardMgr::ATTEND_REWARD_ITEM* kvAttendRewardMgr::GetItem(int day) const {
    const auto it = m_items.find(day);
    return it == m_items.end() ? nullptr : &it->second;
}
