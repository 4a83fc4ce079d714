#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/ui/TableViewDataSource.h"
#include "eng/ui/TableViewDelegate.h"

#include <string>
#include <utility>
#include <vector>

namespace eng {
class TableView;
}

// The developer list of every story row (its number and layout file); a touched row asks whether
// to open that story, which then goes through the story update scene when it needs a download.
class kvDramaTestLayer : public kvCCBLayer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static kvDramaTestLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref*, const char*) override { return nullptr; }
    bool onAssignMember(eng::Ref*, const char*, eng::Node*) override { return false; }
    void completedAnimationSequenceNamed(const char*) override {}

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    void confirm();
    void cancel();
    void gotoUpdatePage(float dt = 0);

    const std::vector<std::pair<int, std::string>>& getStories() const { return stories_; }
    int getSelected() const { return selected_; }
    eng::TableView* getTable() const { return table_; }

    static constexpr int kLabelTag = 123;
    static constexpr float kOpenDelay = 0.1f;
    static constexpr float kSceneFade = 0.2f;

private:
    kvDramaTestLayer() = default;
    bool build();

    std::vector<std::pair<int, std::string>> stories_;
    int selected_ = 0;
    eng::TableView* table_ = nullptr; // a child
};
