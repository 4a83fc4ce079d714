/*
 * Runs one client session against servers started for it, then puts the shipped deployment back.
 * play() makes a fresh folder, creates the CA, starts the optional content server and then the
 * game server, and writes their addresses where the client reads them. session() then logs in,
 * lists the player's cards and takes one stage from start to result, and the hooks passed in by
 * the caller run at fixed points in and after it. Settings and the game's singletons carry the
 * state between these steps, so the addresses and account ids have to be stored before the
 * singletons are rebuilt.
 */
#include "ServerRoad.h"

#include "GameServerProcess.h"
#include "LoopbackServers.h"
#include "NginxServer.h"
#include "TestCa.h"

#include "battle/kvBattleResult.h"
#include "data/SAreaInfoFile.h"
#include "data/STATIC_CARDINFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvDeploymentConfig.h"
#include "social/kvUserHelperMgr.h"

#include "eng/base/Log.h"
#include "eng/net/HttpClient.h"
#include "eng/storage/Settings.h"

#include <json/json.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

void say(const std::string& text) {
    eng::Log::emit("server", text);
}

// A handle for which the card manager has no card reads as "empty", so callers can pass a deck
// slot's handle without checking it. When the card table gives no name, the line falls back on the
// data index: index 57 prints as "card 57".
std::string cardLine(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card)
        return "empty";
    const STATIC_CARDINFO info = GetCardInfoByHandle(handle);
    const std::string name = info.name.empty() ? "card " + std::to_string(card->getDataIndex()) : info.name;
    return name + " Lv " + std::to_string(card->getLevel()) + " (HP " + std::to_string(card->getHP()) +
           ", ATK " + std::to_string(card->getAttack()) + ", heal " + std::to_string(card->getHeal()) + ")";
}

// Takes a new copy of the player record at every call, so the line shows the values at that
// moment; comparing two of these lines shows what the steps between them changed.
void showPlayer(const char* when) {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    say(std::string(when) + ": " + info.nickName + ", stamina " + std::to_string(info.stamina) + "/" +
        std::to_string(info.maxStamina) + ", gold " + std::to_string(info.gold) + ", Voz " +
        std::to_string(info.voz) + ", card slots " + std::to_string(info.cardSlot));
}

} // namespace

ServerRoad::ServerRoad(std::string deviceFolder, std::string deploymentFile, std::string fixturesFolder,
                       std::function<bool()> more)
    : device_(std::move(deviceFolder)), deployment_(std::move(deploymentFile)),
      fixtures_(std::move(fixturesFolder)), more_(std::move(more)) {
    // play() appends "server/" directly, so "dev" has to become "dev/" to give "dev/server/". An
    // empty folder stays empty and gives the relative "server/", where an added slash would have
    // moved it to the root.
    if (!device_.empty() && device_.back() != '/')
        device_ += '/';
}

namespace {

// Removes, when the road ends however it ends, every file of the road that holds a credential:
// the deployment copy (all credential sets) and the throwaway CA with its private keys.
class CredentialFiles {
public:
    // The folder must end in a slash, because the destructor joins file names straight onto it.
    explicit CredentialFiles(std::string folder) : folder_(std::move(folder)) {}
    // Uses the error-code forms of the removals, since a missing file is normal when start-up
    // stopped early and a destructor must not throw. The CA setting is reset too, as the file it
    // names goes with the folder.
    ~CredentialFiles() {
        std::error_code ignored;
        std::filesystem::remove(folder_ + "deployment.json", ignored);
        std::filesystem::remove_all(folder_ + "ca", ignored);
        eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, "");
    }
    // A copy would delete the files a second time, and possibly while the servers still need them,
    // so one object owns the clean-up.
    CredentialFiles(const CredentialFiles&) = delete;
    CredentialFiles& operator=(const CredentialFiles&) = delete;

private:
    std::string folder_;
};

} // namespace

bool ServerRoad::play() {
    const std::string folder = device_ + "server/";
    // A folder that cannot be made shows as the CA that cannot be written.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);

    // The server signs with the deployment's key, which it is handed through a pipe.
    Json::Value deployment;
    const kvDeploymentConfig::CredentialSet* origin =
        kvDeploymentConfig::instance()->isLoaded()
            ? kvDeploymentConfig::instance()->getCredentialSet("ORIGIN")
            : nullptr;
    // Both the readable file and the loaded ORIGIN set are needed. This exit comes before anything
    // is started or redirected, so there is nothing to restore.
    if (!readJsonFile(deployment_, deployment) || !origin) {
        say("no deployment configuration: the game server is not started");
        return false;
    }

    bool ok = false;
    int status = -1;
    {
        // Declared before the two servers on purpose: locals are destroyed in reverse order, so
        // the game server goes first, the content server next and the key files last. It also
        // comes before the CA is created, so a start-up that throws halfway still has its files
        // removed.
        const CredentialFiles cleanup(folder);
        std::unique_ptr<NginxServer> content;
        std::unique_ptr<GameServerProcess> server;
        try {
            const TestCaFiles ca = createPrivateTestCa(folder + "ca");
            GameServerConfig config =
                loopbackServerConfig(ca, origin->values[1], fixtures_, folder + "requests.log");
            // The content server has to be up before the game server is constructed, because its
            // address is copied into the config that the game server receives. The folder is
            // filled first, and a failure there is thrown so that it ends in the same handler as a
            // failed start.
            if (content_) {
                const std::string root = folder + "www/";
                std::error_code ignored;
                std::filesystem::create_directories(root, ignored);
                if (!content_(root))
                    throw std::runtime_error("the content server's files were not written");
                NginxServer::Options options;
                options.certFile = ca.serverCert;
                options.keyFile = ca.serverKey;
                content = std::make_unique<NginxServer>(root, options);
                config.cdnAddress = content->base();
                // The content server's certificate comes from the same throwaway CA, so the HTTP
                // client needs that CA file before it fetches from it.
                eng::HttpClient::getInstance()->setCaFile(ca.caCert);
            }
            server = std::make_unique<GameServerProcess>(config);

            // The client's deployment names this server; the CA file is the one the server's
            // certificate is signed by.
            pointDeploymentAt(deployment, server->gameBase(), folder + "deployment.json");
            eng::Settings* settings = eng::Settings::getInstance();
            settings->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
            settings->setStringForKey(kvUserStatus::kPurchaseBaseKey, server->purchaseBase());
        } catch (const std::exception& e) {
            say(std::string("the game server did not start: ") + e.what());
            // The client's deployment may already point at the server that failed, so the shipped
            // file is loaded again whichever step threw.
            kvDeploymentConfig::setFilePath(deployment_);
            kvDeploymentConfig::instance()->load();
            return false;
        }
        say("game server started on loopback");

        try {
            // The hooks run in a fixed order: session, more_, purchases_, questMap_, online_. Each
            // one runs only if the result so far is true, and an unset hook is skipped. online_
            // returns nothing, so it cannot turn the result false.
            ok = session() && (!more_ || more_());
            if (ok && purchases_)
                ok = purchases_();
            if (ok && questMap_)
                ok = questMap_();
            if (ok && online_)
                online_();
        } catch (kvException e) {
            say("request failed (error " + std::to_string(static_cast<int>(e)) + ")");
        }
        // Stopped by hand and not left to the destructor, because the exit status is part of the
        // result: play() returns true only when this is 0. It sits after the handler, so a request
        // error does not skip it.
        status = server->stop();
        say("game server stopped" +
            std::string(status == 0 ? "" : " (exit status " + std::to_string(status) + ")"));
    }
    // The device folder keeps the shipped configuration for the next run.
    kvDeploymentConfig::setFilePath(deployment_);
    kvDeploymentConfig::instance()->load();
    return ok && status == 0;
}

bool ServerRoad::session() {
    Json::Value accounts;
    // The first entry of the list is the account played; an unreadable file, a value that is not
    // an array and an empty array all end the session here.
    if (!readJsonFile(fixtures_ + "/accounts.json", accounts) || !accounts.isArray() || accounts.empty()) {
        say("no fixture account");
        return false;
    }
    const std::string accountId = accounts[0]["Account"][0].asString();
    const std::string characterId = accounts[0]["Character"][0].asString();
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey("UniqueID", accountId);
    settings->setStringForKey("CharID", characterId);

    // Fresh state: the bases are read again from the deployment just written.
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    kvStageInfoFromNetwork::Instance()->reset();
    kvUserStatus* user = kvUserStatus::Instance();

    if (!user->processGameConfig()) {
        say("configuration check refused");
        return false;
    }
    say("configuration checked: latest version " + user->getLatestVersion() + ", system check " +
        std::to_string(user->getSystemCheck()));

    if (!user->fulllogin()) {
        say("login refused");
        return false;
    }
    showPlayer("logged in");

    kvCharStatus* hero = kvCharStatus::Instance();
    if (!hero->getCharInfoFromNetwork()) {
        say("hero record refused");
        return false;
    }
    CHAR_INFO character;
    hero->getCharInfo(character);
    say("hero level " + std::to_string(character.level) + ", experience " + std::to_string(character.exp));

    if (!user->initCardFromNetwork()) {
        say("card list refused");
        return false;
    }
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    say("cards owned: " + std::to_string(cards->getCardCount()));
    const int deck = hero->getCurrentDeckIndex();
    // The current deck is printed slot by slot, the other decks as a count of slots whose handle
    // is not 0. Indexes start at 0 and are printed plus one, so deck index 2, slot index 0 reads
    // "deck 3 slot 1".
    for (int d = 0; d < 6; ++d) {
        std::string line;
        int filled = 0;
        for (int p = 0; p < 5; ++p) {
            const int handle = hero->GetDeckCard(p, d);
            filled += handle != 0 ? 1 : 0;
            if (d == deck)
                say("deck " + std::to_string(d + 1) + " slot " + std::to_string(p + 1) + ": " +
                    cardLine(handle));
        }
        if (d != deck)
            say("deck " + std::to_string(d + 1) + ": " + std::to_string(filled) + " of 5 slots filled");
    }

    // Ends the session as a success, so play() still goes on to its later hooks.
    if (noStage_)
        return true;
    kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();
    // Has to run before the request below, so that what it chooses is in place when the stage is
    // set up.
    if (beforeStage_)
        beforeStage_();
    // The stage set-up: requested (nothing saved), then its resume files written.
    if (!user->setCurrentSAreaInfo(accountId, characterId, stage_)) {
        say("stage start refused");
        return false;
    }
    say("stage " + std::to_string(stage_) + " started: " + std::to_string(stage->getWaveCount()) + " waves");
    std::error_code size;
    // The error-code form does not throw when the file is missing but returns a huge value, so the
    // line below prints 0 bytes if the code is set.
    const auto stageFileSize = std::filesystem::file_size(sAreaInfoFilePath(stage_), size);
    say("stage files written: SaveBattleStage " +
        std::to_string(settings->getIntegerForKey("SaveBattleStage", 0)) + ", " +
        std::filesystem::path(sAreaInfoFilePath(stage_)).filename().string() + " of " +
        std::to_string(size ? 0 : stageFileSize) + " bytes, helper " +
        (kvUserHelperMgr::Instance()->getHelper() ? kvUserHelperMgr::Instance()->getHelper()->nickName
                                                  : std::string("none")));
    for (int w = 0; w < stage->getWaveCount(); ++w) {
        std::string monsters;
        // The monster count is not asked for: the first index of 0 or less ends the wave. Indexes
        // 12, 7, 0 list two monsters, and a wave that starts with 0 prints "no monsters".
        for (int m = 0;; ++m) {
            const int index = stage->getSAreaMonsterInfo(w, m, "mobIdx");
            if (index <= 0)
                break;
            monsters += (monsters.empty() ? "" : ", ") + std::string("monster ") + std::to_string(index) +
                        " (HP " + std::to_string(stage->getSAreaMonsterInfo(w, m, "HP")) + ")";
        }
        say("wave " + std::to_string(w + 1) + ": " +
            (monsters.empty() ? std::string("no monsters") : monsters));
    }
    showPlayer("after paying the stage");
    if (battle_ && !battle_()) {
        say("the battle did not end in a clear");
        return false;
    }
    // The battle may have gone through a new start of the game, with a player state of its own.
    user = kvUserStatus::Instance();

    // The battle sent the report and handed over to the result scene.
    kvBattleResult* report = kvBattleResult::Instance();
    // Checked even when no battle hook is set, since the result lines below are read from this
    // report.
    if (!report->isValid()) {
        say("stage end refused");
        return false;
    }
    say("stage " + std::to_string(stage_) + " cleared");
    BATTLE_RESULT_INFO result;
    report->getInfo(result, false);
    say("result: gold " + std::to_string(result.gold) + ", rank " + std::to_string(result.rank) +
        ", experience " + std::to_string(result.exp) + " (+" + std::to_string(result.gainedExp) +
        "), runes " + std::to_string(result.runeCount) + ", first clear " +
        std::to_string(result.firstClear) + ", friend points " + std::to_string(result.friendPoint));
    std::error_code listed;
    // On an error is_empty returns false and sets the code, so "gone" is printed only for a folder
    // that could be read and holds nothing.
    const bool empty = std::filesystem::is_empty(getRecoverDirPath(), listed);
    say(std::string("resume files ") + (empty && !listed ? "gone" : "still there") + ", SaveBattleStage " +
        std::to_string(settings->getIntegerForKey("SaveBattleStage", 0)));
    // Logs in again so that the closing line shows the player record after the stage and not the
    // one from before it.
    if (!user->login()) {
        say("login refused");
        return false;
    }
    showPlayer("back home");
    return true;
}
