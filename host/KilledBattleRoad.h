#pragma once

#include "BattlePlayer.h"

#include <functional>
#include <string>

class HostInput;

// A battle whose process is killed in the middle of a wave, and the next start on the same device
// folder that finds it saved and resumes it. The battle runs in a child process that ends itself
// abruptly at the second open board of the wave (nothing of it survives but what the game wrote:
// the resume files and the flushed settings store, kept on disk for this road); the host process
// then plays the next start: the game's memory dropped, the settings store read from disk, the
// title's sign-in, the home screen's question about the saved battle answered yes, and the battle
// scene that restores the wave.
class KilledBattleRoad {
public:
    KilledBattleRoad(HostInput& input, std::function<void(const std::string&)> trace)
        : input_(input), trace_(std::move(trace)) {}
    // Plays the stage started last until the kill in the wave (1 the first), then the next start
    // up to the resumed battle scene; configure readies the killed battle's player. True when the
    // resumed battle scene runs.
    bool play(int wave, const BattlePlayer::Hands& hands, const std::function<void(BattlePlayer&)>& configure,
              double maxSeconds);
    // What the killed battle had done: swaps made, waves cleared, virtual seconds played.
    int turns() const { return turns_; }
    int wavesCleared() const { return waves_; }
    double seconds() const { return seconds_; }

private:
    bool nextStart();
    HostInput& input_;
    std::function<void(const std::string&)> trace_;
    int turns_ = 0;
    int waves_ = 0;
    double seconds_ = 0;
};
