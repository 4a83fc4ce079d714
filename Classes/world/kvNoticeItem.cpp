/*
 * Turns one JSON object into a notice, or gives null when a required text is missing.
 */
#include "world/kvNoticeItem.h"

#include "data/kvJsonText.h"

namespace {

bool readText(const Json::Value& element, const char* key, std::string& out) {
    if (!element.isMember(key) || !element[key].isString())
        return false;
    out = element[key].asString();
    return true;
}

} // namespace

std::unique_ptr<kvNoticeItem> kvNoticeItem::CreateFromJson(const Json::Value& element) {
    // Checked first because isMember needs an object.
    if (!element.isObject())
        return nullptr;
    auto item = std::make_unique<kvNoticeItem>();
    std::string idText;
    if (!readText(element, "ID", idText) || !readText(element, "StartDay", item->startDay) ||
        !readText(element, "Notice_Title", item->title) || !readText(element, "Notice_Main", item->mainText))
        return nullptr;
    // idText only proves that "ID" is a text; the number is read here.
    item->id = kvJsonText::toInt(element["ID"]);
    item->start.setNow();
    item->start.setDay(item->startDay);
    // Reads Desc0 to Desc4; a missing one is passed on as a null value and does not reject the
    // notice.
    for (int i = 0; i < kDescLines; ++i)
        item->desc[static_cast<std::size_t>(i)] = kvJsonText::toText(element["Desc" + std::to_string(i)]);
    return item;
}
