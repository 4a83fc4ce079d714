#pragma once

#include "HostTouch.h"

class HostInput;
class kvCardBookLayer;
class kvCardDetailLayer;

// The card book and the card detail popup while the stand-in server answers (pages and their
// wrap, an owned and a never-owned card's detail, zoom, the link button and its tooltip, a link to
// the quest map), and on deck organisation a drag that the system cancels.
class CardDetailRoad {
public:
    explicit CardDetailRoad(HostInput& input) : input_(input), finger_(input) {}
    void playBook();
    void playCancelledDrag();

private:
    kvCardBookLayer* enterBook();
    void page(kvCardBookLayer* book);
    kvCardDetailLayer* openSlot(kvCardBookLayer* book, int slot);
    void describe(kvCardDetailLayer* detail);
    // Its close button taps the card detail away.
    bool close(kvCardDetailLayer* detail);

    HostInput& input_;
    HostTouch finger_;
};
