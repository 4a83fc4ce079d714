#pragma once

#include "data/SecureType.h"

#include <cstdint>

namespace BATTLE_CARD {

// One bonus laid on a battle card by one source (a leader-skill unit or a buff).
struct EXTRA_STAT {
    int kind = 0; // what laid it (an attack-up buff writes 0x8000); left to the creator
    SecureInt attack{0};
    SecureInt heal{0};
    std::uint32_t hp = 0;

    EXTRA_STAT() = default;
    EXTRA_STAT(int attackValue, int healValue, std::uint32_t hpValue);
    EXTRA_STAT(const EXTRA_STAT& other);
    EXTRA_STAT& operator=(const EXTRA_STAT& other) = default;

    // Kinds OR-ed, attack and HP summed; the heal is the right-hand record's.
    EXTRA_STAT& operator+(const EXTRA_STAT& other);
};

} // namespace BATTLE_CARD
