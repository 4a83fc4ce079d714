#pragma once

#include "framework/kvTableView.h"

#include <optional>
#include <string>
#include <vector>

// The story review list: the rows of "Resource_scenario_info" the current hero's scenario
// progress has unlocked, in table order.
class kvScenarioLayer : public kvTableView {
public:
    struct SCENARIO_INFO {
        std::string icon;
        std::string name;
        int number = 0;
        std::string ccbi;
        int stage = 0;
        int before = 0;
        int story = 0;
    };

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::Node* tableCellAtIndex(unsigned int index) override;
    unsigned int numberOfCellsInTableView() override;
    void reloadData() override;

    // The idx of the unlocked rows ("areaorder" at or below the progress), in table order.
    static std::vector<int> unlockedRows(int progress);
    // Row idx of the table with the story number its stage names for its timing.
    static SCENARIO_INFO rowOf(int idx);
    // The leading number of a column's text; none when it holds no number.
    static std::optional<long> leadingNumber(const std::string& text);
    const std::vector<int>& getUnlocked() const { return unlocked_; }

    static constexpr const char* kTable = "Resource_scenario_info";

private:
    std::vector<int> unlocked_;
};
