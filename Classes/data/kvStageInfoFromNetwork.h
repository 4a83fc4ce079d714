#pragma once

#include "data/SAreaInfo.h"

#include <string>

// Owns the stage record of the current stage: requested before a stage, saved to and loaded
// from the resume files, and asked by key. Keys compare without letter case; an unknown key or
// an index outside the record answers 0.
class kvStageInfoFromNetwork {
public:
    static kvStageInfoFromNetwork* Instance();

    // Asks for the stage with the helper chosen in the helper manager ("0" when none).
    bool getSAreaInfo(const std::string& accountId, const std::string& characterId, short sArea);
    bool loadSAreaInfo(const std::string& accountId, const std::string& characterId, short sArea);
    bool saveSAreaInfo(short sArea);

    int getSAreaDataInfo(int wave, const std::string& key) const;
    int getSAreaMonsterInfo(int wave, int monster, const std::string& key) const;
    int getSAreaMonsterInfoShort(int wave, int monster, const std::string& key) const;
    int getSAreaDropInfo(int wave, const std::string& key) const;
    int getSAreaDropRankInfo(int wave) const;

    int getWaveCount() const { return m_waveCount; }
    const SAreaInfo& getRecord() const { return m_record; }

    // Back to the state at creation (for tests).
    void reset();

private:
    kvStageInfoFromNetwork();
    const SAreaInfo::Wave* wave(int w) const;
    const SAreaInfo::Monster* monster(int w, int m) const;

    int m_waveCount = 0;
    SAreaInfo m_record;
};
