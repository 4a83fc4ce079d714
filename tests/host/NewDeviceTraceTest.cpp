// The scripted play's new device: story 1 with a held touch, the title's terms and registration
// (a refused nickname, then a typed one), story 2 skipped, the starter choice and the battle
// introduction up to the first battle; the same on every run, without the service user's ids.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

std::string road(const std::string& out) {
    const size_t from = out.find("newdevice: story 1 shown");
    const size_t to = out.find("newdevice: the first battle started");
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return out.substr(from, to - from);
}

TEST(NewDeviceTrace, AnEmptyDeviceReachesItsFirstBattle) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "playBackgroundMusic sounds/BGM_STORY_OPENING.mp3 loop",
        "scene: show kvTutorialScene",
        "newdevice: story 1 shown: 1 music change(s)",
        "newdevice: story step 1 shown",
        "newdevice: tap the screen",
        "newdevice: story step 2 shown",
        "newdevice: hold the screen",
        "newdevice: animation speed 1.6",
        "newdevice: story step 3 shown",
        "newdevice: animation speed 2.02",
        "newdevice: story step 4 shown",
        "newdevice: animation speed 1",
        "newdevice: release: the end group is shown, SKIP disabled",
        "newdevice: tap the screen to go on",
        "scene: show kvTitleScene",
        "newdevice: title shown: sign-in state 1",
        "popup: open 23 POPUP_TERMS.ccbi",
        "newdevice: terms popup: tap agree",
        "newdevice: sign-in state 3",
        "popup: open 2 POPUP_NICKNAME.ccbi",
        "newdevice: nickname popup, keyboard open",
        // A name with a forbidden keyword: refused before any request, and the popup comes back.
        "newdevice: typed \"badwordsmith\"; tap OK",
        "newdevice: sign-in state 2",
        "popup: open 0 POPUP_CONTENTS_OK.ccbi",
        "popup: title \"Name not allowed\", contents \"This name cannot be used. Please choose another.\"",
        "newdevice: popup \"Name not allowed\": \"This name cannot be used. Please choose another.\"; tap OK",
        "newdevice: sign-in state 3",
        "popup: open 2 POPUP_NICKNAME.ccbi",
        "newdevice: nickname popup again, the refused name dropped: \"\"",
        "newdevice: typed \"  Aria \"; tap OK",
        "newdevice: sign-in state 11",
        "newdevice: title timeline TITLE_TOUCH_FIRST",
        "playBackgroundMusic sounds/BGM_STORY_DEFAULT.mp3 loop",
        "scene: change to 46, fade 0.2 s, touch off",
        "newdevice: the nickname request registered \"Aria\" as game id 100001",
        "newdevice: story 2 shown",
        "newdevice: tap SKIP",
        "newdevice: animation speed 3",
        "playBackgroundMusic sounds/BGM_STORY_PACT.mp3 loop",
        "newdevice: story step 3 shown",
        "newdevice: animation speed 1",
        "scene: change to 42, fade 0.2 s, touch off",
        "newdevice: starter choice shown: set 3 in front",
        "newdevice: turn right: timeline ANI_MOVE_34, set 4 in front",
        "newdevice: selected: yes, timeline ANI_SELECT_4",
        "newdevice: the provide request, the full login, the hero record and the cards: request step 4",
        "newdevice: farewell timeline ANI_OK_4, godessType 4, first login false",
        "playBackgroundMusic sounds/BGM_MAIN_THEME.mp3 loop",
        "scene: change to 48, fade 0.2 s, touch off",
        "newdevice: battle introduction, page set 1",
        "newdevice: page 1 shown; tap NEXT",
        "newdevice: page 2 shown; tap NEXT",
        "newdevice: page 3 shown; tap NEXT",
        "scene: change to 6, fade 0.2 s, touch off",
        "newdevice: stage request as sent: /stage/stage_new.php "
        "AccountID=100001&CharacterID=200001&SArea=1101&SelectHelperID=0&UseDeckNo=1",
        "newdevice: the first battle started",
        "host: done",
    };
    expectInOrder(out, lines);

    // The service user's ids stay out of the trace: no uuid-shaped text, no user id or its Base64.
    EXPECT_FALSE(std::regex_search(out, std::regex("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-")));
    EXPECT_EQ(out.find("KakaoID"), std::string::npos);
    EXPECT_EQ(out.find("X-0001"), std::string::npos);
    EXPECT_EQ(out.find("WC0wMDAx"), std::string::npos);

    // A second run on a fresh device prints the same road.
    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(road(out).empty());
    EXPECT_EQ(road(second), road(out));
}

} // namespace
