#pragma once

#include "framework/kvReviewListBtn.h"
#include "world/kvScenarioLayer.h"

#include <string>

// A row of the story review list; pressed, it replays its story through the story update scene,
// which fetches the story's files first.
class kvScenarioBtn : public kvReviewListBtn {
public:
    static kvScenarioBtn* create();
    kvScenarioBtn();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void setItemData(const kvScenarioLayer::SCENARIO_INFO& info);
    void pressedBtn(eng::Ref* sender = nullptr);
    void ReviewScenario();
    // The replay state in the player state, then scene 44 in story mode (download: its start).
    void gotoUpdatePage(bool download);

    const std::string& getCcbi() const { return ccbi_; }
    int getStage() const { return stage_; }
    int getStory() const { return story_; }
    int getTiming() const { return timing_; }

    static constexpr float kSceneFade = 0.2f;

private:
    std::string ccbi_;
    int stage_ = 0;
    int story_ = 0;
    int timing_ = 1;
};
