#include "NetClientEnv.h"

#include "HostPlatform.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "support/DeploymentFile.h"

#include <gtest/gtest.h>

NetClientEnv::NetClientEnv() {
    eng::Clock::useSystem();
    eng::Settings::resetInstance();
    ca = createTestCa(box.root() + "ca");
    EXPECT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
    tessel.setDeviceFolder(box.writable());
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
    installDeploymentFile(box.root() + "deployment.json", "", kKey);
    settings->setStringForKey("UniqueID", "1001");
    settings->setStringForKey("CharID", "2001");
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    kvStageInfoFromNetwork::Instance()->reset();
    kvNetworkSender::Instance()->setStageLogSource(nullptr);
}

NetClientEnv::~NetClientEnv() {
    server.reset();
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    eng::Settings::resetInstance();
}

GameServerProcess& NetClientEnv::startServer(const std::map<std::string, std::string>& answers,
                                             const std::string& certFile) {
    GameServerConfig config;
    config.certFile = certFile.empty() ? ca.serverCert : certFile;
    config.keyFile = ca.serverKey;
    config.signingKey = kKey;
    config.logFile = box.root() + "server.log";
    config.cdnAddress = "https://127.0.0.1:9/content/";
    if (!answers.empty())
        config.fixturesDir = GameServerProcess::fixturesWithAnswers(box.root() + "fixtures", answers);
    server = std::make_unique<GameServerProcess>(config);
    pointAt(server->gameBase(), server->purchaseBase());
    return *server;
}

void NetClientEnv::pointAt(const std::string& gameBase, const std::string& purchaseBase) {
    installDeploymentFile(box.root() + "deployment.json", gameBase, kKey);
    eng::Settings::getInstance()->setStringForKey(kvUserStatus::kPurchaseBaseKey, purchaseBase);
    kvUserStatus::DeleteInstance();
}

void NetClientEnv::configure() {
    ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
    kvUserStatus::Instance()->processGameConfig(kvNetworkMgr::Instance()->getResponseData());
    ASSERT_EQ(kvUserStatus::Instance()->getSigningKey(), kKey);
}

std::string NetClientEnv::serverLog() const {
    return GameDataSandbox::readFile(box.root() + "server.log");
}
