#pragma once

#include <map>
#include <set>

// What the card book shows for a card: owned now, owned before, never owned.
enum OWNERSHIP_STATE {
    OWNERSHIP_OWNED = 0,
    OWNERSHIP_OWNED_BEFORE = 1,
    OWNERSHIP_NEVER = 2,
};

struct OWNERSHIP_INFO {
    int bookNumber = -1;
    int cardIndex = -1;
    OWNERSHIP_STATE state = OWNERSHIP_NEVER;
};

// The card book: the static card indices the player has ever owned, as the server lists them.
class kvCardBookMgr {
public:
    static kvCardBookMgr* Instance();

    // Empties the book and marks it ready (every full login).
    void init();
    void clearAllData();
    bool isReady() const { return m_ready; }
    const std::set<int>& cards() const { return m_cards; }

    bool isOwnedCard(int cardIndex) const { return m_cards.count(cardIndex) != 0; }
    void addOwnedCard(int cardIndex) { m_cards.insert(cardIndex); }
    // Adds the server's list to the book (never empties it first); a refused request changes
    // nothing and answers false; kvException reaches the caller, an unreadable answer as 32 with the
    // book unchanged.
    bool updateFromNetwork();
    // Book numbers first <= n < end that name a card, in ascending order.
    std::map<int, OWNERSHIP_INFO> getCardOwnershipState(int first, int end) const;

private:
    kvCardBookMgr() = default;

    bool m_ready = false;
    std::set<int> m_cards;
};
