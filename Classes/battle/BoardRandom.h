#pragma once

#include "battle/Rand48.h"

#include <cstdint>
#include <functional>
#include <random>

// Every random source of the board in one place, so that a test or a replay can seed them all:
// the 48-bit generator of the first fill (reseeded at each deal) and the reshuffle, the puzzle
// twister of refills and colour-change shares, and the block twister of random kinds.
class BoardRandom {
public:
    static BoardRandom& shared();

    // First fill and reshuffle draws.
    long nextLine() { return lineDraws_ ? lineDraws_() : lines_.next(); }
    // Reseeds the line generator from dealSeed (the wall clock's seconds by default).
    void reseedForDeal();
    // Refill and share draws: the tempered output shifted right by one.
    std::uint32_t nextPuzzle();
    // Random kinds of a colour change.
    std::uint32_t nextBlock();

    // Test hooks: fixed seeds for the twisters and a fixed seed for every deal.
    void seedTwisters(std::uint32_t puzzleSeed, std::uint32_t blockSeed);
    void setDealSeed(std::function<long()> source) { dealSeed_ = std::move(source); }
    // Test hook: fixed first-fill and reshuffle draws in place of the generator (null: the generator).
    void setLineDraws(std::function<long()> source) { lineDraws_ = std::move(source); }
    // Back to the defaults: deal seed from the clock, line draws from the generator, twisters seeded
    // with the clock at their next use.
    void reset();

private:
    BoardRandom() = default;
    void seedIfNeeded();

    Rand48 lines_;
    std::mt19937 puzzle_;
    std::mt19937 block_;
    bool twistersSeeded_ = false;
    std::function<long()> dealSeed_;
    std::function<long()> lineDraws_;
};
