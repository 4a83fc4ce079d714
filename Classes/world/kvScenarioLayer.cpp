/*
 * Builds the story review list out of database rows. Counting the cells turns the hero's area
 * order into a list of unlocked row indexes, kept in unlocked_; each cell then maps its position
 * through that list, reads its row and passes the data to a new button. The count has to come
 * before the cells, because cells are built from what the last count stored.
 */
#include "world/kvScenarioLayer.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/addLayerFromCCBIReader.h"
#include "world/kvScenarioBtn.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

std::string column(int idx, const char* name) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(kvScenarioLayer::kTable, idx,
                                                                           name);
}

// Text without a number, or with one outside the int range, gives 0: "3000000000" becomes 0 rather
// than a wrapped value where long is wider than int.
int numberOr0(const std::string& text) {
    const auto value = kvScenarioLayer::leadingNumber(text);
    return value && *value >= INT_MIN && *value <= INT_MAX ? static_cast<int>(*value) : 0;
}

} // namespace

std::optional<long> kvScenarioLayer::leadingNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtol leaves errno alone on success, so an older ERANGE would otherwise reject a good
    // number.
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // "12abc" gives 12, while an empty text or "abc" leaves end at start and gives none.
    if (end == start || errno == ERANGE)
        return std::nullopt;
    return value;
}

std::vector<int> kvScenarioLayer::unlockedRows(int progress) {
    std::vector<int> rows;
    const int count = kvSqlite3Mgr::sharedInstance()->getRowCount(kTable);
    // Table indexes start at 1 and include count itself.
    for (int idx = 1; idx <= count; ++idx) {
        // A row without a readable order is left out; reading it as 0 would unlock it for every
        // progress of 0 or more.
        const auto order = leadingNumber(column(idx, "areaorder"));
        if (order && *order <= progress)
            rows.push_back(idx);
    }
    return rows;
}

kvScenarioLayer::SCENARIO_INFO kvScenarioLayer::rowOf(int idx) {
    SCENARIO_INFO info;
    info.icon = column(idx, "icon");
    info.name = column(idx, "name");
    info.number = numberOr0(column(idx, "number"));
    info.ccbi = column(idx, "ccbi");
    info.stage = numberOr0(column(idx, "sarea"));
    info.before = numberOr0(column(idx, "before"));
    // Needs stage and before already filled in: stage picks the row and before the column. A
    // before of 0, which unreadable text also gives, selects "BeforeSceneNumber".
    info.story = numberOr0(kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
        "QuestData_SAreaData", info.stage, info.before == 0 ? "BeforeSceneNumber" : "AfterSceneNumber"));
    return info;
}

void kvScenarioLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    reloadData();
    setTopPointStarting(true);
}

unsigned int kvScenarioLayer::numberOfCellsInTableView() {
    // Without a current hero the progress stays 0, so rows ordered at 0 or below remain listed.
    int progress = 0;
    if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar()) {
        SCENARIO_AREA_INFO info;
        hero->getScenarioAreaInfo(info);
        progress = static_cast<int>(info.areaOrder);
    }
    unlocked_ = unlockedRows(progress);
    return static_cast<unsigned int>(unlocked_.size());
}

eng::Node* kvScenarioLayer::tableCellAtIndex(unsigned int index) {
    // The index is a position in unlocked_, not a table index: with unlocked_ {1, 4}, cell 1 shows
    // row 4 and cell 2 gets no node.
    if (index >= unlocked_.size())
        return nullptr;
    auto* row = addLayerFromCCBIReader<kvScenarioBtn>("LIST_SCENARIO_REVIEW.ccbi", getContainer(), "", true,
                                                      nullptr, true, nullptr);
    if (!row)
        return nullptr;
    row->setItemData(rowOf(unlocked_[index]));
    rows_.push_back(row);
    return row;
}

void kvScenarioLayer::reloadData() {
    kvTableView::reloadData();
}
