#pragma once

#include "data/kvUserCardData.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// The owned cards by handle (the server's number of an owned card), loaded with the six decks of
// the current hero at login and after every change of the collection.
class kvUserCardMgr {
public:
    // The manager held by the player state.
    static kvUserCardMgr* Instance();

    bool Init();
    bool isLoaded() const { return m_loaded; }
    // The card list, then the decks; replaces cards and decks only when both requests succeed and
    // both answers read, else returns false and keeps everything. Throws nothing.
    bool update();
    // A result other than 1 gives false and keeps the records; an answer that is not a list of
    // card arrays throws kvException 32 and keeps them too.
    bool updateCardData();
    // The card-list "ResponseData" into the records (as updateCardData does after its request).
    void readCardList(const Json::Value& data);
    // Pairs naming a slot outside 1 to 30, or a handle not owned, leave the places empty; a current
    // deck outside 1 to 6 keeps the deck in use. A malformed answer throws kvException 32.
    bool updateDeckData();
    // Empties the six decks of the current hero and drops every record.
    void clearCardData();

    kvUserCardData* getCard(int handle) const;
    // 0 when the record is not held here.
    int getCardHandle(const kvUserCardData* card) const;
    std::vector<int> getCardHandles() const { return m_handles; }
    void removeCard(int handle);
    bool slotCheck() const { return true; }
    int getCardCount() const { return m_cardCount; }

private:
    static bool isCardList(const Json::Value& data);
    static bool isDeckAnswer(const Json::Value& data);
    // A checked deck answer into the six decks.
    void readDecks(const Json::Value& data);

    std::map<int, std::unique_ptr<kvUserCardData>> m_cards;
    // The same records by handle for the lookups of every sort and list: a table from the lowest
    // handle when the handles lie close together (as the server numbers them), else a hash map.
    std::vector<kvUserCardData*> m_dense;
    int m_denseBase = 0;
    std::unordered_map<int, kvUserCardData*> m_byHandle;
    // The handles in ascending order.
    std::vector<int> m_handles;
    bool m_loaded = false;
    int m_cardCount = 0;
};
