/*
 * Puts a content server and a game server on loopback under the game and follows the boot until
 * the logo hands over. prepare() belongs before the boot and play() after it; between them the two
 * servers and the rewritten deployment stay in place. finish() undoes this and is reached from a
 * failed prepare(), from the end of play() and from the destructor, so it has to bear being called
 * twice.
 */
#include "StartupRoad.h"

#include "GameServerProcess.h"
#include "HostInput.h"
#include "LoopbackServers.h"
#include "NginxServer.h"
#include "TestCa.h"

#include "data/kvNetworkMgr.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"
#include "eng/net/HttpClient.h"
#include "eng/storage/Settings.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

void say(const std::string& text) {
    eng::Log::emit("startup", text);
}

} // namespace

StartupRoad::StartupRoad(std::string deviceFolder, std::string deploymentFile, std::string fixturesFolder)
    : device_(std::move(deviceFolder)), deployment_(std::move(deploymentFile)),
      fixtures_(std::move(fixturesFolder)) {
    if (!device_.empty() && device_.back() != '/')
        device_ += '/';
    folder_ = device_ + "startup/";
}

// Covers a road that was prepared but not played; after a play, server_ and content_ are already
// null and only the folder and the settings are gone over again.
StartupRoad::~StartupRoad() {
    finish();
}

bool StartupRoad::prepare() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::create_directories(folder_ + "www", ignored);
    Json::Value deployment;
    // Set before load(), so that the ORIGIN set comes from the file given to the constructor.
    kvDeploymentConfig::setFilePath(deployment_);
    const kvDeploymentConfig::CredentialSet* origin =
        kvDeploymentConfig::instance()->load() ? kvDeploymentConfig::instance()->getCredentialSet("ORIGIN")
                                               : nullptr;
    if (!readJsonFile(deployment_, deployment) || !origin) {
        say("no deployment configuration: the servers are not started");
        return false;
    }
    try {
        const TestCaFiles ca = createPrivateTestCa(folder_ + "ca");
        { std::ofstream(folder_ + "www/version.json") << R"({"aos_version": "2.6.0"})" << '\n'; }
        NginxServer::Options options;
        options.certFile = ca.serverCert;
        options.keyFile = ca.serverKey;
        content_ = std::make_unique<NginxServer>(folder_ + "www", options);

        GameServerConfig config =
            loopbackServerConfig(ca, origin->values[1], fixtures_, folder_ + "requests.log");
        // This is why the content server is started first: the game server's configuration carries
        // its address.
        config.cdnAddress = content_->base();
        server_ = std::make_unique<GameServerProcess>(config);

        pointDeploymentAt(deployment, server_->gameBase(), folder_ + "deployment.json");
        eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
        eng::HttpClient::getInstance()->setCaFile(ca.caCert);
    } catch (const std::exception& e) {
        say(std::string("the game server did not start: ") + e.what());
        // The content server may already be running when the game server throws, so what was
        // started is taken down here.
        finish();
        return false;
    }
    say("game server and content server started on loopback");
    return true;
}

bool StartupRoad::play(const std::function<bool()>& thenWhileServing) {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    bool routed = false;
    // At most 1200 frames, twenty seconds at 60 a second; leaving the logo or any popup ends the
    // loop sooner.
    for (int frame = 0; frame < 60 * 20 && !routed; ++frame) {
        HostInput::frame();
        routed = scenes->getCurrentSceneType() != SCENE_LOGO || kvPopUpMgr::instance()->isPopup();
    }
    // What the game server received, without its answer (which names the loopback ports).
    std::ifstream log(folder_ + "requests.log");
    for (std::string line; std::getline(log, line);) {
        const size_t post = line.find("POST ");
        if (post == std::string::npos)
            continue;
        // From "... POST /a -> 200" only "POST /a" is logged. Without an arrow find() returns
        // npos, the length becomes huge and substr() stops at the line's end.
        say("configuration request as the server received it: " +
            line.substr(post, line.find(" -> ") - post));
    }
    HostInput::frames(0.5);
    if (!routed)
        say("the start-up chain did not route");
    // Evaluated before finish(), because the follow-up needs the servers. No follow-up counts as
    // success, and an unrouted start skips it.
    const bool more = routed && (!thenWhileServing || thenWhileServing());
    finish();
    return more;
}

void StartupRoad::finish() {
    if (server_) {
        server_->stop();
        server_.reset();
    }
    content_.reset();
    std::error_code ignored;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ignored);
    eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, "");
    eng::HttpClient::getInstance()->setCaFile("");
    kvDeploymentConfig::setFilePath(deployment_);
    kvDeploymentConfig::instance()->load();
}
