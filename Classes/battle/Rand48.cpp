/*
 * Advances a 48-bit state by one multiply-and-add per draw and returns its top 31 bits; wrapping
 * at 64 bits is harmless because the mask keeps only the low 48.
 */
#include "battle/Rand48.h"

namespace {
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;
} // namespace

void Rand48::seed48(long seed) {
    state_ = ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330E) & kMask;
}

long Rand48::next() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return static_cast<long>(state_ >> 17);
}
