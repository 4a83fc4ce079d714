#pragma once

class HostInput;

// Deck organisation with the fixture account's cards: the card list header, a fling of the
// carousel, a tap on the front card, the slider dragged to its end, the order stepped with the
// arrow and chosen in the drop-down, then back to the card menu; each as the player sees it.
class CardListRoad {
public:
    explicit CardListRoad(HostInput& input) : input_(input) {}
    void play();

private:
    void header();
    void order();
    void settle();

    HostInput& input_;
};
