/*
 * Sets up one updater test: the app harness, a sandbox folder, a content server on loopback and
 * the client settings that make the game talk to it. A test publishes content with serve or
 * serveList, opens one of the two update scenes, then runs frames through waitFor until a popup or
 * scene appears. The game side is reached through process-wide instances, so construction replaces
 * or repoints them and destruction drops several of them again. Scene and popup helpers look up
 * the current object at each call instead of keeping it.
 */
#pragma once

#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUpdateLayer.h"
#include "framework/MD5.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvStoryUpdateScene.h"
#include "framework/kvUpdateScene.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Dictionary.h"
#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"

#include "NginxServer.h"
#include "TestCa.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The game's resources, a content server on loopback and helpers to script an update run.
struct UpdaterFixture {
    explicit UpdaterFixture(NginxServer::Options serverOptions = {}, HarnessConfig config = {})
        : harness(config) {
        // Process-wide instances can survive from an earlier fixture, so the database manager and
        // file utilities are dropped before the paths below are set.
        kvSqlite3Mgr::DeleteInstance();
        eng::FileUtils::resetInstance();
        sandbox.installFileUtils();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        // Without a copy option this throws if the target already exists, so the writable folder
        // must not hold a gamedata.sqlite yet.
        std::filesystem::copy_file(fixtureDb(), sandbox.writable() + "gamedata.sqlite");
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::MemorySettingsBackend>());

        // The certificates must exist before the server is built, because their paths go into its
        // options and replace any the caller set there.
        ca = createTestCa(sandbox.root() + "ca");
        serverOptions.certFile = ca.serverCert;
        serverOptions.keyFile = ca.serverKey;
        server = std::make_unique<NginxServer>(www(), serverOptions);
        eng::HttpClient::getInstance()->setCaFile(ca.caCert);
        kvPlayerStateLink::reset();
        // The lambda keeps its own copy of the address, so it stays valid without referring to
        // this fixture. A test may assign another contentBase afterwards.
        const std::string base = server->base();
        kvPlayerStateLink::contentBase = [base] { return base; };

        harness.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        harness.step();
    }
    // The body runs before any member is destroyed, so the HTTP client and database manager go
    // while the server and sandbox still exist.
    ~UpdaterFixture() {
        kvPlayerStateLink::reset();
        eng::HttpClient::destroyInstance();
        kvSqlite3Mgr::DeleteInstance();
    }

    static std::string fixtureDb() { return std::string(ORV_BINARY_DIR) + "/Resources/gamedata.sqlite"; }
    // The fixture database with one label changed.
    static std::string databaseWithLabel(const std::string& dir, const std::string& key,
                                         const std::string& text) {
        // The name is appended directly, so dir must end in a slash.
        const std::string path = dir + "changed.sqlite";
        std::filesystem::copy_file(fixtureDb(), path, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        // Bound parameters let the text contain quotes. A key that matches no row leaves the label
        // table unchanged.
        sqlite3_prepare_v2(db, "UPDATE UI_LABEL SET value = ?1 WHERE name = ?2", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        // The statement must be finalized first, as sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return Sandbox::readFile(path);
    }
    std::string www() const { return sandbox.root() + "www/"; }
    std::string cache() const { return sandbox.cache(); }

    void serve(const std::string& path, const std::string& bytes) { Sandbox::writeFile(www() + path, bytes); }
    void unserve(const std::string& path) { std::filesystem::remove(www() + path); }
    // A file list of (name, bytes) pairs, each with the MD5 of its bytes, written at folder.
    void serveList(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files,
                   bool alsoServeFiles = true) {
        std::string json = "{\"FILE_LIST\": [";
        for (size_t i = 0; i < files.size(); ++i) {
            const auto& [name, bytes] = files[i];
            // The separator precedes each entry except the first, so two files give {...}, {...}
            // and an empty list gives []. Names are inserted unescaped and must not contain quotes
            // or backslashes.
            json += (i ? ", " : "") + std::string("{\"FILENAME\": \"") + name + "\", \"MD5CHECKSUM\": \"" +
                    kvUpdateLayer::str2md5(bytes.data(), bytes.size()) + "\"}";
            // With false, the list can name files that the server does not have.
            if (alsoServeFiles)
                serve(folder + name, bytes);
        }
        serve(folder + "file_list.json", json + "]}");
    }

    // Frames with real pauses, so that transfers on the client's worker finish meanwhile.
    bool waitFor(const std::function<bool()>& done, double realSeconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the deadline and before the first frame, so one that
        // already holds returns true without a step.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            harness.step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    kvCommonPopupLayer* popup() const { return kvPopUpMgr::instance()->getCurrentPopup(); }
    // Without a popup this is an empty string, so a comparison fails normally instead of
    // dereferencing null.
    std::string popupTitle() const { return popup() ? popup()->getTitleLabel()->getString() : std::string(); }
    std::string popupText() const {
        return popup() ? popup()->getContentsLabel()->getString() : std::string();
    }
    bool waitPopup() {
        return waitFor([this] { return popup() != nullptr; });
    }
    // Taps the open popup's OK once its opening has finished.
    void tapPopupYes() {
        harness.advance(0.3);
        // A popup must be open here, so call waitPopup first.
        harness.tapNode(popup()->getYesButton());
    }
    bool waitScene(int id) {
        return waitFor([id] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == id; });
    }

    kvUpdateScene* openDataUpdate() {
        // The cast gives null for a scene of another type, which callers can assert on.
        auto* scene = dynamic_cast<kvUpdateScene*>(
            kvSceneChangeMgr::instance()->changeScene(SCENE_UPDATE, nullptr, true, 0.2f, true));
        if (scene)
            scene->setUpdateStart(true);
        return scene;
    }
    kvStoryUpdateScene* openStoryUpdate(int story, bool download, int largeArea = 11, int stage = 1101) {
        auto* scene = dynamic_cast<kvStoryUpdateScene*>(
            kvSceneChangeMgr::instance()->changeScene(SCENE_STORY_UPDATE, nullptr, true, 0.2f, true));
        if (!scene)
            return nullptr;
        // The story, area and stage are filled in before setUpdateStart is called.
        scene->storyUpdate = true;
        scene->storyNumber = story;
        scene->setAreaInfomation(largeArea, stage);
        scene->setUpdateStart(download);
        return scene;
    }

    // Every file under the cache folder with its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache())) {
            // Cutting off the cache prefix makes keys relative: with cache /t/cache/, the path
            // /t/cache/sounds/a.mp3 becomes sounds/a.mp3.
            const std::string rel = entry.path().string().substr(cache().size());
            // Folders get a marker, so even an empty one shows up when two snapshots are compared.
            files[rel] = entry.is_regular_file() ? Sandbox::readFile(entry.path().string()) : "<dir>";
        }
        return files;
    }

    // Members are destroyed in reverse order, so the server goes before the sandbox that holds its
    // www folder.
    AppHarness harness;
    Sandbox sandbox;
    TestCaFiles ca;
    std::unique_ptr<NginxServer> server;
};
