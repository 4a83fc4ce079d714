#pragma once

#include "battle/kvPartySource.h"
#include "data/SAreaInfo.h"

#include <map>
#include <string>

// What a battle without the server is played on: a fixture stage of the stand-in server's
// "stages.json" as the stage start leaves it, and a young deck of five owned cards.
class FixtureBattle {
public:
    struct Party : kvPartySource {
        Party();
        std::map<int, OwnedCard> owned;
        int deckCard(int position) const override { return position + 1; }
        bool ownedCard(int handle, OwnedCard& out) const override;
        bool helper(Helper&) const override { return false; }
        bool isFriendUser(const std::string&) const override { return false; }
    };
    // False when the file or the stage is missing.
    static bool stage(const std::string& stagesFile, const std::string& id, SAreaInfo& out);
    // Saves the record as the stage start does and loads it into the stage manager; sets the
    // player state's current stage.
    static bool start(const SAreaInfo& stage);
    // The current hero as an ordinary player's: past the tutorial (whose battles cannot be lost),
    // in the first chapter.
    static void heroPastTutorial();
};
