#include "eng/storage/FlushQueue.h"
#include "eng/storage/FileUtils.h"
#include "support/Sandbox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

int entriesIn(const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.exists() ? 1 : 0;
    return n;
}

TEST(FlushQueue, TargetsAreReplacedOnlyOnceFlushed) {
    Sandbox box;
    box.installFileUtils();
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    const std::string a = box.cache() + "a.png", b = box.cache() + "b.png";
    Sandbox::writeFile(a, "old a");
    {
        eng::FlushQueue queue;
        ASSERT_TRUE(fu->writeFileAtomically(a, "new a", &queue));
        ASSERT_TRUE(fu->writeFileAtomically(b, std::string("b\0b", 3), &queue));
        // A small batch waits to be asked for: the old bytes are still the target's.
        EXPECT_EQ(Sandbox::readFile(a), "old a");
        EXPECT_FALSE(fs::exists(b));
        EXPECT_TRUE(queue.finish());
        EXPECT_EQ(Sandbox::readFile(a), "new a");
        EXPECT_EQ(Sandbox::readFile(b), std::string("b\0b", 3));
        EXPECT_EQ(entriesIn(box.cache()), 2);

        // What is still queued when the queue goes is installed, not lost.
        ASSERT_TRUE(fu->writeFileAtomically(a, "last a", &queue));
    }
    EXPECT_EQ(Sandbox::readFile(a), "last a");
    EXPECT_EQ(entriesIn(box.cache()), 2);

    // Many small files (a pak's entries) never hold a descriptor each at once.
    {
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit low = saved;
        low.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &low);
        eng::FlushQueue queue;
        const std::string folder = box.root() + "many/";
        fs::create_directories(folder);
        for (int i = 0; i < 600; ++i)
            ASSERT_TRUE(fu->writeFileAtomically(folder + std::to_string(i), std::to_string(i), &queue));
        EXPECT_TRUE(queue.finish());
        ::setrlimit(RLIMIT_NOFILE, &saved);
        EXPECT_EQ(entriesIn(folder), 600);
        EXPECT_EQ(Sandbox::readFile(folder + "599"), "599");
    }

    // A full batch goes without being asked.
    eng::FlushQueue small(1);
    ASSERT_TRUE(fu->writeFileAtomically(b, "batch", &small));
    for (int i = 0; i < 2000 && Sandbox::readFile(b) != "batch"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Sandbox::readFile(b), "batch");
}

// The names the flushed files had at their flush: the temporary's until the rename, the target's after.
std::mutex g_flushedMutex;
std::vector<std::string> g_flushed;

int recordingFlush(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code error;
    const std::string name = fs::read_symlink(link, error).string();
    {
        std::lock_guard<std::mutex> lock(g_flushedMutex);
        g_flushed.push_back(name);
    }
    return ::fsync(fd);
}

TEST(FlushQueue, EveryFileIsFlushedBeforeItsRename) {
    Sandbox box;
    box.installFileUtils();
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    const std::vector<std::string> targets = {box.cache() + "a.png", box.cache() + "b.png",
                                              box.cache() + "c.png"};
    Sandbox::writeFile(targets[0], "old a");
    g_flushed.clear();
    {
        eng::FlushQueue queue;
        queue.setFileFlush(recordingFlush);
        for (const std::string& target : targets)
            ASSERT_TRUE(fu->writeFileAtomically(target, "new " + target, &queue));
        ASSERT_TRUE(queue.finish());
    }
    std::lock_guard<std::mutex> lock(g_flushedMutex);
    ASSERT_EQ(g_flushed.size(), targets.size());
    for (const std::string& name : g_flushed) {
        EXPECT_EQ(name.rfind(box.cache(), 0), 0u) << name;
        EXPECT_EQ(std::find(targets.begin(), targets.end(), name), targets.end())
            << "renamed before its flush";
    }
    for (const std::string& target : targets)
        EXPECT_EQ(Sandbox::readFile(target), "new " + target);
}

TEST(FlushQueue, AFailedInstallIsReportedAndKeepsTheTarget) {
    Sandbox box;
    box.installFileUtils();
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    // A folder of the target's name with a file in it: the rename over it fails.
    Sandbox::writeFile(box.cache() + "icon.png/inside", "kept");
    eng::FlushQueue queue;
    ASSERT_TRUE(fu->writeFileAtomically(box.cache() + "icon.png", "new", &queue));
    ASSERT_TRUE(fu->writeFileAtomically(box.cache() + "ok.png", "ok", &queue));
    EXPECT_FALSE(queue.wait());
    EXPECT_TRUE(queue.failed());
    EXPECT_FALSE(queue.finish());
    EXPECT_EQ(Sandbox::readFile(box.cache() + "icon.png/inside"), "kept");
    EXPECT_EQ(Sandbox::readFile(box.cache() + "ok.png"), "ok");
    EXPECT_EQ(entriesIn(box.cache()), 2); // no temporary left behind
    // The failure belongs to the finished round.
    EXPECT_FALSE(queue.failed());
    EXPECT_TRUE(queue.finish());
}

// A commit is answered without waiting: pending until its files are renamed, then durable, or failed
// for the commit whose file failed only.
TEST(FlushQueue, ACommitTellsWhenTheFilesBeforeItAreDurable) {
    Sandbox box;
    box.installFileUtils();
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    using Commit = eng::FlushQueue::Commit;
    eng::FlushQueue queue;
    auto settled = [&](std::uint64_t c) {
        for (int i = 0; i < 5000 && queue.commitState(c) == Commit::Pending; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return queue.commitState(c);
    };
    ASSERT_TRUE(fu->writeFileAtomically(box.cache() + "a", "a1", &queue));
    const std::uint64_t first = queue.commit();
    EXPECT_EQ(settled(first), Commit::Durable);
    EXPECT_EQ(Sandbox::readFile(box.cache() + "a"), "a1");    // renamed before it was answered
    EXPECT_EQ(queue.commitState(first + 1), Commit::Pending); // not asked yet

    Sandbox::writeFile(box.cache() + "blocked/inside", "kept");
    ASSERT_TRUE(fu->writeFileAtomically(box.cache() + "blocked", "b", &queue));
    const std::uint64_t second = queue.commit();
    EXPECT_EQ(settled(second), Commit::Failed);
    EXPECT_EQ(queue.commitState(first), Commit::Durable); // an earlier commit stays as it was

    ASSERT_TRUE(fu->writeFileAtomically(box.cache() + "a", "a2", &queue));
    const std::uint64_t third = queue.commit();
    queue.wait(); // also waits for the commit
    EXPECT_EQ(queue.commitState(third), Commit::Durable);
    EXPECT_EQ(Sandbox::readFile(box.cache() + "a"), "a2");
}

} // namespace
