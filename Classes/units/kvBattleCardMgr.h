#pragma once

#include "battle/kvPartySource.h"
#include "data/STATIC_CARDINFO.h"

#include "eng/base/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Node;
class Texture2D;
class Touch;
} // namespace eng

namespace eng {
class Array;
} // namespace eng
class MonsterInfomation;
class kvBattleCard;
class kvLeaderSkill;
class kvBattleLayer;

// The party of one battle: a battle card per slot (0 to 4 the deck, 5 the helper), the power of
// exploding runs, the combo and leader power-up, single shots at the current target, the flight of
// burnt blocks to their cards, touches on the cards, and the choice of targets before a volley.
class kvBattleCardMgr {
public:
    static kvBattleCardMgr* sharedInstance();
    // The party while a battle runs; null once it is deleted (pending actions check it).
    static kvBattleCardMgr* existingInstance();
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
    // The cards leave the screen with their icons.
    void RemoveAllBattleCard();
    void ApplyLeaderSkill(int slot);
    unsigned long GetTotlaCardHP() const;
    int GetTotalCardHeal() const;
    const std::vector<kvBattleCard*>& getCards() const { return cards_; }
    kvBattleCard* getCard(int slot) const;
    const std::vector<kvBattleCard*>& getLockedCards() const { return lockedCards_; }

    void setActive(bool active);
    bool isActive() const { return active_; }
    void addNumber(int attribute, float rate);
    // Keeps the turn's highest combo.
    void setCombo(int combo);
    int getCombo() const { return combo_; }
    void powerUp();
    void powerUpAsCombo();
    void powerUpAsLeaderSkill();
    void lockCard();
    void setTarget(MonsterInfomation* monster) { target_ = monster; }
    MonsterInfomation* getTarget() const { return target_; }
    void attackCard(kvBattleCard* card, float delay, float interval);
    void attack(kvBattleCard* card);
    void getDownCard(kvBattleCard* card);
    void ResetAllCard();
    void ShowChainCount(int attribute, int chain);
    void ChainMoveEffect(int attribute, eng::Node* blockSprite, bool halo);
    bool Touch(eng::Touch* touch, bool began);

    // Targeting.
    MonsterInfomation* SearchTarget(int number, int attribute, bool ignoreDefense);
    double CalcuPreAttackDamage(int number, MonsterInfomation* monster, int attribute, bool ignoreHp,
                                bool ignoreDefense) const;
    std::vector<std::vector<kvBattleCard*>> getActiveCardGroup(int n);
    void getActiveCards(std::vector<kvBattleCard*>& out, bool sort) const;
    std::vector<kvBattleCard*> GetRemainActiveCards();
    void SetVisibleActiveSkillTargetImg(kvBattleCard* card);

    int routine(int k) const { return routines_[static_cast<std::size_t>(k - 1)]; }
    void setRoutine(int k, int value) { routines_[static_cast<std::size_t>(k - 1)] = value; }
    float previousShotDelay() const { return previousDelay_; }

private:
    kvBattleCardMgr();
    // The leader's (0) or helper's (5) skill with its owner set; null without one.
    kvLeaderSkill* leaderSkillOf(int slot) const;
    eng::Array* cardArray() const;
    ~kvBattleCardMgr();

    std::vector<kvBattleCard*> cards_;       // retained
    std::vector<kvBattleCard*> lockedCards_; // retained
    bool active_ = false;
    MonsterInfomation* target_ = nullptr;
    kvBattleLayer* battleLayer_ = nullptr;
    int combo_ = 1;
    eng::Texture2D* halo_ = nullptr; // retained
    int routines_[4] = {0, 0, 0, 0};
    // The last shot's delay carries to the next shot of the same battle.
    float previousDelay_ = 0.0f;
};
