#pragma once

#include <ctime>
#include <functional>
#include <string>

// What the updater, the scene catalogue and the relogin rule read of the player state and the
// hero record, in one place: bound to them by default, rebound by tests to script a situation.
struct kvPlayerStateLink {
    // The content-server base; names are appended to it directly, so it ends with "/".
    static std::function<std::string()> contentBase;
    // The stage being started, the stage whose story is replayed (-1 for none) and the two flags
    // set before a stage starts: cleared before (and not new), and new.
    static std::function<int()> currentStage;
    static std::function<int()> replayStage;
    static std::function<bool()> stageClearedBefore;
    static std::function<bool()> stageIsNew;
    // The current hero's tutorial state and its tutorial animation number.
    static std::function<bool()> isTutorial;
    static std::function<bool(int)> isTutorialNum;
    static std::function<int()> tutoAnimNum;
    // Whether the game day changed since the saved login time.
    static std::function<bool()> gameDayChanged;
    // The owned cards exceed the card slots.
    static std::function<bool()> cardsExceedSlots;
    // The battle-start request of a stage (after the helper's use is recorded); its answer.
    static std::function<bool(int)> startBattle;

    // The player state's 04:00 game-day rule between a login at t and now, both in local time.
    static bool dayChangedBetween(std::time_t t, std::time_t now);
    // Back to the defaults below.
    static void reset();
};
