/*
 * Shows today's notice together with the player's group number. Layout nodes arrive through
 * onAssignMember; onNodeLoaded then builds the text view, writes the group line and passes the
 * notice to SetTexts. A node the layout lacks stays null, so each use is guarded. The one menu
 * item handled here leads to SCENE_ETC.
 */
#include "world/kvNoticeLayer.h"

#include "data/USER_INFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "world/UserGroup.h"
#include "world/kvNoticeMgr.h"

#include "eng/node/TextLabel.h"
#include "eng/ui/ScrollView.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

bool kvNoticeLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "TXT_NOTICE_NAME_SNOT")) {
        title_ = dynamic_cast<eng::TextLabel*>(node);
    } else if (LayoutBinding::sameName(name, "SCV_NOTICE_SNOT")) {
        scroll_ = dynamic_cast<eng::ScrollView*>(node);
    } else if (LayoutBinding::sameName(name, "TXT_TEAM_INFO_SNOT")) {
        group_ = dynamic_cast<eng::TextLabel*>(node);
    } else if (LayoutBinding::sameName(name, "LAB_TITLE_SE")) {
        // This caption and the next get their text once, while binding, so no pointer to them is
        // kept.
        if (auto* t = dynamic_cast<eng::TextLabel*>(node))
            t->setString(label("LAB_NOTICE_NAME"));
    } else if (LayoutBinding::sameName(name, "LAB_INTITLE_SNOT")) {
        if (auto* t = dynamic_cast<eng::TextLabel*>(node))
            t->setString(label("LAB_NOTICE_DESC"));
    } else {
        return false;
    }
    return true;
}

eng::SEL_MenuHandler kvNoticeLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (name && std::string(name) == "NOTICE_BACK_SNOT")
        return eng_menu_selector(kvNoticeLayer::pressedBackBtn);
    return nullptr;
}

void kvNoticeLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // Without a scroll view textView_ stays null, and SetTexts then writes the title alone.
    if (scroll_)
        textView_ = addLayerFromCCBIReader<kvCommonViewLayer>("COMMON_TEXT_VIEW.ccbi", scroll_, "", true,
                                                              this, true, nullptr);
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // The number comes first: group 3 reads as "3" followed by the LAB_USER_GROUP text.
    if (group_)
        group_->setString(std::to_string(UserGroup::byLeadingNumber(info.accountId)) +
                          label("LAB_USER_GROUP"));
    // With no notice for today both texts are emptied, so nothing from the layout stays in the
    // title.
    if (const kvNoticeItem* notice = kvNoticeMgr::Instance()->getNotice(kvNoticeMgr::todayKey()))
        SetTexts(notice->title, notice->mainText);
    else
        SetTexts("", "");
}

void kvNoticeLayer::SetTexts(const std::string& title, const std::string& text) {
    if (title_)
        title_->setString(title);
    if (!scroll_ || !textView_)
        return;
    // The order matters: the text is laid out for the view's size, the resulting size becomes the
    // scroll content, and only then is the offset read from the scroll view.
    textView_->SetText(text, scroll_->getViewSize());
    scroll_->setContentSize(textView_->getContentSize());
    scroll_->setContentOffset(eng::Point(0, scroll_->minContainerOffset().y), false);
}

void kvNoticeLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, 0.2f, false);
}
