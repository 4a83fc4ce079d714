/*
 * Writes one saved monster as a flat run of fields followed by a debuff count and that many
 * fixed-size records, and reads it back in the same order, so the two methods must change
 * together.
 */
#include "battle/kvMonsterData.h"

#include "battle/ResumeBytes.h"

namespace RECOVER_BATTLE {

void kvMonsterData::write(ResumeBytes& out) const {
    out.putPair(id);
    out.putWord(hp);
    out.putPair(reserved1);
    out.putPair(reserved2);
    out.putPair(attackTurn);
    out.putInt(static_cast<std::int32_t>(debuffs.size()));
    unsigned char raw[MONSTER_INFO::EXTRA_STAT::kSize];
    for (const auto& d : debuffs) {
        d->toBytes(raw);
        out.putRaw(raw, sizeof raw);
    }
}

bool kvMonsterData::read(ResumeBytes& in) {
    // Everything is decoded into a local entry first, so a read that fails halfway, even inside
    // the last debuff, leaves this object as it was.
    kvMonsterData e;
    std::int32_t count = 0;
    if (!in.getPair(e.id, "monster id") || !in.getWord(e.hp, "monster HP") ||
        !in.getPair(e.reserved1, "monster reserved") || !in.getPair(e.reserved2, "monster reserved") ||
        !in.getPair(e.attackTurn, "monster attack turn") ||
        !in.getCount(count, kMaxDebuffs, MONSTER_INFO::EXTRA_STAT::kSize, "debuff count"))
        return false;
    unsigned char raw[MONSTER_INFO::EXTRA_STAT::kSize];
    // A count of 0 skips the loop and leaves the entry with an empty debuff list.
    for (std::int32_t i = 0; i < count; ++i) {
        auto d = std::make_unique<MONSTER_INFO::EXTRA_STAT>();
        if (!in.getRaw(raw, sizeof raw, "debuff record") || !d->fromBytes(raw, sizeof raw))
            return false;
        e.debuffs.push_back(std::move(d));
    }
    id = e.id;
    hp = e.hp;
    reserved1 = e.reserved1;
    reserved2 = e.reserved2;
    attackTurn = e.attackTurn;
    debuffs = std::move(e.debuffs);
    return true;
}

} // namespace RECOVER_BATTLE
