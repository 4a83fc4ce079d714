#include "HostRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

// The text after the first occurrence of the prefix up to the end of its line.
std::string rest(const std::string& out, const std::string& prefix) {
    const std::size_t at = out.find(prefix);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + prefix.size();
    return out.substr(from, out.find('\n', from) - from);
}

// The virtual time of the first line whose text starts with the prefix; -1 when none does.
double timeOf(const std::vector<TimedLine>& lines, const std::string& prefix) {
    for (const TimedLine& l : lines)
        if (l.text.rfind(prefix, 0) == 0)
            return l.at;
    return -1;
}

} // namespace

// The battle of the play is killed in its second wave; the next start on the same device folder
// signs in, the home screen asks about the saved battle, and yes brings back the wave as it was
// (board, monsters, party HP, gold), played on to the same totals as an unbroken battle.
TEST(BattleRoadTrace, AKilledBattleIsResumedAtTheNextStartAsItWasLeft) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "battle: the process is killed in wave 2: ",
        "battle: the next start on the same device folder: 16 resume files, SaveBattleStage 1104",
        "battle: configuration checked",
        "title: title shown: game id 1001",
        "scene: change to 5",
        "popup: title \"Unfinished battle\", contents \"Resume the battle you left?\"",
        "battle: tap YES",
        "scene: show kvBattleScene",
        "battle: wave 2 of 3 begins",
        "battle: the saved battle is back: ",
        "battle: stage cleared in 5 turns, gold 102, runes 1",
        "battle: outcome cleared, waves 3, turns 5, continues 0",
        "server: stage 1104 cleared",
    };
    expectInOrder(out, lines);
    const std::string killed = rest(out, "battle: the process is killed in wave 2: ");
    EXPECT_EQ(killed.substr(0, killed.find(';')), rest(out, "battle: the saved battle is back: "));
    EXPECT_NE(killed.find("monsters 50/3 0/4, party HP 1750, gold 37"), std::string::npos) << killed;
}

// In the third wave the phone goes to the background for two seconds, comes back and gets a
// low-memory warning: the music pauses and resumes, the caches are purged and the battle stands.
TEST(BattleRoadTrace, BackgroundForegroundAndLowMemoryLeaveTheBattleAsItWas) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "battle: the phone goes to the background: wave 3, ",
        "pauseBackgroundMusic",
        "app: background",
        "battle: in the background: director paused, frames stopped",
        "battle: after 2 s in the background: nothing moved",
        "app: foreground",
        "resumeBackgroundMusic",
        "battle: back in the foreground: director running, frames drawn",
        "app: memory warning",
        "battle: low-memory warning: textures 68 -> 0, sprite frames 0 -> 0, SaveBattleStage 1104",
        "battle: the battle goes on unchanged",
        "battle: wave 3 cleared",
    };
    expectInOrder(out, lines);
    const std::vector<TimedLine> timed = timedLines(out);
    const double away = timeOf(timed, "battle: the phone goes to the background");
    ASSERT_GE(away, 0);
    EXPECT_NEAR(timeOf(timed, "battle: after 2 s in the background") - away, 2.0, 0.0015);
}

// The stage is a first clear: the result screen shows the first-clear popup with its reward before
// the gold and the rank-up.
TEST(BattleRoadTrace, TheResultScreenShowsTheFirstClearReward) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "scene: change to 40",
        "result: first clear: Voz5 received",
        "play: first-clear popup: \"Voz5 received\"",
        "play: tap first-clear OK",
        "result: level-up reward: Deck cost +22 up | Deck cost now 60",
        "server: result: gold 200, rank 2, experience 1650 (+120), runes 0, first clear 1, friend points 10",
    };
    expectInOrder(out, lines);
}

// A stage too hard for the deck: the game-over popup offers a paid continue, stop refuses it, the
// lost battle is reported, its files go, and the defeat overlay leads back to the quest map.
TEST(BattleRoadTrace, ALostBattleRefusesTheContinueAndGoesBackToTheQuestMap) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "defeat: stage 1105 started: 1 wave, a monster of 90000 HP hitting for 800; resume files still "
        "there, "
        "SaveBattleStage 1105",
        "popup: open 11 POPUP_GAMEOVER.ccbi",
        "battle: the party has fallen: continue?",
        "battle: popup 11: \"Your party has fallen\", \"Continue for 5 Voz?\", held \"250 Voz\"",
        "battle: answer: stop",
        "playBackgroundMusic sounds/BGM_LOST.mp3 once",
        "battle: game over",
        "defeat: report: quest quest_play_done 1105 Lose (is_cleared 0, play_time ",
        "defeat: report: quest quest_loss 1105 2 (play_time ",
        "defeat: defeat overlay: \"Summon\", \"Strengthen cards\", \"Organise the deck\", \"Quest map\"",
        "defeat: resume files gone, SaveBattleStage 0, helper none",
        "defeat: tap the quest map button",
        "scene: change to 8",
        "defeat: scene 8",
        "host: done",
    };
    expectInOrder(out, lines);
    // Counted from the stage start on the virtual clock.
    const std::string time = rest(out, "defeat: report: quest quest_loss 1105 2 (play_time ");
    const long seconds = std::strtol(time.c_str(), nullptr, 10);
    EXPECT_GE(seconds, 0) << time;
    EXPECT_LE(seconds, 60) << time;
}
