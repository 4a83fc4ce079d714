// Battle-resume files from the disk: any bytes given to any reader must load whole or be refused,
// and what loads must save and load again. The first byte picks the file kind; the last kinds go
// through the readers a resumed battle calls (the stage and helper files, a whole saved wave).
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvCardInfo.h"
#include "battle/kvMonsterInfo.h"
#include "battle/kvPuzzleInfo.h"
#include "battle/kvStageInfo.h"
#include "battle/kvUserInfo.h"
#include "data/GAME_USER_INFO_FILE.h"
#include "data/SAreaInfo.h"
#include "data/SAreaInfoFile.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz_recover_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        const std::string root = std::string(made ? made : "/tmp") + "/";
        eng::FileUtils::getInstance()->setWritablePath(root);
        eng::FileUtils::getInstance()->setCachePath(root);
        return getRecoverDirPath();
    }();
    return path;
}

constexpr int kStage = 1101;

template <class Record> void roundTrip(Record& r) {
    if (!r.LoadData())
        return;
    if constexpr (std::is_same_v<Record, RECOVER_BATTLE::kvUserInfo>)
        r.SetBuffSkillData(&r.GetBuffSkillData());
    else if constexpr (std::is_same_v<Record, RECOVER_BATTLE::kvStageInfo>)
        r.SetBuffSkillData(r.GetBuffSkillData());
    if (!r.SaveData() || !r.LoadData())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string& dir = folder();
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 10) {
    case 0: {
        // Whole only with the party, monster and board files other inputs left beside it.
        writeFile(dir + "StageInfo_0.dat", body, n);
        RECOVER_BATTLE::kvStageInfo r(0);
        roundTrip(r);
        break;
    }
    case 1: {
        writeFile(dir + "UserInfo_0.dat", body, n);
        RECOVER_BATTLE::kvUserInfo r(0);
        roundTrip(r);
        break;
    }
    case 2: {
        writeFile(dir + "MonsterInfo_0.dat", body, n);
        RECOVER_BATTLE::kvMonsterInfo r(0);
        roundTrip(r);
        break;
    }
    case 3: {
        writeFile(dir + "PuzzleInfo_0.dat", body, n);
        RECOVER_BATTLE::kvPuzzleInfo r(0);
        roundTrip(r);
        break;
    }
    case 4: {
        writeFile(dir + "CardInfo_0.dat", body, n);
        RECOVER_BATTLE::kvCardInfo r(0);
        roundTrip(r);
        break;
    }
    case 5: {
        GAME_USER_INFO_FILE f;
        if (f.LoadFile(std::vector<unsigned char>(body, body + n))) {
            GAME_USER_INFO info;
            f.copyTo(info);
            GAME_USER_INFO_FILE again;
            const std::string bytes = GAME_USER_INFO_FILE(info).WriteFile();
            if (!again.LoadFile(std::vector<unsigned char>(bytes.begin(), bytes.end())))
                __builtin_trap();
        }
        break;
    }
    case 6: {
        SAreaInfo s;
        s.clear();
        if (s.fromBytes(body, n) && !s.isValid())
            __builtin_trap();
        break;
    }
    case 7: {
        // The stage file of the saved stage, tied to it by the receipt time the settings keep.
        SAreaInfo parsed;
        parsed.clear();
        const bool whole = parsed.fromBytes(body, n);
        writeFile(sAreaInfoFilePath(kStage), body, n);
        eng::Settings::getInstance()->setStringForKey("UniqueKeySaveBattleStage",
                                                      whole ? std::to_string(parsed.receiptTime()) : "");
        SAreaInfo loaded;
        loaded.clear();
        if (loadSAreaInfoFromFile(kStage, loaded) != whole)
            __builtin_trap();
        break;
    }
    case 8: {
        writeFile(helperInfoFilePath(), body, n);
        GAME_USER_INFO_FILE f;
        const bool whole = f.LoadFile(std::vector<unsigned char>(body, body + n));
        GAME_USER_INFO info;
        if (loadHelperInfoFromFile(info) != whole)
            __builtin_trap();
        break;
    }
    default: {
        // One saved wave as the resume manager reads it back: the wave, party and monster files
        // each after a 16-bit little-endian length, the board file the rest.
        static const char* const stems[] = {"StageInfo_", "UserInfo_", "MonsterInfo_", "PuzzleInfo_"};
        size_t at = 0;
        for (int i = 0; i < 4; ++i) {
            size_t length = n - at;
            if (i < 3) {
                if (length < 2)
                    return 0;
                length = std::min<size_t>(body[at] | (body[at + 1] << 8), length - 2);
                at += 2;
            }
            writeFile(recoverFilePath(stems[i], 0), body + at, length);
            at += length;
        }
        eng::Settings::getInstance()->setIntegerForKey("SaveBattleStageInfo", 1);
        kvBattleRecoverMgr* records = kvBattleRecoverMgr::sharedInstance();
        records->ClearData();
        if (records->LoadFullStageInfo())
            roundTrip(*records->GetStageInfo(0));
        records->ClearData();
        break;
    }
    }
    return 0;
}
