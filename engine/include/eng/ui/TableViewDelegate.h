#pragma once

#include "eng/ui/ScrollViewDelegate.h"

namespace eng {

class TableView;
class TableViewCell;

// Told about touched rows (and, as a scroll-view delegate, about scrolling).
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    void scrollViewDidScroll(ScrollView*) override {}
    void scrollViewDidZoom(ScrollView*) override {}
};

} // namespace eng
