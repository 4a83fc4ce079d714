/*
 * Runs one stage battle from the scene change to its outcome, with a process kill and a trip to
 * the background on the way. play() seeds the board, lets KilledBattleRoad take the first part
 * when a kill applies, then gives the rest to a second BattlePlayer that counts on from it. The
 * background trip hangs on that player's per-frame test, so it starts inside player.play(). Battle
 * states are compared as stateLine() text.
 */
#include "BattleRoad.h"

#include "BattlePlayer.h"
#include "HostActivity.h"
#include "HostInput.h"
#include "KilledBattleRoad.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <cstdio>

namespace {
void say(const std::string& text) {
    eng::Log::emit("battle", text);
}

// The skill turn with the board open for a swap.
bool boardOpen(kvBattleLayer* battle) {
    // The order of the tests matters: CanUseInstance() is asked before sharedInstance() reaches
    // for the machine.
    if (!battle || !battle->isWavePlaced() || !kvBattleFSM::CanUseInstance() ||
        kvBattleFSM::sharedInstance()->currentState() != kvBattleFSM::kSkillTurn)
        return false;
    auto* field = dynamic_cast<kvPuzzleFieldLayer*>(battle->getBattleChildNode(kvBattleLayer::kPuzzleLayer));
    kvBoardLayer* board = field ? field->getBoard() : nullptr;
    return board && board->isTouchEnabled() && !kvPuzzleGame::sharedInstance()->busy();
}
} // namespace

bool BattleRoad::interrupt() {
    kvBattleLayer* battle = BattlePlayer::runningBattle();
    if (!battle)
        return false;
    eng::Director* director = eng::Director::instance();
    eng::Application* app = eng::Application::instance();
    host::HostActivity& activity = host::HostActivity::instance();
    // Both later comparisons use this text, so what counts as a change is what stateLine() prints.
    const std::string before = BattlePlayer::stateLine(battle);
    say("the phone goes to the background: " + before);
    // The activity pauses (the music with it), then its surface does.
    activity.pause();
    app->applicationDidEnterBackground();
    say(std::string("in the background: director ") + (director->isPaused() ? "paused" : "running") +
        ", frames " + (director->isAnimating() ? "drawn" : "stopped"));
    HostInput::frames(2.0);
    const std::string away = BattlePlayer::stateLine(battle);
    say("after 2 s in the background: " + std::string(away == before ? "nothing moved" : away));
    app->applicationWillEnterForeground();
    activity.resume();
    say(std::string("back in the foreground: director ") + (director->isPaused() ? "paused" : "running") +
        ", frames " + (director->isAnimating() ? "drawn" : "stopped"));
    HostInput::frame();
    // The platform's low-memory callback purges the caches, then runs the game's warning hook.
    const std::size_t textures = eng::TextureCache::getInstance()->count();
    const std::size_t frames = eng::SpriteFrameCache::getInstance()->count();
    activity.lowMemory();
    say("low-memory warning: textures " + std::to_string(textures) + " -> " +
        std::to_string(eng::TextureCache::getInstance()->count()) + ", sprite frames " +
        std::to_string(frames) + " -> " + std::to_string(eng::SpriteFrameCache::getInstance()->count()) +
        ", SaveBattleStage " +
        std::to_string(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0)));
    HostInput::frame();
    const std::string after = BattlePlayer::stateLine(battle);
    say("the battle goes on " + std::string(after == before ? "unchanged" : "changed: " + after));
    return after == before;
}

bool BattleRoad::play() {
    BattlePlayer::seedBoard(options_.seed, 11, 2);
    const BattlePlayer::Hands hands = input_.battleHands();
    std::vector<BattlePlayer::Drag> drags;
    if (options_.policy != "first-run" && !BattlePlayer::readDrags(options_.policy, drags)) {
        say("the drag file could not be read: " + options_.policy);
        return false;
    }
    int turnsBefore = 0, wavesBefore = 0;
    double secondsBefore = 0;
    bool resumed = false;
    // A stage of fewer waves is played through.
    if (options_.killWave > 0 && options_.killWave <= kvStageInfoFromNetwork::Instance()->getWaveCount()) {
        KilledBattleRoad killed(input_, say);
        // Each call copies the script into the player, so drags stays whole and the remainder can
        // be cut from it below.
        if (!killed.play(
                options_.killWave, hands, [&drags](BattlePlayer& p) { p.setScript(drags); },
                options_.maxSeconds))
            return false;
        turnsBefore = killed.turns();
        wavesBefore = killed.wavesCleared();
        secondsBefore = killed.seconds();
        resumed = true;
    } else {
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
    }
    // The script skips one drag per turn already made. With five drags, two turns before the kill
    // leave the last three, and seven turns leave none, because the cap stops the start from
    // passing the end. Under first-run the list is empty and stays so.
    BattlePlayer player(hands, say);
    // A resumed battle goes on with the drags the killed one had not made.
    player.setScript(std::vector<BattlePlayer::Drag>(
        drags.begin() + std::min<std::ptrdiff_t>(turnsBefore, static_cast<std::ptrdiff_t>(drags.size())),
        drags.end()));
    // Turns and waves carry over into the summary here; seconds do not, so they are added when the
    // outcome line is printed.
    player.countFrom(turnsBefore, wavesBefore);
    bool interrupted = options_.interruptWave <= 0;
    bool restored = !resumed;
    const int wave = options_.interruptWave;
    // This serves as a per-frame hook, not as a stop test: it returns false on every path. The
    // flags are captured by reference, which holds because player.play() returns before they go
    // out of scope.
    player.setStopWhen([&interrupted, &restored, wave] {
        kvBattleLayer* battle = BattlePlayer::runningBattle();
        if (!restored && battle && battle->isWavePlaced() && !battle->isRestoringBoard()) {
            restored = true;
            say("the saved battle is back: " + BattlePlayer::stateLine(battle));
        }
        // The option counts waves from 1 and the layer from 0, so interruptWave 3 matches index 2.
        // The flag is set before interrupt() runs its frames, which keeps the trip to one.
        if (!interrupted && battle && battle->getWaveIndex() == wave - 1 && boardOpen(battle)) {
            interrupted = true;
            interrupt();
        }
        return false;
    });
    const BattlePlayer::Summary s = player.play(options_.maxSeconds);
    char line[160];
    std::snprintf(line, sizeof line, "outcome %s, waves %d, turns %d, continues %d, virtual seconds %.3f",
                  BattlePlayer::outcomeName(s.outcome), s.waves, s.turns, s.continues,
                  secondsBefore + s.seconds);
    say(line);
    // Clearing the waves is not enough: the battle must also have handed over to the result scene.
    return s.outcome == BattlePlayer::Outcome::Cleared && s.sceneAfter == SCENE_RESULT;
}
