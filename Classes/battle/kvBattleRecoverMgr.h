#pragma once

#include "battle/kvStageInfo.h"
#include "eng/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

// The battle's wave records, in wave order, and their resume files. Lives for the process; it
// deletes no file when it goes, so that a normal exit keeps what a restart should resume.
class kvBattleRecoverMgr : public eng::Ref {
public:
    static kvBattleRecoverMgr* sharedInstance();
    static void EnableCreateInstance() {}
    static void DeleteInstance();

    // A record numbered by its wave (the current count without one), so that a record dropped
    // before it leaves no other wave under its number.
    RECOVER_BATTLE::kvStageInfo* AddStageInfo(int wave = -1);
    // A negative i is the last record; null when there is none at i.
    RECOVER_BATTLE::kvStageInfo* GetStageInfo(int i) const;
    // The last record keeps the battle's largest single hit (a tie keeps the earlier one).
    void LogSingleDamage(unsigned long damage, int attribute);
    // The files of the record numbered i; saving the last record first sets "SaveBattleStageInfo"
    // to i + 1 (the count, while no record was dropped).
    bool SaveStageInfo(int i);
    bool LoadStageInfo(int i);
    // Deletes the files of the record numbered i; when it was the last, "SaveBattleStageInfo"
    // becomes i.
    void RemoveStageInfo(int i);
    // Loads the "SaveBattleStageInfo" saved records. On a failure the records and every wave file
    // go and "SaveBattleStageInfo" becomes 0, so the battle starts as without saved waves.
    bool LoadFullStageInfo();
    // The logged value of every record as a JSON array of strings; "" without records.
    std::string GetStageInfoString(RECOVER_BATTLE::kvStageInfo::LOG_STAGE_INFO kind) const;
    void ClearData();
    // No saved wave is offered any more ("SaveBattleStageInfo" 0); the files stay until overwritten.
    void ForgetSavedStageInfo();
    // Every record's files, then every file of the resume folder; "SaveBattleStageInfo" becomes 0.
    void ClearFile();
    int count() const { return static_cast<int>(records_.size()); }

private:
    kvBattleRecoverMgr() = default;
    void setSavedCount(int n);
    void dropWaveFiles(int savedCount);
    RECOVER_BATTLE::kvStageInfo* numbered(int i) const;

    std::vector<std::unique_ptr<RECOVER_BATTLE::kvStageInfo>> records_;
};
