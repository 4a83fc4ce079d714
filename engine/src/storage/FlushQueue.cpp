/*
 * Replaces files in the background: one worker thread writes the queued bytes to temporaries,
 * flushes them in batches and renames them over their targets. An entry moves from queue_ to
 * started_ in run(), then through flushBatch(), which records the folder whose sync makes the
 * rename last. Folders are synced by finish() in the caller's thread or by completeCommits() in
 * the worker. The shared state is guarded by mutex_, and the worker lets go of the lock during
 * file work so that add() is not held up.
 */
#include "eng/storage/FlushQueue.h"

#include "eng/storage/FileUtils.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace eng {

namespace {

// Bounds the descriptors held in started_. With 100 files started, the next round takes at most 28
// from the queue.
constexpr std::size_t kMaxOpenFiles = 128;

} // namespace

// The thread starts in the initializer list, so the members run() uses must be declared ahead of
// worker_.
FlushQueue::FlushQueue(std::size_t batchBytes) : batchBytes_(batchBytes), worker_([this] { run(); }) {}

FlushQueue::~FlushQueue() {
    // Draining comes first because stopping_ alone does not ask run() to flush a partial batch.
    wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void FlushQueue::add(std::string target, std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry entry;
        // The size is taken before the bytes are moved and outlives them, since startedBytes_ is
        // summed after the buffer is freed.
        entry.size = bytes.size();
        entry.target = std::move(target);
        entry.bytes = std::move(bytes);
        queue_.push_back(std::move(entry));
    }
    wake_.notify_one();
}

bool FlushQueue::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Makes the worker flush a batch that has not reached batchBytes_; otherwise it could sit in
    // started_ indefinitely.
    flushAsked_ = true;
    wake_.notify_one();
    idle_.wait(lock, [this] { return idle() && commitsDone_ >= commitsAsked_; });
    flushAsked_ = false;
    return !failed_;
}

// Waits for the renames, then syncs their folders. It also clears failed_, so each call reports
// the failures since the previous one, whereas wait() leaves the flag set.
bool FlushQueue::finish() {
    wait();
    std::set<std::string> folders;
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folders.swap(folders_);
        ok = !failed_;
        failed_ = false;
    }
    // The sync stands left of the &&, so a failed folder does not keep the others from being
    // synced.
    for (const std::string& folder : folders)
        ok = FileUtils::syncFolder(folder) && ok;
    return ok;
}

bool FlushQueue::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

// Returns a ticket without waiting; the caller polls commitState() with it.
std::uint64_t FlushQueue::commit() {
    std::uint64_t asked = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked = ++commitsAsked_;
    }
    wake_.notify_one();
    return asked;
}

FlushQueue::Commit FlushQueue::commitState(std::uint64_t commit) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (commit > commitsDone_)
        return Commit::Pending;
    // Ranges are inclusive. If commits 4 and 5 were settled together and failed, the pair (4, 5)
    // marks both.
    for (const auto& [first, last] : failedCommits_)
        if (commit >= first && commit <= last)
            return Commit::Failed;
    return Commit::Durable;
}

// Called idle: every file queued before the commits asked so far is renamed (or failed).
void FlushQueue::completeCommits(std::unique_lock<std::mutex>& lock) {
    // Taken before unlocking: a commit asked during the folder syncs may cover newer files, so it
    // must wait for the next round.
    const std::uint64_t asked = commitsAsked_;
    std::set<std::string> folders;
    folders.swap(folders_);
    ++busy_;
    lock.unlock();
    bool ok = true;
    for (const std::string& folder : folders)
        ok = FileUtils::syncFolder(folder) && ok;
    lock.lock();
    --busy_;
    if (!ok)
        failed_ = true;
    // One result covers all commits since the last round. With commitsDone_ at 3 and asked at 5, a
    // failure records 4 to 5.
    if (!ok || commitFailed_)
        failedCommits_.emplace_back(commitsDone_ + 1, asked);
    commitFailed_ = false;
    commitsDone_ = asked;
}

void FlushQueue::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stopping_ || !queue_.empty() || (flushAsked_ && !started_.empty()) ||
                   commitsAsked_ > commitsDone_;
        });
        // The min keeps the unsigned subtraction from wrapping.
        const std::size_t room = kMaxOpenFiles - std::min(started_.size(), kMaxOpenFiles);
        if (!queue_.empty() && room > 0) {
            const auto end = queue_.begin() + static_cast<std::ptrdiff_t>(std::min(room, queue_.size()));
            std::vector<Entry> fresh(std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
            queue_.erase(queue_.begin(), end);
            // Counted before unlocking, because these entries are for now in neither queue_ nor
            // started_.
            busy_ += static_cast<int>(fresh.size());
            lock.unlock();
            // Written, then its write-back started without waiting for it.
            for (Entry& entry : fresh) {
                entry.fd = FileUtils::writeTemporary(entry.target, entry.bytes, entry.temporary);
                // Swapping with an empty string releases the buffer, so a waiting file costs a
                // descriptor but not its contents.
                std::string().swap(entry.bytes);
                if (entry.fd >= 0)
                    ::sync_file_range(entry.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            }
            lock.lock();
            busy_ -= static_cast<int>(fresh.size());
            for (Entry& entry : fresh) {
                if (entry.fd < 0) {
                    failed_ = commitFailed_ = true;
                    continue;
                }
                startedBytes_ += entry.size;
                started_.push_back(std::move(entry));
            }
        }
        // Each file waiting for its flush holds a descriptor: many small files end a batch too.
        const bool full = startedBytes_ >= batchBytes_ || started_.size() >= kMaxOpenFiles;
        const bool asked = flushAsked_ || commitsAsked_ > commitsDone_;
        // A requested flush holds off until the queue is empty, to gather a larger batch; a full
        // batch goes at once.
        if (!started_.empty() && (asked || full) && (queue_.empty() || full))
            flushBatch(lock);
        // Tested afresh, since add() may have queued more while flushBatch() had the lock
        // released.
        if (idle() && commitsAsked_ > commitsDone_)
            completeCommits(lock);
        if (idle()) {
            idle_.notify_all();
            if (stopping_)
                return;
        }
    }
}

// Expects the lock held and returns with it held, but releases it during the disk work.
void FlushQueue::flushBatch(std::unique_lock<std::mutex>& lock) {
    std::vector<Entry> batch;
    batch.swap(started_);
    startedBytes_ = 0;
    busy_ += static_cast<int>(batch.size());
    lock.unlock();
    // The first flush commits most of the batch; the later ones find little left to do.
    std::vector<char> done;
    const FileFlush flush = flushFile_ ? flushFile_ : ::fsync;
    for (const Entry& entry : batch) {
        // Flushing before the rename keeps the target name from pointing at data that has not
        // reached the disk. After any failure the rename is skipped, the temporary is removed and
        // the old target stays.
        bool ok = flush(entry.fd) == 0;
        // The close runs even when the flush failed, so the descriptor is not leaked.
        ok = ::close(entry.fd) == 0 && ok;
        ok = ok && ::rename(entry.temporary.c_str(), entry.target.c_str()) == 0;
        if (!ok)
            ::unlink(entry.temporary.c_str());
        done.push_back(ok ? 1 : 0);
    }
    lock.lock();
    busy_ -= static_cast<int>(batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        if (done[i])
            folders_.insert(FileUtils::folderOf(batch[i].target));
        else
            failed_ = commitFailed_ = true;
    }
}

} // namespace eng
