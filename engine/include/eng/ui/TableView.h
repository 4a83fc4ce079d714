#pragma once

#include "eng/ui/ScrollView.h"

#include <map>
#include <vector>

namespace eng {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A vertical scroll view of equal rows filled from the top. Only the rows in sight exist as cells;
// rows that scroll out are kept for reuse through dequeueCell. A touch that ends without a drag on a
// row reports that row to the delegate.
class TableView : public ScrollView {
public:
    // Neither the data source nor the delegate is retained; null for a negative size.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setTableDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }

    // Asks the data source again and shows the first rows.
    void reloadData();
    // A cell that left the table, or null; the data source fills and returns it.
    TableViewCell* dequeueCell();
    // The cell of a row in sight, or null.
    TableViewCell* cellAtIndex(unsigned int idx) const;
    // The row under a point of the container, or TableViewCell::kInvalidIndex.
    unsigned int indexFromOffset(const Point& containerPoint) const;

    void touchEnded(Touch* touch) override;

protected:
    TableView() = default;
    void onScrolled() override;

private:
    Point positionOfRow(unsigned int idx) const;
    void recycle(TableViewCell* cell);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    unsigned int rows_ = 0;
    Size cellSize_;
    std::map<unsigned int, TableViewCell*> used_; // retained
    std::vector<TableViewCell*> freed_;           // retained
    bool layingOut_ = false;
};

} // namespace eng
