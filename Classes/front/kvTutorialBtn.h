#pragma once

#include "framework/kvReviewListBtn.h"
#include "front/kvTutorialLayer.h"

#include <string>

// A row of the tutorial review list: its name, number and thumbnail; pressed, it replays the
// explanation screen its scene type names in the review map.
class kvTutorialBtn : public kvReviewListBtn {
public:
    static kvTutorialBtn* create();
    kvTutorialBtn();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void setItemData(const kvTutorialLayer::TUTORIAL_INFO* info);
    void pressedBtn(eng::Ref* sender = nullptr);
    // Opens the row's screen; nothing for a scene type the map does not know.
    void ReviewTutorial();

    const std::string& getSceneType() const { return sceneType_; }

    static constexpr float kSceneFade = 0.2f;

private:
    std::string sceneType_;
};
