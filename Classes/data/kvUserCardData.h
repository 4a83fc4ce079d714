#pragma once

#include "data/SecureType.h"

// One owned card: the server's numbers masked, and the card kind's static values joined from the
// game database the first time one of them is asked for (-1 until then).
class kvUserCardData {
public:
    kvUserCardData(int dataIndex, int level, int exp, int hp, int attack, int heal, int activeSkillLv,
                   int element, int cost, int rarity, int cardType, int leaderSkill, int activeSkill,
                   int activeSkillBaseTurn);

    SecureInt getDataIndex() const { return m_dataIndex; }
    SecureInt getLevel() const { return m_level; }
    SecureInt getExp() const { return m_exp; }
    SecureInt getHP() const { return m_hp; }
    SecureInt getAttack() const { return m_attack; }
    SecureInt getHeal() const { return m_heal; }
    SecureInt getActiveSkillLv() const { return m_activeSkillLv; }

    // Inline: the card orders read them in every comparison.
    SecureInt getCost() { return staticField(m_cost); }
    SecureInt getElement() { return staticField(m_element); }
    SecureInt getRarity() { return staticField(m_rarity); }
    SecureInt getCardType() { return staticField(m_cardType); }
    SecureInt getLeaderSkill() { return staticField(m_leaderSkill); }
    SecureInt getActiveSkill() { return staticField(m_activeSkill); }
    // Turns of the active skill at the card's skill level: base turn - skill level + 1.
    SecureInt getActiveSkillTurn();

    SecureInt getHPExtend() const { return SecureInt(0); }
    SecureInt getAttackExtend() const { return SecureInt(0); }
    SecureInt getHealExtend() const { return SecureInt(0); }

    void InitStaticDataForSort();

private:
    SecureInt staticField(SecureInt& field) {
        if (field < 0)
            InitStaticDataForSort();
        return field;
    }

    SecureInt m_dataIndex;
    SecureInt m_level;
    SecureInt m_exp;
    SecureInt m_hp;
    SecureInt m_attack;
    SecureInt m_heal;
    SecureInt m_activeSkillLv;
    SecureInt m_element;
    SecureInt m_cost;
    SecureInt m_rarity;
    SecureInt m_cardType;
    SecureInt m_leaderSkill;
    SecureInt m_activeSkill;
    SecureInt m_activeSkillBaseTurn;
};
