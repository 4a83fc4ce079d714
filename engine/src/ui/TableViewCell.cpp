/*
 * Creates an autoreleased cell, which its user must retain to keep.
 */
#include "eng/ui/TableViewCell.h"

namespace eng {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

} // namespace eng
