/*
 * Builds and tears down the surroundings that the client tests share. The constructor resets
 * process-wide state and creates the certificates; startServer and pointAt then tell the client
 * where to connect, and configure performs the first request and adopts its answer. Much of the
 * state lives in singletons, so only one environment should exist at a time.
 */
#include "NetClientEnv.h"

#include "HostPlatform.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "framework/kvDeploymentConfig.h"
#include "social/kvUserHelperMgr.h"

#include <json/json.h>

#include <gtest/gtest.h>

NetClientEnv::NetClientEnv() {
    eng::Clock::useSystem();
    // Has to come before the settings are filled below, or the values would be lost.
    eng::Settings::resetInstance();
    ca = createTestCa(box.root() + "ca");
    EXPECT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
    tessel.setDeviceFolder(box.writable());
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
    settings->setStringForKey("UniqueID", "1001");
    settings->setStringForKey("CharID", "2001");
    // Dropped after the ids are stored, so the next instance is built from the new settings.
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    kvStageInfoFromNetwork::Instance()->reset();
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvNetworkSender::Instance()->setStageLogSource(nullptr);
}

NetClientEnv::~NetClientEnv() {
    // The server goes first, because its log file lies in the sandbox folder.
    server.reset();
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    eng::Settings::resetInstance();
}

GameServerProcess& NetClientEnv::startServer(const std::map<std::string, std::string>& answers,
                                             const std::string& certFile) {
    GameServerConfig config;
    // Only the certificate can be exchanged; the private key remains the test CA's server key.
    config.certFile = certFile.empty() ? ca.serverCert : certFile;
    config.keyFile = ca.serverKey;
    config.signingKey = kKey;
    config.logFile = box.root() + "server.log";
    config.cdnAddress = "https://127.0.0.1:9/content/";
    if (!answers.empty())
        config.fixturesDir = GameServerProcess::fixturesWithAnswers(box.root() + "fixtures", answers);
    server = std::make_unique<GameServerProcess>(config);
    // The addresses are taken from the running server. The reference returned below is valid until
    // the next start or the end of the environment.
    pointAt(server->gameBase(), server->purchaseBase());
    return *server;
}

void NetClientEnv::pointAt(const std::string& gameBase, const std::string& purchaseBase) {
    writeDeployment(box.root() + "deployment.json", gameBase);
    eng::Settings::getInstance()->setStringForKey(kvUserStatus::kPurchaseBaseKey, purchaseBase);
    // The new addresses are stored first, then the old instance is dropped. Pointers to
    // kvUserStatus fetched before this call must not be used again.
    kvUserStatus::DeleteInstance();
}

void NetClientEnv::configure() {
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
    // Must follow the request directly, since the manager holds the data of the latest answer.
    kvUserStatus::Instance()->processGameConfig(kvNetworkMgr::Instance()->getResponseData());
    ASSERT_EQ(kvUserStatus::Instance()->getSigningKey(), kKey);
}

void NetClientEnv::writeDeployment(const std::string& file, const std::string& gameBase) {
    Json::Value root;
    root["serverBase"] = gameBase;
    // Each type gets four credentials, the second being kKey: ORIGIN-credential-1, kKey,
    // ORIGIN-credential-3, ORIGIN-credential-4. The signing key is thus the same for every type.
    for (const char* type : {"ORIGIN", "QA", "DEV"})
        for (int i = 1; i <= 4; ++i)
            root["credentialSets"][type].append(
                i == 2 ? std::string(kKey) : std::string(type) + "-credential-" + std::to_string(i));
    for (int i = 0; i < 2; ++i) {
        Json::Value pair;
        pair["id"] = "pair-" + std::to_string(i);
        pair["key"] = "pair-key-" + std::to_string(i);
        root["servicePairs"].append(pair);
    }
    Sandbox::writeFile(file, Json::writeString(Json::StreamWriterBuilder(), root));
    kvDeploymentConfig::setFilePath(file);
    ASSERT_TRUE(kvDeploymentConfig::instance()->load());
}

std::string NetClientEnv::serverLog() const {
    return GameDataSandbox::readFile(box.root() + "server.log");
}
