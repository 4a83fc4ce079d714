#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace eng {

// Flushes written files to the disk on a worker thread and only then renames each over its target,
// so the flushes overlap the caller's next work and a target is never replaced by unflushed bytes.
// finish() waits for them and flushes the folders that received a file.
class FlushQueue {
public:
    FlushQueue();
    // Waits for the queued files.
    ~FlushQueue();
    FlushQueue(const FlushQueue&) = delete;
    FlushQueue& operator=(const FlushQueue&) = delete;

    // Takes over a completely written temporary file: its descriptor is closed here.
    void add(int fd, std::string temporary, std::string target);
    // Waits until every queued file is flushed and renamed; false when one failed since the last finish.
    bool wait();
    // wait(), then flushes the folders of the renamed files; false when anything failed since the last
    // finish. Only after a true answer are the renamed files durable.
    bool finish();
    // A queued file has failed since the last finish (its temporary was removed, its target kept).
    bool failed() const;

private:
    struct Entry {
        int fd;
        std::string temporary;
        std::string target;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Entry> queue_;
    std::set<std::string> folders_;
    bool busy_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace eng
