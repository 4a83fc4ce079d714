#pragma once

#include "framework/kvListButtonLayer.h"
#include "front/kvTutorialLayer.h"

#include <string>

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
} // namespace eng

// A row of the tutorial review list: its name, number and thumbnail; pressed, it replays the
// explanation screen its scene type names in the review map.
class kvTutorialBtn : public kvListButtonLayer {
public:
    static kvTutorialBtn* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void setTouchAccetableArea(const eng::Rect& rect) override;

    void setItemData(const kvTutorialLayer::TUTORIAL_INFO* info);
    void pressedBtn(eng::Ref* sender = nullptr);
    // Opens the row's screen; nothing for a scene type the map does not know.
    void ReviewTutorial();

    const std::string& getSceneType() const { return sceneType_; }
    eng::TextLabel* getNameLabel() const { return name_; }
    eng::BitmapLabel* getNumberLabel() const { return number_; }
    eng::Sprite* getThumbnail() const { return thumbnail_; }

    static constexpr float kTouchDrop = 10.0f;
    static constexpr float kSceneFade = 0.2f;

private:
    std::string sceneType_;
    eng::TextLabel* name_ = nullptr;
    eng::BitmapLabel* number_ = nullptr;
    eng::Sprite* thumbnail_ = nullptr;
};
