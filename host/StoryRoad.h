#pragma once

#include "QuestMapRoad.h"

#include <string>

class HostInput;
class HostTouch;
class kvDramaSceneLayer;

// The quest map's stage from the story update scene its battle start opened: the scene fetches the
// story's files from the content server; a story told before the stage is stepped by taps, PREV, a
// held touch and SKIP and its end starts the battle; a story told after it follows the battle's
// result. The battle is played to its result.
class StoryRoad {
public:
    explicit StoryRoad(HostInput& input) : input_(input) {}
    // The story files the content server offers ("story/<number>/" with its file list), written
    // under docRoot from the shipped story layouts.
    static bool publish(const std::string& docRoot, const std::string& packageData);
    // False when the story did not open, its end did not lead to the battle or the battle was lost.
    bool play();

    static constexpr int kStage = QuestMapRoad::kStage;
    static constexpr int kStory = QuestMapRoad::kStory;

private:
    // The stage's battle played to its result and the result's screens.
    bool battle();
    // A tap that ends the story on its last step, and the scene it leads to.
    bool storyEnd(HostTouch& finger, kvDramaSceneLayer* layer);
    // The menu bar's home button.
    bool home(HostTouch& finger);

    HostInput& input_;
};
