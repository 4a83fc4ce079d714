#pragma once

#include "HostTouch.h"

class HostInput;
class kvBattleShopPopupLayer;

// The item shop against the stand-in servers while they run (after the purchase road): the Voz
// tab's rows, a first-purchase pack bought and a purchase cancelled, a stamina refill and the full
// popup, a card-slot extension and the limit, the history pages and the terms, the shop entered on
// the card-slot tab; then a battle the party loses against the stand-in server, whose continue,
// accepted with too little Voz, asks for more and opens the battle shop: a purchase there hands back
// to the continue question, the continue is paid, and at the next fall the defeat overlay leads to
// the quest map and the menu bar home. No history address or receipt text enters the trace.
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
    bool battleShop();
    // The player's purchase in the battle shop the continue opened, and its hand-back.
    bool buyInBattle(kvBattleShopPopupLayer* popup);

    static constexpr int kLosingStage = 1105;
    // Its close button taps the web-view popup away.
    bool closeWebView();

    HostInput& input_;
    HostTouch finger_;
};
