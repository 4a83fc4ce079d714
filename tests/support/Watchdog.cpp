/*
 * Reports stacks when a test runs too long. install() adds a listener whose mark() calls record
 * what is running and since when, and starts a thread in watch() that sleeps until the time limit
 * or the next mark. When the limit passes, report() writes the kernel's view of the process tree,
 * then stacks from gdb or, without it, from a signal handler run in the other threads. Both sides
 * meet in one State under its mutex, where a generation count tells a new mark from a mere
 * wake-up.
 */
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testwatch {

namespace {

// Leaked on purpose: the watchdog thread still reads it while the program's statics are destroyed,
// which is when a hang in a destructor would show.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    // Covers a hang before the first test begins.
    std::string what = "starting";
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    // Grows with each mark(), so a repeat of the same test name still counts as new.
    unsigned long generation = 0;
    int seconds = 30;
};

State& state() {
    static State* s = new State;
    return *s;
}

void mark(std::string what) {
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.what = std::move(what);
        s.since = std::chrono::steady_clock::now();
        ++s.generation;
    }
    s.changed.notify_all();
}

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override { mark(name(info)); }
    // Names the time between tests too, so a hang in a suite's teardown points to the test before
    // it.
    void OnTestEnd(const ::testing::TestInfo& info) override { mark("after " + name(info)); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { mark("exiting after the tests"); }
    static std::string name(const ::testing::TestInfo& info) {
        return std::string(info.test_suite_name()) + "." + info.name();
    }
};

void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// Reads to the end of the stream, as files in /proc give no usable size beforehand. One that is
// missing or unreadable yields "".
std::string readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::vector<int> numericEntries(const std::string& folder) {
    std::vector<int> out;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            char* end = nullptr;
            // Only names that are a number to their last character pass, which leaves out ".",
            // ".." and "self".
            const long n = std::strtol(e->d_name, &end, 10);
            if (end != e->d_name && *end == '\0')
                out.push_back(static_cast<int>(n));
        }
        ::closedir(dir);
    }
    return out;
}

// The fields after the command name in /proc/.../stat: state first, then the parent's pid.
std::string statAfterName(const std::string& statPath) {
    const std::string stat = readSmallFile(statPath);
    // The command name may itself hold spaces and brackets, so the last one counts: "7 (a) b) S 1"
    // gives "S 1".
    const size_t close = stat.rfind(')');
    return close == std::string::npos ? std::string() : stat.substr(close + 2);
}

// This process and every process below it, parents first.
std::vector<int> processTree() {
    std::map<int, std::vector<int>> children;
    for (int pid : numericEntries("/proc")) {
        std::istringstream fields(statAfterName("/proc/" + std::to_string(pid) + "/stat"));
        std::string st;
        int parent = 0;
        if (fields >> st >> parent)
            children[parent].push_back(pid);
    }
    std::vector<int> tree{static_cast<int>(::getpid())};
    // By index, because the list grows as it is walked: children join the end and get their own
    // turn later.
    for (size_t i = 0; i < tree.size(); ++i)
        for (int child : children[tree[i]])
            tree.push_back(child);
    return tree;
}

// What the kernel says about each thread and each open file: enough to see a wait in a system call
// or a descriptor left open, with or without a debugger.
std::string kernelView(int pid) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::string out =
        "--- process " + std::to_string(pid) + ": " + trimmed(readSmallFile(base + "/cmdline")) + "\n";
    // Arguments in cmdline are separated by zero bytes; trimmed() took only those at the end.
    for (char& c : out)
        if (c == '\0')
            c = ' ';
    for (int tid : numericEntries(base + "/task")) {
        const std::string task = base + "/task/" + std::to_string(tid);
        std::string st = statAfterName(task + "/stat");
        out += "  thread " + std::to_string(tid) + " (" + trimmed(readSmallFile(task + "/comm")) +
               ") state " + st.substr(0, st.find(' ')) + ", wchan " +
               trimmed(readSmallFile(task + "/wchan")) + ", syscall " +
               trimmed(readSmallFile(task + "/syscall")) + "\n";
        std::istringstream stack(readSmallFile(task + "/stack"));
        for (std::string line; std::getline(stack, line);)
            out += "      " + line + "\n";
    }
    out += "  open files:";
    for (int fd : numericEntries(base + "/fd")) {
        char target[512];
        const std::string link = base + "/fd/" + std::to_string(fd);
        // readlink() adds no terminator, so its result sets the length. A descriptor closed since
        // the listing shows as "?".
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        out += " " + std::to_string(fd) + "=" + (n > 0 ? std::string(target, static_cast<size_t>(n)) : "?");
    }
    return out + "\n";
}

std::string findGdb() {
    // A set variable settles the matter without a look at PATH: "none" or a file that cannot be
    // run selects the signal handler's stacks.
    if (const char* chosen = std::getenv("ORV_TEST_WATCHDOG_GDB"))
        return std::strcmp(chosen, "none") == 0 || ::access(chosen, X_OK) != 0 ? std::string() : chosen;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/gdb").c_str(), X_OK) == 0)
            return dir + "/gdb";
    return std::string();
}

// gdb's "thread apply all bt" of one process, written straight to fd; bounded in time.
void gdbStacks(const std::string& gdb, int pid, int fd) {
    const std::string target = std::to_string(pid);
    std::vector<std::string> args{
        gdb, "-batch", "-nx", "-q", "-p", target, "-ex", "set pagination off", "-ex", "thread apply all bt"};
    // Pointers into args, which must stay unchanged until the fork. Built beforehand because
    // allocating in the child could block on a lock that another thread held at the fork.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only what is safe after a fork in a threaded process, and nothing of ours held open.
        ::dup2(null, STDIN_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::syscall(SYS_close_range, 3U, ~0U, 0U);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (null >= 0)
        ::close(null);
    if (child < 0)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int status = 0;
    // Polls, as waitpid() takes no time limit: 0 means still running, and anything else ends the
    // wait.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            writeAll(fd, "  (gdb took too long and was stopped)\n");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Without gdb: each thread of this process prints its own return addresses from a signal handler.
const int kStackSignal = SIGRTMIN + 4;
// A handler receives nothing but the signal number, so the descriptor and the answer travel
// through handlerFd and handlerDone.
std::atomic<int> handlerFd{-1};
// Finished reports of the watchdog thread; direct calls to report() are not counted.
std::atomic<int> written{0};
std::atomic<bool> handlerDone{false};

void printOwnStack(int) {
    // The handler can interrupt code between a failed call and its look at errno, so the value is
    // put back.
    const int saved = errno;
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, handlerFd.load());
    handlerDone.store(true);
    errno = saved;
}

void signalStacks(int fd) {
    handlerFd.store(fd);
    const pid_t self = ::getpid();
    const long me = ::syscall(SYS_gettid);
    for (int tid : numericEntries("/proc/self/task")) {
        if (tid == me)
            continue;
        writeAll(fd, "thread " + std::to_string(tid) + ":\n");
        // Cleared before the signal, or the previous thread's answer would pass for this one's.
        handlerDone.store(false);
        if (::syscall(SYS_tgkill, self, tid, kStackSignal) != 0)
            continue;
        // A thread inside an uninterruptible system call answers only when it returns.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!handlerDone.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!handlerDone.load())
            writeAll(fd, "  (no answer: see its kernel state above)\n");
    }
}

void watch() {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    unsigned long seen = s.generation;
    int periods = 0;
    for (;;) {
        if (s.generation != seen) {
            seen = s.generation;
            periods = 0;
        }
        // With a limit of 30 the reports on one mark fall due 30, 60 and 90 s after it; a new mark
        // starts again at 30.
        const auto due = s.since + std::chrono::seconds(s.seconds) * (periods + 1);
        s.changed.wait_until(lock, due);
        if (s.generation != seen || std::chrono::steady_clock::now() < due)
            continue;
        ++periods;
        const std::string why = s.what + " still running after " + std::to_string(s.seconds * periods) + " s";
        // A report can take long, and holding the lock would block the tests' next mark().
        lock.unlock();
        report(STDERR_FILENO, why);
        written.fetch_add(1);
        lock.lock();
        // Attaching a debugger interrupts waits (an event wait returns early), which can release the
        // very hang it shows; so the test fails here, and its report cannot pass unseen.
        if (s.generation == seen && periods == 1)
            ADD_FAILURE() << why << ": a hang, or a wait far longer than any test needs (stacks above)";
    }
}

} // namespace

void report(int fd, const std::string& why) {
    static std::mutex one;
    // Keeps reports from different threads from mixing their lines.
    std::lock_guard<std::mutex> lock(one);
    writeAll(fd, "\n=== watchdog: " + why + "; stacks of this process and those it started ===\n");
    // Taken once, before this report starts any gdb, so that those processes do not show up in it.
    const std::vector<int> tree = processTree();
    // The kernel's view comes first, before a debugger attached here can disturb the waits.
    for (int pid : tree)
        writeAll(fd, kernelView(pid));
    const std::string gdb = findGdb();
    if (gdb.empty()) {
        writeAll(fd, "--- no gdb: this process's threads print their own stacks\n");
        signalStacks(fd);
    } else {
        for (int pid : tree) {
            writeAll(fd, "--- gdb, process " + std::to_string(pid) + "\n");
            gdbStacks(gdb, pid, fd);
        }
    }
    writeAll(fd, "=== watchdog: end of stacks ===\n");
}

int reportsWritten() {
    return written.load();
}

void install() {
    int seconds = 30;
    if (const char* text = std::getenv("ORV_TEST_WATCHDOG_SECONDS"))
        seconds = std::atoi(text);
    // Zero, a negative number or text that is no number turns the watchdog off.
    if (seconds <= 0)
        return;
    // Needs no lock: the thread that reads it starts further down.
    state().seconds = seconds;
    // Loads the unwinder now rather than first inside a signal handler.
    void* frame[1];
    ::backtrace(frame, 1);
    struct sigaction action {};
    action.sa_handler = &printOwnStack;
    // Lets many interrupted system calls resume, so that printing a stack disturbs the threads
    // less.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kStackSignal, &action, nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    // Started last, once the limit, the handler and the listener are in place; nothing ever joins
    // it.
    std::thread(&watch).detach();
}

} // namespace testwatch
