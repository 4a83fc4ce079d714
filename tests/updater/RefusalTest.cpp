// Downloads that must not be installed: each leaves the cache folder byte for byte as it was, shows
// the retry popup, and a retry with a good file succeeds.
#include "UpdaterFixture.h"

#include "support/PakWriter.h"

#include <gtest/gtest.h>

namespace {

const char* const kFolder = "update/2.6.1/";

class Refusal : public ::testing::Test {
protected:
    explicit Refusal(NginxServer::Options options = {}) : f(options) {
        f.serve("version.json", R"({"aos_version": "2.6.1"})");
        // What an earlier update left: it must survive every refusal untouched.
        Sandbox::writeFile(f.cache() + "DATA/gamedata.sqlite",
                           Sandbox::readFile(UpdaterFixture::fixtureDb()));
        Sandbox::writeFile(f.cache() + "sounds/BGM.mp3", "old music");
        Sandbox::writeFile(f.cache() + "icon.png", "old icon");
    }

    // Opens the update, confirms it and waits for the retry popup; the cache must be unchanged.
    void expectRefused(const std::string& title) {
        const auto before = f.snapshot();
        kvUpdateScene* scene = f.openDataUpdate();
        ASSERT_NE(scene, nullptr);
        layer = scene->getUpdateLayer();
        ASSERT_TRUE(f.waitPopup());
        f.tapPopupYes();
        ASSERT_TRUE(f.waitFor([this] { return f.popup() != nullptr && f.popupTitle() != "Data update"; }));
        EXPECT_EQ(f.popupTitle(), title) << f.popupText();
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version", "unset"), "unset");
    }
    // Taps the retry and waits for the title.
    void expectRetrySucceeds() {
        f.tapPopupYes();
        ASSERT_TRUE(f.waitScene(SCENE_TITLE)) << f.popupTitle() << ": " << f.popupText();
        EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("version"), "2.6.1");
    }

    UpdaterFixture f;
    eng::RefPtr<kvUpdateLayer> layer;
};

TEST_F(Refusal, NameOutsideTheCacheInTheFileList) {
    f.serve("update/escape.png", "x");
    for (const char* bad : {"../escape.png", "..", ".", "sub/icon.png", "a\\\\b.png", ""}) {
        SCOPED_TRACE(bad);
        f.serve(
            kFolder + std::string("file_list.json"),
            std::string(R"({"FILE_LIST": [{"FILENAME": "icon.png", "MD5CHECKSUM": "0"}, {"FILENAME": ")") +
                bad + R"(", "MD5CHECKSUM": "0"}]})");
        expectRefused("ERROR");
        EXPECT_TRUE(layer->getDownloadList().empty());
        EXPECT_FALSE(std::filesystem::exists(f.sandbox.root() + "escape.png"));
    }
    // The retry reads the mended list.
    f.serveList(kFolder, {{"icon.png", "new icon"}});
    expectRetrySucceeds();
    EXPECT_EQ(Sandbox::readFile(f.cache() + "icon.png"), "new icon");
}

TEST_F(Refusal, NameOutsideTheCacheInAPak) {
    const std::string bad = PakWriter().add("../../escape.png", "x").add("ok.png", "ok").build();
    f.serveList(kFolder, {{"content.pak", bad}});
    expectRefused("ERROR");
    EXPECT_FALSE(std::filesystem::exists(f.sandbox.root() + "escape.png"));
    // The server mends the pak and its listed checksum; the retry reads the list again.
    const std::string good = PakWriter().add("escape.png", "inside").add("ok.png", "ok").build();
    f.serveList(kFolder, {{"content.pak", good}});
    expectRetrySucceeds();
    EXPECT_EQ(Sandbox::readFile(f.cache() + "escape.png"), "inside");
    EXPECT_EQ(Sandbox::readFile(f.cache() + "ok.png"), "ok");
}

TEST_F(Refusal, ChecksumMismatch) {
    const std::string db = UpdaterFixture::databaseWithLabel(f.sandbox.root(), "LAB_OK_BTN", "New OK");
    f.serveList(kFolder, {{"gamedata.sqlite", db}, {"icon.png", "new icon"}});
    f.serve(kFolder + std::string("gamedata.sqlite"), db.substr(0, db.size() - 1) + "X");
    expectRefused("Network error");
    EXPECT_EQ(f.popupText(), kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_ERROR_TO_REQUEST"));
    f.serve(kFolder + std::string("gamedata.sqlite"), db);
    expectRetrySucceeds();
    EXPECT_EQ(Sandbox::readFile(f.cache() + "DATA/gamedata.sqlite"), db);
    EXPECT_EQ(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_OK_BTN"), "New OK");
    EXPECT_EQ(Sandbox::readFile(f.cache() + "icon.png"), "new icon");
}

TEST_F(Refusal, DatabaseThatIsNoDatabaseDespiteItsChecksum) {
    const std::string db = Sandbox::readFile(UpdaterFixture::fixtureDb());
    // Listed with their own checksums: text, a database header over garbage, a cut database.
    for (const std::string& bad : {std::string("a new database"), db.substr(0, 100) + std::string(4096, 'g'),
                                   db.substr(0, db.size() / 2)}) {
        f.serveList(kFolder, {{"gamedata.sqlite", bad}});
        expectRefused("Network error");
    }
    // Inside a pak it is refused as the pak, which the retry fetches again from a fresh list.
    f.serveList(kFolder, {{"content.pak", PakWriter().add("gamedata.sqlite", "not a database").build()}});
    expectRefused("ERROR");
    EXPECT_EQ(f.popupText(), "can not unpack : content.pak");
    // A fresh update with a real database installs it.
    const std::string good = UpdaterFixture::databaseWithLabel(f.sandbox.root(), "LAB_OK_BTN", "New OK");
    f.serveList(kFolder, {{"gamedata.sqlite", good}});
    ASSERT_NE(f.openDataUpdate(), nullptr);
    ASSERT_TRUE(f.waitPopup());
    f.tapPopupYes();
    ASSERT_TRUE(f.waitScene(SCENE_TITLE)) << f.popupTitle() << ": " << f.popupText();
    EXPECT_EQ(Sandbox::readFile(f.cache() + "DATA/gamedata.sqlite"), good);
}

TEST_F(Refusal, NotFound) {
    f.serveList(kFolder, {{"icon.png", "new icon"}});
    f.unserve(kFolder + std::string("icon.png"));
    expectRefused("Network error");
    f.serve(kFolder + std::string("icon.png"), "new icon");
    expectRetrySucceeds();
    EXPECT_EQ(Sandbox::readFile(f.cache() + "icon.png"), "new icon");
}

TEST_F(Refusal, EmptyBodyOnlyForTheEmptyChecksum) {
    f.serveList(kFolder, {{"icon.png", "new icon"}});
    f.serve(kFolder + std::string("icon.png"), "");
    expectRefused("Network error");
    f.serve(kFolder + std::string("icon.png"), "new icon");
    expectRetrySucceeds();
    // Listed as the empty file, an empty body is a good download.
    f.serve("version.json", R"({"aos_version": "2.6.2"})");
    f.serveList("update/2.6.2/", {{"empty.png", ""}});
    kvUpdateScene* scene = f.openDataUpdate();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(f.waitPopup());
    f.tapPopupYes();
    ASSERT_TRUE(
        f.waitFor([] { return eng::Settings::getInstance()->getStringForKey("version") == "2.6.2"; }));
    EXPECT_TRUE(std::filesystem::exists(f.cache() + "empty.png"));
    EXPECT_EQ(Sandbox::readFile(f.cache() + "empty.png"), "");
}

class DroppedConnection : public Refusal {
protected:
    DroppedConnection() : Refusal(NginxServer::Options{"", "", 64 * 1024, 64 * 1024}) {}
};

TEST_F(DroppedConnection, MidBody) {
    const std::string big = UpdaterFixture::databaseWithLabel(f.sandbox.root(), "LAB_OK_BTN", "Big OK");
    f.serveList(kFolder, {{"gamedata.sqlite", big}});
    const auto before = f.snapshot();
    kvUpdateScene* scene = f.openDataUpdate();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(f.waitPopup());
    f.tapPopupYes();
    // Once the body is under way, the server goes away.
    ASSERT_TRUE(f.waitFor([] { return eng::HttpClient::getInstance()->pendingCount() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    f.server->kill();
    ASSERT_TRUE(f.waitFor([this] { return f.popup() != nullptr; }));
    EXPECT_EQ(f.popupTitle(), "Network error");
    EXPECT_EQ(f.snapshot(), before);
    f.server->start();
    f.tapPopupYes();
    ASSERT_TRUE(f.waitScene(SCENE_TITLE)) << f.popupTitle();
    EXPECT_EQ(Sandbox::readFile(f.cache() + "DATA/gamedata.sqlite"), big);
}

} // namespace
