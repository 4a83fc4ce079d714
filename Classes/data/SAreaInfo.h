#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <ctime>

// The stage record the server sends before a stage: 2224 bytes, little-endian, kept byte for byte
// in the resume file. The fields are laid out without padding at their file offsets.
struct SAreaInfo {
    static constexpr std::size_t kSize = 2224;
    static constexpr int kMaxWaves = 10;
    static constexpr int kMaxMonsters = 5;

    struct Monster {
        std::int16_t Index;
        std::int16_t mobIdx;
        std::int16_t MonAttr;
        std::int16_t AttackTurn;
        std::int16_t WaitTurn;
        std::int16_t reserved0;
        std::uint32_t HP;
        std::uint32_t Attack;
        std::uint32_t Defense;
        std::uint32_t RewardGold;
        std::uint32_t RewardExp;
        std::int16_t SkillIndex;
        std::int16_t SkillTurn;
        std::int16_t SkillEffect;
        std::int16_t reserved1;
    };

    struct Wave {
        std::int16_t MapCCBIIndex;
        std::int16_t IdxPosIdx;
        Monster monsters[kMaxMonsters];
        std::int16_t DropInfo_Monster_idx;
        std::int16_t reserved0;
        std::int16_t DropInfo_drop_type;
        std::int16_t reserved1;
        std::int16_t DropInfo_drop_value;
        std::int16_t reserved2;
    };

    // Receipt time as a masked pair (masked value, key), like every masked integer.
    std::int32_t receiptMasked;
    std::int32_t receiptKey;
    std::int16_t SAreaIndex;
    std::int16_t waveCount;
    std::int16_t monsterCount[kMaxWaves];
    Wave waves[kMaxWaves];
    std::int16_t reserved[3];
    std::int16_t stageValue1; // answer item 5n + 3
    std::int16_t stageValue2; // answer item 5n + 4
    std::int16_t dropRank[kMaxWaves];
    std::int16_t stageValue3; // answer item 5n + 5

    // All bytes zero.
    void clear();
    std::int32_t receiptTime() const { return receiptMasked ^ receiptKey; }
    // Stores the time under a fresh key.
    void setReceiptTime(std::int32_t seconds);
    // Wave count 1 to 10 and 0 to 5 monsters in each wave.
    bool isValid() const;

    void toBytes(unsigned char out[kSize]) const;
    // False (record unchanged) unless exactly kSize bytes that make a valid record.
    bool fromBytes(const unsigned char* bytes, std::size_t size);

    // Fills the record, receipt time aside, from the positional answer of the stage request.
    // False, with the record unchanged, when the answer does not fit: a wave count outside 1 to
    // 10, a wave of more than 5 monsters or a missing item.
    bool readAnswer(const Json::Value& d);
};

static_assert(sizeof(SAreaInfo::Monster) == 40);
static_assert(sizeof(SAreaInfo::Wave) == 216);
static_assert(sizeof(SAreaInfo) == SAreaInfo::kSize);
static_assert(offsetof(SAreaInfo, waves) == 32);
static_assert(offsetof(SAreaInfo, stageValue1) == 2198);
static_assert(offsetof(SAreaInfo, dropRank) == 2202);
static_assert(offsetof(SAreaInfo, stageValue3) == 2222);
