/*
 * Shows which event runs in an area and how long it lasts. The layout loader binds the nodes
 * first; setAreaEvent then asks kvEventMgr for the event kind and the seconds left, and writes
 * both into the badge. It takes them once, so the time shown stands still until setAreaEvent is
 * called again.
 */
#include "world/kvLargeAreaEventLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvScreenHelpers.h"
#include "world/kvEventMgr.h"
#include "world/kvLargeAreaBtnLayer.h"

#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

namespace {

using LayoutBinding::bind;

} // namespace

bool kvLargeAreaEventLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && (bind(name, "TXT_TIME_LAE", node, time_) || bind(name, "GRA_EVENT_LAE", node, image_)))
        return true;
    // The caption is a fixed label, so it gets its text right here, when the layout hands over the
    // node.
    if (name && bind(name, "LAB_TIME_LAE", node, caption_)) {
        if (caption_)
            caption_->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_REMAIN_LABEL"));
        return true;
    }
    return kvCCBLayer::onAssignMember(target, name, node);
}

const char* kvLargeAreaEventLayer::eventImage(int kind) {
    switch (kind) {
    case 1:
        return "MAP_DROP150.png";
    case 2:
        return "MAP_STAMINA50.png";
    case 3:
        return "MAP_GOLD200.png";
    case 4:
        return "MAP_DROP200.png";
    case 5:
        return "MAP_ENCOUNTER200.png";
    default:
        return "";
    }
}

void kvLargeAreaEventLayer::setAreaEvent(int idx) {
    kvEventMgr* events = kvEventMgr::Instance();
    const std::string image = eventImage(events->getAreaEventAtArea(idx));
    // The pictures come with the downloaded resources; a missing one keeps the layout's own.
    if (!image.empty() && image_)
        _ExchangeSprite(image_, eng::FileUtils::getInstance()->getCachePath() + image, false);
    // Passing false lets the last minute, and an area without an event, read as 0 minutes.
    if (time_)
        time_->setString(kvLargeAreaBtnLayer::remainTimeText(events->getAreaEventRemainTime(idx), false));
}
