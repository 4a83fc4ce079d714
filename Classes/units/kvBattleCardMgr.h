#pragma once

#include "battle/kvPartySource.h"
#include "data/STATIC_CARDINFO.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class Node;
class Texture2D;
class Touch;
} // namespace eng

class kvBattleLayer;

// The party manager, as far as the board feeds it: the party row built by the puzzle field, the power
// of exploded runs by attribute, the turn's combo, the chain shown on the cards, the flight of burnt
// blocks to their cards and the touches offered to the cards.
class kvBattleCardMgr {
public:
    // One party slot; an empty slot has attribute 0.
    struct Card {
        eng::Node* slotLayer = nullptr; // the layout's slot node (not owned)
        int slot = 0;
        STATIC_CARDINFO record;
        int attack = 0;
        int hp = 0;
        int heal = 0;
        int attribute = 0;
        int level = 1;
        int skillLevel = 1;
        int activeSkill = 0;
        int leaderSkill = 0;
    };

    static kvBattleCardMgr* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();

    void setBattleFieldLayer(kvBattleLayer* layer) { battleLayer_ = layer; }
    kvBattleLayer* getBattleFieldLayer() const { return battleLayer_; }

    // From plain values (an empty slot: attack 0, attribute 0).
    int addBattleCard(eng::Node* slotLayer, int attack, int attribute, int slot, const std::string& name,
                      int cardType);
    // From a static record (the helper's card).
    int addBattleCard(eng::Node* slotLayer, const STATIC_CARDINFO& record, int slot, int level,
                      int skillLevel);
    // From an owned card (the deck's cards).
    int addBattleCard(eng::Node* slotLayer, const STATIC_CARDINFO& record, int slot,
                      const kvPartySource::OwnedCard& owned);
    void RemoveAllBattleCard() { cards_.clear(); }
    void ApplyLeaderSkill(int slot);
    unsigned long GetTotlaCardHP() const;
    const std::vector<Card>& cards() const { return cards_; }
    const std::vector<int>& appliedLeaderSkills() const { return appliedLeaderSkills_; }

    void addNumber(int attribute, float scoreFactor);
    void setCombo(int combo) { combo_ = combo > combo_ ? combo : combo_; }
    void ChainMoveEffect(int attribute, eng::Node* blockSprite, bool halo);
    void ShowChainCount(int attribute, int chain);
    bool Touch(eng::Touch* touch, bool began);

    float number(int attribute) const;
    int combo() const { return combo_; }
    int shownChain(int attribute) const;

private:
    kvBattleCardMgr() = default;
    int append(Card card);

    std::vector<Card> cards_;
    std::vector<int> appliedLeaderSkills_;
    kvBattleLayer* battleLayer_ = nullptr;
    std::array<float, 6> numbers_{};
    std::array<int, 6> chains_{};
    int combo_ = 0;
};
