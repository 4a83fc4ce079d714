#pragma once

#include "data/SAreaInfo.h"

#include <string>

// The stage record's resume file "RECOVER/SAreaInfo_<stage>.dat" under the cache folder, with
// the settings "SaveBattleStage" and "UniqueKeySaveBattleStage" that tie it to the saved stage.
std::string sAreaInfoFilePath(int stage);
std::string helperInfoFilePath();
// Writes the record and stores the stage and its receipt time; false when the file could not be written.
bool saveSAreaInfoToFile(int stage, const SAreaInfo& info);
// Reads the record back when it is exactly one valid record whose receipt time matches the
// stored key, then clears "SaveBattleStage"; otherwise removes the resume files of the stage
// and the helper and answers false, the record unchanged.
bool loadSAreaInfoFromFile(int stage, SAreaInfo& info);
