#pragma once

class HostInput;

// The quest map's deck panel and battle start, played against the stand-in game server after the
// login road's session: a helper chosen, the party shown, the deck arrows, the start with its free
// storage, the stage request as sent, the stamina paid, the resume files and the story update scene,
// where the story road goes on.
class QuestMapRoad {
public:
    explicit QuestMapRoad(HostInput& input) : input_(input) {}
    // False when the quest map did not open or the stage did not start.
    bool play();

    static constexpr int kStage = 1102;
    static constexpr int kStory = 12;

private:
    HostInput& input_;
};
