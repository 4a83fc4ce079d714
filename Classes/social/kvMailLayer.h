#pragma once

#include "framework/kvTableView.h"

// The mail table of the friend screen: one row per mail of the mailbox, ten a page.
class kvMailLayer : public kvTableView {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::Node* tableCellAtIndex(unsigned int index) override;
    unsigned int numberOfCellsInTableView() override;
    eng::Node* getPrevPageBtn() override;
    eng::Node* getNextPageBtn() override;

private:
    eng::Node* pageRow(const char* labelKey, eng::SEL_MenuHandler step);
};
