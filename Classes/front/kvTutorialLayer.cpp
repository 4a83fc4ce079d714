/*
 * Feeds the review list from a database table. The cell count comes from the table's row count,
 * and each cell is built from a layout and filled with the record read by rowAt.
 */
#include "front/kvTutorialLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "front/kvTutorialBtn.h"
#include "front/kvTutorialProgress.h"

#include <cstdlib>

void kvTutorialLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    reloadData();
    setTopPointStarting(true);
}

unsigned int kvTutorialLayer::numberOfCellsInTableView() {
    if (kvTutorialProgress::isRunning())
        return 0;
    const int rows = kvSqlite3Mgr::sharedInstance()->getRowCount(kTable);
    // A zero or negative count gives an empty list; casting a negative one to unsigned would ask
    // for a huge number of cells.
    return rows > 0 ? static_cast<unsigned int>(rows) : 0;
}

kvTutorialLayer::TUTORIAL_INFO kvTutorialLayer::rowAt(unsigned int index) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // Cells count from 0 and table rows from 1, so cell 0 reads row 1.
    const int idx = static_cast<int>(index) + 1;
    TUTORIAL_INFO info;
    info.icon = db->getTableDataByTableNameAndIndex(kTable, idx, "icon");
    info.name = db->getTableDataByTableNameAndIndex(kTable, idx, "name");
    // Text that does not start with a number becomes 0.
    info.number = static_cast<int>(
        std::strtol(db->getTableDataByTableNameAndIndex(kTable, idx, "number").c_str(), nullptr, 10));
    info.sceneType = db->getTableDataByTableNameAndIndex(kTable, idx, "scenetype");
    return info;
}

eng::Node* kvTutorialLayer::tableCellAtIndex(unsigned int index) {
    auto* row = addLayerFromCCBIReader<kvTutorialBtn>("LIST_TUTORIAL_REVIEW.ccbi", getContainer(), "", true,
                                                      nullptr, true, nullptr);
    // A row whose layout fails to load is neither filled nor added to rows_.
    if (!row)
        return nullptr;
    const TUTORIAL_INFO info = rowAt(index);
    row->setItemData(&info);
    rows_.push_back(row);
    return row;
}

void kvTutorialLayer::reloadData() {
    kvTableView::reloadData();
}
