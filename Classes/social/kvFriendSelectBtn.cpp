/*
 * Fills one row of the helper picker and reacts to presses on it. Layout binding stores the row's
 * nodes, setItemData writes a user record into them, and both press handlers later work from the
 * record kept there. A press on the row stores the helper and moves the enclosing quest map on to
 * its final deck view, while a press on the icon opens the card detail.
 */
#include "social/kvFriendSelectBtn.h"

#include "cards/kvCardDetailLayer.h"
#include "data/STATIC_CARDINFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/TimeLabel.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvSoundMgr.h"
#include "social/UserCardIcons.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

} // namespace

void kvFriendSelectBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
    setCallBack(this, eng_menu_selector(kvFriendSelectBtn::pressedFriendBtn));
}

bool kvFriendSelectBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // The chain stops at the first name that binds; a name that matches none of them goes to the
    // base.
    if (name &&
        (bind(name, "TXT_HELPER_NAME_LHE", node, name_) || bind(name, "TXT_HELPER_RANK_LHE", node, rank_) ||
         bind(name, "TXT_HELPER_TIME_LHE", node, time_) || bind(name, "TXT_HICON_INFO_LHE", node, info_) ||
         bind(name, "TXT_HELPER_RSHIP_LHE", node, relation_) ||
         bind(name, "TXT_HELPER_FPOINT_LHE", node, points_) ||
         bind(name, "GROUP_HELPERPOINT", node, pointGroup_) ||
         bind(name, "SPR_HICON_IMAGE_LHE", node, icon_) ||
         bind(name, "SPR_HICON_TYPE_LHE", node, attribute_) ||
         bind(name, "MENU_HICON_SELECT_LHE", node, iconMenu_)))
        return true;
    return kvListButtonLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFriendSelectBtn::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "HICON_SELECT_LHE")
        return eng_menu_selector(kvFriendSelectBtn::pressedShowHelperDetailBtn);
    return kvListButtonLayer::onResolveMenuItemSelector(target, name);
}

void kvFriendSelectBtn::setTouchAccetableArea(const eng::Rect& rect) {
    eng::Rect area = rect;
    // The origin stays, so the cut is made at the far end: an area 200 high becomes 190. The base,
    // the row's menu and the icon's menu all get this shortened area.
    area.size.height -= 10;
    kvListButtonLayer::setTouchAccetableArea(area);
    if (kvListBtnMenu* menu = getMenu()) {
        menu->setTouchPriority(kRowPriority);
        menu->setTouchAccetableArea(area);
    }
    if (iconMenu_) {
        // The icon's priority is one below the row's, -2147483647 against -2147483646, and its
        // menu swallows touches, so a press on the icon is not also taken as choosing the helper.
        iconMenu_->setTouchPriority(kIconPriority);
        iconMenu_->setSwallowTouch(true);
        iconMenu_->setTouchAccetableArea(area);
        iconMenu_->setUseDrag(false);
    }
}

void kvFriendSelectBtn::setItemData(GAME_USER_INFO* record, int order) {
    // Stored before the null check: a null record leaves the labels as they were, and
    // pressedShowHelperDetailBtn then does nothing.
    record_ = record;
    if (!record)
        return;
    OptionalNode::setLabel(name_, record->nickName);
    OptionalNode::setLabel(rank_, label("LAB_RANK_E") + std::to_string(record->rank));
    // A record whose card index is 0 is shown with card 1.
    const STATIC_CARDINFO card = GetCardInfoByIndex(record->cardIndex != 0 ? record->cardIndex : 1);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string friendPoints = label("LAB_PLUS") + db->getConfigTable("FPOINT_FRINED");
    switch (record->helperState) {
    case 1:
    case 2:
    case 3:
        OptionalNode::setLabel(relation_, label("LAB_FRIEND"));
        OptionalNode::setLabel(points_, friendPoints);
        // States 1 to 3 write the same texts, but only state 3 shows the points group; 1 and 2
        // hide it.
        if (pointGroup_)
            pointGroup_->setVisible(record->helperState == 3);
        break;
    case 4:
        OptionalNode::setLabel(relation_, label("LAB_NOTFRIEND"));
        OptionalNode::setLabel(points_, label("LAB_PLUS") + db->getConfigTable("FPOINT_USER"));
        if (pointGroup_)
            pointGroup_->setVisible(true);
        break;
    default:
        // Other states blank both texts and leave the group's visibility alone.
        OptionalNode::setLabel(relation_, "");
        OptionalNode::setLabel(points_, "");
        break;
    }
    OptionalNode::setLabel(time_, getTimeLabelFromUserInfo(record));
    UserCardIcons::show(icon_, attribute_, card);
    UserCardIcons::showSortInfo(info_, *record, order);
}

void kvFriendSelectBtn::pressedFriendBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The model keeps its own copy: a login that rebuilds the friend list must not take the
    // battle's helper with it.
    kvUserHelperMgr::Instance()->setHelper(record_, true);
    // The row has no pointer to the quest map, so it climbs its parents until one casts to
    // kvMoveAreaLayer. If none does, the helper is still set and no view changes.
    for (eng::Node* n = getParent(); n; n = n->getParent()) {
        if (auto* quest = dynamic_cast<kvMoveAreaLayer*>(n)) {
            quest->refreshFinalDeckIcon();
            quest->refreshFinalDeckInfo();
            quest->updateFriendSortType();
            quest->runAnimation("FINAL_OPEN");
            break;
        }
    }
}

void kvFriendSelectBtn::pressedShowHelperDetailBtn(eng::Ref*) {
    if (!record_)
        return;
    kvCardDetailLayer::setTargetCardByIndex(record_->cardIndex, record_->cardLevel, record_->skillLevel, 1);
    ShowCardDetail();
}
