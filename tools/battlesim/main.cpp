// battlesim: one battle of a fixture stage, headless on the virtual clock, printing the turn-by-turn
// trace of the scripted play and a summary line.
#include "BattlePlayer.h"
#include "FixtureBattle.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleScene.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "data/kvException.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"

#include "eng/director/Director.h"
#include "eng/storage/FileSettingsBackend.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterMgr.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The defaults named here are written again in BattleSetup and in main's option() calls; a change
// has to reach all of them.
const char* const kHelp =
    "battlesim: plays one battle of a fixture stage headless on the virtual clock and prints what a\n"
    "player would see, turn by turn, then a summary line.\n"
    "\n"
    "  --seed N          the board's deal seed (default 1102); the same seed gives the same battle\n"
    "  --stage S         the stage of tools/gameserver/fixtures/stages.json (default 1104)\n"
    "  --policy P        'first-run' (default): the first swap that makes a run, column by column;\n"
    "                    or a file of drags, one a line: seconds column row toColumn toRow; either\n"
    "                    first taps a card whose skill is ready and uses it when the popup allows\n"
    "  --continue yes|no answer to the continue question when the party falls (default no)\n"
    "  --data DIR        keep the game's files and settings in DIR (made when missing) instead of a\n"
    "                    temporary folder, so that a later run can resume the battle\n"
    "  --quit-in-wave W  end the process abruptly at the second skill turn of wave W, as if it\n"
    "                    were killed, after printing the saved board and monsters (needs --data)\n"
    "  --resume          resume the battle saved in DIR instead of starting the stage afresh\n"
    "  --soak FIRST-LAST plays one battle per seed of the range in this process, the fixture stages\n"
    "                    in turn (or only --stage S), printing one outcome line per battle, then\n"
    "                    replays the first ten seeds (--replay N: the first N) in the same process,\n"
    "                    then prints the outcomes table and the battle speed; fails on a battle that\n"
    "                    does not end (clear or defeat) within the turn bound or replays differently\n"
    "  --trace           with --soak, print every battle's trace before its outcome line\n"
    "  --help            this text\n"
    "\n"
    "No server runs: the battle ends at the zone clear (before the end-of-battle report) or at game\n"
    "over. Summary: outcome, waves cleared, turns, continues, virtual seconds, processor seconds.\n";

// Gives the argument after the first match of the name. The loop stops one short of the end, so a
// name in last place, with no value behind it, yields the fallback.
std::string option(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return fallback;
}

// The wave, the board's kinds, the monsters' HP and counters and the party HP, one line.
void printSaved(kvBattleLayer* b) {
    std::printf("battle state: %s\n", BattlePlayer::stateLine(b).c_str());
}

// Joined from two literals at compile time, so ORV_SOURCE_DIR has to be a string literal.
const char* const kStagesFile = ORV_SOURCE_DIR "/tools/gameserver/fixtures/stages.json";
// A battle that is still going after this many swaps (or the virtual-time cap) counts as stuck.
const int kMaxTurns = 200;
// Virtual seconds, handed to play() for single battles and soaks alike, whereas the turn bound is
// applied by the soak alone.
const double kMaxSeconds = 1800;

// Looks at the last argument too, unlike option(), because a flag has no value behind it.
bool hasFlag(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == name)
            return true;
    return false;
}

// A soak fills in the seed, stage and policy and leaves the rest at these defaults, so its battles
// get no continues and keep no data.
struct BattleSetup {
    long seed = 1102;
    std::string stage = "1104";
    std::string policy = "first-run";
    bool continues = false;
    // Empty means the sandbox's temporary folder.
    std::string dataDir;
    // Counted from 1, as on the command line; 0 means that the battle is not cut short.
    int quitWave = 0;
    // Needs a dataDir to read from, which main checks before it starts the battle.
    bool resume = false;
};

// The summary and the processor time are filled in only when the status stays 0, so callers check
// the status first.
struct BattleRun {
    int status = 0; // 2: the set-up failed
    BattlePlayer::Summary summary;
    double processorSeconds = 0;
};

// One battle on a fresh harness: every singleton is reset before and after, so that battles in one
// process do not see each other. Each trace line goes to `out`.
BattleRun playBattle(const BattleSetup& setup, const std::function<void(const std::string&)>& out) {
    BattleRun run;
    // Declared before the harness and therefore destroyed after it. With a data folder the sandbox
    // is still made, but the paths set below replace its own.
    GameDataSandbox sandbox;
    std::string writable = sandbox.writable();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!setup.dataDir.empty()) {
        // The game's paths are taken as they stand: a relative folder is made absolute first.
        std::error_code ignored;
        const std::string dir = std::filesystem::absolute(setup.dataDir, ignored).string();
        // The sub-paths are joined by plain concatenation, so the slash must be there: /tmp/run
        // and /tmp/run/ both become /tmp/run/.
        const std::string root = dir.back() == '/' ? dir : dir + "/";
        writable = root + "writable/";
        // Folders that already exist are no error, which lets a later run use the same ones.
        std::filesystem::create_directories(writable);
        std::filesystem::create_directories(root + "cache/");
        files->setWritablePath(writable);
        files->setCachePath(root + "cache/");
    }
    files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    files->addPackageSubfolder("data/");
    files->addSearchPath(writable, true);
    // The database is copied afresh for each battle, also into a kept folder. Without the
    // overwrite option the copy would fail on a second run there.
    std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), writable + "gamedata.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    AppHarness h;
    // With a data folder the settings go to a file and outlast the process. The resume check below
    // reads SaveBattleStage from them.
    if (!setup.dataDir.empty())
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::FileSettingsBackend>("settings.json"));
    FixtureBattle::Party party;
    // The source points to a local object, so each return from here on first sets it back to null.
    // A new return must do the same, or the pointer would outlive the party.
    kvPuzzleFieldLayer::setDefaultPartySource(&party);
    h.fitDesignBox();
    kvSceneChangeMgr::instance()->startFirstScene();
    h.step();
    FixtureBattle::heroPastTutorial();

    if (setup.resume) {
        // The title's restart road: the saved stage record, then the battle scene. Without one the
        // stage set-up would ask the server, which does not run here.
        bool saved = eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0) != 0;
        // The stage record is read only when the settings name a saved stage. An exception or a
        // current area of 0 counts as no saved battle.
        try {
            saved = saved && kvUserStatus::Instance()->setCurrentSAreaInfo("", "", 0) &&
                    kvUserStatus::Instance()->currentSArea != 0;
        } catch (kvException) {
            saved = false;
        }
        if (!saved) {
            std::fputs("battlesim: no saved battle to resume\n", stderr);
            kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
            run.status = 2;
            return run;
        }
    } else {
        // start() runs only when stage() has found the id and filled in the record; a failure of
        // either ends with the same message and status.
        SAreaInfo stage;
        if (!FixtureBattle::stage(kStagesFile, setup.stage, stage) || !FixtureBattle::start(stage)) {
            std::fprintf(stderr, "battlesim: no fixture stage %s\n", setup.stage.c_str());
            kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
            run.status = 2;
            return run;
        }
    }
    // Seeded before the battle scene is made, so that the same seed gives the same deal.
    BattlePlayer::seedBoard(setup.seed, 11, 2);
    // Taken after the set-up, so the processor time covers the scene change and the battle but not
    // the copying and loading above.
    const double cpu0 = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
    h.step();
    // Frame zero of the trace: the time stamps count from here.
    const long long start = h.framesRun();
    // The player acts through these three calls: step a frame, drag, tap. The lambdas hold the
    // harness and the trace sink by reference, and both outlive the player.
    BattlePlayer player(
        {[&h] { h.step(); }, [&h](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
         [&h](const eng::Point& p) { h.tap(p); }},
        [&h, start, &out](const std::string& line) {
            char stamp[32];
            // Frames become seconds at 60 a second: 90 frames after the start are printed as
            // 1.500. The stamp depends on the frame count and not on the machine's speed, so
            // traces can be compared.
            std::snprintf(stamp, sizeof stamp, "[%7.3f] ", static_cast<double>(h.framesRun() - start) / 60.0);
            out(stamp + line);
        });
    // A policy other than the literal first-run is taken as the path of a drag file.
    if (setup.policy != "first-run") {
        std::vector<BattlePlayer::Drag> drags;
        if (!BattlePlayer::readDrags(setup.policy, drags)) {
            std::fprintf(stderr, "battlesim: the drag file %s could not be read\n", setup.policy.c_str());
            kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
            run.status = 2;
            return run;
        }
        player.setScript(std::move(drags));
    }
    // Yes queues ten affirmative answers; no leaves the list empty.
    player.setContinueAnswers(std::vector<bool>(setup.continues ? 10 : 0, true));
    player.setStopState(kvBattleFSM::kAllClear);
    // Looks the battle up anew at each call instead of keeping a pointer, and gives null while
    // another kind of scene is running.
    auto battle = [] {
        auto* scene = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getBattleLayer() : nullptr;
    };
    bool shown = false; // the resumed battle's state printed
    if (setup.quitWave > 0) {
        // Taken by value: the check runs long after this block has ended.
        const int quitWave = setup.quitWave;
        // The option counts waves from 1 and the battle from 0, so wave 2 is index 1. The turn
        // count of at least 1 lets the wave's first skill turn pass.
        player.setStopWhen([&battle, quitWave] {
            kvBattleLayer* b = battle();
            if (!b || b->getWaveIndex() != quitWave - 1 || !b->isWavePlaced() || b->getStageTurns() < 1 ||
                kvBattleFSM::sharedInstance()->currentState() != kvBattleFSM::kSkillTurn)
                return false;
            // Killed once the wave's records are on the disk (earlier, the wave before comes back).
            kvBattleRecoverMgr::sharedInstance()->finishSaves();
            printSaved(b);
            // _Exit does not flush the stdio buffers, so without this the saved state could be
            // lost when the output goes to a pipe or a file.
            std::fflush(stdout);
            // Status 3 sets this planned end apart from the 0, 1 and 2 that main returns.
            std::_Exit(3); // no clean-up runs: what is on disk is what a killed process leaves
        });
    } else if (setup.resume) {
        // What the resumed battle shows once its wave stands and its board is back.
        player.setStopWhen([&] {
            kvBattleLayer* b = battle();
            // Waits for the board as well as the wave, since a line printed during the restoring
            // would show a half-filled state. The flag keeps it to one line.
            if (!shown && b && b->isWavePlaced() && !b->isRestoringBoard()) {
                printSaved(b);
                shown = true;
            }
            // The hook only watches here: false lets the battle go on.
            return false;
        });
    }
    run.summary = player.play(kMaxSeconds);
    run.processorSeconds = static_cast<double>(std::clock()) / CLOCKS_PER_SEC - cpu0;
    // Leaves the battle while the party source is still set, and runs two frames before the source
    // is taken away.
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
    h.step(2);
    kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
    return run;
}

// The fixture stages in the file's order, or none when it cannot be read.
std::vector<std::string> fixtureStages() {
    std::ifstream in(kStagesFile);
    Json::Value root;
    std::string errors;
    std::vector<std::string> ids;
    // A missing file, broken JSON or a root that is no object leaves the list empty, which soak()
    // reports as an error. The stage ids are the root's member names.
    if (in && Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors) && root.isObject())
        ids = root.getMemberNames();
    return ids;
}

// Each battle falls into exactly one of cleared, lost and failed, so the three add up to battles.
struct StageTally {
    int battles = 0, cleared = 0, lost = 0, failed = 0;
    int minTurns = 0, maxTurns = 0;
    long long turns = 0;
    void add(const BattlePlayer::Summary& s, bool ok) {
        // The first battle sets both bounds, as a minimum starting from 0 would stay 0. This has
        // to happen before battles is counted up.
        minTurns = battles == 0 ? s.turns : std::min(minTurns, s.turns);
        maxTurns = battles == 0 ? s.turns : std::max(maxTurns, s.turns);
        ++battles;
        turns += s.turns;
        // Tested first, so a battle that was cleared but took more turns than the bound counts as
        // failed.
        if (!ok)
            ++failed;
        else if (s.outcome == BattlePlayer::Outcome::Cleared)
            ++cleared;
        else
            ++lost;
    }
    void print(const char* name) const {
        // The column widths match those of the heading in soak(); change them together. An empty
        // tally prints a mean of 0.0 instead of dividing by zero.
        std::printf("%-8s %8d %8d %6d %7d %6d %7.1f %6d\n", name, battles, cleared, lost, failed, minTurns,
                    battles ? static_cast<double>(turns) / battles : 0.0, maxTurns);
    }
};

// Many seeded battles in one process: no battle may crash, leak, run past the bound or replay
// differently from its first run.
int soak(const std::string& range, const std::string& onlyStage, const std::string& policy, bool trace,
         long replays) {
    long first = 0, last = -1;
    char dash = 0;
    std::istringstream in(range);
    // 1-50 reads as 1, a dash and 50. A range that runs backwards is refused; a single seed is
    // written as 7-7.
    if (!(in >> first >> dash >> last) || dash != '-' || first > last) {
        std::fprintf(stderr, "battlesim: --soak needs a range FIRST-LAST, not %s\n", range.c_str());
        return 2;
    }
    const std::vector<std::string> stages = onlyStage.empty() ? fixtureStages() : std::vector{onlyStage};
    if (stages.empty()) {
        std::fprintf(stderr, "battlesim: no fixture stages in %s\n", kStagesFile);
        return 2;
    }
    auto setupFor = [&](long seed) {
        BattleSetup setup;
        setup.seed = seed;
        // The stage depends on the seed alone, so a replay meets the same one. With three stages,
        // seeds 1 and 4 get index 0. Adding the size keeps the index from going negative: seed 0
        // gives -1 + 3 = 2.
        setup.stage = stages[static_cast<std::size_t>((seed - 1) % static_cast<long>(stages.size()) +
                                                      static_cast<long>(stages.size())) %
                             stages.size()];
        setup.policy = policy;
        return setup;
    };
    // A defeat is a proper end too; what fails is a battle with another outcome or with more than
    // 200 turns.
    auto ended = [](const BattlePlayer::Summary& s) {
        return (s.outcome == BattlePlayer::Outcome::Cleared ||
                s.outcome == BattlePlayer::Outcome::GameOver) &&
               s.turns <= kMaxTurns;
    };
    // Held within the range: seeds 1-5 with ten replays give 5, and a negative number gives 0.
    const long replayed = std::max(0L, std::min(last - first + 1, replays));
    std::vector<std::string> firstTraces;
    std::map<std::string, StageTally> tallies;
    StageTally total;
    int failures = 0;
    double processor = 0;
    const auto wall0 = std::chrono::steady_clock::now();
    for (long seed = first; seed <= last; ++seed) {
        const BattleSetup setup = setupFor(seed);
        std::string lines;
        // The trace is collected whether or not it is printed, because the replays are compared
        // with it.
        const BattleRun run = playBattle(setup, [&](const std::string& line) {
            lines += line + "\n";
            if (trace)
                std::printf("%s\n", line.c_str());
        });
        // A failed set-up, such as an unknown stage or an unreadable drag file, ends the whole
        // soak with its status.
        if (run.status != 0)
            return run.status;
        // Only the seeds to be replayed keep their trace, so memory does not grow with the range.
        // The position in the list is seed - first, the index used by the replay loop.
        if (seed - first < replayed)
            firstTraces.push_back(lines);
        const BattlePlayer::Summary& s = run.summary;
        const bool ok = ended(s);
        failures += ok ? 0 : 1;
        processor += run.processorSeconds;
        tallies[setup.stage].add(s, ok);
        total.add(s, ok);
        std::printf("battle seed %ld stage %s: %s, waves %d, turns %d, virtual seconds %.3f%s\n", seed,
                    setup.stage.c_str(), BattlePlayer::outcomeName(s.outcome), s.waves, s.turns, s.seconds,
                    ok ? "" : " (did not end within the bound)");
        // Lets a reader follow a long soak line by line even when the output is redirected.
        std::fflush(stdout);
    }
    // Taken before the replays, so the speed below covers the first runs alone. It includes their
    // set-up, which the processor seconds leave out.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    // The same seeds again, after every other battle ran in this process: identical traces.
    int differing = 0;
    for (long i = 0; i < replayed; ++i) {
        std::string lines;
        // Only the trace counts here; the result is dropped and the tallies stay as they are. As
        // the lines carry time stamps, an event a frame later also shows as a difference.
        playBattle(setupFor(first + i), [&](const std::string& line) { lines += line + "\n"; });
        if (lines != firstTraces[static_cast<std::size_t>(i)]) {
            ++differing;
            std::printf("replay of seed %ld differs from its first run\n", first + i);
        }
    }
    if (replayed > 0)
        std::printf("replay of seeds %ld-%ld: %s\n", first, first + replayed - 1,
                    differing ? "traces differ" : "identical traces");

    std::printf("\n%-8s %8s %8s %6s %7s %6s %7s %6s\n", "stage", "battles", "cleared", "lost", "failed",
                "turns", "mean", "max");
    // The map is sorted by stage id as text, so the rows do not depend on the order of the
    // battles.
    for (const auto& [stage, tally] : tallies)
        tally.print(stage.c_str());
    total.print("all");
    std::printf("turn bound %d, virtual seconds bound %.0f\n", kMaxTurns, kMaxSeconds);
    std::printf("speed: %d battles in %.2f s wall (%.2f battles per second), %.2f processor seconds in "
                "battle\n",
                total.battles, wall, wall > 0 ? total.battles / wall : 0.0, processor);
    // 0 needs both: each battle ended within the bounds and each replay matched.
    return failures == 0 && differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Help is looked for before anything else, so it wins over the other options wherever it
    // stands.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    const std::string policy = option(argc, argv, "--policy", "first-run");
    const std::string soakRange = option(argc, argv, "--soak", "");
    // A soak takes over here, and the options read further down have no effect on it. Its stage
    // falls back to empty, meaning the fixture stages in turn, and not to 1104.
    if (!soakRange.empty())
        return soak(soakRange, option(argc, argv, "--stage", ""), policy, hasFlag(argc, argv, "--trace"),
                    std::strtol(option(argc, argv, "--replay", "10").c_str(), nullptr, 10));

    BattleSetup setup;
    // strtol gives 0 for text that is no number, so such a seed plays as seed 0.
    setup.seed = std::strtol(option(argc, argv, "--seed", "1102").c_str(), nullptr, 10);
    setup.stage = option(argc, argv, "--stage", "1104");
    setup.policy = policy;
    // Anything but a plain yes counts as no.
    setup.continues = option(argc, argv, "--continue", "no") == "yes";
    setup.dataDir = option(argc, argv, "--data", "");
    setup.quitWave = std::atoi(option(argc, argv, "--quit-in-wave", "0").c_str());
    setup.resume = hasFlag(argc, argv, "--resume");
    // In a temporary folder there would be nothing to resume and nothing left for a later run, so
    // this is refused before a battle starts.
    if ((setup.quitWave > 0 || setup.resume) && setup.dataDir.empty()) {
        std::fputs("battlesim: --quit-in-wave and --resume need --data\n", stderr);
        return 2;
    }
    const BattleRun run =
        playBattle(setup, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    if (run.status != 0)
        return run.status;
    const BattlePlayer::Summary& s = run.summary;
    std::printf("summary: outcome %s, waves %d, turns %d, continues %d, virtual seconds %.3f, processor "
                "seconds %.3f\n",
                BattlePlayer::outcomeName(s.outcome), s.waves, s.turns, s.continues, s.seconds,
                run.processorSeconds);
    // A defeat is a regular end and gives 0; 1 is kept for a battle that got stuck, and 2 for
    // wrong options or a failed set-up.
    return s.outcome == BattlePlayer::Outcome::Stuck ? 1 : 0;
}
