#pragma once

#include <array>

namespace eng {
class Node;
class Touch;
} // namespace eng

// The party manager, as far as the board feeds it: the power of exploded runs by attribute, the
// turn's combo, the chain shown on the cards and the touches offered to the cards.
class kvBattleCardMgr {
public:
    static kvBattleCardMgr* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();

    void addNumber(int attribute, float scoreFactor);
    void setCombo(int combo) { combo_ = combo; }
    void ChainMoveEffect(int attribute, eng::Node* sprite, bool flag);
    void ShowChainCount(int attribute, int chain);
    bool Touch(eng::Touch* touch, bool began);

    float number(int attribute) const;
    int combo() const { return combo_; }
    int shownChain(int attribute) const;

private:
    kvBattleCardMgr() = default;
    std::array<float, 6> numbers_{};
    std::array<int, 6> chains_{};
    int combo_ = 0;
};
