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

// The shared widgets on their demo screen, as the player sees them.
TEST(HostTrace, WidgetsDemoShowsEachWidget) {
    Sandbox box;
    int status = 0;
    const std::string out = runHost(box.writable(), status);
    ASSERT_EQ(status, 0) << out;
    for (const char* line : {
             "widgets: list page 1: Row 0, Row 1, Row 2, Row 3, Row 4, Row 5, Row 6, Row 7, Row 8, Row 9, "
             "Next",
             "widgets: list shows Row 0 at the top (offset -600)",
             "widgets: scroll bar shown, thumb 227 tall at y 273",
             "widgets: drag of 5 points: under the threshold, offset -600",
             "on release it glides one more step and snaps, Row 1 at the top (offset -500)",
             "widgets: fling up: the list stops at its end (offset 0)",
             "widgets: scroll bar shown, thumb 227 tall at y 0",
             "widgets: tap Next: list page 2: Previous, Row 10, Row 11,",
             "widgets: tap on the first row: pressed 0",
             "widgets: list on the new screen opens at offset -250",
             "[   2.183] widgets: progress overlay shown, waiting for the choice",
             "[   2.283] sound: 2.283 p3 playEffect sounds/SE_OK.wav",
             "[   2.283] widgets: sort callback: id 4, popup closed",
             "widgets: after the choice: popup closed, progress overlay hidden",
             "widgets: damage number shows 1234",
             "widgets: damage number aligned centre: left edge at x -78, last digit at x 13",
             "widgets: damage number 987654321 is capped: shows 99999999",
             "widgets: drags of 60 points read as: up, down, right, left, up-right, down-right, up-left, "
             "down-left",
             "widgets: two quick taps read as: double tap",
             "widgets: gauge at 30%: bar 60 of 200 points wide",
             "widgets: text view: 17 lines in 580 points, view grown to 425 points (asked for 200)",
         })
        EXPECT_NE(out.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << out;
}
