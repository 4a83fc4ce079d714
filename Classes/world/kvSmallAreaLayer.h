#pragma once

#include "framework/kvTableView.h"

// The stage list of the open large area (the area the stage reader is set to): how many stages
// the hero may see there and which are new or cleared, by the area's kind and the hero's progress.
class kvSmallAreaLayer : public kvTableView {
public:
    unsigned int numberOfCellsInTableView() override;
    eng::Node* tableCellAtIndex(unsigned int index) override;

    // Row r (stage order r + 1) of the open area; the home screen's battle resume reads them too.
    static bool isNewArea(int row);
    static bool isClearedArea(int row);
};
