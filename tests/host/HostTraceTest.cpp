#include "support/Sandbox.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the host program with a fresh device folder and returns what it printed (stdout and stderr).
std::string runHost(const std::string& device, int& status) {
    const std::string command = std::string(ORV_BINARY_DIR "/host/orvhost --device ") + device + " 2>&1";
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
    status = pclose(pipe);
    return out;
}

} // namespace

// The host plays on the virtual clock, so what the player sees and hears is the same on every run.
TEST(HostTrace, IsIdenticalFromRunToRun) {
    Sandbox first, second;
    int status1 = 0, status2 = 0;
    const std::string a = runHost(first.writable(), status1);
    const std::string b = runHost(second.writable(), status2);
    ASSERT_EQ(status1, 0) << a;
    ASSERT_EQ(status2, 0) << b;
    EXPECT_EQ(a, b);
    for (const char* line :
         {"app: design box fitted", "scene: show", "popup: OPEN ended", "SE_OK.wav", "popup: closed",
          "app: background", "app: foreground", "app: memory warning", "host: done"})
        EXPECT_NE(a.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << a;
}
