#pragma once

#include <vector>

class kvBattleLayer;

// The battle's state machine, as far as the board and the battle units drive it: they send its
// transition events (0 yes, 1 no, 2 next), now or after a delay, and reach the battle layer through it.
class kvBattleFSM {
public:
    static kvBattleFSM* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();
    // False once the battle's machine is gone.
    static bool CanUseInstance();

    void changeTransition(int event);
    // A wait-then-fire action on the battle layer: even a delay of 0 fires one frame later; nothing
    // without a battle layer.
    void changeTransition(int event, float delay);
    const std::vector<int>& transitions() const { return transitions_; }

    kvBattleLayer* getBattleLayer() const { return battleLayer_; }
    void setBattleLayer(kvBattleLayer* layer) { battleLayer_ = layer; }

private:
    kvBattleFSM() = default;
    std::vector<int> transitions_;
    kvBattleLayer* battleLayer_ = nullptr;
};
