/*
 * A plain value record whose fields all start at zero, so a fresh one reads as no gold, no
 * experience and no runes; runeCount must stay within the ten slots of the three rune arrays.
 */
#pragma once

#include <cstdint>

// The end-of-battle result handed to the result screen.
struct BATTLE_RESULT_INFO {
    static constexpr int kMaxRunes = 10;

    std::uint32_t gold = 0;
    std::int16_t rank = 0;
    std::uint32_t exp = 0;
    std::uint32_t gainedExp = 0;
    std::int16_t rankUp = 0;
    std::int16_t runeCount = 0;
    std::int16_t runeKind[kMaxRunes] = {};
    std::int16_t runeCard[kMaxRunes] = {};
    std::int16_t runeLevel[kMaxRunes] = {};
    std::uint32_t rankExpMin = 0;
    std::uint32_t rankExpMax = 0;
    std::int16_t firstClear = 0;
    std::int32_t firstClearReward = 0;
    std::int16_t friendPoint = 0;
};
