/*
 * Answers the party questions of the battle from the player's singletons, copying values into the
 * caller's structs so that no pointer to a live record gets out.
 */
#include "battle/kvPlayerPartySource.h"

#include "data/kvCharStatus.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

// Without a hero the handle is 0, which the party builder takes as an empty place.
int kvPlayerPartySource::deckCard(int position) const {
    const kvCharStatus* hero = kvCharStatus::Instance();
    return hero ? hero->GetDeckCard(position, -1) : 0;
}

bool kvPlayerPartySource::ownedCard(int handle, OwnedCard& out) const {
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    kvUserCardData* card = cards ? cards->getCard(handle) : nullptr;
    // Covers both a missing card manager and an unknown handle; out keeps its former values then.
    if (!card)
        return false;
    out.dataIndex = card->getDataIndex();
    out.cost = card->getCost();
    out.level = card->getLevel();
    out.attack = card->getAttack();
    out.hp = card->getHP();
    out.heal = card->getHeal();
    out.attribute = card->getElement();
    out.activeSkill = card->getActiveSkill();
    out.leaderSkill = card->getLeaderSkill();
    out.skillLevel = card->getActiveSkillLv();
    return true;
}

bool kvPlayerPartySource::helper(Helper& out) const {
    const GAME_USER_INFO* h = kvUserHelperMgr::Instance()->getHelper();
    if (!h)
        return false;
    out.cardIndex = h->cardIndex;
    out.rank = h->rank;
    out.hp = h->hp;
    out.attack = h->attack;
    out.heal = h->heal;
    out.level = h->cardLevel;
    out.skillLevel = h->skillLevel;
    out.uniqueId = h->uniqueId;
    return true;
}

// Without a friends manager everyone counts as a stranger, which can cost the helper its leader
// skill.
bool kvPlayerPartySource::isFriendUser(const std::string& uniqueId) const {
    const kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    return friends && friends->isFriendUser(uniqueId);
}
