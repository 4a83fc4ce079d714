// The hang watchdog of the test programs: a test held past the limit gets the stacks of its process
// and of the processes it started, with gdb and without it.
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<bool> released{false};
}

// Exported (not in the anonymous namespace) so that its name shows in a stack without gdb too.
__attribute__((noinline)) void watchdogProbeParked() {
    while (!released.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

namespace {

// Run only by the test below, in a child process with a one-second watchdog: a parked thread and a
// started process stay until the watchdog has reported them (and failed this test).
TEST(WatchdogProbe, DISABLED_ParkedThreadAndChild) {
    std::thread parked(&watchdogProbeParked);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execl("/bin/sleep", "sleep", "61", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (testwatch::reportsWritten() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    released.store(true);
    parked.join();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Runs the probe in a fresh copy of this program; returns its output, or "" when it did not end.
std::string runProbe(const std::string& gdb, int& exitCode) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::setenv("ORV_TEST_WATCHDOG_SECONDS", "1", 1);
        ::setenv("ORV_TEST_WATCHDOG_GDB", gdb.c_str(), 1);
        ::execl("/proc/self/exe", "probe", "--gtest_also_run_disabled_tests",
                "--gtest_filter=WatchdogProbe.DISABLED_ParkedThreadAndChild", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        char buf[4096];
        const ssize_t n = ready > 0 ? ::read(out[0], buf, sizeof buf) : 0;
        if (n <= 0) {
            if (ready == 0) {
                ::kill(pid, SIGKILL);
                text.clear();
            }
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

std::string installedGdb() {
    for (const char* path : {"/usr/bin/gdb", "/usr/local/bin/gdb"})
        if (::access(path, X_OK) == 0)
            return path;
    return std::string();
}

TEST(Watchdog, ReportsTheThreadsAndChildrenOfAHeldTest) {
    struct Row {
        const char* name;
        std::string gdb;
        const char* header; // how the stacks are introduced
    };
    const std::vector<Row> rows{{"with gdb", installedGdb(), "--- gdb, process "},
                                {"without gdb", "none", "--- no gdb: this process's threads"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.gdb.empty())
            continue; // gdb is not installed here: only the fallback can be checked
        int code = -1;
        const std::string out = runProbe(row.gdb, code);
        ASSERT_FALSE(out.empty()) << "the probe did not end";
        // The held test fails, though it ends by itself once reported.
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find("1 s: a hang, or a wait far longer than any test needs"), std::string::npos)
            << out;
        EXPECT_NE(out.find("[  FAILED  ] WatchdogProbe.DISABLED_ParkedThreadAndChild"), std::string::npos)
            << out;
        EXPECT_NE(
            out.find("=== watchdog: WatchdogProbe.DISABLED_ParkedThreadAndChild still running after 1 s"),
            std::string::npos)
            << out;
        EXPECT_NE(out.find(row.header), std::string::npos) << out;
        // The parked thread's own frame, and the started process with its command line.
        EXPECT_NE(out.find("watchdogProbeParked"), std::string::npos) << out;
        EXPECT_NE(out.find(": sleep 61\n"), std::string::npos) << out;
        EXPECT_NE(out.find("=== watchdog: end of stacks ==="), std::string::npos) << out;
    }
}

} // namespace
