/*
 * Copies, merges and serialises the debuff records kept on monsters. The byte helpers move a
 * cursor forward as they go, so the order of their calls is the record's layout, and toBytes and
 * fromBytes must list the fields in the same order. Copying also normalises the remaining turns.
 */
#include "units/MONSTER_INFO.h"

#include <algorithm>
#include <cstring>

namespace {
int clampTurns(int turns) {
    // -1 is the lowest count a copy can hold: -5 becomes -1, while 0 and 3 stay as they are.
    return std::max(turns, -1);
}

void putWord(unsigned char*& out, std::uint32_t v) {
    // The low byte goes first whatever the host's byte order: 0x01020304 is written as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t getWord(const unsigned char*& in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(*in++) << (8 * i);
    return v;
}
void putPair(unsigned char*& out, const SecureInt& v) {
    putWord(out, static_cast<std::uint32_t>(v.maskedWord()));
    putWord(out, static_cast<std::uint32_t>(v.keyWord()));
}
// Pairs travel as they lie in memory: the stored masked word and key are kept.
SecureInt getPair(const unsigned char*& in) {
    const auto masked = static_cast<std::int32_t>(getWord(in));
    const auto key = static_cast<std::int32_t>(getWord(in));
    SecureInt v;
    static_assert(sizeof(SecureInt) == 2 * sizeof(std::int32_t));
    const std::int32_t words[2] = {masked, key};
    // The copy fills the whole object, which the size assertion guarantees, and it relies on the
    // masked word lying before the key.
    std::memcpy(static_cast<void*>(&v), words, sizeof words);
    return v;
}
} // namespace

// Turns are stored as given here; the floor of -1 is applied when the record is copied.
MONSTER_INFO::EXTRA_STAT::EXTRA_STAT(int attack_, int defense_, int attribute_, unsigned long dotDamage_,
                                     int turnChange_, int turns_)
    : attack(attack_), defense(defense_), attribute(attribute_),
      dotDamage(static_cast<std::uint32_t>(dotDamage_)), turnChange(turnChange_), turns(turns_) {}

MONSTER_INFO::EXTRA_STAT::EXTRA_STAT(const EXTRA_STAT& other)
    : kind(other.kind), attack(other.attack), defense(other.defense), attribute(other.attribute),
      dotDamage(other.dotDamage), turnChange(other.turnChange), turns(clampTurns(other.turns)),
      skillIdx(other.skillIdx) {}

MONSTER_INFO::EXTRA_STAT& MONSTER_INFO::EXTRA_STAT::operator=(const EXTRA_STAT& other) {
    if (this != &other) {
        kind = other.kind;
        attack = other.attack;
        defense = other.defense;
        attribute = other.attribute;
        dotDamage = other.dotDamage;
        turnChange = other.turnChange;
        turns = clampTurns(other.turns);
        skillIdx = other.skillIdx;
    }
    return *this;
}

// The left operand itself changes, so a caller can use the expression as a statement. Turns are
// replaced, not added: a record with 3 turns merged with one holding 2 ends with 2.
MONSTER_INFO::EXTRA_STAT& MONSTER_INFO::EXTRA_STAT::operator+(const EXTRA_STAT& other) {
    kind |= other.kind;
    attack = attack + other.attack;
    defense = defense + other.defense;
    dotDamage += other.dotDamage;
    turnChange = turnChange + other.turnChange;
    attribute = other.attribute;
    turns = clampTurns(other.turns);
    return *this;
}

void MONSTER_INFO::EXTRA_STAT::toBytes(unsigned char out[kSize]) const {
    unsigned char* p = out;
    // Three plain words take 12 bytes and five pairs take 40, which makes up the 52 of kSize.
    putWord(p, kind);
    putPair(p, attack);
    putPair(p, defense);
    putWord(p, static_cast<std::uint32_t>(attribute));
    putWord(p, dotDamage);
    putPair(p, turnChange);
    putPair(p, turns);
    putPair(p, skillIdx);
}

bool MONSTER_INFO::EXTRA_STAT::fromBytes(const unsigned char* bytes, std::size_t size) {
    // The length is checked before the first read, so no field is half loaded from a short buffer.
    if (!bytes || size != kSize)
        return false;
    const unsigned char* p = bytes;
    kind = getWord(p);
    attack = getPair(p);
    defense = getPair(p);
    attribute = static_cast<std::int32_t>(getWord(p));
    dotDamage = getWord(p);
    turnChange = getPair(p);
    turns = getPair(p);
    skillIdx = getPair(p);
    return true;
}
