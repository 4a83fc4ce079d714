/*
 * Keeps the stage record and the helper of an interrupted battle on disk. Saving writes the record
 * file first and then the settings that name the stage and its receipt time; loading accepts the
 * file only if it passes the record's own checks and its receipt time equals the stored text. A
 * rejected stage record is wiped along with the other resume data, while the helper file is
 * handled on its own and is left in place when it cannot be read.
 */
#include "data/SAreaInfoFile.h"

#include "battle/kvBattleRecoverMgr.h"
#include "data/GAME_USER_INFO_FILE.h"
#include "data/GameFiles.h"
#include "eng/base/Log.h"
#include "eng/storage/Settings.h"
#include "social/kvUserHelperMgr.h"

#include <vector>

namespace {

std::string recoverFolder() {
    return GameFiles::cachePath() + "RECOVER/";
}

} // namespace

std::string getRecoverDirPath() {
    const std::string folder = recoverFolder();
    if (!GameFiles::isDirectoryExist(folder))
        GameFiles::makePrivateDirectory(folder);
    return folder;
}

// Goes through getRecoverDirPath, so asking for the path also creates the folder.
std::string recoverFilePath(const char* stem, int n) {
    return getRecoverDirPath() + stem + std::to_string(n) + ".dat";
}

// Only builds the name; unlike recoverFilePath it creates no folder, so writers make it
// themselves.
std::string sAreaInfoFilePath(int stage) {
    return recoverFolder() + "SAreaInfo_" + std::to_string(stage) + ".dat";
}

std::string helperInfoFilePath() {
    return recoverFolder() + "HelperInfo.dat";
}

bool saveSAreaInfoToFile(int stage, const SAreaInfo& info) {
    if (!GameFiles::makePrivateDirectory(recoverFolder()))
        return false;
    unsigned char bytes[SAreaInfo::kSize];
    info.toBytes(bytes);
    if (!GameFiles::writeFileAtomically(sAreaInfoFilePath(stage),
                                        std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)))
        return false;
    // Touched only once the file is written, so that a failed write does not leave the settings
    // naming a stage without its record.
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey("SaveBattleStage", stage);
    // Stored unmasked as decimal text, which is the form the load compares. There is one such key
    // for all stages, so it matches the last saved record.
    settings->setStringForKey("UniqueKeySaveBattleStage", std::to_string(info.receiptTime()));
    settings->flush();
    return true;
}

bool loadSAreaInfoFromFile(int stage, SAreaInfo& info) {
    eng::Settings* settings = eng::Settings::getInstance();
    std::vector<unsigned char> bytes;
    SAreaInfo read;
    read.clear();
    const char* reason = nullptr;
    // The order matters: the receipt time can be read only after fromBytes has filled the record.
    // The first test that fails gives the reason for the log.
    if (!GameFiles::readFile(sAreaInfoFilePath(stage), bytes))
        reason = "no file";
    else if (!read.fromBytes(bytes.data(), bytes.size()))
        reason = bytes.size() == SAreaInfo::kSize ? "wave or monster count" : "size";
    else if (std::to_string(read.receiptTime()) != settings->getStringForKey("UniqueKeySaveBattleStage"))
        reason = "key";
    if (!reason) {
        info = read;
        // Only the stage number is reset; the record file and its key stay on disk.
        settings->setIntegerForKey("SaveBattleStage", 0);
        settings->flush();
        return true;
    }
    eng::Log::emit("recover", "cannot load SAreaInfo_" + std::to_string(stage) + ".dat: " + reason);
    // Not resumable: nothing of it may be offered again.
    GameFiles::removeFile(sAreaInfoFilePath(stage));
    // Removes the file of the stage in the settings, which may differ from the stage asked for;
    // that is why the latter was deleted separately above.
    clearSAreaInfoFromFile();
    settings->setIntegerForKey("SaveBattleStage", 0);
    settings->flush();
    return false;
}

void clearSAreaInfoFromFile() {
    eng::Settings* settings = eng::Settings::getInstance();
    const int saved = settings->getIntegerForKey("SaveBattleStage", 0);
    // 0 stands for no saved stage, so there is no stage file to delete.
    if (saved != 0) {
        GameFiles::removeFile(sAreaInfoFilePath(saved));
        settings->setIntegerForKey("SaveBattleStage", 0);
        settings->flush();
    }
    kvBattleRecoverMgr::sharedInstance()->ClearFile();
}

bool saveHelperInfoToFile(const GAME_USER_INFO& info) {
    if (!GameFiles::makePrivateDirectory(recoverFolder()))
        return false;
    return GameFiles::writeFileAtomically(helperInfoFilePath(), GAME_USER_INFO_FILE(info).WriteFile());
}

bool loadHelperInfoFromFile(GAME_USER_INFO& info) {
    std::vector<unsigned char> bytes;
    // Having no helper file is a normal case, not an error, so info stays as the caller passed it.
    if (!GameFiles::readFile(helperInfoFilePath(), bytes))
        return true;
    GAME_USER_INFO_FILE file;
    if (!file.LoadFile(bytes)) {
        eng::Log::emit("recover", "cannot load HelperInfo.dat: " + file.failedField());
        return false;
    }
    // Reached only after the whole file parsed, so a damaged one never half-fills info.
    file.copyTo(info);
    kvUserHelperMgr::Instance()->setHelper(&info, true);
    return true;
}

void clearHelpInfoFromFile() {
    GameFiles::removeFile(helperInfoFilePath());
}
