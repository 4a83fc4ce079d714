#include "GameServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The descriptor on which the child finds the signing key.
constexpr int kKeyFd = 3;

// A pipe holding the key and then its end: the reading side is handed to the child, which reads
// it before it answers anything. The key is far below a pipe's buffer, so the write never blocks.
int keyPipe(const std::string& key) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("game server: pipe failed");
    const std::string line = key + "\n";
    // A short write counts as a failure too, so the child is never handed a cut-off key.
    const bool written = ::write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fds[1]);
    // dup2 onto itself would keep close-on-exec set: keep the reading end off the target number.
    if (written && fds[0] == kKeyFd) {
        // Takes the lowest free number from 4 up, so the dup2 onto 3 at the spawn is a real copy
        // and the copy survives the exec.
        const int moved = ::fcntl(fds[0], F_DUPFD_CLOEXEC, kKeyFd + 1);
        ::close(fds[0]);
        fds[0] = moved;
    }
    // After a failed move fds[0] is -1 and the old descriptor is already closed, so only a failed
    // write leaves something to close.
    if (!written || fds[0] < 0) {
        if (fds[0] >= 0)
            ::close(fds[0]);
        throw std::runtime_error("game server: cannot hand over the signing key");
    }
    return fds[0];
}

// Reads the first line of the child's standard output, waiting at most the given time.
std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    // Fixed once for the whole line: bytes that trickle in, or a poll broken off by a signal, do
    // not lengthen the wait.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // Less than a whole millisecond counts as 0 and ends the wait. A negative time must not
        // reach poll, which would then wait without end.
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buf[64];
        ssize_t n = ::read(fd, buf, sizeof buf);
        // Zero means the child closed its output, as it does by exiting; the text so far goes
        // back, perhaps empty.
        if (n <= 0)
            break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    return line;
}

} // namespace

std::string GameServerProcess::fixturesWithAnswers(const std::string& dir,
                                                   const std::map<std::string, std::string>& answers) {
    namespace fs = std::filesystem;
    // Whatever dir held before is lost, so answers of an earlier run cannot linger.
    fs::remove_all(dir);
    fs::copy(ORV_SOURCE_DIR "/tools/gameserver/fixtures", dir, fs::copy_options::recursive);
    for (const auto& [path, answer] : answers) {
        // "/card/premiumsummon.php" becomes "card/premiumsummon" and then ".json", below answers.
        // The leading slash has to go, since joining an absolute path would drop dir. An empty
        // path throws here.
        std::string name = path.substr(1);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".php") == 0)
            name.replace(name.size() - 4, 4, ".json");
        fs::path file = fs::path(dir) / "answers" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << answer;
    }
    return dir;
}

std::string GameServerProcess::binaryPath() {
    return ORV_BINARY_DIR "/tools/gameserver/gameserver";
}

GameServerProcess::GameServerProcess(const GameServerConfig& config) {
    std::vector<std::string> args = {binaryPath(),
                                     "--cert",
                                     config.certFile,
                                     "--key",
                                     config.keyFile,
                                     "--fixtures",
                                     config.fixturesDir,
                                     "--lifetime",
                                     std::to_string(config.lifetimeSeconds)};
    args.insert(args.end(), {"--signing-key-fd", std::to_string(kKeyFd)});
    if (!config.cdnAddress.empty())
        args.insert(args.end(), {"--cdn-address", config.cdnAddress});
    if (!config.tsType.empty())
        args.insert(args.end(), {"--ts-type", config.tsType});
    if (config.quiet)
        args.push_back("--quiet");
    if (config.maxClockSkewSeconds >= 0)
        args.insert(args.end(), {"--max-skew", std::to_string(config.maxClockSkewSeconds)});
    if (config.purchaseAnswerDelayMs > 0)
        args.insert(args.end(), {"--purchase-answer-delay-ms", std::to_string(config.purchaseAnswerDelayMs)});
    if (!config.serviceTime.empty())
        args.insert(args.end(), {"--service-time", config.serviceTime});
    // These pointers lead into the strings of args, so args must not change or grow from here
    // until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Close-on-exec keeps the parent's ends out of the child. If the child inherited the writing
    // end of its own standard input, closing it in stop() would never read as an end there.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("game server: pipe failed");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("game server: pipe failed");
    }
    int key = -1;
    try {
        key = keyPipe(config.signingKey);
    } catch (...) {
        // No destructor runs for a constructor that throws, so the four pipe ends are closed by
        // hand.
        for (int fd : {in[0], in[1], out[0], out[1]})
            ::close(fd);
        throw;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, key, kKeyFd);
    if (!config.logFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, config.logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(key);
    stdinFd_ = in[1];
    if (rc != 0) {
        pid_ = -1;
        ::close(out[0]);
        ::close(stdinFd_);
        stdinFd_ = -1;
        throw std::runtime_error("game server: cannot start " + binaryPath());
    }
    // The parent's copy of out[1] is closed by now; otherwise a child that died early would not
    // end this read before the 20 seconds are over.
    std::string line = readLine(out[0], std::chrono::seconds(20));
    ::close(out[0]);
    long port = std::strtol(line.c_str(), nullptr, 10);
    // strtol gives 0 for empty text or text that is no number, so a timeout and an early exit both
    // end here. It stops at the newline, so further output does no harm.
    if (port <= 0 || port > 65535) {
        // The destructor will not run after the throw, so the child is ended and reaped here.
        stop();
        throw std::runtime_error("game server did not report a port");
    }
    port_ = static_cast<unsigned short>(port);
}

GameServerProcess::~GameServerProcess() {
    stop();
}

std::string GameServerProcess::gameBase() const {
    return purchaseBase() + "/Vostrel";
}

std::string GameServerProcess::purchaseBase() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

int GameServerProcess::stop() {
    if (stdinFd_ >= 0) {
        ::close(stdinFd_);
        stdinFd_ = -1;
    }
    // Nothing to wait for: the child was already reaped or never started, so a repeated call
    // returns -1.
    if (pid_ <= 0)
        return -1;
    int status = 0;
    // Closing standard input stops it; SIGTERM if it has not gone after a moment.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // A child ended by a signal has no exit status and gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // 50 rounds of 20 ms allow about a second before SIGTERM.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
