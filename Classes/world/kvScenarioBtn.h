#pragma once

#include "framework/kvListButtonLayer.h"
#include "world/kvScenarioLayer.h"

#include <string>

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
} // namespace eng

// A row of the story review list; pressed, it replays its story through the story update scene,
// which fetches the story's files first.
class kvScenarioBtn : public kvListButtonLayer {
public:
    static kvScenarioBtn* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void setTouchAccetableArea(const eng::Rect& rect) override;

    void setItemData(const kvScenarioLayer::SCENARIO_INFO& info);
    void pressedBtn(eng::Ref* sender = nullptr);
    void ReviewScenario();
    // The replay state in the player state, then scene 44 in story mode (download: its start).
    void gotoUpdatePage(bool download);

    const std::string& getCcbi() const { return ccbi_; }
    int getStage() const { return stage_; }
    int getStory() const { return story_; }
    int getTiming() const { return timing_; }
    eng::TextLabel* getNameLabel() const { return name_; }
    eng::BitmapLabel* getNumberLabel() const { return number_; }

    static constexpr float kTouchDrop = 10.0f;
    static constexpr float kSceneFade = 0.2f;

private:
    std::string ccbi_;
    int stage_ = 0;
    int story_ = 0;
    int timing_ = 1;
    eng::TextLabel* name_ = nullptr;
    eng::BitmapLabel* number_ = nullptr;
    eng::Sprite* thumbnail_ = nullptr;
};
