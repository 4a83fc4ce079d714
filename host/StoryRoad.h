#pragma once

#include "QuestMapRoad.h"

#include <string>

class HostInput;

// The story before the quest map's stage, from the story update scene its battle start opened: the
// scene fetches the story's files from the content server, the story player steps through it by
// taps, PREV, a held touch and SKIP, its end starts the battle, and the battle is played to its result.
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

    HostInput& input_;
};
