/*
 * Opens the consolidation and evolution result screens on scripted server answers and checks what
 * they show, report and do on OK. ResultScreen logs in, sends the request, then opens the scene:
 * the sender keeps the answer and the view reads it from there, so this order matters. Confirming
 * runs a refresh that starts at the login and goes on to cards and decks; the tests follow it back
 * to consolidation or through its failures. Failure tests compare snapshots of the shared card and
 * deck state taken before and after.
 */
#include "cardmenu/CardMenuEnv.h"

#include "cards/kvCardDetailLayer.h"
#include "cards/kvConsResultView.h"
#include "cards/kvConsView.h"
#include "cards/kvEvolResultView.h"
#include "cards/kvEvolutionView.h"
#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "HostAnalyticsSdk.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The reinforce answer of 23 positions for card 119 with these parts replaced.
std::string reinforceAnswer(const std::map<int, std::string>& parts) {
    // Values are found by position. Level, experience, HP, attack, heal and skill level before the
    // power-up are at 2, 3, 4, 5, 6 and 7, and after it at 10, 11, 12, 13, 14 and 15. The card's
    // kind is at 9, the five material kinds at 16 to 20 with 0 for an empty slot, and the grade at
    // 22.
    std::vector<std::string> d = {"119", "0",  "10", "900", "300", "10", "60", "1", "0",  "3", "12", "1300",
                                  "340", "26", "66", "2",   "71",  "0",  "72", "0", "73", "",  "1.5"};
    // A key must lie between 0 and 22, because the vector is indexed without a range check and
    // does not grow.
    for (const auto& [i, v] : parts)
        d[i] = v;
    std::string out = R"({"ServerResult": "1", "ResponseData": [)";
    for (size_t i = 0; i < d.size(); ++i)
        out += (i ? ", \"" : "\"") + d[i] + "\"";
    return out + "]}";
}

// Owned cards of the fixture's kinds at level 1 (Forest Sage, Spark Stone, Brook Imp by handle).
struct CardMenuEnvCards {
    // Fills the card manager without a request, for a set-up that cannot load its cards from the
    // server. A handle other than 119 or 113 becomes a Brook Imp. Numbers go in as strings, as in
    // the server's card list.
    static void own(const std::vector<int>& handles) {
        Json::Value list(Json::arrayValue);
        for (int handle : handles) {
            const int kind = handle == 119 ? 3 : handle == 113 ? 71 : 73;
            Json::Value row(Json::arrayValue);
            for (int v : {handle, kind, 0, 0, 0, 1, 0, 100, 10, 10, 1})
                row.append(std::to_string(v));
            list.append(row);
        }
        kvUserCardMgr::Instance()->readCardList(list);
    }
};

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// A result scene on the answer the fixed reinforce (or evolution) answer left behind.
template <class View> struct ResultScreen {
    ResultScreen(const std::map<std::string, std::string>& answers, bool evolution, bool loadCards = true) {
        // The analytics recorder is installed before anything else, so that the event sent when
        // the result screen opens is caught.
        host::HostAnalyticsSdk::instance().install();
        s.login(answers, loadCards);
        // A constructor cannot use the ASSERT macros, which return from the function; a failed
        // send is therefore noted and the set-up goes on.
        if (evolution)
            EXPECT_TRUE(kvNetworkSender::Instance()->SendEvolutionCard("1001", 116));
        else
            EXPECT_TRUE(kvNetworkSender::Instance()->SendReinforceCard("1001", 119, 113, 0, 0, 0, 0));
        s.goTo(evolution ? SCENE_EVOL_RESULT : SCENE_CONS_RESULT);
        view = s.harness.findFirst<View>();
    }
    std::string text(const char* name) const { return view->members().textOf(name); }
    bool shown(const std::string& name) const { return view->members().isShown(name); }
    // Counts the card pictures put under a group. A group that does not exist gives 0, the same as
    // an empty one.
    unsigned pictures(const std::string& name) const {
        eng::Node* n = view->members().node(name);
        return n ? n->getChildrenCount() : 0;
    }
    void confirm() {
        // Presses OK and moves the clock 0.15 s on, long enough for the refresh to finish or to
        // stop at its popup.
        view->pressedConfirmBtn(nullptr);
        s.harness.advance(0.15);
    }

    CardMenuEnv s;
    View* view = nullptr;
};

using ConsResult = ResultScreen<kvConsResultView>;
using EvolResult = ResultScreen<kvEvolResultView>;

TEST(ConsResult, ReadsTheAnswer) {
    ConsResult r({{"/card/reinforce.php", reinforceAnswer({})}}, false);
    ASSERT_NE(r.view, nullptr);
    const std::map<const char*, std::string> texts = {
        {"TXT_BCARDEXP_SCRC", "900"},
        {"TXT_ACARDEXP_SCRC", "1300"},
        {"TXT_BCARDLEVEL_SCRC", "10"},
        {"TXT_ACARDLEVEL_SCRC", "12"},
        {"TXT_BCARDHP_SCRC", "300"},
        {"TXT_ACARDHP_SCRC", "340"},
        {"TXT_BCARDATTACK_SCRC", "10"},
        {"TXT_ACARDATTACK_SCRC", "26"},
        {"TXT_BCARDHEAL_SCRC", "60"},
        {"TXT_ACARDHEAL_SCRC", "66"},
        {"TXT_BCARDSLEVEL_SCRC", "1"},
        {"TXT_ACARDSLEVEL_SCRC", "2"},
        {"LAB_CARDSLEVEL_SCRC", label("LAB_SKILL") + label("LAB_LEVEL_E")},
        {"LAB_TITLE_SCRC", "Power-up result"}};
    for (const auto& [member, text] : texts)
        EXPECT_EQ(r.text(member), text) << member;
    EXPECT_EQ(r.pictures("GROUP_CON_CARD"), 1u);
    // Materials 2 and 4 empty: groups 1, 3 and 5 only.
    for (int n = 1; n <= 5; ++n) {
        // The default answer has materials at the odd places, so an empty place in the middle must
        // stay empty and the later cards must not move up.
        const bool filled = n % 2 == 1;
        EXPECT_EQ(r.shown("GROUP_MATERIAL_EFFECT" + std::to_string(n)), filled) << n;
        EXPECT_EQ(r.pictures("GROUP_MATERIAL_CARD" + std::to_string(n)), filled ? 1u : 0u) << n;
    }
    const auto& events = host::HostAnalyticsSdk::instance().events();
    ASSERT_FALSE(events.empty());
    // The newest event is the one looked at, whatever was recorded before it. The sizes are
    // asserted first because back() and the indexes need elements to exist.
    const auto& e = events.back();
    EXPECT_EQ(e.category + "/" + e.name + "/" + e.p1 + "/" + e.p2, "enhance/enhance/3/3");
    ASSERT_EQ(e.values.size(), 2u);
    EXPECT_EQ(e.values[0].second, 12);
    EXPECT_EQ(e.values[1].second, 10);
}

TEST(ConsResult, LevelsSkillsAndGrades) {
    // MAX replaces a number when the value reaches the kind's maximum: level 30 of 30 and skill 10
    // of 10 for the Flame Knight, while 29 and 9 stay numbers. A skill maximum of 0 means there is
    // none, so 5 is shown as 5. The grade has to match as text: "1", "1.5" and "2" each light one
    // group, but "1.0" lights none.
    const struct {
        const char* what;
        std::map<int, std::string> parts;
        std::string before, after, skillBefore, skillAfter;
        const char* group;
    } rows[] = {
        // Flame Knight: maximum level 30, skill maximum 10
        {"reached its maximum",
         {{9, "1"}, {2, "29"}, {10, "30"}, {7, "9"}, {15, "10"}},
         "29",
         "MAX",
         "9",
         "MAX",
         "GROUP_GREAT"},
        // Sun Sprite: no active skill (maximum 0): always a number
        {"no skill maximum", {{9, "2"}, {7, "0"}, {15, "5"}, {22, "1"}}, "10", "12", "0", "5", "GROUP_GOOD"},
        {"grade 2", {{22, "2"}}, "10", "12", "1", "2", "GROUP_PERFECT"},
        {"an unknown grade", {{22, "1.0"}}, "10", "12", "1", "2", nullptr},
    };
    for (const auto& row : rows) {
        ConsResult r({{"/card/reinforce.php", reinforceAnswer(row.parts)}}, false);
        EXPECT_EQ(r.text("TXT_BCARDLEVEL_SCRC"), row.before) << row.what;
        EXPECT_EQ(r.text("TXT_ACARDLEVEL_SCRC"), row.after) << row.what;
        EXPECT_EQ(r.text("TXT_BCARDSLEVEL_SCRC"), row.skillBefore) << row.what;
        EXPECT_EQ(r.text("TXT_ACARDSLEVEL_SCRC"), row.skillAfter) << row.what;
        // All three groups are checked for each row, so a second one lit by mistake is noticed.
        // The null test comes first because a string cannot be built from a null pointer.
        for (const char* group : {"GROUP_GOOD", "GROUP_GREAT", "GROUP_PERFECT"})
            EXPECT_EQ(r.shown(group), row.group && std::string(group) == row.group)
                << row.what << " " << group;
    }
}

TEST(ConsResult, OkRefreshesAndReturnsWithTheTarget) {
    ConsResult r({{"/card/reinforce.php", reinforceAnswer({})}}, false);
    r.confirm();
    const std::string log = GameDataSandbox::readFile(r.s.env.box.root() + "server.log");
    // The log also holds the requests made before OK, so the search runs from the end to find the
    // latest login and card list.
    const size_t login = log.rfind("/account/account.php");
    const size_t cards = log.rfind("/card/cardlist.php");
    EXPECT_NE(login, std::string::npos) << log;
    EXPECT_LT(login, cards);
    EXPECT_EQ(r.s.scene(), SCENE_CONS);
    r.s.harness.advance(0.5);
    kvConsView* cons = r.s.harness.findFirst<kvConsView>();
    ASSERT_NE(cons, nullptr);
    // The reinforced card is handed back, so the player can go on powering up the same one.
    EXPECT_EQ(cons->getTargetHandle(), 119);
}

// Lists the cards of every deck, deck by deck, so that two snapshots compare with ==. GetDeckCard
// takes the position first and the deck second.
std::vector<int> allDecks() {
    std::vector<int> decks;
    for (int d = 0; d < kvCharStatus::kDecks; ++d)
        for (int p = 0; p < kvCharStatus::kDeckSize; ++p)
            decks.push_back(kvCharStatus::Instance()->GetDeckCard(p, d));
    return decks;
}

// The refresh's failures: 33 asks to retry, and no leaves the screen as it was; another value
// (a transport failure too, whose kept result is 0) asks, yes starts again at the login and no goes
// home with the music off; a deck answer that fails after a new card list keeps cards and decks.
TEST(ConsResult, RefreshFailures) {
    // A list of one card, 101, unlike the cards held before. If the refresh stored it before the
    // decks were accepted, the handle comparison below would fail.
    const char* newCards = R"({"ServerResult": "1", "ResponseData": [["101", "1", "0", "0", "0", "5", "400",
        "320", "150", "60", "1"]]})";
    const struct {
        const char* what;
        std::map<std::string, std::string> answers;
        bool serverGone;
        const char* popup;
        bool yes;
        int scene;
    } rows[] = {
        {"login 33",
         {{"/account/account.php", R"({"ServerResult": "33"})"}},
         false,
         "LAB_ERROR_TO_REQUEST",
         false,
         SCENE_CONS_RESULT},
        {"login refused",
         {{"/account/account.php", R"({"ServerResult": "7"})"}},
         false,
         "LAB_NETWORK_RELOGIN_DESC",
         false,
         SCENE_HOME},
        {"transport failure", {}, true, "LAB_NETWORK_RELOGIN_DESC", true, SCENE_CONS_RESULT},
        {"decks refused after a new card list",
         {{"/card/cardlist.php", newCards}, {"/card/carddeck_multi.php", R"({"ServerResult": "7"})"}},
         false,
         "LAB_NETWORK_RELOGIN_DESC",
         false,
         SCENE_HOME},
    };
    for (const auto& row : rows) {
        std::map<std::string, std::string> answers = row.answers;
        answers["/card/reinforce.php"] = reinforceAnswer({});
        // The refused deck answer would already be met by the set-up's own loading of cards. That
        // row therefore skips the loading and fills the manager by hand, with 119 in a deck so
        // that the deck snapshot is not empty.
        const bool loadCards = !answers.count("/card/carddeck_multi.php");
        ConsResult r(answers, false, loadCards);
        if (!loadCards) {
            CardMenuEnvCards::own({119, 113, 111});
            kvCharStatus::Instance()->SetDeckCard(0, 119, 0);
        }
        const std::vector<int> cards = kvUserCardMgr::Instance()->getCardHandles();
        const std::vector<int> decks = allDecks();
        // The server is taken away after the result screen has opened, since the reinforce answer
        // had to come from it.
        if (row.serverGone)
            r.s.env.server.reset();
        r.confirm();
        // While the popup waits for an answer nothing has changed: the scene, the cards and the
        // decks are those from before OK.
        EXPECT_EQ(r.s.scene(), SCENE_CONS_RESULT) << row.what;
        EXPECT_EQ(r.s.popupContents(), label(row.popup)) << row.what;
        EXPECT_EQ(kvUserCardMgr::Instance()->getCardHandles(), cards) << row.what;
        EXPECT_EQ(allDecks(), decks) << row.what;
        r.s.harness.advance(0.3);
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        ASSERT_NE(popup, nullptr);
        r.s.harness.tapNode(row.yes ? popup->getYesButton() : popup->getNoButton());
        // Yes goes back to the first step: at 0.05 s the view is at LOGIN again. The server is
        // still gone, so after another 0.15 s the same question returns and the screen stays.
        if (row.yes) {
            r.s.harness.advance(0.05);
            EXPECT_EQ(r.view->getStep(), kvConsResultView::LOGIN) << row.what;
            r.s.harness.advance(0.15);
            EXPECT_EQ(r.s.popupContents(), label(row.popup)) << row.what;
        }
        r.s.harness.advance(0.5);
        EXPECT_EQ(r.s.scene(), row.scene) << row.what;
        if (row.scene == SCENE_HOME) {
            // The screen's music stopped; the home screen plays its own.
            EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3") << row.what;
        }
    }
}

TEST(EvolResult, ReadsTheAnswerAndOpensTheDetailAtSkillOne) {
    // A skill level of 0 is shown as 1 in the detail, while 1 and 3 are shown as they are. The
    // level is the seventh value of the answer.
    for (const char* skill : {"0", "1", "3"}) {
        const std::string answer =
            std::string(R"({"ServerResult": "1", "ResponseData": ["116", "1", "30", "5",
            "1", "0", ")") +
            skill + R"(", "1800"]})";
        EvolResult r({{"/card/evolution.php", answer}}, true);
        ASSERT_NE(r.view, nullptr);
        // The card before and the card after each have a group of their own, and both must hold
        // one picture.
        EXPECT_EQ(r.pictures("GROUP_EVOL_CARD"), 1u);
        EXPECT_EQ(r.pictures("GROUP_REEVOL_CARD"), 1u);
        // Flame Knight's record names two materials.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(r.shown("GROUP_MATERIAL_EFFECT" + std::to_string(n)), n <= 2) << n;
        const auto& e = host::HostAnalyticsSdk::instance().events().back();
        EXPECT_EQ(e.category + "/" + e.name + "/" + e.p1 + "/" + e.p2, "enhance/evolve/1/1800");
        r.view->pressedShowDetailBtn(nullptr);
        // The cast gives null for any other kind of popup, so the assertion checks that the detail
        // layer itself was opened. It must show kind 5, the fourth value of the answer.
        auto* detail = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->getShownCardIndex(), 5);
        EXPECT_EQ(detail->textOf("TXT_ASKILL_LEVEL_PCD"),
                  label("LAB_LEVEL_E") + std::to_string(std::max(1, std::atoi(skill))) + " ")
            << skill;
        // The popup manager is shared and outlives r, so the detail is cleared before this pass
        // ends and the next one opens its own.
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

} // namespace
