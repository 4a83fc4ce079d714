/*
 * Keeps the parsed banners with their time windows and tests those windows against the wall clock
 * on each query. A banner therefore appears or runs out between two calls without a new parse.
 */
#include "world/kvBannerMgr.h"

#include "framework/kvDateTime.h"

#include "eng/time/Clock.h"

namespace {

const char* const kTimeForm = "%Y-%m-%d %T";

// The whole text must be a date and time; a value that is not one makes the element invalid.
bool readTime(const Json::Value& element, const char* key, std::time_t& out) {
    if (!element.isMember(key) || !element[key].isString())
        return false;
    const std::string text = element[key].asString();
    std::tm tm{};
    const char* end = ::strptime(text.c_str(), kTimeForm, &tm);
    if (end == nullptr || *end != '\0')
        return false;
    // The tm above serves only to check the form; kvDateTime gives the value, and 0 from it counts
    // as unreadable.
    out = kvDateTime(text).getTime();
    return out != 0;
}

} // namespace

kvBannerMgr* kvBannerMgr::Instance() {
    static kvBannerMgr instance;
    return &instance;
}

bool kvBannerMgr::ParseFromJson(const Json::Value& list) {
    m_items.clear();
    if (!list.isArray())
        return false;
    for (const Json::Value& element : list) {
        if (!element.isObject() || !element.isMember("BannerUrl") || !element["BannerUrl"].isString())
            return false;
        BANNER_ITEM item;
        item.url = element["BannerUrl"].asString();
        if (!readTime(element, "StartTime", item.start) || !readTime(element, "EndTime", item.end))
            return false;
        m_items.push_back(item);
    }
    return true;
}

std::vector<std::string> kvBannerMgr::GetUrls() const {
    const std::time_t now = eng::Clock::wallSeconds();
    std::vector<std::string> urls;
    // The end is exclusive: with a window of 100 to 200, a banner is listed at 199 but no longer
    // at 200.
    for (const BANNER_ITEM& item : m_items)
        if (isValidAt(item, now))
            urls.push_back(item.url);
    return urls;
}

bool kvBannerMgr::IsEmpty() const {
    return GetUrls().empty();
}
