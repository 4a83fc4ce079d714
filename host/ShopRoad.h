#pragma once

#include "HostTouch.h"

class HostInput;

// The item shop against the stand-in servers while they run (after the purchase road): the Voz
// tab's rows, a first-purchase pack bought and a purchase cancelled, a stamina refill and the full
// popup, a card-slot extension and the limit, the history pages and the terms, the shop entered on
// the card-slot tab, then the battle shop popup with a purchase and a close. No history address or
// receipt text enters the trace.
class ShopRoad {
public:
    explicit ShopRoad(HostInput& input) : input_(input), finger_(input) {}
    // False (after logging why) when a step did not end as the game expects.
    bool play();

private:
    bool vozTab();
    bool stamina();
    bool cardSlot();
    bool history();
    bool battlePopup();
    // Its close button taps the web-view popup away.
    bool closeWebView();

    HostInput& input_;
    HostTouch finger_;
};
