/*
 * Lays out a column of equally tall rows inside a scrolling container and keeps cells just for the
 * rows the view overlaps. reloadData takes the row count and cell size from the data source, and
 * onScrolled uses them to recycle the cells that left the view and to request the missing ones. A
 * recycled cell moves from used_ to freed_, where dequeueCell can hand it out again. The table
 * owns one reference for each entry in either container.
 */
#include "eng/ui/TableView.h"

#include "eng/input/Touch.h"
#include "eng/ui/TableViewCell.h"
#include "eng/ui/TableViewDataSource.h"
#include "eng/ui/TableViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A row number from a position, clamped before it becomes an integer: view sizes and offsets come
// from layout files and scrolling, and their sums may be huge, infinite or not a number.
long rowWithin(double row, long lowest, long highest) {
    // The negated test also catches NaN, which fails every comparison and so gives the lowest row;
    // casting it to long would be undefined.
    if (!(row > static_cast<double>(lowest)))
        return lowest;
    if (row >= static_cast<double>(highest))
        return highest;
    return static_cast<long>(row);
}
} // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, nullptr)) {
        table->release();
        return nullptr;
    }
    table->setDirection(Direction::Vertical);
    table->dataSource_ = dataSource;
    // The pool now holds the creator's reference, so a caller that keeps the table must retain it.
    table->autorelease();
    return table;
}

TableView::~TableView() {
    for (auto& [idx, cell] : used_)
        cell->release();
    for (TableViewCell* cell : freed_)
        cell->release();
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    setDelegate(delegate);
}

// The cell's used_ entry must be dropped by the caller, because the one reference now belongs to
// freed_ and the destructor releases both containers.
void TableView::recycle(TableViewCell* cell) {
    if (cell->getParent())
        cell->removeFromParentAndCleanup(true);
    cell->reset();
    freed_.push_back(cell); // takes over the reference
}

// Returns nullptr when no cell is spare. Otherwise the table's reference goes to the pool, which
// keeps the cell alive until onScrolled retains it again.
TableViewCell* TableView::dequeueCell() {
    if (freed_.empty())
        return nullptr;
    TableViewCell* cell = freed_.back();
    freed_.pop_back();
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned int idx) const {
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second;
}

// Rows count from the top while y grows upward: with ten rows of height 50 in a container 500
// high, row 0 sits at y 450 and row 9 at 0.
Point TableView::positionOfRow(unsigned int idx) const {
    const float height = getContentSize().height;
    return Point(0, height - static_cast<float>(idx + 1) * cellSize_.height);
}

// The inverse of positionOfRow: in a container 500 high with rows of 50, y 420 is 80 from the top,
// and 80 / 50 truncates to row 1. The final min guards against rounding at the lower edge.
unsigned int TableView::indexFromOffset(const Point& p) const {
    const float rowsHeight = static_cast<float>(rows_) * cellSize_.height;
    const float fromTop = getContentSize().height - p.y;
    if (rows_ == 0 || cellSize_.height <= 0 || fromTop < 0 || fromTop >= rowsHeight || p.x < 0 ||
        p.x > getContentSize().width)
        return TableViewCell::kInvalidIndex;
    return std::min(static_cast<unsigned int>(fromTop / cellSize_.height), rows_ - 1);
}

void TableView::reloadData() {
    for (auto& [idx, cell] : used_)
        recycle(cell);
    // Cleared after the loop, since recycle leaves used_ alone and erasing there would break the
    // iteration.
    used_.clear();
    rows_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    cellSize_ = dataSource_ && rows_ > 0 ? dataSource_->cellSizeForTable(this) : Size();
    const Size& view = getViewSize();
    container_->setContentSize(
        Size(std::max(view.width, cellSize_.width), static_cast<float>(rows_) * cellSize_.height));
    // The first row at the top of the view.
    setContentOffset(Point(0, minContainerOffset().y));
}

void TableView::onScrolled() {
    if (layingOut_ || !dataSource_ || rows_ == 0 || cellSize_.height <= 0)
        return;
    // The data source is called during layout; if it scrolls the table, this flag stops a nested
    // pass from changing used_ under the loops.
    layingOut_ = true;
    // Rows of the container between the view's bottom and top edges.
    const float scale = getZoomScale() > 0 ? getZoomScale() : 1;
    const float bottom = -getContentOffset().y / scale;
    const float top = bottom + getViewSize().height / scale;
    const float height = getContentSize().height;
    const long last = static_cast<long>(rows_) - 1;
    // Example: height 500, rows of 50, a view 120 high at offset -380 and scale 1 give bottom 380
    // and top 500, so first is 0 and end is ceil(2.4) - 1 = 2.
    const long first = rowWithin(std::floor((height - top) / cellSize_.height), 0, last);
    // The lower bound of -1 lets the range be empty when the view lies wholly above the rows.
    const long end = rowWithin(std::ceil((height - bottom) / cellSize_.height) - 1, -1, last);

    for (auto it = used_.begin(); it != used_.end();) {
        const auto idx = static_cast<long>(it->first);
        if (idx < first || idx > end) {
            recycle(it->second);
            it = used_.erase(it);
        } else {
            ++it;
        }
    }
    for (long i = first; i <= end; ++i) {
        const auto idx = static_cast<unsigned int>(i);
        if (used_.count(idx))
            continue;
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
        // A refused row stays blank and is requested again on the next pass.
        if (!cell)
            continue;
        cell->retain();
        cell->setIdx(idx);
        cell->setPosition(positionOfRow(idx));
        if (cell->getParent() != container_) {
            if (cell->getParent())
                cell->removeFromParentAndCleanup(false);
            container_->addChild(cell);
        }
        used_[idx] = cell;
    }
    layingOut_ = false;
}

void TableView::touchEnded(Touch* touch) {
    // Read before the base class handles the touch, which may change the touch state this depends
    // on.
    const bool tap = holdsTouch(touch) && touches_.size() == 1 && !touchMoved_;
    ScrollView::touchEnded(touch);
    if (!tap || !tableDelegate_)
        return;
    const unsigned int idx = indexFromOffset(container_->convertTouchToNodeSpace(touch));
    if (TableViewCell* cell = cellAtIndex(idx)) {
        // The delegate may reload the table or drop the cell, so this reference keeps it alive
        // through the call.
        RefPtr<TableViewCell> keep(cell);
        tableDelegate_->tableCellTouched(this, cell);
    }
}

} // namespace eng
