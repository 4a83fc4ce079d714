// Battle-resume files from the disk: any bytes given to any reader must load whole or be refused,
// and what loads must save and load again. The first byte picks the file kind.
#include "battle/kvCardInfo.h"
#include "battle/kvMonsterInfo.h"
#include "battle/kvPuzzleInfo.h"
#include "battle/kvStageInfo.h"
#include "battle/kvUserInfo.h"
#include "data/GAME_USER_INFO_FILE.h"
#include "data/SAreaInfo.h"
#include "data/SAreaInfoFile.h"
#include "eng/storage/FileUtils.h"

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

template <class Record> void roundTrip(Record& r) {
    if (!r.LoadData())
        return;
    if constexpr (std::is_same_v<Record, RECOVER_BATTLE::kvUserInfo>)
        r.SetBuffSkillData(&r.GetBuffSkillData());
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
    switch (data[0] % 7) {
    case 0: {
        writeFile(dir + "StageInfo_0.dat", body, n);
        RECOVER_BATTLE::kvStageInfo r(0);
        r.LoadData();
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
    default: {
        SAreaInfo s;
        s.clear();
        if (s.fromBytes(body, n) && !s.isValid())
            __builtin_trap();
        break;
    }
    }
    return 0;
}
