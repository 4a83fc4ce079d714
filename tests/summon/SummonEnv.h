#pragma once

#include "support/ScreenEnv.h"

#include <map>
#include <string>

namespace eng {
class MenuItem;
class Node;
} // namespace eng

// A player signed in to the stand-in server (with fixed answers by endpoint when given), cards
// and decks loaded, on the virtual clock of a harness that runs the game's layouts.
class SummonEnv : public ScreenEnv {
public:
    SummonEnv();

    void login(const std::map<std::string, std::string>& answers = {});
    // A new server with the fixed answers, the player state kept.
    void restartServer(const std::map<std::string, std::string>& answers);
    // The change without a fade, then enough frames for the entry steps.
    void goTo(int scene);
    // Whether the open popup is the card box full popup.
    bool cardBoxPopup() const;
    // The button read from the layout under that member name.
    eng::MenuItem* button(const std::string& member) const;
    // The nine banners in the cache folder, or only the first n of them.
    void writeBanners(int n = 9);
    // Sets the player's Voz, friend points and card slots locally.
    void setBalance(int voz, int friendPoints);
    void setSlotsToCards(int extra);
    int ownedCards() const;
};
