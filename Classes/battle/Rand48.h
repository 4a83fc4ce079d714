#pragma once

#include <cstdint>

// The 48-bit linear congruential generator of the C library's srand48/lrand48, as a value object so
// that each use has its own seedable sequence.
class Rand48 {
public:
    explicit Rand48(long seed = 0) { seed48(seed); }
    // srand48: the high 32 bits of the state take the seed, the low 16 bits 0x330E.
    void seed48(long seed);
    // lrand48: the next number from 0 to 2^31 - 1.
    long next();

private:
    std::uint64_t state_ = 0;
};
