#pragma once

#include "data/SecureType.h"

#include <cstddef>
#include <cstdint>

struct MONSTER_INFO {
    // One debuff laid on a monster. Stored raw (52 bytes of 32-bit little-endian words, masked pairs as
    // {masked value, key}) in the monster resume record, so the field order and widths are fixed.
    struct EXTRA_STAT {
        static constexpr std::size_t kSize = 52;

        std::uint32_t kind = 0;      // the effect's property bit; a monster keys its records by it
        SecureInt attack = 0;        // added to the monster's attack
        SecureInt defense = 0;       // added to the monster's defense
        std::int32_t attribute = 0;  // colours the damage-over-time number
        std::uint32_t dotDamage = 0; // damage dealt each monster turn
        SecureInt turnChange = 0;    // change of the monster's turn counter
        SecureInt turns = -1;        // remaining turns; the record counts while above 0
        SecureInt skillIdx = 0;      // the active skill that laid it

        EXTRA_STAT() = default;
        // Kind and skill id are left to the creator.
        EXTRA_STAT(int attack, int defense, int attribute, unsigned long dotDamage, int turnChange,
                   int turns);
        // Copies every field; remaining turns below -1 become -1.
        EXTRA_STAT(const EXTRA_STAT& other);
        EXTRA_STAT& operator=(const EXTRA_STAT& other);

        // Merges other into this record and returns it: kinds OR-ed, attack, defense, damage over time
        // and turn change summed, attribute and remaining turns from other (below -1 as -1), skill id kept.
        EXTRA_STAT& operator+(const EXTRA_STAT& other);

        // The raw record, little-endian.
        void toBytes(unsigned char out[kSize]) const;
        // False (record unchanged) unless exactly kSize bytes.
        bool fromBytes(const unsigned char* bytes, std::size_t size);
    };
};

static_assert(sizeof(SecureInt) == 8);
static_assert(sizeof(MONSTER_INFO::EXTRA_STAT) == MONSTER_INFO::EXTRA_STAT::kSize);
static_assert(offsetof(MONSTER_INFO::EXTRA_STAT, attribute) == 20);
static_assert(offsetof(MONSTER_INFO::EXTRA_STAT, skillIdx) == 44);
