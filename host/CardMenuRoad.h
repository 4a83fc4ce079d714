#pragma once

class HostInput;

// The card menu against the stand-in server: deck organisation (a drop, the leader refused, the
// deck arrows, the recommendation and reset, the save), the sale of spare cards, the card book, home.
class CardMenuRoad {
public:
    explicit CardMenuRoad(HostInput& input) : input_(input) {}
    bool play();

private:
    void organise();
    void sell();

    HostInput& input_;
};
