#include "HostRun.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The host's exit code, -1 when it did not exit normally.
int exitCode(int status) {
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The log channels of the roads' screens: a road played alone shows its own and no other.
const char* const kScreenChannels[] = {
    "battle",    "cardmenu", "cards",    "consolidation", "friends", "home",   "mail",
    "newdevice", "play",     "purchase", "quest",         "result",  "review", "shop",
    "story",     "summon",   "title",    "transfer",      "widgets",
};

struct PickedRoad {
    const char* road;
    const char* channel;  // its screen's channel, or "" when it has none of its own
    const char* shown;    // a line of its screen
    const char* notShown; // a line of a road played after it in the whole play
};

void PrintTo(const PickedRoad& picked, std::ostream* out) {
    *out << "--road " << picked.road;
}

class RoadOption : public testing::TestWithParam<PickedRoad> {};

} // namespace

TEST_P(RoadOption, PlaysItsScreenAndNoOther) {
    const PickedRoad& picked = GetParam();
    Sandbox box;
    int status = 0;
    const std::string out = runHost(box.writable(), status, std::string("--road ") + picked.road);
    ASSERT_EQ(exitCode(status), 0) << out;
    // Every road starts on the logo with its servers and ends like the whole play.
    expectInOrder(
        out, {"startup: configuration request as the server received it: POST", picked.shown, "host: done"});
    for (const char* channel : kScreenChannels) {
        if (std::string(channel) != picked.channel) {
            EXPECT_EQ(out.find(std::string("] ") + channel + ": "), std::string::npos)
                << "the " << channel << " screen in --road " << picked.road << ":\n"
                << out;
        }
    }
    EXPECT_EQ(out.find(picked.notShown), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cheap, RoadOption,
    testing::Values(PickedRoad{"startup", "", "scene: show kvTutorialScene", "server: logged in"},
                    PickedRoad{"widgets", "widgets", "widgets: demo screen: a list of 25 rows",
                               "server: logged in"},
                    PickedRoad{"title", "title", "title: the touch timeline ended: the home screen",
                               "stage 1104 started"},
                    PickedRoad{"options", "transfer", "transfer: option screen: game id 1001, version 2.6.0",
                               "transfer: press the transfer button"},
                    PickedRoad{"lifecycle", "", "app: memory warning", "server: logged in"}),
    [](const testing::TestParamInfo<PickedRoad>& info) { return std::string(info.param.road); });

// A road that needs another is played after it, with nothing else.
TEST(RoadOptions, ANeededRoadIsPlayedFirst) {
    Sandbox box;
    int status = 0;
    const std::string out = runHost(box.writable(), status, "--road home");
    ASSERT_EQ(exitCode(status), 0) << out;
    expectInOrder(out, {"server: logged in", "title: the touch timeline ended: the home screen", "home: id ",
                        "host: done"});
    EXPECT_EQ(out.find("stage 1104 started"), std::string::npos) << out;
    EXPECT_EQ(out.find("] transfer: "), std::string::npos) << out;
}

TEST(RoadOptions, HelpListsEveryOptionAndRoad) {
    int status = 0;
    const std::string out = runHost("/nonexistent/", status, "--help");
    ASSERT_EQ(exitCode(status), 0) << out;
    for (const char* option :
         {"--road NAME", "--seed N", "--stage S", "--policy P", "--width W", "--height H", "--device DIR",
          "--resources DIR", "--deployment FILE", "--server-fixtures DIR", "--help"})
        EXPECT_NE(out.find("\n  " + std::string(option) + " "), std::string::npos) << option << " in:\n"
                                                                                   << out;
    for (const char* road :
         {"startup", "newdevice", "widgets",       "battle",   "result", "friends",  "mail",   "title",
          "home",    "options",   "transfer",      "purchase", "shop",   "cards",    "summon", "questmap",
          "story",   "cardbook",  "consolidation", "cardlist", "review", "lifecycle"})
        EXPECT_NE(out.find("\n  " + std::string(road) + " "), std::string::npos) << road << " in:\n" << out;
    // Nothing was played.
    EXPECT_EQ(out.find("startup:"), std::string::npos) << out;
}

TEST(RoadOptions, UnknownRoadListsTheRoadsAndFails) {
    for (const char* options : {"--road nosuch", "--road"}) {
        int status = 0;
        const std::string out = runHost("/nonexistent/", status, options);
        EXPECT_EQ(exitCode(status), 2) << options << ":\n" << out;
        EXPECT_NE(out.find("unknown road"), std::string::npos) << out;
        EXPECT_NE(out.find("\n  lifecycle "), std::string::npos) << out;
        EXPECT_EQ(out.find("startup:"), std::string::npos) << out;
    }
}

// A device folder that cannot be made ends the play with a message, not a crash.
TEST(RoadOptions, DeviceThatCannotBeMadeFailsCleanly) {
    Sandbox box;
    Sandbox::writeFile(box.root() + "taken", "a file where the device folder should be");
    int status = 0;
    const std::string out = runHost(box.root() + "taken/", status, "--road startup");
    EXPECT_EQ(exitCode(status), 1) << out;
    EXPECT_NE(out.find("the device folder"), std::string::npos) << out;
}
