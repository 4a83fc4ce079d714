#pragma once

// The C library's 48-bit generator, which the game never seeds. Every draw of the data layer goes
// through here so that a test can seed it (srand48) and know the sequence.
class GameRandom {
public:
    // The next number from 0 to 2147483647 (lrand48).
    static long next();
};
