/*
 * Builds the friend table from the friend manager: reloadData collects the record pointers and
 * resorts them, and tableCellAtIndex makes a row from the sorted list.
 */
#include "social/kvFriendLayer.h"

#include "framework/addLayerFromCCBIReader.h"
#include "social/kvFriendBtn.h"
#include "social/kvUserFriendsMgr.h"

kvFriendLayer* kvFriendLayer::s_current = nullptr;

kvFriendLayer::~kvFriendLayer() {
    // A newer table may have registered itself already; its pointer must survive the end of this
    // one.
    if (s_current == this)
        s_current = nullptr;
}

void kvFriendLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvTableView::onNodeLoaded(node, loader);
    startPaging();
    s_current = this;
}

eng::Node* kvFriendLayer::tableCellAtIndex(unsigned int index) {
    auto* row = addLayerFromCCBIReader<kvFriendBtn>("LIST_FRIEND_LIST.ccbi", getContainer(),
                                                    "LIST_FRIEND_LAYER", true, nullptr, true, nullptr);
    if (!row)
        return nullptr;
    // The index refers to the sorted list_, not to the manager's order, and must lie within it.
    row->setItemData(*list_[index], order_);
    rows_.push_back(row);
    return row;
}

eng::Node* kvFriendLayer::getPrevPageBtn() {
    return addPageRow("LIST_FRIEND_MORE.ccbi", "LIST_MAIL_MORE", "LAB_PRE_LIST",
                      eng_menu_selector(kvTableView::gotoPrevPage));
}

eng::Node* kvFriendLayer::getNextPageBtn() {
    return addPageRow("LIST_FRIEND_MORE.ccbi", "LIST_MAIL_MORE", "LAB_NEXT_LIST",
                      eng_menu_selector(kvTableView::gotoNextPage));
}

void kvFriendLayer::reloadData() {
    // Emptied first, since the loop appends and a second reload would otherwise show friends
    // twice.
    list_.clear();
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    for (int i = 0; i < friends->getFriendCount(); ++i)
        list_.push_back(friends->getFriendAt(i));
    resort();
}
