#include "BattleRoad.h"

#include "BattlePlayer.h"
#include "HostInput.h"

#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
void say(const std::string& text) {
    eng::Log::emit("battle", text);
}

// One drag a line: virtual seconds, then the cell and its neighbour; '#' starts a comment.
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
} // namespace

bool BattleRoad::play() {
    BattlePlayer::seedBoard(options_.seed, 11, 2);
    BattlePlayer::Hands hands{[] { HostInput::frame(); },
                              [this](const eng::Point& from, const eng::Point& to) {
                                  const eng::Point half((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f);
                                  input_.drag(from, {half, to});
                              },
                              [this](const eng::Point& p) { input_.tap(p); }};
    BattlePlayer player(hands, say);
    if (options_.policy != "first-run") {
        std::vector<BattlePlayer::Drag> drags;
        if (!readDrags(options_.policy, drags)) {
            say("the drag file could not be read: " + options_.policy);
            return false;
        }
        player.setScript(std::move(drags));
    }
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
    const BattlePlayer::Summary s = player.play(options_.maxSeconds);
    char line[160];
    std::snprintf(line, sizeof line, "outcome %s, waves %d, turns %d, continues %d, virtual seconds %.3f",
                  BattlePlayer::outcomeName(s.outcome), s.waves, s.turns, s.continues, s.seconds);
    say(line);
    return s.outcome == BattlePlayer::Outcome::Cleared && s.sceneAfter == SCENE_RESULT;
}
