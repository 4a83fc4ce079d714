#include "BattleRoad.h"

#include "BattleTurnDriver.h"
#include "HostInput.h"

#include "framework/kvCCBIScene.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"

namespace {
void say(const std::string& text) {
    eng::Log::emit("battle", text);
}
} // namespace

bool BattleRoad::play() {
    auto* scene = new kvCCBIScene();
    scene->init();
    scene->autorelease();
    eng::Director::instance()->replaceScene(scene);
    HostInput::frame();
    say("battle screen shown: the first wave of the stage");
    BattleTurnDriver::Hands hands{[] { HostInput::frame(); },
                                  [this](const eng::Point& from, const eng::Point& to) {
                                      const eng::Point half((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f);
                                      input_.drag(from, {half, to});
                                  }};
    BattleTurnDriver driver(hands, say);
    BattleTurnDriver::seedBoard(1102, 11, 2);
    // The party of the player state: the current deck and the helper, if any.
    if (!driver.build(scene, nullptr, 0)) {
        say("the wave could not be set up");
        return false;
    }
    const BattleTurnDriver::Result result = driver.fight(30);
    driver.tearDown();
    if (!result.cleared)
        say(result.partyDown ? "the battle was lost" : "the wave was not cleared");
    return result.cleared;
}
