/*
 * Keeps parsed notices in a map under their day text and finds them by the same kind of text built
 * from a clock time.
 */
#include "world/kvNoticeMgr.h"

#include "eng/time/Clock.h"

#include <cstdio>

kvNoticeMgr* kvNoticeMgr::Instance() {
    static kvNoticeMgr instance;
    return &instance;
}

bool kvNoticeMgr::ParseFromJson(const Json::Value& list) {
    Clear();
    // An empty array is valid and leaves no notices.
    if (!list.isArray())
        return false;
    for (const Json::Value& element : list) {
        std::unique_ptr<kvNoticeItem> item = kvNoticeItem::CreateFromJson(element);
        if (!item)
            return false;
        const std::string key = item->startDay;
        m_notices[key] = std::move(item);
    }
    return true;
}

// The map keeps ownership: the pointer is good only until the next Clear or ParseFromJson.
const kvNoticeItem* kvNoticeMgr::getNotice(const std::string& key) const {
    const auto it = m_notices.find(key);
    return it == m_notices.end() ? nullptr : it->second.get();
}

std::string kvNoticeMgr::dayKey(std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 (124, 2, 5) gives "20240305".
    std::snprintf(text, sizeof text, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string kvNoticeMgr::todayKey() {
    return dayKey(eng::Clock::wallSeconds());
}
