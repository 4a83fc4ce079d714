#pragma once

#include "support/AppHarness.h"
#include "support/PlayerEnv.h"

#include <map>
#include <string>

// A player logged in to the stand-in server (with fixed answers by endpoint when given), on the
// virtual clock of a harness that runs the game's layouts.
class CardMenuEnv {
public:
    CardMenuEnv();
    ~CardMenuEnv();

    // With loadCards, the cards and decks are loaded too.
    void login(const std::map<std::string, std::string>& answers = {}, bool loadCards = true);
    // Runs the scene change and lets its fade end.
    void goTo(int scene);
    int scene() const;
    // The open popup's contents, or "" without one.
    std::string popupText() const;

    PlayerEnv env;
    AppHarness harness;
};
