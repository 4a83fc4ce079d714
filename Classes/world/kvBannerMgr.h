#pragma once

#include <json/value.h>

#include <ctime>
#include <string>
#include <vector>

// The event banners of the last login answer: web pages, each shown within its time window.
class kvBannerMgr {
public:
    struct BANNER_ITEM {
        std::string url;
        std::time_t start = 0; // first second shown
        std::time_t end = 0;   // first second no longer shown
    };

    static kvBannerMgr* Instance();

    // Replaces the list. Stops at the first element that is not an object of three texts with
    // times in the "%Y-%m-%d %T" form and returns false; the banners before it stay.
    bool ParseFromJson(const Json::Value& list);
    // The pages of the banners shown now, in list order.
    std::vector<std::string> GetUrls() const;
    // True when no banner is stored or none is shown now.
    bool IsEmpty() const;
    void clearBannerItems() { m_items.clear(); }
    const std::vector<BANNER_ITEM>& items() const { return m_items; }

    static bool isValidAt(const BANNER_ITEM& item, std::time_t now) {
        return item.start <= now && now < item.end;
    }

private:
    kvBannerMgr() = default;

    std::vector<BANNER_ITEM> m_items;
};
