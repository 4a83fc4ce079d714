/*
 * Fills one area button from its layout and turns a press on it into a call of a plain function.
 * The layout loader hands over the nodes through onAssignMember, then onNodeLoaded clears the
 * number text, and after that the owner sets the callback and the texts. The setters skip a node
 * the layout did not supply, so layouts with different sets of labels can share this class.
 * setAreaNum and setRemainTime write to the same label, so the later call wins.
 */
#include "world/kvLargeAreaBtnLayer.h"

#include "data/kvSqlite3Mgr.h"

#include "eng/node/Menu.h"
#include "eng/node/MenuItem.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/TextLabel.h"
#include "framework/LayoutBinding.h"

#include <algorithm>
#include <string>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

} // namespace

// 90000 seconds read as 1 day, 7300 as 2 hours and 150 as 2 minutes; the rest is dropped, not
// rounded. With atLeastOneMinute a negative time also reads as 1 minute.
std::string kvLargeAreaBtnLayer::remainTimeText(long seconds, bool atLeastOneMinute) {
    if (seconds / 86400 > 0)
        return std::to_string(seconds / 86400) + label("LAB_REMAIN_DAY");
    if ((seconds % 86400) / 3600 > 0)
        return std::to_string((seconds % 86400) / 3600) + label("LAB_REMAIN_HOUR");
    const long minutes = ((seconds % 86400) % 3600) / 60;
    if (minutes > 0 || !atLeastOneMinute)
        return std::to_string(minutes) + label("LAB_REMAIN_MIN");
    return "1" + label("LAB_REMAIN_MIN");
}

bool kvLargeAreaBtnLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && (bind(name, "BTN_AREA_SELECT", node, select_) || bind(name, "BTN_AREA_MENU", node, menu_) ||
                 bind(name, "TXT_AREA_NUM_LA", node, number_) || bind(name, "TXT_AREANAME_LA", node, name_) ||
                 bind(name, "LAB_TIP_LA", node, tip_) || bind(name, "GRA_BG", node, background_)))
        return true;
    return kvCCBLayer::onAssignMember(target, name, node);
}

void kvLargeAreaBtnLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    if (number_)
        number_->setString("");
    // Above the map's scroll view, below the screen's own buttons.
    if (menu_)
        menu_->setTouchPriority(kMenuPriority);
}

void kvLargeAreaBtnLayer::setCallBackWithBAreaIdx(AreaHandler handler, int idx) {
    handler_ = handler;
    if (!select_)
        return;
    select_->setTag(idx);
    // The menu item calls this object, and pressedAreaBtn passes the item itself on, so the
    // handler can read the idx from its tag.
    select_->setTarget(this, eng_menu_selector(kvLargeAreaBtnLayer::pressedAreaBtn));
}

void kvLargeAreaBtnLayer::pressedAreaBtn(eng::Ref* sender) {
    if (handler_)
        handler_(sender);
}

void kvLargeAreaBtnLayer::setAreaName(const char* name) {
    if (!name_)
        return;
    name_->setString(name ? name : "");
    if (background_) {
        // The background follows the text's width but does not shrink below kMinNameWidth; its
        // height stays as it was.
        const float width = std::max(name_->getContentSize().width, kMinNameWidth);
        background_->setPreferredSize(eng::Size(width, background_->getPreferredSize().height));
    }
}

void kvLargeAreaBtnLayer::setAreaNum(int number) {
    if (number_)
        number_->setString(std::to_string(number));
}

void kvLargeAreaBtnLayer::setAreaDifficultyLabel(int level) {
    if (tip_)
        tip_->setString(label("LAB_EAREA_TIP1") + " " + std::to_string(level) + " " +
                        label("LAB_EAREA_TIP2"));
}

void kvLargeAreaBtnLayer::setRemainTime(long seconds) {
    if (number_)
        number_->setString(" " + label("LAB_REMAIN_LABEL") + remainTimeText(seconds, true));
}
