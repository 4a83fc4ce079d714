#include "eng/storage/FlushQueue.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

bool flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

FlushQueue::FlushQueue() : worker_([this] { run(); }) {}

FlushQueue::~FlushQueue() {
    wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void FlushQueue::add(int fd, std::string temporary, std::string target) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Entry{fd, std::move(temporary), std::move(target)});
    }
    wake_.notify_one();
}

bool FlushQueue::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    return !failed_;
}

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
    for (const std::string& folder : folders)
        ok = flushFolder(folder) && ok;
    return ok;
}

bool FlushQueue::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

void FlushQueue::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        bool ok = ::fsync(entry.fd) == 0;
        ok = ::close(entry.fd) == 0 && ok;
        ok = ok && ::rename(entry.temporary.c_str(), entry.target.c_str()) == 0;
        if (!ok)
            ::unlink(entry.temporary.c_str());
        lock.lock();
        if (ok)
            folders_.insert(folderOf(entry.target));
        else
            failed_ = true;
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

} // namespace eng
