/*
 * Keeps the battle state of one party card beside the nodes that show it. The card is a layer of
 * its own, while the visible icon is a separate layer under the slot layer, so clearing a card
 * from the screen means removing both. The party creates the card, fills its values through the
 * setters, and loads the active skill last because the cooldown depends on them. During a turn the
 * number grows through addNumber and multiplyNumbers, the planned damage is derived from it, and
 * releaseNumber ends the round.
 */
#pragma once

#include "data/STATIC_CARDINFO.h"
#include "data/SecureType.h"
#include "units/BATTLE_CARD.h"

#include "eng/base/Geometry.h"
#include "framework/kvCCBLayer.h"

#include <map>

namespace eng {
class Sprite;
} // namespace eng

class PopNumber;
class kvActiveSkillMgr;
class kvBattleCardLayer;
class kvChainLayer;

// This state is separate from isActive(), which looks at the gathered number and not at whether
// the card is raised.
enum BattleCardState {
    BATTLE_CARD_REST = 0,
    BATTLE_CARD_RAISED = 1,
};

// One party card in battle: its masked values, the attack number gathered this turn, the active
// skill's countdown, its icon on the battle screen and the bonuses laid on it per source.
class kvBattleCard : public kvCCBLayer {
public:
    // The icon layer goes into the slot layer; the card node itself is placed by the party.
    static kvBattleCard* create(eng::Node* slotLayer, int baseNumber);
    ~kvBattleCard() override;

    void completedAnimationSequenceNamed(const char* name) override;

    virtual const eng::Point& getDefaultPosition() const { return defaultPosition_; }
    virtual void setDefaultPosition(const eng::Point& p) { defaultPosition_ = p; }
    virtual BattleCardState getState() const { return state_; }
    virtual kvBattleCardLayer* getCardLayer() const { return cardLayer_; }
    virtual PopNumber* getNumberSprite() const { return numberSprite_; }
    virtual SecureInt getNumber() const { return number_; }
    virtual int getAttribute() const { return attribute_; }
    virtual SecureInt getBaseNumber() const { return baseNumber_; }
    virtual double getPreCalcuDamage() const { return preCalcuDamage_; }
    virtual void setPreCalcuDamage(double d) { preCalcuDamage_ = d; }
    virtual SecureInt getAttack() const { return attack_; }
    // The plain int is taken out and assigned, so the member is set from the value and not from
    // the caller's SecureInt object. The other SecureInt setters do the same.
    virtual void setAttack(SecureInt v) { attack_ = v.get(); }
    virtual SecureInt getActiveSkillIndex() const { return activeSkillIndex_; }
    virtual void setActiveSkillIndex(SecureInt v) { activeSkillIndex_ = v.get(); }
    virtual SecureInt getLeaderSkillIndex() const { return leaderSkillIndex_; }
    virtual void setLeaderSkillIndex(SecureInt v) { leaderSkillIndex_ = v.get(); }
    virtual SecureInt getActiveSkillCount() const { return activeSkillCount_; }
    // The party stores the first wait plus 1 here. At 0 a touch on the card also marks the
    // monsters its skill would hit.
    virtual void setActiveSkillCount(SecureInt v) { activeSkillCount_ = v.get(); }
    virtual SecureInt getActiveSkillMaxCount() const { return activeSkillMaxCount_; }
    virtual void setActiveSkillMaxCount(SecureInt v) { activeSkillMaxCount_ = v.get(); }
    virtual SecureInt getLevel() const { return level_; }
    virtual void setLevel(SecureInt v) { level_ = v.get(); }
    virtual SecureInt getSkillLevel() const { return skillLevel_; }
    virtual void setSkillLevel(SecureInt v) { skillLevel_ = v.get(); }
    virtual double getRealDamageValue() const { return realDamage_; }
    virtual void setRealDamageValue(double v) { realDamage_ = v; }
    virtual bool getFirstSprMovingEffect() const { return firstSprMoving_; }
    virtual void setFirstSprMovingEffect(bool v) { firstSprMoving_ = v; }
    virtual SecureInt getHeal() const { return heal_; }
    virtual void setHeal(SecureInt v) { heal_ = v.get(); }
    virtual unsigned long getHP() const { return hp_; }
    // Unsigned, so a negative value has to be clamped before it gets here; the party does that
    // with max(0, hp). A card with 0 HP gets no skill popup when touched.
    virtual void setHP(unsigned long v) { hp_ = v; }

    int getPartySlot() const { return partySlot_; }
    void setPartySlot(int slot) { partySlot_ = slot; }
    bool getChainShown() const { return chainShown_; }
    kvActiveSkillMgr* getActiveSkillMgr() const { return skillMgr_; }
    // Writable on purpose of loading: the party assigns the whole record after create(). Doing so
    // leaves attack_, attribute_, level_ and the other members as they were, so each must be set
    // as well.
    STATIC_CARDINFO& getStaticInfo() { return staticInfo_; }
    const STATIC_CARDINFO& getStaticInfo() const { return staticInfo_; }
    eng::Node* getSkillIdleEffect() const { return skillIdle_; }
    kvChainLayer* getChainCounter() const { return chainCounter_; }

    int GetTotalAttackValue() const;
    int GetTotalHealValue() const;
    unsigned long GetTotalHPValue() const;
    // A second record of the same source is merged into the stored one.
    void AddExtraStat(const void* source, const BATTLE_CARD::EXTRA_STAT& stat);
    bool DeleteExtraStat(const void* source);
    // The key is the address of whatever gave the bonus, so DeleteExtraStat needs the same pointer
    // that AddExtraStat got. The map does not keep that object alive.
    const std::map<const void*, BATTLE_CARD::EXTRA_STAT>& getExtraStats() const { return extraStats_; }

    bool compareAttribute(int attribute) const { return attribute == attribute_; }
    // A card takes part in the combo, leader and attack steps only while this holds. A number of 0
    // means that nothing was gathered for it this turn.
    bool isActive() const { return number_.get() > 0; }

    // The first number raises the card.
    void addNumber(int n, float popTime);
    void addNumber(int n) { addNumber(n, 0.0f); }
    void addNumberWithoutEffect(int n);
    // The fraction is dropped.
    void multiplyNumbers(float factor, float popTime);
    void multiplyNumbers(float factor) { multiplyNumbers(factor, 0.0f); }
    void releaseNumber(BattleCardState state);
    // Passes the current state on, unlike the party's getDownCard, which asks for the resting
    // state.
    void releaseNumber() { releaseNumber(state_); }
    void numberSpriteNumberZero();
    void SetUpDown(bool up);
    void RunAttackAnimation();
    void RunSkillAttackAnimation();
    void SetCardIcon(const std::string& image);
    void setAttribute(int attribute);
    void loadActiveSkill();
    void CheckSkillActive();
    void ShowSkillIdle(bool show);
    void activateActiveSkill();
    void CloseActiveSkillPopup();
    void ShowChainCount(int chain);
    void ShowPopupOfConfirmToUseSkill();
    eng::Sprite* GetTouchAreaNode() const;
    eng::Sprite* GetIconTypeSprite() const;

private:
    kvBattleCard() = default;
    bool initWith(eng::Node* slotLayer, int baseNumber);
    void showCount();
    void onCardUp();

    eng::Point defaultPosition_;
    BattleCardState state_ = BATTLE_CARD_REST;
    kvBattleCardLayer* cardLayer_ = nullptr; // child of the slot layer, retained
    PopNumber* numberSprite_ = nullptr;      // child of the touch area, retained
    SecureInt number_{0};
    int attribute_ = 0;
    SecureInt baseNumber_{0};
    // Filled when targets are shared out and set back to 0 once the blow lands. An active card
    // that still has 0 here after the sharing is one that was given no target.
    double preCalcuDamage_ = 0.0;
    SecureInt attack_{0};
    SecureInt activeSkillIndex_{0};
    SecureInt leaderSkillIndex_{0};
    // Both counts stay at -1 for a card without an active skill, since the party then leaves them
    // alone.
    SecureInt activeSkillCount_{-1};
    SecureInt activeSkillMaxCount_{-1};
    SecureInt level_{0};
    SecureInt skillLevel_{1};
    // Runs alongside number_ but is built from the total attack and keeps its fractions. The gap
    // between the two is what the leader skill step adds to the number.
    double realDamage_ = 0.0;
    // While true, the flying block copies aim 40 points higher at this card's icon.
    bool firstSprMoving_ = true;
    eng::Node* skillIdle_ = nullptr;                     // child of the select node
    eng::AnimationManager* skillIdleTimeline_ = nullptr; // retained
    bool skillIdleLooked_ = false;                       // the effect's row was read
    kvChainLayer* chainCounter_ = nullptr;               // child of the touch area
    kvActiveSkillMgr* skillMgr_ = nullptr;               // retained
    STATIC_CARDINFO staticInfo_;
    SecureInt heal_{0};
    unsigned long hp_ = 0;
    bool chainShown_ = false;
    std::map<const void*, BATTLE_CARD::EXTRA_STAT> extraStats_;
    // -1 until the party has placed the card.
    int partySlot_ = -1;
};
