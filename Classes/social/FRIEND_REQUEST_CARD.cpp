/*
 * Copies the leader card's figures into a plain record, which stays at its zero defaults when
 * there is no hero or no card. The values are a snapshot, so later changes to the card do not
 * reach it.
 */
#include "social/FRIEND_REQUEST_CARD.h"

#include "data/kvCharStatus.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"

FRIEND_REQUEST_CARD FRIEND_REQUEST_CARD::ofLeader(const kvCharStatus* hero) {
    FRIEND_REQUEST_CARD lead;
    if (!hero)
        return lead;
    const kvUserCardData* card = kvUserCardMgr::Instance()->getCard(hero->GetDeckCard(0, -1));
    if (!card)
        return lead;
    lead.dataIndex = card->getDataIndex();
    lead.level = card->getLevel();
    lead.skillLevel = card->getActiveSkillLv();
    lead.hp = card->getHP();
    lead.attack = card->getAttack();
    lead.heal = card->getHeal();
    return lead;
}
