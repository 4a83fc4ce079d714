/*
 * Starts the host program through a shell, collects what it prints and picks that text apart for
 * the tests. A kept play is a folder in the build tree with the output, the exit status and a
 * stamp of the inputs it was played with. Under the folder's lock a request either reads these
 * back or plays again and rewrites them. The stamp vouches for the other two files, so it is
 * removed before they change and written after them. The functions that search the text share no
 * state.
 */
#include "HostRun.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What a play depends on, as one text: every program, library and fixture file with its time and
// size. The plays kept are used only while it is unchanged.
std::string inputsStamp() {
    std::ostringstream stamp;
    const auto add = [&stamp](const fs::path& file) {
        std::error_code ec;
        const auto time = fs::last_write_time(file, ec);
        const auto size = fs::file_size(file, ec);
        stamp << file.string() << ' ' << time.time_since_epoch().count() << ' ' << size << '\n';
    };
    const auto addTree = [&add](const fs::path& root, bool builtOnly) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             it != end; it.increment(ec)) {
            if (it->is_directory(ec) && it->path().filename() == "CMakeFiles") {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file(ec))
                continue;
            const fs::path& p = it->path();
            // In the build trees only what a play loads or runs counts; object files and the like
            // would change the stamp without changing the play.
            if (!builtOnly || p.extension() == ".so" || p.extension() == ".sqlite" ||
                p.filename() == "orvhost" || p.filename() == "gameserver")
                add(p);
        }
    };
    addTree(ORV_BINARY_DIR "/Classes", true);
    addTree(ORV_BINARY_DIR "/engine", true);
    addTree(ORV_BINARY_DIR "/host", true);
    addTree(ORV_BINARY_DIR "/tools", true);
    addTree(ORV_BINARY_DIR "/Resources", true);
    addTree(ORV_SOURCE_DIR "/Resources", false);
    addTree(ORV_SOURCE_DIR "/tools/gameserver/fixtures", false);
    return stamp.str();
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    // O_CLOEXEC keeps the descriptor out of the host started under the lock: a flock lock lasts
    // until every copy of the descriptor is closed, so a child that outlived the play would go on
    // holding it.
    explicit FileLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

std::string runHost(const std::string& device, int& status, const std::string& options) {
    const std::string command =
        std::string(ORV_BINARY_DIR "/host/orvhost --device ") + device + " " + options + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    // This is a wait status, not the bare exit code: a shell that exits with 1 gives 256, so
    // callers compare it with 0.
    status = pclose(pipe);
    return out;
}

std::string hostPlay(int run, int& status) {
    const fs::path folder = fs::path(ORV_BINARY_DIR) / "host-plays" / ("run" + std::to_string(run));
    std::error_code ec;
    fs::create_directories(folder, ec);
    const FileLock lock((folder / "lock").string());
    const std::string stamp = inputsStamp();
    if (Sandbox::readFile((folder / "stamp").string()) == stamp && fs::exists(folder / "status")) {
        status = std::atoi(Sandbox::readFile((folder / "status").string()).c_str());
        return Sandbox::readFile((folder / "out").string());
    }
    // If the old stamp stayed, a play cut short could leave it beside a newer output, and the two
    // would pass for a pair once the inputs matched that stamp again.
    fs::remove(folder / "stamp", ec);
    fs::remove_all(folder / "device", ec);
    const std::string out = runHost((folder / "device").string() + "/", status);
    std::ofstream(folder / "out", std::ios::binary) << out;
    std::ofstream(folder / "status") << status;
    // Written last: a play cut short is played again.
    std::ofstream(folder / "stamp", std::ios::binary) << stamp;
    return out;
}

void expectInOrderOf(const std::string& out, const char* const* lines, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The search goes on from the start of the previous match, so two fragments of one printed
        // line may follow each other in the list.
        const std::size_t found = out.find(lines[i], at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order \"" << lines[i] << "\" in:\n" << out;
        at = found;
    }
}

std::vector<TimedLine> timedLines(const std::string& out) {
    std::vector<TimedLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        double at = 0;
        int used = 0;
        // For "[ 227.917] host: done" the prefix is 11 characters long, so used is 11 and the text
        // is "host: done". Without the closing bracket sscanf still returns 1 but leaves used at
        // 0, hence both tests.
        if (std::sscanf(line.c_str(), "[%lf] %n", &at, &used) == 1 && used > 0)
            lines.push_back({at, line.substr(static_cast<std::size_t>(used))});
    }
    return lines;
}

std::vector<std::string> channelLines(const std::string& out, const std::string& channel, LinePart part) {
    const std::string tag = "] " + channel + ": ";
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(tag);
        if (at == std::string::npos)
            continue;
        // In "[ 227.917] server: up" the tag is found at 9: FromChannel cuts at 11 and gives
        // "server: up", Text cuts at 9 + 10 = 19 and gives "up".
        lines.push_back(part == LinePart::Whole         ? line
                        : part == LinePart::FromChannel ? line.substr(at + 2)
                                                        : line.substr(at + tag.size()));
    }
    return lines;
}
