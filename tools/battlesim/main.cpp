// battlesim: one battle of a fixture stage, headless on the virtual clock, printing the turn-by-turn
// trace of the scripted play and a summary line.
#include "BattlePlayer.h"
#include "FixtureBattle.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleScene.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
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

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    "  --help            this text\n"
    "\n"
    "No server runs: the battle ends at the zone clear (before the end-of-battle report) or at game\n"
    "over. Summary: outcome, waves cleared, turns, continues, virtual seconds, processor seconds.\n";

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return fallback;
}

bool readDrags(const std::string& path, std::vector<BattlePlayer::Drag>& out) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        BattlePlayer::Drag d;
        if (!(fields >> d.at >> d.column >> d.row >> d.toColumn >> d.toRow))
            return false;
        out.push_back(d);
    }
    return true;
}

// The wave, the board's kinds, the monsters' HP and counters and the party HP, one line.
void printSaved(kvBattleLayer* b) {
    std::string board;
    for (int kind : kvPuzzleGame::sharedInstance()->rules().kinds())
        board += std::to_string(kind);
    std::string monsters;
    for (const MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters())
        monsters += (monsters.empty() ? "" : " ") + std::to_string(m->getCurrentHp()) + "/" +
                    std::to_string(m->getTurn());
    std::printf("battle state: wave %d, board %s, monsters %s, party HP %lu, gold %lu\n",
                b->getWaveIndex() + 1, board.c_str(), monsters.c_str(), b->getPartyHp(), b->goldGained());
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    const long seed = std::strtol(option(argc, argv, "--seed", "1102").c_str(), nullptr, 10);
    const std::string stageId = option(argc, argv, "--stage", "1104");
    const std::string policy = option(argc, argv, "--policy", "first-run");
    const bool continues = option(argc, argv, "--continue", "no") == "yes";

    const std::string dataDir = option(argc, argv, "--data", "");
    const int quitWave = std::atoi(option(argc, argv, "--quit-in-wave", "0").c_str());
    bool resume = false;
    for (int i = 1; i < argc; ++i)
        resume = resume || std::string(argv[i]) == "--resume";
    if ((quitWave > 0 || resume) && dataDir.empty()) {
        std::fputs("battlesim: --quit-in-wave and --resume need --data\n", stderr);
        return 2;
    }

    GameDataSandbox sandbox;
    std::string writable = sandbox.writable();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!dataDir.empty()) {
        const std::string root = dataDir.back() == '/' ? dataDir : dataDir + "/";
        writable = root + "writable/";
        std::filesystem::create_directories(writable);
        std::filesystem::create_directories(root + "cache/");
        files->setWritablePath(writable);
        files->setCachePath(root + "cache/");
    }
    files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    files->addPackageSubfolder("data/");
    files->addSearchPath(writable, true);
    std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), writable + "gamedata.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    AppHarness h;
    if (!dataDir.empty())
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::FileSettingsBackend>("settings.json"));
    FixtureBattle::Party party;
    kvPuzzleFieldLayer::setDefaultPartySource(&party);
    h.fitDesignBox();
    kvSceneChangeMgr::instance()->startFirstScene();
    h.step();

    if (resume) {
        // The title's restart road: the saved stage record, then the battle scene.
        if (!kvUserStatus::Instance()->setCurrentSAreaInfo("", "", 0) ||
            kvUserStatus::Instance()->currentSArea == 0) {
            std::fputs("battlesim: no saved battle to resume\n", stderr);
            return 2;
        }
    } else {
        SAreaInfo stage;
        if (!FixtureBattle::stage(ORV_SOURCE_DIR "/tools/gameserver/fixtures/stages.json", stageId, stage) ||
            !FixtureBattle::start(stage)) {
            std::fprintf(stderr, "battlesim: no fixture stage %s\n", stageId.c_str());
            return 2;
        }
    }
    BattlePlayer::seedBoard(seed, 11, 2);
    const double cpu0 = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
    h.step();
    const long long start = h.framesRun();
    BattlePlayer player(
        {[&h] { h.step(); }, [&h](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
         [&h](const eng::Point& p) { h.tap(p); }},
        [&h, start](const std::string& line) {
            std::printf("[%7.3f] %s\n", static_cast<double>(h.framesRun() - start) / 60.0, line.c_str());
        });
    if (policy != "first-run") {
        std::vector<BattlePlayer::Drag> drags;
        if (!readDrags(policy, drags)) {
            std::fprintf(stderr, "battlesim: the drag file %s could not be read\n", policy.c_str());
            return 2;
        }
        player.setScript(std::move(drags));
    }
    player.setContinueAnswers(std::vector<bool>(continues ? 10 : 0, true));
    player.setStopState(kvBattleFSM::kAllClear);
    auto battle = [] {
        auto* scene = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getBattleLayer() : nullptr;
    };
    bool shown = false; // the resumed battle's state printed
    if (quitWave > 0) {
        player.setStopWhen([&] {
            kvBattleLayer* b = battle();
            if (!b || b->getWaveIndex() != quitWave - 1 || !b->isWavePlaced() || b->getStageTurns() < 1 ||
                kvBattleFSM::sharedInstance()->currentState() != kvBattleFSM::kSkillTurn)
                return false;
            printSaved(b);
            std::fflush(stdout);
            std::_Exit(3); // no clean-up runs: what is on disk is what a killed process leaves
        });
    } else if (resume) {
        // What the resumed battle shows once its wave stands and its board is back.
        player.setStopWhen([&] {
            kvBattleLayer* b = battle();
            if (!shown && b && b->isWavePlaced() && !b->isRestoringBoard()) {
                printSaved(b);
                shown = true;
            }
            return false;
        });
    }
    const BattlePlayer::Summary s = player.play(1800);
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC - cpu0;
    std::printf("summary: outcome %s, waves %d, turns %d, continues %d, virtual seconds %.3f, processor "
                "seconds %.3f\n",
                BattlePlayer::outcomeName(s.outcome), s.waves, s.turns, s.continues, s.seconds, cpu);
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
    h.step(2);
    kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
    return s.outcome == BattlePlayer::Outcome::Stuck ? 1 : 0;
}
