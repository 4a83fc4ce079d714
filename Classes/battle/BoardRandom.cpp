/*
 * Feeds the board from three generators seeded at different moments: the line generator at a deal,
 * the two twisters together at their first draw or earlier through seedTwisters.
 */
#include "battle/BoardRandom.h"

#include "eng/time/Clock.h"

BoardRandom& BoardRandom::shared() {
    static BoardRandom instance;
    return instance;
}

void BoardRandom::reseedForDeal() {
    lines_.seed48(dealSeed_ ? dealSeed_() : static_cast<long>(eng::Clock::wallSeconds()));
}

void BoardRandom::seedIfNeeded() {
    if (twistersSeeded_)
        return;
    // Both twisters start from the time the program first needs them, as on the device at load.
    const auto seed = static_cast<std::uint32_t>(eng::Clock::wallSeconds());
    // Both twisters get the same seed but advance separately, so extra draws from one never shift
    // the sequence of the other.
    puzzle_.seed(seed);
    block_.seed(seed);
    twistersSeeded_ = true;
}

std::uint32_t BoardRandom::nextPuzzle() {
    seedIfNeeded();
    return puzzle_() >> 1;
}

std::uint32_t BoardRandom::nextBlock() {
    seedIfNeeded();
    return block_() >> 1;
}

void BoardRandom::seedTwisters(std::uint32_t puzzleSeed, std::uint32_t blockSeed) {
    puzzle_.seed(puzzleSeed);
    block_.seed(blockSeed);
    twistersSeeded_ = true;
}

void BoardRandom::reset() {
    twistersSeeded_ = false;
    dealSeed_ = nullptr;
    lineDraws_ = nullptr;
    lines_.seed48(0);
}
