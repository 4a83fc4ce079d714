/*
 * Turns the server's JSON answer into the fixed-size stage record and moves that record to and
 * from its byte form. readAnswer and fromBytes both build a local record, check it and assign it
 * over *this only at the end, so a failure leaves the caller's record as it was. toBytes and
 * fromBytes share the template walk, which alone sets the byte layout; just the callbacks differ.
 * The receipt time does not come from the answer: setReceiptTime stores it and readAnswer carries
 * it over.
 */
#include "data/SAreaInfo.h"

#include "data/SecureType.h"
#include "data/kvJsonText.h"
#include "framework/JsonInteger.h"

#include <json/value.h>

#include <cstring>
#include <exception>
#include <type_traits>

// clear() overwrites the object with memset, which is defined only for a trivially copyable type;
// a std::string member, for instance, would break it.
static_assert(std::is_trivially_copyable_v<SAreaInfo>);

namespace {

class Writer {
public:
    explicit Writer(unsigned char* out) : p_(out) {}
    void i16(std::int16_t v) { u(static_cast<std::uint16_t>(v), 2); }
    void i32(std::int32_t v) { u(static_cast<std::uint32_t>(v), 4); }
    void u32(std::uint32_t v) { u(v, 4); }

private:
    // Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01. There
    // is no bounds check, so the buffer must hold all that is written.
    void u(std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            *p_++ = static_cast<unsigned char>(v >> (8 * i));
    }
    unsigned char* p_;
};

class Reader {
public:
    explicit Reader(const unsigned char* in) : p_(in) {}
    std::int16_t i16() { return static_cast<std::int16_t>(u(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u(4)); }
    std::uint32_t u32() { return u(4); }

private:
    // Mirror of Writer::u, also unchecked: the caller makes sure enough bytes are left.
    std::uint32_t u(int bytes) {
        std::uint32_t v = 0;
        // Widened before the shift, because a byte promoted to int and shifted by 24 could run
        // into the sign bit.
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint32_t>(*p_++) << (8 * i);
        return v;
    }
    const unsigned char* p_;
};

// One function walks the fields in file order for both directions.
template <class Rec, class F16, class F32, class FU32> void walk(Rec& r, F16 f16, F32 f32, FU32 fu32) {
    // The order of these calls is the file format: moving, adding or dropping one makes stored
    // files unreadable. The reserved fields are walked too, so that every byte of the record is
    // written and read back.
    f32(r.receiptMasked);
    f32(r.receiptKey);
    f16(r.SAreaIndex);
    f16(r.waveCount);
    for (auto& c : r.monsterCount)
        f16(c);
    for (auto& w : r.waves) {
        f16(w.MapCCBIIndex);
        f16(w.IdxPosIdx);
        for (auto& m : w.monsters) {
            f16(m.Index);
            f16(m.mobIdx);
            f16(m.MonAttr);
            f16(m.AttackTurn);
            f16(m.WaitTurn);
            f16(m.reserved0);
            fu32(m.HP);
            fu32(m.Attack);
            fu32(m.Defense);
            fu32(m.RewardGold);
            fu32(m.RewardExp);
            f16(m.SkillIndex);
            f16(m.SkillTurn);
            f16(m.SkillEffect);
            f16(m.reserved1);
        }
        f16(w.DropInfo_Monster_idx);
        f16(w.reserved0);
        f16(w.DropInfo_drop_type);
        f16(w.reserved1);
        f16(w.DropInfo_drop_value);
        f16(w.reserved2);
    }
    for (auto& v : r.reserved)
        f16(v);
    f16(r.stageValue1);
    f16(r.stageValue2);
    for (auto& v : r.dropRank)
        f16(v);
    f16(r.stageValue3);
}

// A wave or monster count, given as text or as a number, checked whole before it is narrowed.
bool readCount(const Json::Value& v, int min, int max, int& out) {
    // An exception from the conversion ends here as false. After a range failure out already holds
    // the rejected number, so callers use it only on true.
    try {
        out = JsonAsInt(v);
    } catch (const std::exception&) {
        return false;
    }
    return out >= min && out <= max;
}

} // namespace

void SAreaInfo::clear() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

void SAreaInfo::setReceiptTime(std::int32_t seconds) {
    // The key must be drawn first, since the mask is made from it. With key 3, the time 5 is
    // stored as 6, and 6 ^ 3 gives 5 again.
    receiptKey = SecureTypeNewKey();
    receiptMasked = seconds ^ receiptKey;
}

bool SAreaInfo::isValid() const {
    if (waveCount < 1 || waveCount > kMaxWaves)
        return false;
    // Checks all ten slots, also those past waveCount, so unused slots must hold a count in range,
    // such as the 0 left by clear().
    for (int w = 0; w < kMaxWaves; ++w)
        if (monsterCount[w] < 0 || monsterCount[w] > kMaxMonsters)
            return false;
    return true;
}

// The record is const here, so walk hands the callbacks values to write rather than fields to
// fill.
void SAreaInfo::toBytes(unsigned char out[kSize]) const {
    Writer wr(out);
    walk(
        *this, [&](std::int16_t v) { wr.i16(v); }, [&](std::int32_t v) { wr.i32(v); },
        [&](std::uint32_t v) { wr.u32(v); });
}

bool SAreaInfo::fromBytes(const unsigned char* bytes, std::size_t size) {
    // Reader does not check bounds, so the size must be right before the first read.
    if (bytes == nullptr || size != kSize)
        return false;
    // Left uninitialised on purpose of use: walk assigns every field before isValid looks at them.
    SAreaInfo read;
    Reader rd(bytes);
    walk(
        read, [&](std::int16_t& v) { v = rd.i16(); }, [&](std::int32_t& v) { v = rd.i32(); },
        [&](std::uint32_t& v) { v = rd.u32(); });
    if (!read.isValid())
        return false;
    *this = read;
    return true;
}

bool SAreaInfo::readAnswer(const Json::Value& d) {
    if (!d.isArray() || d.empty())
        return false;
    int n = 0;
    // The item count depends on the wave count, so item 0 is read first. Three waves need at least
    // 5 * 3 + 8 = 23 items, which covers the highest index used below, 5 * 3 + 5 = 20.
    if (!readCount(d[0], 1, kMaxWaves, n) || d.size() < static_cast<Json::ArrayIndex>(5 * n + 8))
        return false;
    const auto N = static_cast<Json::ArrayIndex>(n);

    SAreaInfo r;
    // Waves past n, monsters past a wave's count and the reserved fields are not set below;
    // without this they would hold garbage that toBytes writes out.
    r.clear();
    r.waveCount = static_cast<std::int16_t>(n);
    // The answer is grouped by kind, not by wave. With n = 3, wave 1 (counted from 0) has its
    // monster count in item 2, its map in 5, its position index in 8, its monsters in 11 and its
    // drop in 14.
    for (Json::ArrayIndex w = 0; w < N; ++w) {
        int count = 0;
        if (!readCount(d[1 + w], 0, kMaxMonsters, count))
            return false;
        r.monsterCount[w] = static_cast<std::int16_t>(count);
        Wave& wave = r.waves[w];
        kvJsonText::JSONStringToShort(&d[N + 1 + w], &wave.MapCCBIIndex);
        // A map index of 0 means the first wave's map. Wave 0 is handled first, so its value is
        // already there for the later ones.
        if (wave.MapCCBIIndex == 0)
            wave.MapCCBIIndex = r.waves[0].MapCCBIIndex;
        kvJsonText::JSONStringToShort(&d[2 * N + 1 + w], &wave.IdxPosIdx);

        const Json::Value& monsters = d[3 * N + 1 + w];
        // More monsters than the count are accepted and the surplus is ignored; fewer fail the
        // whole answer.
        if (!monsters.isArray() || monsters.size() < static_cast<Json::ArrayIndex>(count))
            return false;
        for (Json::ArrayIndex m = 0; m < static_cast<Json::ArrayIndex>(count); ++m) {
            const Json::Value& e = monsters[m];
            // Items 0 to 4 are 16-bit values, 5 to 9 unsigned 32-bit and 10 to 12 the skill, hence
            // 13.
            if (!e.isArray() || e.size() < 13)
                return false;
            Monster& mon = wave.monsters[m];
            std::int16_t* shorts[] = {&mon.Index, &mon.mobIdx, &mon.MonAttr, &mon.AttackTurn, &mon.WaitTurn};
            for (Json::ArrayIndex i = 0; i < 5; ++i)
                kvJsonText::JSONStringToShort(&e[i], shorts[i]);
            std::uint32_t* longs[] = {&mon.HP, &mon.Attack, &mon.Defense, &mon.RewardGold, &mon.RewardExp};
            for (Json::ArrayIndex i = 0; i < 5; ++i)
                kvJsonText::JSONStringToULong(&e[5 + i], longs[i]);
            std::int16_t* skills[] = {&mon.SkillIndex, &mon.SkillTurn, &mon.SkillEffect};
            for (Json::ArrayIndex i = 0; i < 3; ++i)
                kvJsonText::JSONStringToShort(&e[10 + i], skills[i]);
        }

        const Json::Value& drop = d[4 * N + 1 + w];
        if (!drop.isArray() || drop.size() < 3)
            return false;
        kvJsonText::JSONStringToShort(&drop[0], &wave.DropInfo_Monster_idx);
        kvJsonText::JSONStringToShort(&drop[1], &wave.DropInfo_drop_type);
        kvJsonText::JSONStringToShort(&drop[2], &wave.DropInfo_drop_value);
    }
    const Json::Value& ranks = d[5 * N + 1];
    // One rank for each wave is required; the slots past n stay 0.
    if (!ranks.isArray() || ranks.size() < N)
        return false;
    for (Json::ArrayIndex w = 0; w < N; ++w)
        kvJsonText::JSONStringToShort(&ranks[w], &r.dropRank[w]);
    kvJsonText::JSONStringToShort(&d[5 * N + 2], &r.SAreaIndex);
    kvJsonText::JSONStringToShort(&d[5 * N + 3], &r.stageValue1);
    kvJsonText::JSONStringToShort(&d[5 * N + 4], &r.stageValue2);
    kvJsonText::JSONStringToShort(&d[5 * N + 5], &r.stageValue3);
    // Copied as a pair, because the masked value is meaningless without its own key.
    r.receiptMasked = receiptMasked;
    r.receiptKey = receiptKey;
    *this = r;
    return true;
}
