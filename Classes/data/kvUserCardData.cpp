/*
 * Builds an owned card from given numbers and joins the card kind's static values from the game
 * database on demand, all seven in one lookup.
 */
#include "data/kvUserCardData.h"

#include "data/kvStaticCardDB.h"

kvUserCardData::kvUserCardData(int dataIndex, int level, int exp, int hp, int attack, int heal,
                               int activeSkillLv, int element, int cost, int rarity, int cardType,
                               int leaderSkill, int activeSkill, int activeSkillBaseTurn)
    : m_dataIndex(dataIndex), m_level(level), m_exp(exp), m_hp(hp), m_attack(attack), m_heal(heal),
      m_activeSkillLv(activeSkillLv), m_element(element), m_cost(cost), m_rarity(rarity),
      m_cardType(cardType), m_leaderSkill(leaderSkill), m_activeSkill(activeSkill),
      m_activeSkillBaseTurn(activeSkillBaseTurn) {}

SecureInt kvUserCardData::getActiveSkillTurn() {
    // Read through staticField() so a card still holding -1 is joined first. Base turn 10 at skill
    // level 3 gives 10 - 3 + 1 = 8.
    const int base = staticField(m_activeSkillBaseTurn);
    return SecureInt(base - m_activeSkillLv + 1);
}

void kvUserCardData::InitStaticDataForSort() {
    // A lookup that leaves a field negative is repeated at its next read.
    const STATIC_CARDINFO info = GetCardInfoByIndex(m_dataIndex);
    m_cost = info.cost;
    m_element = info.attribute;
    m_rarity = info.rank;
    m_cardType = info.cardType;
    m_leaderSkill = info.leaderSkill;
    m_activeSkill = info.activeSkill;
    m_activeSkillBaseTurn = info.firstSkillCoolTime;
}
