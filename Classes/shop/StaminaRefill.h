#pragma once

struct USER_INFO;

// The stamina refill bought with Voz, as the shop and the quest map's stage list both offer it:
// the request and what an accepted one changes in the player state. Popups stay with the screens.
namespace StaminaRefill {

struct Answer {
    bool accepted = false;
    // The kvException the request failed with; 0 when it came back (accepted or refused).
    int exception = 0;
};

// One refill request for the player's account and current hero.
Answer send(const USER_INFO& player);

// After an accepted request: the price is paid when the Voz read before covers it, and the
// stamina is filled to the maximum.
void apply(const USER_INFO& before, int price);

} // namespace StaminaRefill
