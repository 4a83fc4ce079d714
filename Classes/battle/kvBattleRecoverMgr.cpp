/*
 * Keeps the battle's wave records in memory and in step with their files and with one saved count
 * in the settings. SaveStageInfo hands a record's bytes to the flush queue and notes which count
 * belongs to that commit; pollSaves later stores the count of the newest durable commit. The steps
 * here that load or delete files settle the queue first, so that a late write or count cannot undo
 * them. Loading goes by the stored count and starts over when one wave fails.
 */
#include "battle/kvBattleRecoverMgr.h"

#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "eng/storage/FlushQueue.h"
#include "eng/storage/Settings.h"
#include "platform/kvJavaBridge.h"

#include <algorithm>
#include <cstdint>
#include <pthread.h>

namespace {
kvBattleRecoverMgr* g_recover = nullptr;
constexpr const char* kSavedCountKey = "SaveBattleStageInfo";
} // namespace

kvBattleRecoverMgr* kvBattleRecoverMgr::sharedInstance() {
    if (!g_recover)
        g_recover = new kvBattleRecoverMgr();
    return g_recover;
}

void kvBattleRecoverMgr::DeleteInstance() {
    if (g_recover)
        g_recover->release();
    g_recover = nullptr;
}

kvBattleRecoverMgr::kvBattleRecoverMgr() = default;

// The queue installs what is still queued before its worker stops.
kvBattleRecoverMgr::~kvBattleRecoverMgr() = default;

// A forked process has no flush worker: its queue is left alone (its worker and lock are the
// parent's) and the child makes its own at its first save.
void kvBattleRecoverMgr::forgetFlushesInChild() {
    // Letting the pointer go without destroying the queue is intended: the destructor would wait
    // for a worker the child does not have. The pending commits belong to that queue, so they go
    // too.
    if (g_recover) {
        (void)g_recover->flushes_.release();
        g_recover->pendingCounts_.clear();
    }
}

eng::FlushQueue& kvBattleRecoverMgr::flushes() {
    // The static registers the fork handler once per process, before the first queue exists.
    static const bool registered = ::pthread_atfork(nullptr, nullptr, &forgetFlushesInChild) == 0;
    (void)registered;
    if (!flushes_)
        flushes_ = std::make_unique<eng::FlushQueue>();
    return *flushes_;
}

void kvBattleRecoverMgr::setSavedCount(int n) {
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey(kSavedCountKey, n);
    settings->flush();
}

RECOVER_BATTLE::kvStageInfo* kvBattleRecoverMgr::AddStageInfo(int wave) {
    records_.push_back(std::make_unique<RECOVER_BATTLE::kvStageInfo>(wave < 0 ? count() : wave));
    return records_.back().get();
}

// Looks by number, not by position as GetStageInfo does: after wave 1 of 0, 1, 2 is removed, wave
// 2 is at position 1.
RECOVER_BATTLE::kvStageInfo* kvBattleRecoverMgr::numbered(int i) const {
    auto it =
        std::find_if(records_.begin(), records_.end(), [i](const auto& r) { return r->getNumber() == i; });
    return it == records_.end() ? nullptr : it->get();
}

RECOVER_BATTLE::kvStageInfo* kvBattleRecoverMgr::GetStageInfo(int i) const {
    // The empty test must come first, since a negative i passes the range test and would call
    // back() on an empty vector.
    if (records_.empty() || i >= count())
        return nullptr;
    return i < 0 ? records_.back().get() : records_[static_cast<std::size_t>(i)].get();
}

void kvBattleRecoverMgr::LogSingleDamage(unsigned long damage, int attribute) {
    RECOVER_BATTLE::kvStageInfo* record = GetStageInfo(-1);
    if (!record)
        return;
    // Where unsigned long has 64 bits, a plain cast would turn 4294967296 into 0; the clamp keeps
    // it the largest hit.
    const auto logged = static_cast<std::uint32_t>(std::min<unsigned long>(damage, UINT32_MAX));
    if (logged > record->maxDamage) {
        record->maxDamage = logged;
        record->maxDamageAttribute = attribute;
    }
}

// The frame only queues the bytes: the count that names the record is stored once they are on the
// disk, so a battle killed at any moment resumes from a wave whose files are all there.
bool kvBattleRecoverMgr::SaveStageInfo(int i) {
    RECOVER_BATTLE::kvStageInfo* record = i >= 0 ? numbered(i) : nullptr;
    if (!record)
        return false;
    if (!record->SaveData())
        return false;
    const std::uint64_t commit = flushes().commit();
    // Saving wave 2 as the last record notes count 3. Saving an earlier record again queues its
    // files but leaves the count alone.
    if (record == records_.back().get())
        pendingCounts_.emplace_back(commit, i + 1);
    return true;
}

// Walks from the oldest commit to the first pending one. With counts 2 and 3 durable and 4
// pending, only 3 is stored, one entry stays and the result is Pending. A failed entry is erased
// as well, so it is reported once, and Failed wins over Pending.
kvBattleRecoverMgr::SaveState kvBattleRecoverMgr::pollSaves() {
    if (pendingCounts_.empty())
        return SaveState::Done;
    eng::FlushQueue& queue = flushes();
    bool failed = false;
    int durable = -1;
    std::size_t done = 0;
    for (; done < pendingCounts_.size(); ++done) {
        const eng::FlushQueue::Commit state = queue.commitState(pendingCounts_[done].first);
        if (state == eng::FlushQueue::Commit::Pending)
            break;
        if (state == eng::FlushQueue::Commit::Durable)
            durable = pendingCounts_[done].second;
        else
            failed = true;
    }
    pendingCounts_.erase(pendingCounts_.begin(), pendingCounts_.begin() + static_cast<std::ptrdiff_t>(done));
    if (durable >= 0)
        setSavedCount(durable);
    if (failed)
        return SaveState::Failed;
    return pendingCounts_.empty() ? SaveState::Done : SaveState::Pending;
}

kvBattleRecoverMgr::SaveState kvBattleRecoverMgr::finishSaves() {
    flushes().wait();
    return pollSaves();
}

void kvBattleRecoverMgr::settleSaves() {
    // Without a queue nothing was ever queued, so none is created just to wait on it.
    if (flushes_)
        finishSaves();
}

bool kvBattleRecoverMgr::LoadStageInfo(int i) {
    settleSaves();
    // A negative i is refused here because GetStageInfo would answer it with the last record.
    RECOVER_BATTLE::kvStageInfo* record = i >= 0 ? GetStageInfo(i) : nullptr;
    return record && record->LoadData();
}

void kvBattleRecoverMgr::RemoveStageInfo(int i) {
    settleSaves();
    auto it =
        std::find_if(records_.begin(), records_.end(), [i](const auto& r) { return r->getNumber() == i; });
    if (i < 0 || it == records_.end())
        return;
    // Worked out before the erase, which invalidates the iterator. Removing the last wave 2 stores
    // count 2, so a resume loads waves 0 and 1.
    const bool last = it + 1 == records_.end();
    (*it)->ClearFile();
    records_.erase(it);
    if (last)
        setSavedCount(i);
}

void kvBattleRecoverMgr::dropWaveFiles(int savedCount) {
    settleSaves();
    for (auto& r : records_)
        r->ClearFile();
    records_.clear();
    // Waves saved by an earlier run may have no record in memory, so their files are removed by
    // name as well.
    for (int i = 0; i < savedCount; ++i) {
        for (const char* stem : {"StageInfo_", "UserInfo_", "MonsterInfo_", "PuzzleInfo_"})
            GameFiles::removeFile(recoverFilePath(stem, i));
    }
    for (int slot = 0; slot < RECOVER_BATTLE::kvUserInfo::kMaxCards; ++slot)
        GameFiles::removeFile(recoverFilePath("CardInfo_", slot));
    setSavedCount(0);
}

bool kvBattleRecoverMgr::LoadFullStageInfo() {
    settleSaves();
    const int saved = eng::Settings::getInstance()->getIntegerForKey(kSavedCountKey, 0);
    const int held = count();
    for (int i = 0; i < saved; ++i) {
        // Records already held are loaded again in place. With one held and three saved, record 0
        // is reused and waves 1 and 2 are appended, each numbered by the count at that moment.
        RECOVER_BATTLE::kvStageInfo* record = i < held ? GetStageInfo(i) : AddStageInfo();
        if (!record->LoadData()) {
            // A part of the battle cannot come back: start as without saved waves.
            dropWaveFiles(std::max(saved, held));
            return false;
        }
    }
    return true;
}

std::string kvBattleRecoverMgr::GetStageInfoString(RECOVER_BATTLE::kvStageInfo::LOG_STAGE_INFO kind) const {
    if (records_.empty())
        return "";
    std::string text = "[";
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (i)
            text += ",";
        text += "\"" + records_[i]->GetStageInfoString(kind) + "\"";
    }
    return text + "]";
}

void kvBattleRecoverMgr::ClearData() {
    for (auto& r : records_)
        r->ClearData();
    records_.clear();
}

void kvBattleRecoverMgr::ForgetSavedStageInfo() {
    // A count still pending would otherwise be stored after the 0 and offer the waves again.
    settleSaves();
    ClearData();
    setSavedCount(0);
}

void kvBattleRecoverMgr::ClearFile() {
    settleSaves();
    for (auto& r : records_)
        r->ClearFile();
    records_.clear();
    setSavedCount(0);
    deleteFolder(getRecoverDirPath());
}
