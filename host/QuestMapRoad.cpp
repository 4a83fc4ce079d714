#include "QuestMapRoad.h"

#include "HostInput.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <string>

namespace {

constexpr int kStage = 1102;

void say(const std::string& text) {
    eng::Log::emit("quest", text);
}

std::string text(const eng::TextLabel* label) {
    return label ? label->getString() : "";
}

void sayPanel(kvMoveAreaLayer* layer) {
    std::string levels;
    for (int slot = 0; slot < 6; ++slot)
        levels += (slot ? " | " : "") + text(layer->getLevelText(slot));
    say("deck panel: " + text(layer->getText("TXT_AREANAME_GDI")) + " / " +
        text(layer->getText("TXT_SAREANAME_GDI")) + ", deck " +
        std::to_string(kvCharStatus::Instance()->getCurrentDeckIndex() + 1) + ", icons " + levels);
    say("  leader skill \"" + text(layer->getText("TXT_LEADERSKILL_GDI")) + "\", helper skill \"" +
        text(layer->getText("TXT_HLEADERSKILL_GDI")) + "\"");
}

bool fileState(const std::string& path) {
    return GameFiles::isFileExist(path);
}

} // namespace

bool QuestMapRoad::play() {
    // The menu bar's quest button changes to scene 8.
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
    HostInput::frames(0.5);
    kvMoveAreaLayer* layer = kvMoveAreaLayer::getLiveLayer();
    if (!layer) {
        say("the quest map did not open");
        return false;
    }
    say("quest map open");
    kvUserStatus* user = kvUserStatus::Instance();
    user->selectSArea = kStage;
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    for (int i = 0; i < helpers->getHelperCount(); ++i)
        if (helpers->getHelperAt(i)->uniqueId == "3001")
            helpers->setHelper(helpers->getHelperAt(i), true);
    layer->refreshFinalDeckIcon();
    layer->refreshFinalDeckInfo();
    layer->runAnimation("FINAL_OPEN");
    HostInput::frames(0.4);
    sayPanel(layer);
    layer->pressedNextDeckBtn(nullptr);
    say("next deck: deck " + std::to_string(kvCharStatus::Instance()->getCurrentDeckIndex() + 1));
    layer->pressedPrevDeckBtn(nullptr);
    say("previous deck: deck " + std::to_string(kvCharStatus::Instance()->getCurrentDeckIndex() + 1));

    const int stamina = user->getStamina();
    const std::string before = kvNetworkSender::Instance()->getBody();
    layer->pressedStartBtn(layer->getStartButton());
    HostInput::frames(0.5);
    const std::string body = kvNetworkSender::Instance()->getBody();
    if (body == before) {
        say("the stage request was not sent");
        return false;
    }
    // The ids of the account stay out of the trace.
    const std::size_t from = body.find("SArea=");
    say("stage request: " + (from == std::string::npos ? body : body.substr(from)));
    say("stamina " + std::to_string(stamina) + " -> " + std::to_string(user->getStamina()));
    eng::Settings* settings = eng::Settings::getInstance();
    say("SaveBattleStage " + std::to_string(settings->getIntegerForKey("SaveBattleStage", 0)) +
        ", stage file " + (fileState(sAreaInfoFilePath(kStage)) ? "written" : "missing") + ", helper file " +
        (fileState(helperInfoFilePath()) ? "written" : "absent"));
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
    HostInput::frames(2.0);
    say("then scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));

    // The next roads start without a saved battle.
    GameFiles::removeFile(sAreaInfoFilePath(kStage));
    GameFiles::removeFile(helperInfoFilePath());
    settings->setIntegerForKey("SaveBattleStage", 0);
    settings->flush();
    helpers->setHelper(nullptr, false);
    return true;
}
