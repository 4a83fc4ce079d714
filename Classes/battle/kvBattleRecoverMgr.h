#pragma once

#include "battle/kvStageInfo.h"
#include "eng/base/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class FlushQueue;
}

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
    // Queues the files of the record numbered i for the flush worker; when it is the last record,
    // "SaveBattleStageInfo" becomes i + 1 (the count, while no record was dropped) once they are
    // durable (pollSaves), never before. False when there is no such record or its bytes could not
    // be queued.
    bool SaveStageInfo(int i);
    enum class SaveState { Done, Pending, Failed };
    // Stores the counts of the saves that have become durable since the last call; Failed when one
    // of them could not be written (its count is not stored), Pending while any is still on its way.
    SaveState pollSaves();
    // Waits for the worker, then pollSaves: what the saves queued so far give, on the disk.
    SaveState finishSaves();
    // A save is on its way to the disk: its count is not stored yet.
    bool isSavePending() const { return !pendingCounts_.empty(); }
    // The worker the resume files are written, flushed and renamed on.
    eng::FlushQueue& flushes();
    bool LoadStageInfo(int i);
    // Deletes the files of the record numbered i (after the queued saves, which would bring them
    // back); when it was the last, "SaveBattleStageInfo" becomes i.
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
    kvBattleRecoverMgr();
    ~kvBattleRecoverMgr() override;
    void setSavedCount(int n);
    void dropWaveFiles(int savedCount);
    // Before files are read or removed: the queued saves land first, and none is stored after.
    void settleSaves();
    static void forgetFlushesInChild();
    RECOVER_BATTLE::kvStageInfo* numbered(int i) const;

    std::vector<std::unique_ptr<RECOVER_BATTLE::kvStageInfo>> records_;
    std::unique_ptr<eng::FlushQueue> flushes_;
    // Commits of the queue and the count each stores once durable, in commit order.
    std::vector<std::pair<std::uint64_t, int>> pendingCounts_;
};
