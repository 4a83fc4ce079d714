#pragma once

#include "eng/base/Geometry.h"

namespace eng {

class TableView;
class TableViewCell;

// Supplies a table view's rows. Implementers are Ref subclasses.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Every row has this size.
    virtual Size cellSizeForTable(TableView* table) = 0;
    // The cell for a row, made new or taken from TableView::dequeueCell.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace eng
