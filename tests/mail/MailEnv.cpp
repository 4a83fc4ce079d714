/*
 * Builds the mail tab that the tests work on. The constructor prepares server fixtures with a
 * fixed mailbox, logs in against them, selects the mail tab and changes to the friend screen. The
 * lookups then go from the current screen to its mail table and on to the rows, asking afresh each
 * time, so they follow page changes and rebuilds.
 */
#include "MailEnv.h"

#include "eng/node/MenuItem.h"

#include "framework/kvSceneChangeMgr.h"
#include "social/kvFriendListLayer.h"
#include "social/kvMailBtn.h"
#include "social/kvMailLayer.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>

namespace {

// kind, name, sender, text, read, date, id, gift kind, gift text, extra, then the requester's level
// and leader card (index, level, skill level, HP, attack, heal).
const char* const kMailbox = R"([
 ["0", "Welcome", "0", "A gift for starting", "0", "2026-12-27 08:30:00", "9101", "1", "10", "0"],
 ["1", "Aria", "5001", "", "0", "2026-12-27 08:00:00", "9102", "0", "0", "0", "14", "1", "30", "2", "400", "320", "150"],
 ["1", "Aria", "5001", "", "1", "2026-12-27 07:50:00", "9103", "0", "0", "0", "14", "0", "1", "1", "80", "70", "50"],
 ["1", "Bram", "5002", "", "0", "2026-12-27 07:40:00", "9104", "0", "0", "0", "9", "3", "12", "1", "300", "200", "100"],
 ["0", "Card gift", "0", "A knight joins you", "0", "2026-12-27 07:30:00", "9105", "5", "1.30", "0"],
 ["3", "Winter summon", "0", "Open the rune", "0", "2026-12-27 07:20:00", "9106", "6", "3.12.1", "0"],
 ["98", "Gold", "0", "Some gold", "1", "2026-12-27 07:10:00", "9107", "2", "500", "0"],
 ["99", "Points", "0", "Friend points", "0", "2026-12-27 07:00:00", "9108", "4", "15", "0"],
 ["0", "Slots", "0", "More room", "0", "2026-12-27 06:50:00", "9109", "7", "5", "0"],
 ["0", "Stamina", "0", "Rest well", "0", "2026-12-27 06:40:00", "9110", "8", "30", "0"],
 ["7", "Letter", "0", "A plain letter", "0", "2026-12-27 06:30:00", "9111", "0", "0", "0"],
 ["4", "Review", "0", "Tell us what you think", "0", "2026-12-27 06:20:00", "9112", "0", "0", "0"]
])";

std::string mailFixtures(SocialEnv& s, const std::map<std::string, std::string>& answers) {
    const std::string dir =
        GameServerProcess::fixturesWithAnswers(s.env.box.root() + "mailfixtures", answers);
    Json::Value accounts;
    {
        // Scoped so that the input file is closed before the same path is opened for writing.
        std::ifstream in(dir + "/accounts.json");
        in >> accounts;
    }
    Json::Value mail;
    std::istringstream text(kMailbox);
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, text, &mail, &errors)) << errors;
    accounts[0]["Mail"] = mail;
    std::ofstream(dir + "/accounts.json") << accounts;
    return dir;
}

} // namespace

MailEnv::MailEnv(const std::map<std::string, std::string>& answers) {
    s.loginToServer(mailFixtures(s, answers));
    kvFriendListLayer::InitTabType(FRIEND_TAB_MAIL);
    kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, true);
    s.harness.advance(0.5);
}

kvMailLayer* MailEnv::table() const {
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    return screen ? screen->getMailTable() : nullptr;
}

// Gives the rows of the page being shown, or nothing when there is no screen or table. Nodes of
// other classes are skipped.
std::vector<kvMailBtn*> MailEnv::rows() const {
    std::vector<kvMailBtn*> out;
    if (kvMailLayer* t = table())
        for (eng::Node* n : t->getRows())
            if (auto* row = dynamic_cast<kvMailBtn*>(n))
                out.push_back(row);
    return out;
}

// Finds a mail on the current page only: 9111 is the eleventh mail, so it gives null until the
// table goes to the next page.
kvMailBtn* MailEnv::rowOf(int messageId) const {
    for (kvMailBtn* r : rows())
        if (r->getMessageInfo() && r->getMessageInfo()->messageId == messageId)
            return r;
    return nullptr;
}

// A missing row ends this method but not the calling test, as ASSERT only returns from the
// function it is in.
void MailEnv::view(int messageId) {
    kvMailBtn* row = rowOf(messageId);
    ASSERT_NE(row, nullptr) << messageId;
    row->pressedViewBtn(row->getViewButton());
    s.harness.advance(0.3);
}
