/*
 * Feeds the paged mail table from the user's mailbox. Once the layout is loaded, the table is set
 * up and reloaded; the base class then asks for the count, the rows and the page buttons through
 * the overrides here.
 */
#include "social/kvMailLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvTableViewBtnLayer.h"
#include "social/kvMailBtn.h"
#include "social/kvUserMessagesMgr.h"

void kvMailLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvTableView::onNodeLoaded(node, loader);
    // Page size, paging and start position are set before reloadData, so the first build already
    // uses them.
    setBtnCountPerPage(10);
    enablePageing(true);
    setTopPointStarting(true);
    reloadData();
}

unsigned int kvMailLayer::numberOfCellsInTableView() {
    return static_cast<unsigned int>(kvUserMessagesMgr::Instance()->getMessageCount());
}

eng::Node* kvMailLayer::tableCellAtIndex(unsigned int index) {
    auto* row = addLayerFromCCBIReader<kvMailBtn>("LIST_FRIEND_MAIL.ccbi", getContainer(), "", true, nullptr,
                                                  true, nullptr);
    if (!row)
        return nullptr;
    // The row gets the mailbox's own entry rather than a copy, so it shows that entry only as long
    // as the mailbox keeps it.
    row->setItemData(kvUserMessagesMgr::Instance()->getMessageAt(static_cast<int>(index)));
    rows_.push_back(row);
    return row;
}

// Builds a previous or next row that calls the given step on this table, or returns null if its
// layout does not load.
eng::Node* kvMailLayer::pageRow(const char* labelKey, eng::SEL_MenuHandler step) {
    auto* row = addLayerFromCCBIReader<kvTableViewBtnLayer>("LIST_MAIL_MORE.ccbi", getContainer(), "", true,
                                                            nullptr, true, nullptr);
    if (!row)
        return nullptr;
    row->setText(kvSqlite3Mgr::sharedInstance()->getUILabelTable(labelKey));
    row->setCallBack(this, step);
    rows_.push_back(row);
    return row;
}

eng::Node* kvMailLayer::getPrevPageBtn() {
    return pageRow("LAB_PRE_LIST", eng_menu_selector(kvTableView::gotoPrevPage));
}

eng::Node* kvMailLayer::getNextPageBtn() {
    return pageRow("LAB_NEXT_LIST", eng_menu_selector(kvTableView::gotoNextPage));
}
