#include "KilledBattleRoad.h"
#include "HostTouch.h"

#include "HostInput.h"
#include "TitleRoad.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPuzzleGame.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileSettingsBackend.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kSettingsFile = "settings.json";

// The store as the game last flushed it, moved to a backend of the caller's choice.
void moveSettings(std::unique_ptr<eng::SettingsBackend> to) {
    eng::Settings* settings = eng::Settings::getInstance();
    settings->flush();
    eng::SettingsBackend::Values values;
    settings->getBackend()->load(values);
    to->save(values);
    settings->setBackend(std::move(to));
}

// The child's report through the pipe: its virtual time at the kill, swaps made, waves cleared and
// the battle's virtual seconds.
struct KillReport {
    std::int64_t nanos = 0;
    int turns = 0;
    int waves = 0;
    double seconds = 0;
};

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string savedFiles() {
    std::error_code ignored;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(getRecoverDirPath(), ignored)) {
        (void)entry;
        ++count;
    }
    return std::to_string(count) + " resume files, SaveBattleStage " +
           std::to_string(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0));
}

} // namespace

bool KilledBattleRoad::play(int wave, const BattlePlayer::Hands& hands,
                            const std::function<void(BattlePlayer&)>& configure, double maxSeconds) {
    // The phone keeps its settings store on disk: what the game flushed outlives the process.
    moveSettings(std::make_unique<eng::FileSettingsBackend>(kSettingsFile));
    int channel[2];
    if (::pipe(channel) != 0) {
        trace_("no pipe for the killed battle");
        return false;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        trace_("the killed battle's process did not start");
        return false;
    }
    if (child == 0) {
        ::close(channel[0]);
        BattlePlayer player(hands, trace_);
        configure(player);
        player.setStopState(kvBattleFSM::kAllClear); // never the end report from this process
        player.setStopWhen([&] {
            kvBattleLayer* b = BattlePlayer::runningBattle();
            if (!b || b->getWaveIndex() != wave - 1 || !b->isWavePlaced() || b->getStageTurns() < 1 ||
                kvBattleFSM::sharedInstance()->currentState() != kvBattleFSM::kSkillTurn ||
                kvPuzzleGame::sharedInstance()->busy())
                return false;
            // The kill comes once the wave's records are on the disk: killed earlier, the battle would
            // resume from the wave before, the last one stored.
            kvBattleRecoverMgr::sharedInstance()->finishSaves();
            trace_("the process is killed in wave " + std::to_string(wave) + ": " +
                   BattlePlayer::stateLine(b) + "; " + savedFiles());
            return true;
        });
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
        const BattlePlayer::Summary s = player.play(maxSeconds);
        KillReport report{eng::Clock::elapsedNanos(), s.turns, s.waves, s.seconds};
        const bool killed = s.outcome == BattlePlayer::Outcome::Stuck && BattlePlayer::runningBattle() &&
                            BattlePlayer::runningBattle()->getWaveIndex() == wave - 1;
        if (!killed)
            trace_("the battle ended before the kill");
        std::fflush(stdout);
        std::fflush(stderr);
        writeAll(channel[1], &report, sizeof report);
        // No clean-up runs: what is on disk is what a killed process leaves.
        std::_Exit(killed ? 0 : 1);
    }
    ::close(channel[1]);
    KillReport report;
    const bool reported = readAll(channel[0], &report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        moveSettings(std::make_unique<eng::MemorySettingsBackend>());
        return false;
    }
    // The next start comes when the killed one stopped.
    if (report.nanos > eng::Clock::elapsedNanos())
        eng::Clock::advance(report.nanos - eng::Clock::elapsedNanos());
    turns_ = report.turns;
    waves_ = report.waves;
    seconds_ = report.seconds;
    return nextStart();
}

bool KilledBattleRoad::nextStart() {
    // A new process on the same device folder: nothing of the game's memory, the store from disk.
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvBattleRecoverMgr::sharedInstance()->ClearData();
    kvStageInfoFromNetwork::Instance()->reset();
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    eng::Settings::getInstance()->setBackend(std::make_unique<eng::FileSettingsBackend>(kSettingsFile));
    trace_("the next start on the same device folder: " + savedFiles());
    // The logo's configuration check, then the title.
    bool configured = false;
    try {
        configured = kvUserStatus::Instance()->processGameConfig();
    } catch (kvException) {
        configured = false;
    }
    trace_(configured ? "configuration checked" : "configuration check refused");
    const bool home = configured && TitleRoad(input_).play();
    // The store goes back to memory, and its file with it.
    moveSettings(std::make_unique<eng::MemorySettingsBackend>());
    std::error_code ignored;
    std::filesystem::remove(eng::FileUtils::getInstance()->getWritablePath() + kSettingsFile, ignored);
    if (!home)
        return false;
    // The home screen's first step asks about the saved battle.
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    if (!HostInput::framesUntil([popups] { return popups->getCurrentPopup() != nullptr; }, 5.0)) {
        trace_("no question about the saved battle");
        return false;
    }
    HostInput::frames(0.3); // the popup's opening
    kvCommonPopupLayer* popup = popups->getCurrentPopup();
    auto text = [](const eng::TextLabel* label) { return label ? "\"" + label->getString() + "\"" : "none"; };
    trace_("popup: " + text(popup->getTitleLabel()) + " " + text(popup->getContentsLabel()));
    eng::MenuItem* yes = popup->getYesButton();
    if (!yes) {
        trace_("the question has no yes");
        return false;
    }
    trace_("tap YES");
    if (!HostTouch(input_).tap(yes, "the resume question's yes"))
        return false;
    if (!HostInput::framesUntil(
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_BATTLE; }, 10.0)) {
        trace_("the saved battle did not start: scene " +
               std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
        return false;
    }
    return true;
}
