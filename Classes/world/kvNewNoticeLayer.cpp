/*
 * Fills a popup with the notice stored under today's key, or with empty texts when there is none.
 * The scroll view has to be bound through onAssignMember before onNodeLoaded runs, because the
 * text view is built only when scroll_ is already set.
 */
#include "world/kvNewNoticeLayer.h"

#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonViewLayer.h"
#include "world/kvNoticeMgr.h"

#include "eng/ui/ScrollView.h"

bool kvNewNoticeLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && LayoutBinding::sameName(name, "SCV_NOTICE_POPUP")) {
        // A node of another type leaves scroll_ null although the name counts as handled; the body
        // is then skipped.
        scroll_ = dynamic_cast<eng::ScrollView*>(node);
        return true;
    }
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

void kvNewNoticeLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    if (scroll_) {
        // The body scrolls at the popup's own priority.
        scroll_->setTouchPriority(kTouchPriority);
        textView_ = addLayerFromCCBIReader<kvCommonViewLayer>("COMMON_TEXT_VIEW_POPUP.ccbi", scroll_, "",
                                                              true, this, true, nullptr);
    }
    if (const kvNoticeItem* notice = kvNoticeMgr::Instance()->getNotice(kvNoticeMgr::todayKey()))
        SetTexts(notice->title, notice->mainText);
    else
        SetTexts("", "");
}

void kvNewNoticeLayer::SetTexts(const std::string& title, const std::string& text) {
    setText(POPUP_LABEL_TITLE, title);
    if (!scroll_ || !textView_)
        return;
    textView_->SetText(text, scroll_->getViewSize());
    // Size and offset are taken after SetText, so they belong to the new body and not to the
    // previous one.
    scroll_->setContentSize(textView_->getContentSize());
    scroll_->setContentOffset(eng::Point(0, scroll_->minContainerOffset().y), false);
}
