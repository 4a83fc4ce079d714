#include "HostRun.h"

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
