// The scripted play's returning player: the title with the fixture account's game id, a tap on the
// start button, the login road and the touch timeline to the home screen.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(TitleTrace, AReturningPlayerSignsInAndReachesHome) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "scene: show kvTitleScene",
        // The data update before the title installed resource version 2.6.1.
        "title: title shown: game id 1001, version 2.6.1, start button enabled",
        "title: tap the start button",
        "title: start button disabled",
        "playEffect sounds/SE_START.wav",
        "title: sign-in state 11",
        "scene: change to 5, fade 0.2 s, touch off",
        "title: the touch timeline ended: the home screen",
        "host: done",
    };
    expectInOrder(out, lines);
    EXPECT_EQ(out.find("uuid"), std::string::npos);
    EXPECT_EQ(out.find("inquiry_form"), std::string::npos);
}

} // namespace
