#pragma once

#include "framework/kvTableView.h"

#include <string>

// The Voz list of the item shop: one row per pack of the catalogue, in the table order.
class kvVozSellLayer : public kvTableView {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::Node* tableCellAtIndex(unsigned int index) override;
    unsigned int numberOfCellsInTableView() override;

    // The name text of a row of the table order.
    static std::string rowName(int row);

protected:
    // A row that cannot be read keeps its index with an empty node of no height.
    eng::Node* placeholderRow(const char* file);
};
