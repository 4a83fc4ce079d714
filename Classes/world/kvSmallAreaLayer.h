#pragma once

#include "framework/kvTableView.h"

// The stage list of the open large area (the area the stage reader is set to): how many stages
// the hero may see there and which are new or cleared, by the area's kind and the hero's progress.
class kvSmallAreaLayer : public kvTableView {
public:
    unsigned int numberOfCellsInTableView() override;
    eng::Node* tableCellAtIndex(unsigned int index) override;

    bool isNewArea(int row);
    bool isClearedArea(int row);
};
