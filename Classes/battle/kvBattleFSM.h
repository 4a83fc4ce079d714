#pragma once

#include <vector>

class kvBattleLayer;

// The battle's state machine, as far as the board drives it: the board sends its transition events
// (0 yes, 1 no, 2 next) and reaches the battle layer through it.
class kvBattleFSM {
public:
    static kvBattleFSM* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();

    void changeTransition(int event);
    const std::vector<int>& transitions() const { return transitions_; }

    kvBattleLayer* getBattleLayer() const { return battleLayer_; }
    void setBattleLayer(kvBattleLayer* layer) { battleLayer_ = layer; }

private:
    kvBattleFSM() = default;
    std::vector<int> transitions_;
    kvBattleLayer* battleLayer_ = nullptr;
};
