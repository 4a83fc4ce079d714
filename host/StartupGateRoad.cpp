/*
 * Stages a start-up that its configuration answer stops, then works the popup it stops on. play()
 * copies the fixtures and edits config.json for the chosen gate before it starts the server
 * process and rewrites the deployment, so that the client's request meets an answer already
 * calling for the gate. It then drops the player state, brings up the logo and hands over to
 * maintenance() or clientUpdate(), which wait for their popup and tap it. The CA setting, the HTTP
 * client and the deployment configuration are process-wide, so play() puts them back after the
 * walk, whichever way that walk ended.
 */
#include "StartupGateRoad.h"

#include "GameServerProcess.h"
#include "HostActivity.h"
#include "HostInput.h"
#include "HostTouch.h"
#include "LoopbackServers.h"
#include "TestCa.h"

#include "data/kvCharStatus.h"
#include "data/kvNetworkMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvClientUpdatePopupLayer.h"
#include "front/kvMaintenanceLayer.h"
#include "front/kvSceneLogoLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/base/Log.h"
#include "eng/net/HttpClient.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <json/json.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace {

void say(const std::string& text) {
    eng::Log::emit("gate", text);
}

// No popup and a popup of another type both come out as null, which lets the waits below use this
// as their condition.
template <class T> T* popup() {
    return dynamic_cast<T*>(kvPopUpMgr::instance()->getCurrentPopup());
}

std::string text(const eng::TextLabel* label) {
    return label ? label->getString() : "";
}

} // namespace

// The deployment path is kept for two uses: play() reads it as the source of the rewritten copy
// and loads it again at the end.
StartupGateRoad::StartupGateRoad(HostInput& input, Gate gate, std::string deviceFolder,
                                 std::string deploymentFile)
    : input_(input), gate_(gate), deployment_(std::move(deploymentFile)) {
    // "/data" and "/data/" both lead to "/data/gate/"; an empty folder gives the relative "gate/".
    if (!deviceFolder.empty() && deviceFolder.back() != '/')
        deviceFolder += '/';
    // play() deletes this folder with its contents at both ends, so it has to stay a subfolder
    // that holds nothing else.
    folder_ = deviceFolder + "gate/";
}

bool StartupGateRoad::play() {
    // The error-code overloads do not throw on a file system error, which matters here because
    // these calls stand outside the try below.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::create_directories(folder_, ignored);
    const bool maintenanceGate = gate_ == Gate::Maintenance;
    // Declared outside the try so that the server outlives it and still answers during the gate's
    // walk.
    std::unique_ptr<GameServerProcess> server;
    try {
        // The shipped fixtures with the configuration that calls for the gate.
        const std::string fixtures = GameServerProcess::fixturesWithAnswers(folder_ + "fixtures", {});
        Json::Value config;
        if (!readJsonFile(fixtures + "/config.json", config))
            return false;
        if (maintenanceGate) {
            // The version stays as the fixtures have it, so that maintenance is the only reason to
            // stop.
            config["System_Check"] = "1";
            config["System_Sub"] = "Maintenance";
            config["System_Comment"] = "The servers are down for maintenance until 15:00.";
        } else {
            // Higher than the 2.6.0 that the log line below gives for this client.
            config["Version"] = "2.7.0";
        }
        if (!writePrivateFile(fixtures + "/config.json",
                              Json::writeString(Json::StreamWriterBuilder(), config)))
            return false;
        Json::Value deployment;
        // A failed load leaves this null, and the check below then gives up just as it does for an
        // unreadable file.
        const kvDeploymentConfig::CredentialSet* origin =
            kvDeploymentConfig::instance()->load()
                ? kvDeploymentConfig::instance()->getCredentialSet("ORIGIN")
                : nullptr;
        if (!readJsonFile(deployment_, deployment) || !origin)
            return false;
        const TestCaFiles ca = createPrivateTestCa(folder_ + "ca");
        server = std::make_unique<GameServerProcess>(
            loopbackServerConfig(ca, origin->values[1], fixtures, folder_ + "requests.log"));
        // The server must exist by now, because its base address goes into the new deployment
        // file.
        pointDeploymentAt(deployment, server->gameBase(), folder_ + "deployment.json");
        eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
        eng::HttpClient::getInstance()->setCaFile(ca.caCert);
    } catch (const std::exception& e) {
        say(std::string("the game server did not start: ") + e.what());
        return false;
    }
    say(maintenanceGate ? "a start while the servers are down for maintenance"
                        : "a start with version 2.7.0 out and this client at 2.6.0");
    // The game starts again: a fresh player state reads the bases from the deployment just written.
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    // A logo left on the screen by the last start is started again as a new one.
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    if (scenes->getCurrentSceneType() == SCENE_LOGO)
        scenes->changeScene(SCENE_LOGO, nullptr, true, 0.2f, true);
    else
        scenes->startFirstScene();
    // The result is held back instead of returned, so that the clean-up below also runs after a
    // failed walk.
    const bool ok = maintenanceGate ? maintenance() : clientUpdate();

    // Stopped before the folder goes, since the server's fixtures and request log lie in it.
    server->stop();
    server.reset();
    std::filesystem::remove_all(folder_, ignored);
    eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, "");
    eng::HttpClient::getInstance()->setCaFile("");
    // The generated deployment went with the folder, so the configuration is pointed at the
    // original file and loaded again.
    kvDeploymentConfig::setFilePath(deployment_);
    kvDeploymentConfig::instance()->load();
    return ok;
}

bool StartupGateRoad::maintenance() {
    HostTouch finger(input_);
    if (!HostTouch::waitFor(
            "popup 24", [] { return popup<kvMaintenanceLayer>() != nullptr; }, 10))
        return false;
    HostInput::frames(0.5);
    kvMaintenanceLayer* shown = popup<kvMaintenanceLayer>();
    say("popup 24: \"" + text(shown->getTitleLabel()) + "\": \"" + text(shown->getContentsLabel()) +
        "\"; scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
    say("tap the social button");
    // findWired() looks the button up by its handler, so no member name is needed; the wait runs
    // only if the tap went through.
    if (!finger.tap(HostTouch::findWired(shown, eng_menu_selector(kvMaintenanceLayer::pressedTwitterBtn)),
                    "popup 24's social button") ||
        !HostTouch::waitFor(
            "the social page", [] { return popup<kvWebviewPopupLayer>() != nullptr; }, 2))
        return false;
    HostInput::frames(0.5);
    kvUserStatus* user = kvUserStatus::Instance();
    say("web view of kind " + std::to_string(user->getWebViewToLink()) + ": " + user->webPageAddress);
    say("close it");
    if (!finger.tap(HostTouch::findWired(popup<kvWebviewPopupLayer>(),
                                         eng_menu_selector(kvWebviewPopupLayer::pressedCloseBtn)),
                    "the web view's close button") ||
        !HostTouch::waitFor(
            "popup 24 again", [] { return popup<kvMaintenanceLayer>() != nullptr; }, 2))
        return false;
    HostInput::frames(0.5);
    // Asked for anew, because the pointer in shown dates from before the web view took the popup's
    // place.
    say("popup 24 again: \"" + text(popup<kvMaintenanceLayer>()->getContentsLabel()) + "\"");
    return true;
}

bool StartupGateRoad::clientUpdate() {
    HostTouch finger(input_);
    if (!HostTouch::waitFor(
            "popup 37", [] { return popup<kvClientUpdatePopupLayer>() != nullptr; }, 10))
        return false;
    HostInput::frames(0.5);
    kvClientUpdatePopupLayer* shown = popup<kvClientUpdatePopupLayer>();
    say("popup 37 shown; latest version " + kvUserStatus::Instance()->getLatestVersion() + ", scene " +
        std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
    say("tap OK");
    // A reference to the host's own list, so that an address added by the tap shows up in its
    // size.
    const auto& urls = host::HostActivity::instance().openedUrls;
    // The list may hold addresses from earlier taps, so only growth counts: 2 before and 3 after
    // means back() is the new page, while 2 and 2 fails.
    const size_t before = urls.size();
    if (!finger.tap(HostTouch::findWired(shown, eng_menu_selector(kvClientUpdatePopupLayer::pressedOkBtn)),
                    "popup 37's OK"))
        return false;
    HostInput::frames(0.3);
    if (urls.size() == before) {
        say("no page opened");
        return false;
    }
    // Whether the popup stays is only logged; the result depends on a page having been opened.
    say("opened " + urls.back() +
        "; popup 37 still shown: " + (popup<kvClientUpdatePopupLayer>() ? "yes" : "no"));
    return true;
}
