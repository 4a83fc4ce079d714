#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class Menu;
class MenuItem;
class NineSliceSprite;
class TextLabel;
} // namespace eng

// One area button of the quest map: the area's number or the time a special area stays open, its
// name on a background that grows with it, and the press that opens the area's stage list.
class kvLargeAreaBtnLayer : public kvCCBLayer {
public:
    static constexpr int kMenuPriority = -127;
    static constexpr float kMinNameWidth = 75.0f;

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    using AreaHandler = void (*)(eng::Ref* sender);
    // The press goes to handler with the button, tagged by the area's idx, as sender.
    void setCallBackWithBAreaIdx(AreaHandler handler, int idx);
    void pressedAreaBtn(eng::Ref* sender);
    void setAreaName(const char* name);
    void setAreaNum(int number);
    void setAreaDifficultyLabel(int level);
    void setRemainTime(long seconds);
    // Whole days, else whole hours, else whole minutes, each with its unit; with atLeastOneMinute
    // less than a minute reads as one minute, else as 0.
    static std::string remainTimeText(long seconds, bool atLeastOneMinute);

    eng::MenuItem* getSelectButton() const { return select_; }
    eng::TextLabel* getNumberLabel() const { return number_; }
    eng::TextLabel* getNameLabel() const { return name_; }
    eng::TextLabel* getTipLabel() const { return tip_; }
    eng::NineSliceSprite* getNameBackground() const { return background_; }

private:
    AreaHandler handler_ = nullptr;
    eng::MenuItem* select_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::TextLabel* number_ = nullptr;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* tip_ = nullptr;
    eng::NineSliceSprite* background_ = nullptr;
};
