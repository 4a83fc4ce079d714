/*
 * Drives one battle to a defeat through the game's own scenes and buttons and logs what shows on
 * the way under the "defeat" tag. play() loads and starts the fixture stage, lets BattlePlayer
 * fight it, then reads the analytics events, the overlay's texts and the leftover resume state
 * before it taps back to the map. The order matters: the event count is taken before the battle,
 * and the overlay is read while the battle scene still exists. The free functions just turn nodes
 * and files into text for the log.
 */
#include "LostBattleRoad.h"
#include "HostTouch.h"

#include "BattlePlayer.h"
#include "FixtureBattle.h"
#include "HostAnalyticsSdk.h"
#include "HostInput.h"

#include "battle/kvBattleGameOverLinkLayer.h"
#include "battle/kvBattleLayer.h"
#include "data/SAreaInfoFile.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

const char* const kStage = "1105";

void say(const std::string& text) {
    eng::Log::emit("defeat", text);
}

// The texts of the overlay's labels, in layout order.
void collectTexts(const eng::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const eng::TextLabel*>(node); label && !label->getString().empty())
        out.push_back("\"" + label->getString() + "\"");
    for (const eng::Node* child : node->getChildren())
        collectTexts(child, out);
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string resumeFiles() {
    std::error_code listed;
    // The error_code overload reports a failure instead of throwing. A folder that cannot be
    // examined therefore counts as "still there", and "gone" is printed just for a folder that
    // exists and is empty.
    const bool empty = std::filesystem::is_empty(getRecoverDirPath(), listed);
    return std::string("resume files ") + (empty && !listed ? "gone" : "still there") + ", SaveBattleStage " +
           std::to_string(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0));
}

} // namespace

bool LostBattleRoad::play() {
    SAreaInfo stage;
    // The order of the two calls matters: stage() fills the struct that start() then uses, and a
    // failed load skips the start.
    if (!FixtureBattle::stage(fixtures_ + "/stages.json", kStage, stage) || !FixtureBattle::start(stage)) {
        say(std::string("no fixture stage ") + kStage);
        return false;
    }
    say(std::string("stage ") + kStage + " started: " + std::to_string(stage.waveCount) +
        " wave, a monster of " + std::to_string(stage.waves[0].monsters[0].HP) + " HP hitting for " +
        std::to_string(stage.waves[0].monsters[0].Attack) + "; " + resumeFiles());
    // Events logged before this battle stay out of the report: with 12 events here and 15
    // afterwards, the loop below looks at indices 12, 13 and 14.
    const std::size_t reported = host::HostAnalyticsSdk::instance().events().size();

    BattlePlayer::seedBoard(1105, 11, 2);
    const BattlePlayer::Hands hands = input_.battleHands();
    BattlePlayer player(hands, [](const std::string& line) { eng::Log::emit("battle", line); });
    // One answer, a refusal. The GameOver outcome demanded below depends on it.
    player.setContinueAnswers({false});
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
    const BattlePlayer::Summary s = player.play(600);
    if (s.outcome != BattlePlayer::Outcome::GameOver) {
        say(std::string("the battle was not lost: ") + BattlePlayer::outcomeName(s.outcome));
        return false;
    }

    // The analytics report of the lost battle (the quest's start and skill events left out).
    const auto& events = host::HostAnalyticsSdk::instance().events();
    for (std::size_t i = reported; i < events.size(); ++i) {
        const host::HostAnalyticsSdk::Event& e = events[i];
        if (e.op != "event" || (e.p2 != "Lose" && e.name != "quest_loss"))
            continue;
        std::string values;
        for (const auto& [key, value] : e.values)
            values += (values.empty() ? "" : ", ") + key + " " + std::to_string(value);
        say("report: " + e.category + " " + e.name + " " + e.p1 + " " + e.p2 +
            (values.empty() ? "" : " (" + values + ")"));
    }

    kvBattleLayer* battle = BattlePlayer::runningBattle();
    // A missing battle, a missing overlay and an overlay of another type all end up as null here,
    // so one check and one message cover them.
    auto* overlay = battle ? dynamic_cast<kvBattleGameOverLinkLayer*>(battle->getGameOverOverlay()) : nullptr;
    if (!overlay || !overlay->isVisible()) {
        say("no defeat overlay");
        return false;
    }
    HostInput::frames(1.0); // "GAMEOVER_GUIDE"
    std::vector<std::string> texts;
    collectTexts(overlay, texts);
    say("defeat overlay: " + join(texts));
    // The same helper text was logged at the start of the battle, so the two lines show what the
    // defeat did to the files and the setting.
    say(resumeFiles() + ", helper " + (kvUserHelperMgr::Instance()->getHelper() ? "still chosen" : "none"));
    eng::MenuItem* back = overlay->getButton(3);
    if (!back) {
        say("no way back to the quest map");
        return false;
    }
    say("tap the quest map button");
    if (!HostTouch(input_).tap(back, "the defeat overlay's quest map button"))
        return false;
    if (!HostInput::framesUntil(
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() != SCENE_BATTLE; }, 1.0)) {
        say("the battle screen stayed");
        return false;
    }
    HostInput::frames(0.5);
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()) + ", quest map tab " +
        std::to_string(kvMoveAreaLayer::mLastAreaType));
    return true;
}
