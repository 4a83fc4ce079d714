#include "data/SAreaInfoFile.h"

#include "data/GameFiles.h"
#include "eng/storage/Settings.h"

#include <vector>

namespace {

std::string recoverFolder() {
    return GameFiles::cachePath() + "RECOVER/";
}

} // namespace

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
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey("SaveBattleStage", stage);
    settings->setStringForKey("UniqueKeySaveBattleStage", std::to_string(info.receiptTime()));
    settings->flush();
    return true;
}

bool loadSAreaInfoFromFile(int stage, SAreaInfo& info) {
    eng::Settings* settings = eng::Settings::getInstance();
    std::vector<unsigned char> bytes;
    SAreaInfo read;
    read.clear();
    if (GameFiles::readFile(sAreaInfoFilePath(stage), bytes) && read.fromBytes(bytes.data(), bytes.size()) &&
        std::to_string(read.receiptTime()) == settings->getStringForKey("UniqueKeySaveBattleStage")) {
        info = read;
        settings->setIntegerForKey("SaveBattleStage", 0);
        settings->flush();
        return true;
    }
    GameFiles::removeFile(sAreaInfoFilePath(stage));
    GameFiles::removeFile(helperInfoFilePath());
    return false;
}
