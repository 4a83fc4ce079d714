#pragma once

class HostInput;

// Consolidation and evolution against the stand-in server: a target with dropped materials and the
// forecast, the recommendation, materials dragged out, the rare-card question, the request and the
// result with its refresh; then a card at its maximum level evolved, its result and the way back.
class ConsolidationRoad {
public:
    explicit ConsolidationRoad(HostInput& input) : input_(input) {}
    bool play();

private:
    bool consolidate();
    bool evolve();

    HostInput& input_;
};
