#pragma once

// The owned-card manager held by the player state; here the deck refresh from the server.
class kvUserCardMgr {
public:
    static kvUserCardMgr* Instance();

    // Sends the deck request for the player's account and stores the decks in the current hero's
    // record. Pairs naming a slot outside 1 to 30, and a current deck outside 1 to 6, are ignored
    // (the deck in use before stays current).
    bool updateDeckData();

private:
    kvUserCardMgr() = default;
};
