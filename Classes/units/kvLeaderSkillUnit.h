#pragma once

#include "eng/base/Ref.h"

#include <string>

namespace eng {
class Array;
class Float;
} // namespace eng
class kvBattleCard;

enum OPERATOR_TYPE {
    OPERATOR_MULTIPLY = 0,
    OPERATOR_ADD = 1,
    OPERATOR_SUBTRACT = 2, // from the stat
    OPERATOR_SET = 3,
};

// The five block attributes and 6 for all of them.
enum TARGET_ATTRIBUTE {
    TARGET_ATTRIBUTE_R = 1,
    TARGET_ATTRIBUTE_S = 2,
    TARGET_ATTRIBUTE_G = 3,
    TARGET_ATTRIBUTE_P = 4,
    TARGET_ATTRIBUTE_B = 5,
    TARGET_ATTRIBUTE_ALL = 6,
};

// One effect of a leader skill: a value and an operator read from its type text. Shared by every
// skill with the same text, so the owner, the attribute mask and the card type are set again before
// each use; the unit then changes the objects of its own sort in the array it is handed.
class kvLeaderSkillUnit : public eng::Ref {
public:
    static constexpr unsigned kAllMask = 64;

    ~kvLeaderSkillUnit() override;

    virtual void SetOwner(eng::Ref* owner) { owner_ = owner; }
    virtual void SetTargets(eng::Array*) {}
    virtual void SetOperatorType(OPERATOR_TYPE op) { operator_ = op; }
    virtual void SetPriority(unsigned priority) { priority_ = priority; }
    virtual void SetAttribute(TARGET_ATTRIBUTE attribute);
    // Clears the mask, then one bit per "&" token: "All" 64, "R" 2, "S" 4, "G" 8, "P" 16, "B" 32.
    virtual void SetAttribute(const std::string& text);
    // The decimal integer at the start of the text; 0 for an empty text.
    virtual void SetCardType(const std::string& text);
    // The highest attribute in the mask: 6 for all, 5 … 1, or 0.
    virtual int GetAttribute() const;

    void SetValue(eng::Float* value);
    float getValue() const;
    int getKind() const { return kind_; }
    unsigned getAttributeMask() const { return attributeMask_; }
    int getCardType() const { return cardType_; }
    OPERATOR_TYPE getOperatorType() const { return operator_; }
    eng::Ref* getOwner() const { return owner_; }

    // The operator on an amount, in single precision: v × x, v + x, x − v or v.
    float op(float x) const;
    // Cut toward zero; a negative or undefined result gives 0, a huge one the largest amount.
    static unsigned long toAmount(double x);
    static int toSigned(double x);
    // All, the card's attribute, or the card's type when the unit names one.
    bool matchesCard(const kvBattleCard* card) const;

protected:
    explicit kvLeaderSkillUnit(int kind) : kind_(kind) {}
    kvBattleCard* ownerCard() const;
    // Card attack, HP or heal units: each matching card gets trunc(op(v, total)) − total.
    enum class CardStat { Attack, HP, Heal };
    void giveCardBonus(eng::Array* targets, CardStat stat);

    eng::Ref* owner_ = nullptr; // not retained

private:
    int kind_;
    unsigned attributeMask_ = 0;
    OPERATOR_TYPE operator_ = OPERATOR_SET;
    int cardType_ = 0;
    unsigned priority_ = 0;
    eng::Float* value_ = nullptr; // retained
};
