/*
 * Lists the rows of the scenario table and opens the one picked. build() copies number and layout
 * name into stories_, and the table then draws its cells from that copy. A touch stores the story
 * number in selected_ and asks; yes schedules gotoUpdatePage, no clears the selection. The row's
 * NeedUpdate value then decides between the drama scene and the update scene.
 */
#include "world/kvDramaTestLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"

#include "eng/director/Director.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/TableView.h"
#include "eng/ui/TableViewCell.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kStories = "BattleData_Scenario";

std::string cellText(const std::pair<int, std::string>& story) {
    // Longer texts are cut to fit the buffer, terminator included.
    char text[256];
    std::snprintf(text, sizeof text, "%d -> %s", story.first, story.second.c_str());
    return text;
}

} // namespace

kvDramaTestLayer* kvDramaTestLayer::create() {
    auto* layer = new kvDramaTestLayer();
    // build() needs an initialised layer, so it runs second; if either step fails, the layer is
    // deleted and null returned.
    if (!layer->init() || !layer->build()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvDramaTestLayer::build() {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const int rows = db->getRowCount(kStories);
    for (int position = 0; position < rows; ++position) {
        // Rows are read by position, but the idx column is what gets stored: row 0 with idx 4001
        // becomes story 4001. Later lookups go by that number.
        const int idx = static_cast<int>(
            std::strtol(db->getRowTableData(kStories, position, "idx").c_str(), nullptr, 10));
        stories_.emplace_back(idx, db->getRowTableData(kStories, position, "CCBI"));
    }
    // stories_ is complete by now, because the table asks this layer for its cell count and texts.
    table_ = eng::TableView::create(this, eng::Director::instance()->getWinSize());
    if (!table_)
        return false;
    table_->setDirection(eng::ScrollView::Direction::Vertical);
    table_->setTableDelegate(this);
    table_->setPosition(eng::Point(80, 0));
    addChild(table_, 1);
    table_->reloadData();
    return true;
}

void kvDramaTestLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
}

eng::Size kvDramaTestLayer::cellSizeForTable(eng::TableView*) {
    return eng::Size(320, 80);
}

unsigned int kvDramaTestLayer::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned int>(stories_.size());
}

eng::TableViewCell* kvDramaTestLayer::tableCellAtIndex(eng::TableView* table, unsigned int idx) {
    const std::string text = idx < stories_.size() ? cellText(stories_[idx]) : std::string();
    // A recycled cell still shows its former row, so its label is found by tag and given the new
    // text. A new cell must therefore set kLabelTag, or it could not be updated when reused.
    if (eng::TableViewCell* reused = table ? table->dequeueCell() : nullptr) {
        if (auto* label = dynamic_cast<eng::TextLabel*>(reused->getChildByTag(kLabelTag)))
            label->setString(text);
        return reused;
    }
    eng::TableViewCell* cell = eng::TableViewCell::create();
    if (!cell)
        return nullptr;
    if (eng::TextLabel* label = eng::TextLabel::create(text, "Helvetica", 20)) {
        label->setPosition(eng::Point(0, 0));
        label->setAnchorPoint(eng::Point(0, 0));
        label->setTag(kLabelTag);
        cell->addChild(label);
    }
    return cell;
}

void kvDramaTestLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (!cell || cell->getIdx() >= stories_.size())
        return;
    // The cell index is a position in stories_; selected_ takes the story number found there.
    selected_ = stories_[cell->getIdx()].first;
    char text[64];
    std::snprintf(text, sizeof text, "%d 드라마를 열까요 ?", selected_);
    s_ShowPopup(text, "?", this, eng_callfunc_selector(kvDramaTestLayer::confirm),
                eng_callfunc_selector(kvDramaTestLayer::cancel));
}

void kvDramaTestLayer::confirm() {
    scheduleOnce(eng_schedule_selector(kvDramaTestLayer::gotoUpdatePage), kOpenDelay);
}

void kvDramaTestLayer::cancel() {
    selected_ = 0;
}

void kvDramaTestLayer::gotoUpdatePage(float) {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    const std::string need =
        kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(kStories, selected_, "NeedUpdate");
    // Only an exact "0" skips the update scene; an empty or different value goes through it.
    if (need == "0") {
        scenes->changeScene(SCENE_DRAMA, nullptr, true, kSceneFade, false);
        return;
    }
    auto* update = dynamic_cast<kvUpdateScene*>(
        scenes->changeScene(SCENE_STORY_UPDATE, nullptr, true, kSceneFade, false));
    // Null when the scene change gives no scene or one of another type; nothing is started then.
    if (!update)
        return;
    update->storyUpdate = true;
    update->storyNumber = selected_;
    // Comes last, so the story flag and number are already in place when the update is started.
    update->setUpdateStart(true);
}
