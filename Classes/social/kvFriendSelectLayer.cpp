/*
 * Shows the usable helpers as a paged table and registers itself as the current picker. reloadData
 * fetches the list and sorts it, and tableCellAtIndex builds a row from that list for the index
 * asked for.
 */
#include "social/kvFriendSelectLayer.h"

#include "framework/addLayerFromCCBIReader.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvUserHelperMgr.h"

kvFriendSelectLayer* kvFriendSelectLayer::s_current = nullptr;

kvFriendSelectLayer::~kvFriendSelectLayer() {
    // A newer picker may already be registered when an old one is destroyed, so only the
    // registered picker clears the pointer.
    if (s_current == this)
        s_current = nullptr;
}

void kvFriendSelectLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvTableView::onNodeLoaded(node, loader);
    if (s_current && s_current != this) {
        kvFriendSelectLayer* previous = s_current;
        // Cleared before the removal, so that nothing run by it finds the outgoing picker as the
        // current one.
        s_current = nullptr;
        previous->removeFromParentAndCleanup(true);
    }
    startPaging();
    s_current = this;
}

eng::Node* kvFriendSelectLayer::tableCellAtIndex(unsigned int index) {
    auto* row = addLayerFromCCBIReader<kvFriendSelectBtn>("LIST_HELPER.ccbi", getContainer(),
                                                          "friendSelectBtn", true, nullptr, true, nullptr);
    if (!row)
        return nullptr;
    row->setItemData(list_[index], order_);
    // Kept next to the container's own child list, so the picker can reach its rows by type.
    rows_.push_back(row);
    return row;
}

eng::Node* kvFriendSelectLayer::getPrevPageBtn() {
    return addPageRow("LIST_HELPER_MORE.ccbi", "LIST_MAIL_MORE", "LAB_PRE_LIST",
                      eng_menu_selector(kvTableView::gotoPrevPage));
}

eng::Node* kvFriendSelectLayer::getNextPageBtn() {
    return addPageRow("LIST_HELPER_MORE.ccbi", "LIST_MAIL_MORE", "LAB_NEXT_LIST",
                      eng_menu_selector(kvTableView::gotoNextPage));
}

void kvFriendSelectLayer::reloadData() {
    list_ = kvUserHelperMgr::Instance()->getUsableHelperList();
    resort();
}
