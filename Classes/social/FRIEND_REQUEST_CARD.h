#pragma once

class kvCharStatus;

// The leader card a friend request shows the receiver: the card in the first slot of the hero's
// current deck, all zeros when that slot holds no owned card.
struct FRIEND_REQUEST_CARD {
    int dataIndex = 0;
    int level = 0;
    int skillLevel = 0;
    int hp = 0;
    int attack = 0;
    int heal = 0;

    static FRIEND_REQUEST_CARD ofLeader(const kvCharStatus* hero);
};
