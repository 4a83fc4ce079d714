#include "HostRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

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
    status = pclose(pipe);
    return out;
}

void expectInOrderOf(const std::string& out, const char* const* lines, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t found = out.find(lines[i], at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order \"" << lines[i] << "\" in:\n" << out;
        at = found;
    }
}
