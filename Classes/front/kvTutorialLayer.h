#pragma once

#include "framework/kvTableView.h"

#include <string>

// The tutorial review list: one row per entry of "Resource_tutorial_info" once the tutorial is
// over, none while it runs.
class kvTutorialLayer : public kvTableView {
public:
    struct TUTORIAL_INFO {
        std::string icon;
        std::string name;
        int number = 0;
        std::string sceneType;
    };

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::Node* tableCellAtIndex(unsigned int index) override;
    unsigned int numberOfCellsInTableView() override;
    void reloadData() override;

    // Row idx index + 1 of the table (rows are numbered from 1).
    static TUTORIAL_INFO rowAt(unsigned int index);

    static constexpr const char* kTable = "Resource_tutorial_info";
};
