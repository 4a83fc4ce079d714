#pragma once

#include <set>

// The card book: the static card indices the player has owned.
class kvCardBookMgr {
public:
    static kvCardBookMgr* Instance();

    // Empties the book and marks it ready.
    void init();
    bool isReady() const { return m_ready; }
    // Adds every card index of the owned card kinds answer to the book. Results the request
    // raises reach the caller as kvException; false when no answer with result 1 arrived.
    bool updateFromNetwork();
    const std::set<int>& cards() const { return m_cards; }

private:
    kvCardBookMgr() = default;

    bool m_ready = false;
    std::set<int> m_cards;
};
