#include "units/BATTLE_CARD.h"

namespace BATTLE_CARD {

EXTRA_STAT::EXTRA_STAT(int attackValue, int healValue, std::uint32_t hpValue)
    : attack(attackValue), heal(healValue), hp(hpValue) {}

// The pairs are copied as they stand, so a copy keeps the original's keys.
EXTRA_STAT::EXTRA_STAT(const EXTRA_STAT& other)
    : kind(other.kind), attack(other.attack), heal(other.heal), hp(other.hp) {}

EXTRA_STAT& EXTRA_STAT::operator+(const EXTRA_STAT& other) {
    kind |= other.kind;
    attack = attack.get() + other.attack.get();
    heal = other.heal.get();
    hp += other.hp;
    return *this;
}

} // namespace BATTLE_CARD
