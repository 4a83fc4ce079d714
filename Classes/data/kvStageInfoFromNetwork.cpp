/*
 * Keeps one stage record in a process-wide instance and answers questions about it by wave,
 * monster and key. The record is filled either by a network request or from the resume file, and
 * both ways copy its wave count once they succeed. Saving writes the record together with the
 * current helper, so that the two files describe the same battle. The getters share bounds-checked
 * lookups that give null for an index outside the record.
 */
#include "data/kvStageInfoFromNetwork.h"

#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "social/kvUserHelperMgr.h"

#include <boost/algorithm/string/predicate.hpp>

#include <cstdint>

namespace {

bool is(const std::string& key, const char* name) {
    return boost::algorithm::iequals(key, name);
}

} // namespace

kvStageInfoFromNetwork* kvStageInfoFromNetwork::Instance() {
    static kvStageInfoFromNetwork instance;
    return &instance;
}

kvStageInfoFromNetwork::kvStageInfoFromNetwork() {
    m_record.clear();
}

void kvStageInfoFromNetwork::reset() {
    m_waveCount = 0;
    m_record.clear();
}

bool kvStageInfoFromNetwork::getSAreaInfo(const std::string& accountId, const std::string& characterId,
                                          short sArea) {
    // The deck index counts from 0 here but is sent from 1, so index 0 goes out as deck 1.
    const int deck = kvCharStatus::Instance()->getCurrentDeckIndex() + 1;
    const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper();
    const std::string helperId = helper ? helper->uniqueId : std::string(1, '0');
    try {
        if (!kvNetworkSender::Instance()->SendStageInfo(accountId, characterId, sArea, &m_record, helperId,
                                                        deck))
            return false;
    } catch (kvException) {
        // A kvException goes on to the caller, while anything else thrown counts as a plain
        // failure. This handler must stay ahead of the catch-all, which would swallow it.
        throw;
    } catch (...) {
        return false;
    }
    // Reached only on success; after a failure the wave count still holds its earlier value.
    m_waveCount = m_record.waveCount;
    return true;
}

bool kvStageInfoFromNetwork::loadSAreaInfo(const std::string&, const std::string&, short sArea) {
    if (!loadSAreaInfoFromFile(sArea, m_record))
        return false;
    // A damaged helper file leaves the battle without a helper; the stage itself is fine.
    GAME_USER_INFO helper;
    loadHelperInfoFromFile(helper);
    m_waveCount = m_record.waveCount;
    return true;
}

bool kvStageInfoFromNetwork::saveSAreaInfo(short sArea) {
    saveSAreaInfoToFile(sArea, m_record);
    if (const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper())
        saveHelperInfoToFile(*helper);
    else // a helper file left by an older battle must not be read back for this helper-less stage
        GameFiles::removeFile(helperInfoFilePath());
    return true;
}

// The limit is the record's fixed capacity, not m_waveCount, so a wave past the stage's own count
// still gives a pointer to its slot.
const SAreaInfo::Wave* kvStageInfoFromNetwork::wave(int w) const {
    return w >= 0 && w < SAreaInfo::kMaxWaves ? &m_record.waves[w] : nullptr;
}

const SAreaInfo::Monster* kvStageInfoFromNetwork::monster(int w, int m) const {
    // The wave is checked first, so a bad wave index never reaches the monster array.
    const SAreaInfo::Wave* rec = wave(w);
    return rec && m >= 0 && m < SAreaInfo::kMaxMonsters ? &rec->monsters[m] : nullptr;
}

int kvStageInfoFromNetwork::getSAreaDataInfo(int w, const std::string& key) const {
    // Belongs to the stage as a whole and is answered before the wave check, so any w will do for
    // this key.
    if (is(key, "SAreaIndex"))
        return m_record.SAreaIndex;
    const SAreaInfo::Wave* rec = wave(w);
    if (!rec)
        return 0;
    if (is(key, "MapCCBIIndex"))
        return rec->MapCCBIIndex;
    if (is(key, "IdxPosIdx"))
        return rec->IdxPosIdx;
    return 0;
}

int kvStageInfoFromNetwork::getSAreaMonsterInfo(int w, int m, const std::string& key) const {
    const SAreaInfo::Monster* mon = monster(w, m);
    if (!mon)
        return 0;
    const struct {
        const char* key;
        std::int64_t value;
    } fields[] = {
        {"Index", mon->Index},
        {"mobIdx", mon->mobIdx},
        {"MonAttr", mon->MonAttr},
        {"AttackTurn", mon->AttackTurn},
        {"WaitTurn", mon->WaitTurn},
        {"HP", mon->HP},
        {"Attack", mon->Attack},
        {"Defense", mon->Defense},
        {"RewardGold", mon->RewardGold},
        {"RewardExp", mon->RewardExp},
        {"SkillIndex", mon->SkillIndex},
        {"SkillTurn", mon->SkillTurn},
        {"SkillEffect", mon->SkillEffect},
    };
    // Keeps the low 32 bits and reads them as signed: a stored 4294967295 comes back as -1, and
    // values up to 2147483647 are unchanged.
    for (const auto& f : fields)
        if (is(key, f.key))
            return static_cast<int>(static_cast<std::uint32_t>(f.value));
    return 0;
}

// Narrows the same value to its low 16 bits, read as signed: 40000 becomes -25536 and 65535
// becomes -1. Values from -32768 to 32767 pass unchanged.
int kvStageInfoFromNetwork::getSAreaMonsterInfoShort(int w, int m, const std::string& key) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(getSAreaMonsterInfo(w, m, key)));
}

int kvStageInfoFromNetwork::getSAreaDropInfo(int w, const std::string& key) const {
    const SAreaInfo::Wave* rec = wave(w);
    if (!rec)
        return 0;
    if (is(key, "DropInfo_Monster_idx") || is(key, "DropInfo_MonsterPosition"))
        return rec->DropInfo_Monster_idx;
    if (is(key, "DropInfo_drop_type"))
        return rec->DropInfo_drop_type;
    if (is(key, "DropInfo_drop_value"))
        return rec->DropInfo_drop_value;
    return 0;
}

int kvStageInfoFromNetwork::getSAreaDropRankInfo(int w) const {
    // The ranks lie in an array of the record itself, not in the wave, so the index is checked
    // here instead of through wave.
    return w >= 0 && w < SAreaInfo::kMaxWaves ? m_record.dropRank[w] : 0;
}
