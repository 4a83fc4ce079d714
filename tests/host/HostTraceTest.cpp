/*
 * Checks the host program from outside, by watching it as a process and by reading the text it
 * prints. The tests of the default play take a kept run from hostPlay and search its text for
 * fragments, in order or anywhere, and for what must not be there. That play is one long road:
 * what an earlier section changes, such as a card, a friend or a gift, is what the numbers of a
 * later section start from. The tests on secrets and on a server that cannot start run a host of
 * their own in a sandbox.
 */
#include "HostRun.h"
#include "support/Sandbox.h"

#include <json/json.h>

#include <array>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves this declaration to the program. It passes the test's own environment on to the
// spawned host.
extern char** environ;

namespace {

// Every credential of a deployment file: the three sets and the service keys.
std::vector<std::string> credentialsOf(const std::string& file) {
    Json::Value root;
    std::ifstream in(file);
    std::string errors;
    std::vector<std::string> out;
    // A file that cannot be parsed gives an empty list and no error, so the caller has to check
    // the count.
    if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors))
        return out;
    for (const std::string& type : root["credentialSets"].getMemberNames())
        for (const Json::Value& v : root["credentialSets"][type])
            out.push_back(v.asString());
    for (const Json::Value& pair : root["servicePairs"])
        out.push_back(pair["key"].asString());
    return out;
}

// The parent process id of a process, -1 when it has gone.
long parentOf(const std::string& pid) {
    const std::string stat = Sandbox::readFile("/proc/" + pid + "/stat");
    // The line reads "pid (name) state parent ...", and the name may itself hold blanks and
    // brackets, so the fields are counted from the last bracket. "812 (a (b) c) S 640" leaves "S
    // 640" after close + 2, which gives the parent 640. A text without a bracket means that the
    // process has gone.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    long parent = -1;
    rest >> state >> parent;
    return parent;
}

} // namespace

// The signing key reaches the stand-in server through a pipe: no command line of a process the
// host started holds a credential, and when the road has ended no file of the device folder does.
TEST(HostTrace, ServerRoadLeavesNoSecretBehind) {
    Sandbox box;
    const std::vector<std::string> secrets = credentialsOf(ORV_SOURCE_DIR "/Resources/deployment.json");
    // With an empty or short list the searches below would pass without having looked for
    // anything, so the count is pinned. A credential added to the deployment file has to be
    // counted here too.
    ASSERT_EQ(secrets.size(), 14u);
    const std::string device = box.writable();
    const std::string output = box.root() + "host.log";
    std::vector<std::string> args = {ORV_BINARY_DIR "/host/orvhost", "--device", device};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the host has been
    // spawned.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The output goes to a file because nobody reads it while the loop below watches: a pipe would
    // fill up and stop the host. Standard error is duplicated from standard output afterwards, so
    // both end in the one file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t host = -1;
    // Spawned directly and not through runHost, whose shell would stand between the test and the
    // host: the watch needs the host's own process id to recognise its children.
    ASSERT_EQ(::posix_spawn(&host, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Watch the command lines of the host's children until it ends.
    std::set<std::string> seen;
    std::vector<std::string> leaks;
    int status = 0;
    // With WNOHANG waitpid returns 0 while the host runs. Once it has ended, the call returns its
    // id and fills in status, which ends the loop. Each pass is a snapshot of the processes alive
    // at that moment.
    while (::waitpid(host, &status, WNOHANG) == 0) {
        DIR* proc = ::opendir("/proc");
        ASSERT_NE(proc, nullptr);
        while (const dirent* entry = ::readdir(proc)) {
            const std::string pid = entry->d_name;
            // Entries of /proc whose names are all digits are processes; of these only the direct
            // children of the host are looked at.
            if (pid.find_first_not_of("0123456789") != std::string::npos || parentOf(pid) != host)
                continue;
            std::string line = Sandbox::readFile("/proc/" + pid + "/cmdline");
            // The kernel separates the arguments with null bytes. As blanks they print whole in a
            // failure message, and the search for "/gameserver " below can require that the
            // program's name ends there.
            for (char& c : line)
                c = c == '\0' ? ' ' : c;
            seen.insert(line);
            for (const std::string& secret : secrets)
                if (line.find(secret) != std::string::npos)
                    leaks.push_back(line);
        }
        ::closedir(proc);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Sandbox::readFile(output);
    // Without this check the test would also pass if the server had never been caught running,
    // since no command line would then have been searched for secrets.
    bool sawServer = false;
    for (const std::string& line : seen)
        sawServer = sawServer || line.find("/gameserver ") != std::string::npos;
    EXPECT_TRUE(sawServer) << "the game server was never seen running";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(leaks.empty()) << leaks.front();

    // Searched only after the host has ended, because the rule is about what stays behind. Files
    // are compared as raw bytes, whatever their format.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device)) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = Sandbox::readFile(entry.path().string());
        for (const std::string& secret : secrets)
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds a credential";
    }
}

// The host plays on the virtual clock, so what the player sees and hears is the same on every run.
TEST(HostTrace, IsIdenticalFromRunToRun) {
    int status1 = 0, status2 = 0;
    // The two runs have device folders of their own, run1 and run2, and the whole texts are
    // compared. Anything that differs between runs, such as a folder path, a port or the real
    // time, fails the test as soon as it is printed.
    const std::string a = hostPlay(1, status1);
    const std::string b = hostPlay(2, status2);
    ASSERT_EQ(status1, 0) << a;
    ASSERT_EQ(status2, 0) << b;
    EXPECT_EQ(a, b);
    // These may appear in any order, and searching a is enough once it equals b. They show that
    // the play got through its parts, since two equally empty outputs would match as well.
    for (const char* line : {"app: design box fitted", "scene: show", "popup: OPEN ended", "SE_OK.wav",
                             "popup: closed", "app: background", "app: foreground", "app: memory warning",
                             "server: game server stopped", "host: done"})
        EXPECT_NE(a.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << a;
}

// The shared widgets on their demo screen, as the player sees them.
TEST(HostTrace, WidgetsDemoShowsEachWidget) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // Each entry is searched from the start, so their order is not checked. The numbers hang
    // together: offset -600 shows Row 0 and -500 shows Row 1, so a row is 100 tall; the thumb of
    // 227 at y 273 reaches 500; 30% of 200 points is 60. The entries with a time in brackets pin
    // the clock as well: the sound and the callback come 0.1 s after the overlay, and a change in
    // the length of anything played earlier shifts them.
    for (const char* line : {
             "widgets: list page 1: Row 0, Row 1, Row 2, Row 3, Row 4, Row 5, Row 6, Row 7, Row 8, Row 9, "
             "Next",
             "widgets: list shows Row 0 at the top (offset -600)",
             "widgets: scroll bar shown, thumb 227 tall at y 273",
             "widgets: drag of 4 points (6.75 pixels on this screen): under the 7-pixel threshold, offset "
             "-600 while held, -600 after",
             "on release it glides one more step and snaps, Row 1 at the top (offset -500)",
             "widgets: fling up: the list stops at its end (offset 0)",
             "widgets: scroll bar shown, thumb 227 tall at y 0",
             "widgets: tap Next: list page 2: Previous, Row 10, Row 11,",
             "widgets: tap on the first row: pressed 0",
             "widgets: list on the new screen opens at offset -250",
             "[ 227.917] widgets: progress overlay shown, waiting for the choice",
             "[ 228.017] sound: 228.017 p211 playEffect sounds/SE_OK.wav", // after the new device's road
             "[ 228.017] widgets: sort callback: id 4, popup closed",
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

// The login road of the fixture account through the game's request layer, against the stand-in
// server on loopback; no port or server time reaches the trace.
TEST(HostTrace, ServerRoadShowsTheFixtureAccount) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // The amounts follow one another: starting stage 1104 takes stamina from 25 to 20 and leaves
    // gold at 5000, and clearing it brings 200 gold, hence 5200 back home. The line break after
    // "game server stopped" makes sure that nothing follows on that line.
    const char* lines[] = {
        "server: game server started on loopback",
        "server: configuration checked: latest version 2.6.0",
        "server: logged in: Tester, stamina 25/25, gold 5000, Voz 100, card slots 50",
        "server: hero level 5, experience 1500",
        "server: cards owned: 19",
        "server: deck 1 slot 1: Flame Knight Lv 5 (HP 320, ATK 150, heal 60)",
        "server: deck 1 slot 5: Flame Lord Lv 2 (HP 240, ATK 130, heal 65)",
        "server: deck 2: 2 of 5 slots filled",
        "server: stage 1104 started: 3 waves",
        "server: wave 2: monster 3 (HP 50), monster 4 (HP 40)",
        "server: wave 3: monster 6 (HP 90)",
        "server: after paying the stage: Tester, stamina 20/25, gold 5000",
        "server: stage 1104 cleared",
        "server: back home: Tester, stamina 20/25, gold 5200",
        "server: game server stopped\n",
        "host: done",
    };
    // The number of entries is deduced from the array type, so lines has to stay an array and not
    // become a pointer.
    expectInOrder(out, lines);
    // This and the next check cover the whole output, not only the server's lines, so an address
    // or an empty value printed by any other section fails here too.
    EXPECT_EQ(out.find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(out.find(":\n"), std::string::npos); // no empty value
}

// After the stage start the battle scene plays stage 1104 to its end turn by turn: banners, swaps,
// numbers, volleys, falls and wave clears (the chosen helper's card fights in slot 6); the
// end-of-battle report with its lists, the hand-over to the result scene and the resume files gone.
TEST(HostTrace, BattlePlaysTheStageToTheResultScene) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // The party's attack already includes the leader bonus: slot 1 is 150 + 75 = 225 and slot 5 is
    // 130 + 65 = 195, while HP stays as the server gave it. Gold adds up over the waves, 22, then
    // 52, then 102. The order also fixes the hand-over: the result scene is shown before the
    // server reports the stage as cleared, and the resume files are gone only after that.
    const char* lines[] = {
        "server: stage 1104 started: 3 waves",
        "server: stage files written: SaveBattleStage 1104, SAreaInfo_1104.dat of 2224 bytes, helper Helper "
        "A",
        "battle: party slot 1: Flame Knight, kind 1, attack 225, HP 320, skill in 6",
        "battle: party slot 5: Flame Lord, kind 1, attack 195, HP 240, skill in 6",
        "battle: party slot 6: Forest Sage, kind 3, attack 170, HP 350, skill in -1",
        "battle: battle screen shown: party HP 1750/1750",
        "battle: leader skill: Fire Pact (3 units)",
        "battle: leader bonus: slot 1 attack +75, HP +0, heal +0",
        "battle: leader bonus: slot 5 attack +65, HP +0, heal +0",
        "battle: wave 1 of 3 begins",
        "battle: monster 1: kind 1, HP 40, attack 20, attacks in 4",
        "battle: turn 1: tap on the card of slot 4, its skill ready",
        "battle: turn 1: popup 6: skill \"Night Veil\", card \"Night Owl\", turns \"Usable again in 0 "
        "turns\", "
        "state \"Ready to use\", yes enabled",
        "battle: turn 1: uses \"Night Veil\"",
        "battle: turn 1: \"Night Veil\": monster 1 debuff 512 for 3 turns (defense -1, damage per turn 0, "
        "turn "
        "change 0)",
        "battle: turn 1: swap (0,2) with (1,2)",
        "battle: turn 1: combo 1, numbers slot 3 35, slot 6 42",
        "battle: turn 1: volley at monster 2: cards 6, 3 at 0.00, 0.15 s, damage 19, 15",
        "battle: turn 2: monster 2 falls, rewards shown: gold 12",
        "battle: turn 3: volley at monster 1: cards 6, 1, 3, 4, 5 at 0.00, 0.30, 0.45, 0.60, 0.75 s, damage "
        "63, 44, 51, 48, 38",
        "battle: wave 1 cleared, gold 22, runes 0",
        "battle: banner: wave 2 of 3",
        "battle: wave 2 cleared, gold 52, runes 0",
        "battle: banner: wave 3 of 3",
        "battle: monster 1: kind 1, HP 90, attack 40, attacks in 5",
        "battle: wave 3 cleared, gold 102, runes 1",
        "battle: stage cleared in 5 turns, gold 102, runes 1",
        "battle: report lists: HP [\"1750\",\"1750\",\"1750\"], TURN [\"2\",\"1\",\"0\"]",
        "scene: change to 40, fade 0.2 s, touch off",
        "battle: the battle hands over to scene 40",
        "battle: outcome cleared, waves 3, turns 5, continues 0",
        "scene: show kvResultScene",
        "server: stage 1104 cleared",
        "server: result: gold 200, rank 2, experience 1650 (+120), runes 0, first clear 1, friend points 10",
        "server: resume files gone, SaveBattleStage 0",
        "host: done",
    };
    expectInOrder(out, lines);
}

// After the login the friend screen, the request popup and the helper picker, while the server runs.
TEST(HostTrace, FriendsRoadWalksTheSocialScreens) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // The first entry is an anchor: the friend lines are looked for only after the battle has
    // ended. Removing Elm takes the friends from 11 to 10. Touches on the quest layer go off
    // before the helper list is requested and come on again after it, and both entries are needed
    // to show that they do not stay off. Entries such as "| Player +5 | Last play:" are fragments
    // of longer lines.
    const char* lines[] = {
        "server: stage 1104 cleared",
        "friends: friends (11/15), mail (9/11), order \"By registration\"",
        "friends:   row: Rank 3 | Alder | Last play: 1 hours ago | Lv.1",
        "friends:   page cell",
        "friends: next page",
        "friends:   row: Rank 30 | Juniper",
        "friends: drop-down entry 1 disabled",
        "order \"By attribute\"",
        "friends:   row: Rank 15 | Elm",
        "popup: open 3 POPUP_CARD_DETAIL.ccbi",
        "friends: remove \"Elm\"? Remove this player from your friends?",
        "friends: delete button enabled: yes",
        "friends: sent /friend/remove.php AccountID=1001&FriendID=1105",
        "friends: friends (10/15)",
        "friends: mail tab; friend table shown: no",
        "friends: friend tab; friend table shown: yes",
        "friends: request popup, typed \"0\"",
        "friends:   Enter the id of a player.",
        "friends:   You are friends already, or asked already.",
        "friends:   No player has this id.",
        "friends: request popup, typed \"1004\"",
        "friends:   Your friend request was sent.",
        "friends: quest layer touches: off",
        "friends: sent /friend/helperlist.php AccountID=1001&CharacterID=2001&CharacterLevel=5",
        "friends: quest layer touches: on",
        "friends:   helper: Alder | Friend +10 | Helper ready in 9h",
        "| Player +5 | Last play:",
        "friends: by attack; same strangers: yes",
        "friends: timeline FINAL_OPEN",
        "friends: short login: ok; chosen helper 3002 \"Helper B\"", // the draws after the new device
        "server: game server stopped\n",
    };
    expectInOrder(out, lines);
}

// Deck organisation with the fixture account's cards: the header, a fling, a tap, the slider, the
// arrow and the drop-down, each heard as the card sound where the front card changes.
TEST(HostTrace, CardListRoadShowsTheFrame) {
    int status = 0;
    // The counts come from what the play did before this road, so a change to an earlier section
    // that adds or uses up a card has to be followed by new numbers here. The slider stands at
    // 100% because the front card is the last, 15 of 15.
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // The summons and the consolidation before it changed the cards, and their refreshes read the
    // server's card slots.
    const char* lines[] = {
        "cards: open deck organisation",
        "scene: show kvOrganizeScene",
        "cards: header: 16 of 60 card slots, 15 listed, By newest; card 1: Lv.5 Flame Knight, Attack 150",
        "cards: fling to the left",
        "sound: ",
        "cards: front card 2: Forest Sage",
        "cards: rests on card 4: Flame Lord",
        "cards: chosen: Flame Lord",
        "cards: rests on card 15: Sun Sprite, slider at 100%",
        "cards: header: 16 of 60 card slots, 15 listed, By attribute; card 15: Lv.3 Brook Imp, Attack 80",
        "cards: list: Flame Lord Lv 2, Flame Lord Lv 1, Flame Knight Lv 5, Flame Knight Lv 1, Sun Sprite "
        "Lv 1",
        "cards: orders offered: Newest, Attribute (greyed), Attack, HP, Heal, Level, Cost, Rarity, Type",
        "cards: header: 16 of 60 card slots, 15 listed, By level; card 15: Lv.1 Flame Knight, Attack 120",
        "cards: list: Forest Sage Lv 12, Forest Sage Lv 12, Flame Knight Lv 5, Brook Imp Lv 3, Brook Imp "
        "Lv 3",
        "cards: back to the card menu",
        "scene: show kvTeamMenuScene",
        "host: done",
    };
    expectInOrder(out, lines);
    // The "sound: " entry in the list shows only that some sound follows the fling. Its name is
    // looked for here, from the fling onward, so that an earlier slide sound cannot satisfy the
    // check. If the fling is missing, find starts at npos and fails as well.
    const size_t fling = out.find("cards: fling to the left");
    EXPECT_NE(out.find("SE_CARD_SLIDE.wav", fling), std::string::npos);
}

// After the friends road the mail tab, the mail detail with its gifts, the invite rewards and the
// postcards, while the server still runs.
TEST(HostTrace, MailRoadWalksTheMailboxAndPostcards) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // The counters trace each step: reading the first mail takes 9/11 to 8/11 with all 11 rows
    // still listed, the gift of 10 takes Voz from 100 to 110, and the card gift and the summon
    // take the owned cards from 19 to 20 to 21. Accepting Aria makes 11 friends because the
    // friends road before it had removed one and left 10.
    const char* lines[] = {
        "mail: mail (9/11), rows 11",
        "mail:   row: SYSTEM_MAIL_ICON.png |  | Welcome | 2026-12-27 08:30:00 |  | A gift for starting | new",
        "mail:   row: icon_0002.png | Rank 6 | Stranger | wants to be your friend | Lv.3 |  | new",
        "mail:   row: icon_0001.png | Rank 14 | Aria | wants to be your friend | Lv.MAX |  | new",
        "mail: next page",
        "mail:   row: CM_CARD_ICON.png |  |  |  |  | A plain letter with a nap | new",
        "mail: sent /message/read.php AccountID=1001&MessageID=9001",
        "mail: detail \"Welcome\": A gift for starting | gift Voz 10 | Voz group",
        "mail: mail (8/11), rows 11",
        "mail: sent /message/read_and_receive.php AccountID=1001&MessageID=9001",
        "mail: Voz 100 -> 110",
        "mail: popup \"Gift received\": The gift is yours.",
        "mail: mail 9001 gone",
        "mail: card gift: Flame Knight | icon_0001.png | Lv.MAX",
        "mail: card detail open: yes",
        "mail: back to the mail: yes",
        "mail: sent /card/carddeck_multi.php AccountID=1001",
        "mail: owned cards 19 -> 20",
        "mail: event summon: Winter summon card | rune shown",
        "mail: running ANI_CHANGE_ON",
        "mail: running ANI_CHANGE_OFF",
        "mail: card shown | icon_0003.png | Lv.12",
        "mail: owned cards 20 -> 21",
        "mail: sent /friend/acceptfriendrequest.php SenderID=1006&ReceiverID=1001&MessageID=9011",
        "mail: friends 11, last Aria with the acceptance date",
        "mail: requests of Aria left: no",
        "mail: sent /message/remove.php AccountID=1001&MessageID=9003",
        "mail: mail (3/5), rows 5",
        "mail: invite 3: 10 friends invited | Winter rune",
        "mail: special 1: Rank 5 x10, special 8: Rank 60 x100",
        "mail: first postcard post110.png",
        "mail: shared \"A postcard from my journey\", \"https://example.invalid/postcard\", \"post110.png\"",
        "mail: sent /account/post_reward.php AccountID=1001&SArea=1102",
        "mail: postcard",
        "mail: nothing sent",
        "server: game server stopped\n",
    };
    expectInOrder(out, lines);
}

// The card book while the server answers: pages and their wrap, an owned and a never-owned card's
// detail, zoom, two link presses of which one counts, the tooltip's second, a link to the quest
// map; then a drag on deck organisation that the system cancels.
TEST(HostTrace, CardDetailRoadWalksTheBookThePopupAndACancelledDrag) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // The pages run 1, 2, 4 and 1 again out of 4. OPEN and OPEN_LOCK tell the detail of an owned
    // card from that of a card never owned, and the sounds tell a confirming close from going
    // back. The drag comes after the server has stopped, and its last entries show that a
    // cancelled touch removes the icon without dropping the card.
    const char* lines[] = {
        "cards: open the card book",
        "cards: cards owned at some time: 1, 2, 3, 4, 5",
        "scene: show kvCardBookScene",
        "cards: card book page 1 of 4: 1 Flame Knight, 2 Flame Lord, 3 Star Seer (locked), 4 Gate Hound "
        "(locked)",
        "cards: card book page 2 of 4: 22 Sun Sprite",
        "cards: card book page 4 of 4: 16 Night Owl",
        "cards: card book page 1 of 4",
        "popup: open 3 POPUP_CARD_DETAIL.ccbi",
        "cards: card detail (OPEN): No.1] Flame Knight, Warrior, cost 5, level 1 (Max Lv.30), HP 100, attack "
        "50, "
        "heal 10",
        "cards:   Gives EXP 12, no remaining-experience row",
        "cards:   skill Blaze Lv.1 Turns 5(5); leader skill Fire Pact; got: Found in area 1",
        "cards:   large card: Knight, frame of rarity 1 (NORMAL_CARD_FRAME)",
        "cards: zoom: ZOOMIN",
        "cards: zoom: ZOOMOUT",
        "cards: detail tooltip \"That special area is not open now.\"",
        "cards: tooltip hidden 1.0 s after it came",
        "SE_OK.wav",
        "popup: closed",
        "cards: card detail (OPEN_LOCK): No.6] Star Seer, Mage, cost 6, level 1",
        "cards: back",
        "SE_BACK.wav",
        "scene: show kvTeamMenuScene",
        "cards: into the card book again",
        "cards: card detail (OPEN_LOCK): No.7] Gate Hound",
        "scene: change to 8, fade 0.5 s",
        "cards: quest map opened on large area 11, tab 0",
        "server: game server stopped",
        "cards: drag the front card down",
        "SE_CARD_SLIDE.wav",
        "cards: drag icon of Forest Sage shown, opacity 200",
        "cards: the system cancels the touch",
        "cards: drag icon removed, nothing dropped",
        "host: done",
    };
    expectInOrder(out, lines);
    // The second link press came 0.2 s after the first: one tooltip only.
    const size_t first = out.find("cards: detail tooltip");
    // The search starts one character after the first tooltip, so that it does not find the same
    // one again.
    EXPECT_EQ(out.find("cards: detail tooltip", first + 1), std::string::npos);
}

// Without a server the play says so and fails, leaving the rest of the road unplayed.
TEST(HostTrace, ServerThatCannotStartFailsThePlay) {
    Sandbox box;
    int status = 0;
    // Played through runHost because hostPlay takes no options and would keep the result. The
    // fixtures path names an entry in the test's own sandbox that nothing here has created, so the
    // server has nothing to serve.
    const std::string out = runHost(box.writable(), status, "--server-fixtures " + box.root() + "missing");
    EXPECT_NE(status, 0) << out;
    // The reason has to be printed, and the two absent lines show where the play stopped: before
    // the login, and without reaching the line that closes a complete play.
    EXPECT_NE(out.find("the game server did not start"), std::string::npos) << out;
    EXPECT_EQ(out.find("server: logged in"), std::string::npos) << out;
    EXPECT_EQ(out.find("host: done"), std::string::npos) << out;
}
