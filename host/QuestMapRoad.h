#pragma once

// The quest map's deck panel and battle start, played against the stand-in game server after the
// login road's session: a helper chosen, the party shown, the deck arrows, the start with its free
// storage, the stage request as sent, the stamina paid, the resume files and the story update scene.
class QuestMapRoad {
public:
    // False when the quest map did not open or the stage did not start.
    bool play();
};
