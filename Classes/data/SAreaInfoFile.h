#pragma once

#include "data/SAreaInfo.h"
#include "social/GAME_USER_INFO.h"

#include <string>

// The stage files of a battle that can be resumed, under "RECOVER/" in the cache folder: the stage
// record "SAreaInfo_<stage>.dat" with the settings "SaveBattleStage" and "UniqueKeySaveBattleStage"
// that tie it to the saved stage, and the helper "HelperInfo.dat".

// The resume folder ending with "/", created (this user only) when missing.
std::string getRecoverDirPath();
// "<folder><stem><n>.dat".
std::string recoverFilePath(const char* stem, int n);
std::string sAreaInfoFilePath(int stage);
std::string helperInfoFilePath();
// Writes the record and stores the stage and its receipt time; false when the file could not be written.
bool saveSAreaInfoToFile(int stage, const SAreaInfo& info);
// Reads the record back when the file is exactly one valid record whose receipt time matches the
// stored key, then clears "SaveBattleStage". Otherwise (also for a missing file) clears every resume
// file, sets "SaveBattleStage" to 0 and answers false, the record unchanged.
bool loadSAreaInfoFromFile(int stage, SAreaInfo& info);
// Deletes the saved stage's file and every file of the resume folder; "SaveBattleStage" and
// "SaveBattleStageInfo" become 0.
void clearSAreaInfoFromFile();
bool saveHelperInfoToFile(const GAME_USER_INFO& info);
// A missing file answers true with nothing changed; a whole file fills info and a copy of it becomes
// the battle's helper; a damaged one answers false with nothing changed.
bool loadHelperInfoFromFile(GAME_USER_INFO& info);
void clearHelpInfoFromFile();
