#pragma once

#include <string>

// Where the party of a battle comes from: the current deck, the owned cards it names and the
// battle's helper. The player state provides it; the puzzle field builds the party row from it.
class kvPartySource {
public:
    // An owned card, values unmasked.
    struct OwnedCard {
        int dataIndex = 0;
        int cost = 0;
        int level = 1;
        int attack = 0;
        int hp = 0;
        int heal = 0;
        int attribute = 0;
        int activeSkill = 0;
        int leaderSkill = 0;
        int skillLevel = 1;
    };
    // The helper chosen for this battle.
    struct Helper {
        int cardIndex = 0;
        int rank = 0;
        int hp = 0;
        int attack = 0;
        int heal = 0;
        int level = 1;
        int skillLevel = 1;
        std::string uniqueId;
    };

    virtual ~kvPartySource() = default;
    // The handle at a position 0 to 4 of the current deck; 0 for an empty place.
    virtual int deckCard(int position) const = 0;
    // False when the handle names no owned card.
    virtual bool ownedCard(int handle, OwnedCard& out) const = 0;
    // False without a helper.
    virtual bool helper(Helper& out) const = 0;
    virtual bool isFriendUser(const std::string& uniqueId) const = 0;
};
