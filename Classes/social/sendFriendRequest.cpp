/*
 * Gathers the player's account, hero level and leader card from the player state and passes them
 * to the network sender in one call, whose result is returned unchanged.
 */
#include "social/sendFriendRequest.h"

#include "data/CHAR_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "social/FRIEND_REQUEST_CARD.h"

bool sendFriendRequest(const std::string& receiverId) {
    kvUserStatus* user = kvUserStatus::Instance();
    USER_INFO info;
    user->getUserInfo(info);
    kvCharStatus* hero = user->GetCurrentChar();
    CHAR_INFO character;
    // Without a current hero the level sent is that of a default CHAR_INFO, and ofLeader receives
    // the null.
    if (hero)
        hero->getCharInfo(character);
    const FRIEND_REQUEST_CARD lead = FRIEND_REQUEST_CARD::ofLeader(hero);
    return kvNetworkSender::Instance()->SendRequestFriend(info.accountId, receiverId, info.nickName,
                                                          character.level, lead.dataIndex, lead.level,
                                                          lead.skillLevel, lead.hp, lead.attack, lead.heal);
}
