#pragma once

#include <string>

class HostInput;

// The story before a stage, as the quest map's battle start leads to it: the story update scene
// fetches the story's files from the content server, the story player steps through it by taps,
// PREV, a held touch and SKIP, and its end starts the battle.
class StoryRoad {
public:
    explicit StoryRoad(HostInput& input) : input_(input) {}
    // The story files the content server offers ("story/<number>/" with its file list), written
    // under docRoot from the shipped story layouts.
    static bool publish(const std::string& docRoot, const std::string& packageData);
    // False when the story did not open or its end did not lead to the battle.
    bool play();

    static constexpr int kStage = 1101;
    static constexpr int kStory = 11;

private:
    HostInput& input_;
};
