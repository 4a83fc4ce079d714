#pragma once

#include "data/SecureType.h"
#include "units/MONSTER_INFO.h"

#include <cstdint>
#include <memory>
#include <vector>

class ResumeBytes;

namespace RECOVER_BATTLE {

// One monster of a saved wave: HP, attack turn and its debuff records (owned).
class kvMonsterData {
public:
    static constexpr int kMaxDebuffs = 64;
    static constexpr int kEntrySize = 40;

    explicit kvMonsterData(SecureInt id = 0) : id(id) {}

    void ClearData() { debuffs.clear(); }
    void write(ResumeBytes& out) const;
    // False, the entry unchanged, when the bytes do not hold a whole entry.
    bool read(ResumeBytes& in);

    SecureInt id;
    std::uint32_t hp = 0;
    SecureInt reserved1 = 0;
    SecureInt reserved2 = 0;
    SecureInt attackTurn = -1;
    std::vector<std::unique_ptr<MONSTER_INFO::EXTRA_STAT>> debuffs;
};

} // namespace RECOVER_BATTLE
