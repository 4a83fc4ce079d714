#pragma once

#include "framework/kvTableView.h"

// The stage list of the open large area. Its rows come with the stage list screen; the marks of a
// row (new, cleared) are read by the home screen's battle resume too.
class kvSmallAreaLayer : public kvTableView {
public:
    eng::Node* tableCellAtIndex(unsigned int) override { return nullptr; }
    unsigned int numberOfCellsInTableView() override { return 0; }

    // Row r of the current large area (kvStaticSAreaDB::getBAreaIdx), stage order r + 1, against the
    // current hero's progress.
    static bool isNewArea(int row);
    static bool isClearedArea(int row);
};
