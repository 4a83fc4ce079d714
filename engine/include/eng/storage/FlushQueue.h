#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

// Writes files off the caller's thread, flushes them to the disk and only then renames each over its
// target, so the caller never waits for the file system and a target is never replaced by unflushed
// bytes. The worker starts the write-back of each file as it writes it (the disk works while the
// caller goes on) and flushes them in batches: one flush commits a whole batch, where one per file
// would stall every other write of the file system as often. finish() waits for them and flushes the
// folders that received a file.
class FlushQueue {
public:
    // A batch is flushed once it holds batchBytes, or when wait() or finish() asks for it.
    explicit FlushQueue(std::size_t batchBytes = 4u << 20);
    // Flushes and renames what is queued.
    ~FlushQueue();
    FlushQueue(const FlushQueue&) = delete;
    FlushQueue& operator=(const FlushQueue&) = delete;

    // Queues the bytes for target (an absolute path).
    void add(std::string target, std::string bytes);
    // Flushes and renames every queued file, and completes the commits asked; false when one failed
    // since the last finish.
    bool wait();
    // wait(), then flushes the folders of the renamed files; false when anything failed since the last
    // finish. Only after a true answer are the renamed files durable.
    bool finish();
    // A queued file has failed since the last finish (nothing of it left, its target kept).
    bool failed() const;

    // Asks the worker to flush and rename everything queued so far and then flush the folders
    // that received a file, without waiting for it; the answer names this commit (1, 2, ...).
    std::uint64_t commit();
    enum class Commit { Pending, Durable, Failed };
    // Durable once every file queued before the commit is renamed and its folder flushed; Failed
    // when one of them (or a file queued just after) could not be.
    Commit commitState(std::uint64_t commit) const;

    // The call that flushes one written file before it is renamed over its target (fsync by
    // default); set before the first add. A replacement sees every flush and its moment.
    using FileFlush = int (*)(int fd);
    void setFileFlush(FileFlush flush) { flushFile_ = flush; }

private:
    struct Entry {
        std::string target;
        std::string bytes; // until written
        std::size_t size = 0;
        int fd = -1;
        std::string temporary;
    };
    void run();
    void flushBatch(std::unique_lock<std::mutex>& lock);
    bool idle() const { return queue_.empty() && started_.empty() && busy_ == 0; }
    void completeCommits(std::unique_lock<std::mutex>& lock);

    const std::size_t batchBytes_;
    FileFlush flushFile_ = nullptr; // fsync when not set
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Entry> queue_;    // not written yet
    std::vector<Entry> started_; // write-back started, not flushed yet
    std::size_t startedBytes_ = 0;
    std::set<std::string> folders_;
    int busy_ = 0;
    bool flushAsked_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::uint64_t commitsAsked_ = 0;
    std::uint64_t commitsDone_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> failedCommits_; // first and last of each failed run
    bool commitFailed_ = false; // a file failed since the last completed commit
    std::thread worker_;
};

} // namespace eng
