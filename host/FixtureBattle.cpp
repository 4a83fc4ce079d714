/*
 * Prepares a battle from a JSON file and fixed cards. stage() only fills a record; start() then
 * writes that record to its file, loads it back through the stage manager and updates the shared
 * player state. Party keeps its own cards and touches neither, and heroPastTutorial() changes just
 * the current hero.
 */
#include "FixtureBattle.h"

#include "LoopbackServers.h"

#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"

#include <json/json.h>

#include <cstdlib>

// The handles run from 1 to 5 to match deckCard(), which returns position + 1: deck position 0
// asks for handle 1 and gets cards[0].
FixtureBattle::Party::Party() {
    const OwnedCard cards[] = {
        {1, 5, 1, 60, 320, 60, 1, 1, 1, 1}, {2, 3, 1, 50, 260, 70, 2, 0, 0, 1},
        {4, 7, 1, 55, 300, 40, 4, 2, 2, 1}, {1, 5, 1, 45, 280, 50, 1, 1, 1, 1},
        {5, 9, 1, 50, 240, 65, 1, 1, 1, 1},
    };
    for (int i = 0; i < 5; ++i)
        owned[i + 1] = cards[i];
}

// For an unknown handle, such as 6, out keeps its former contents.
bool FixtureBattle::Party::ownedCard(int handle, OwnedCard& out) const {
    auto it = owned.find(handle);
    if (it == owned.end())
        return false;
    out = it->second;
    return true;
}

// Once the id is found, out is cleared and filled while reading, so a failure over the waves or
// monsters can leave it partly filled.
bool FixtureBattle::stage(const std::string& stagesFile, const std::string& id, SAreaInfo& out) {
    Json::Value root;
    if (!readJsonFile(stagesFile, root) || !root.isObject() || !root.isMember(id))
        return false;
    const Json::Value& stage = root[id];
    // The file keeps its numbers as strings: "12" gives 12, while a missing value or a bare JSON
    // number gives 0.
    auto num = [](const Json::Value& v) { return v.isString() ? std::atoi(v.asCString()) : 0; };
    out.clear();
    out.SAreaIndex = static_cast<std::int16_t>(num(stage["SAreaIndex"]));
    const Json::Value& waves = stage["Waves"];
    // The count is checked before anything is written, since the waves go into an array of
    // kMaxWaves. The monsters below are checked likewise.
    if (!waves.isArray() || waves.size() > static_cast<Json::ArrayIndex>(SAreaInfo::kMaxWaves))
        return false;
    out.waveCount = static_cast<std::int16_t>(waves.size());
    for (Json::ArrayIndex wi = 0; wi < waves.size(); ++wi) {
        const Json::Value& wv = waves[wi];
        SAreaInfo::Wave& w = out.waves[wi];
        w.MapCCBIIndex = static_cast<std::int16_t>(num(wv["MapCCBIIndex"]));
        w.IdxPosIdx = static_cast<std::int16_t>(num(wv["IdxPosIdx"]));
        out.dropRank[wi] = static_cast<std::int16_t>(num(wv["DropRank"]));
        w.DropInfo_Monster_idx = static_cast<std::int16_t>(num(wv["Drop"][0]));
        w.DropInfo_drop_type = static_cast<std::int16_t>(num(wv["Drop"][1]));
        w.DropInfo_drop_value = static_cast<std::int16_t>(num(wv["Drop"][2]));
        const Json::Value& mobs = wv["Monsters"];
        if (!mobs.isArray() || mobs.size() > static_cast<Json::ArrayIndex>(SAreaInfo::kMaxMonsters))
            return false;
        out.monsterCount[wi] = static_cast<std::int16_t>(mobs.size());
        for (Json::ArrayIndex mi = 0; mi < mobs.size(); ++mi) {
            const Json::Value& e = mobs[mi];
            SAreaInfo::Monster& m = w.monsters[mi];
            // A monster is an array of ten values known by position alone, so the file's order
            // must match these reads.
            m.Index = static_cast<std::int16_t>(num(e[0]));
            m.mobIdx = static_cast<std::int16_t>(num(e[1]));
            m.MonAttr = static_cast<std::int16_t>(num(e[2]));
            m.AttackTurn = static_cast<std::int16_t>(num(e[3]));
            m.WaitTurn = static_cast<std::int16_t>(num(e[4]));
            m.HP = static_cast<std::uint32_t>(num(e[5]));
            m.Attack = static_cast<std::uint32_t>(num(e[6]));
            m.Defense = static_cast<std::uint32_t>(num(e[7]));
            m.RewardGold = static_cast<std::uint32_t>(num(e[8]));
            m.RewardExp = static_cast<std::uint32_t>(num(e[9]));
        }
    }
    return true;
}

void FixtureBattle::heroPastTutorial() {
    SCENARIO_AREA_INFO progress;
    progress.areaOrder = 2;
    progress.sareaOrder = 1;
    kvUserStatus::Instance()->GetCurrentChar()->setScenarioAreaInfo(progress);
}

bool FixtureBattle::start(const SAreaInfo& stage) {
    // A copy, so the receipt time does not reach the caller's record. The time must be set before
    // the save, because the load reads the saved record.
    SAreaInfo record = stage;
    record.setReceiptTime(1798333200);
    if (!saveSAreaInfoToFile(record.SAreaIndex, record) ||
        !kvStageInfoFromNetwork::Instance()->loadSAreaInfo("", "", record.SAreaIndex))
        return false;
    // The load took the saved-stage mark; the stage start leaves it set, for a resume.
    kvStageInfoFromNetwork::Instance()->saveSAreaInfo(static_cast<short>(record.SAreaIndex));
    kvUserStatus::Instance()->currentSArea = record.SAreaIndex;
    // The stage start answer's time: the battle's play time counts from here.
    kvUserStatus::Instance()->stageStartTime().setNow();
    return true;
}
