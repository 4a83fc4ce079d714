#pragma once

#include "support/ScreenEnv.h"

#include <map>
#include <string>

// A player logged in to the stand-in server (with fixed answers by endpoint when given), on the
// virtual clock of a harness that runs the game's layouts, the first scene started.
class CardMenuEnv : public ScreenEnv {
public:
    CardMenuEnv();

    // With loadCards, the cards and decks are loaded too.
    void login(const std::map<std::string, std::string>& answers = {}, bool loadCards = true);
    // Runs the scene change and lets its fade end.
    void goTo(int scene);
};
