#pragma once

#include "framework/kvDateTime.h"

#include <json/value.h>

#include <array>
#include <memory>
#include <string>

// One dated notice of the login answer.
class kvNoticeItem {
public:
    static constexpr int kDescLines = 5;

    // Null when "ID", "StartDay", "Notice_Title" or "Notice_Main" is missing or not a text.
    static std::unique_ptr<kvNoticeItem> CreateFromJson(const Json::Value& element);

    int id = 0;
    kvDateTime start;
    std::string startDay; // yyyymmdd as sent; the model's key
    std::string title;
    std::string mainText;
    std::array<std::string, kDescLines> desc;
};
