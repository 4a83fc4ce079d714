#pragma once

#include "battle/kvPartySource.h"

// The party of the player state: the current hero's current deck, the owned cards and the helper
// and friends of the player. Missing records read as empty.
class kvPlayerPartySource : public kvPartySource {
public:
    int deckCard(int position) const override;
    bool ownedCard(int handle, OwnedCard& out) const override;
    bool helper(Helper& out) const override;
    bool isFriendUser(const std::string& uniqueId) const override;
};
