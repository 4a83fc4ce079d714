#pragma once

#include "framework/kvUpdateScene.h"

#include <string>
#include <vector>

// The story download before a stage (44), over the stage's background.
class kvStoryUpdateScene : public kvUpdateScene {
public:
    void initScene(void* param) override;
    const std::string& getBackground() const { return substitution_[1]; }

private:
    // Read by the layout reader during the load.
    std::vector<std::string> substitution_{"STORY_R_TITLE_1.png", ""};
};
