// The helper panel after OK, the friend offer and its outcomes against the stand-in server, and the
// refresh before the next scene with its failures.

#include "ResultEnv.h"

#include "battle/kvResultLayer.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/MESSAGE_INFO.h"
#include "social/kvUserHelperMgr.h"
#include "social/kvUserMessagesMgr.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Label 0 is the title, other values the contents. The two bracketed texts keep a missing popup
// apart from a popup without that label.
std::string popupText(int label) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup)
        return "(no popup)";
    eng::TextLabel* node = label == 0 ? popup->getTitleLabel() : popup->getContentsLabel();
    return node ? node->getString() : "(no label)";
}

// Yes stands for the popup's first button, which is also the one to press when there is no second.
// Asking for no on such a popup fails the assertion below.
void pressPopup(ResultEnv& e, bool yes) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(popup, nullptr);
    e.s.harness.advance(0.3); // "OPEN"
    eng::MenuItem* button = yes ? popup->getYesButton() : popup->getNoButton();
    ASSERT_NE(button, nullptr);
    e.s.harness.tapNode(button);
    e.s.harness.step(2);
}

int count(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind with position 0 tries the start of the line alone, so this is a starts-with test. The
    // trailing space in a prefix such as "refresh step 1 " keeps "refresh step 10 " from counting.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

ResultEnv::Options withHelper(const std::string& id, std::map<std::string, std::string> answers = {}) {
    ResultEnv::Options o;
    o.helper = id;
    o.answers = std::move(answers);
    return o;
}

// A friend's panel: the friend points and their cap, one OK; a stranger's: the friend offer.
TEST(ResultHelper, FriendPanelShowsPointsToTheCapAndItsOkLeadsOn) {
    EndAnswer end;
    end.friendPoint = 900; // the fixture account holds 300; the cap is 1000
    ResultEnv e(end, withHelper("1002"));
    ASSERT_TRUE(e.playPastOk());
    // playPastOk() returns as soon as the panel is visible; it gets 0.4 seconds more before its
    // texts are read and its buttons pressed.
    e.s.harness.advance(0.4);
    EXPECT_EQ(e.text("LAB_HELPER_TITLE_SBR"), "Your friend helped you");
    EXPECT_EQ(e.text("TXT_HELPER_RSHIP"), "Friend");
    EXPECT_EQ(e.text("TXT_HELPER_NICKNAME"), "Friend");
    EXPECT_EQ(e.text("TXT_HELPER_RANK"), "Rank 12");
    EXPECT_EQ(e.text("TXT_CICON_LEVEL_SBR"), "Lv.6");
    // The points earned are shown in full, while the new total 300 + 900 = 1200 stops at 1000 and
    // brings up the limit label.
    EXPECT_EQ(e.text("TXT_GET_FPOINT_SBR"), "900");
    EXPECT_EQ(e.text("TXT_RECENT_FPOINT_SBR"), "1000");
    EXPECT_TRUE(e.shown(e.member("TXT_FPOINT_LIMIT_SBR")));
    EXPECT_TRUE(e.shown(e.member("BTN_FPOINT_OK_SBR")));
    EXPECT_FALSE(e.shown(e.member("BTN_ADDFRIEND_YES_SBR")));
    e.tap("BTN_FPOINT_OK_SBR");
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
    EXPECT_EQ(e.scene(), SCENE_MOVE_AREA);
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelper(), nullptr) << "the copied helper is gone";
}

TEST(ResultHelper, StrangerPanelOffersAFriendRequestBelowTheCap) {
    ResultEnv e(EndAnswer{}, withHelper("3001"));
    ASSERT_TRUE(e.playPastOk());
    e.s.harness.advance(0.4);
    EXPECT_EQ(e.text("LAB_HELPER_TITLE_SBR"), "A player helped you");
    EXPECT_EQ(e.text("TXT_HELPER_RSHIP"), "Player");
    // The default answer gives 5 points, so 300 + 5 = 305 stays under the cap and the limit label
    // stays hidden.
    EXPECT_EQ(e.text("TXT_RECENT_FPOINT_SBR"), "305");
    EXPECT_FALSE(e.shown(e.member("TXT_FPOINT_LIMIT_SBR")));
    EXPECT_TRUE(e.shown(e.member("BTN_ADDFRIEND_YES_SBR")));
    EXPECT_TRUE(e.shown(e.member("BTN_ADDFRIEND_NO_SBR")));
    EXPECT_FALSE(e.shown(e.member("BTN_FPOINT_OK_SBR")));
    // Texts set once at binding.
    const auto bound = [&e](const char* name) {
        // Looked up by layout name through the harness, not through the layer's getMember() as
        // ResultEnv::text() does.
        auto* label = dynamic_cast<eng::TextLabel*>(e.s.harness.findByLayoutName(name));
        return label ? label->getString() : std::string("(none)");
    };
    EXPECT_EQ(bound("TXT_MAX_FPOINT_SBR"), "/1000");
    EXPECT_EQ(bound("LAB_RECENT_FPOINT_SBR"), "Now: Friend points");
    EXPECT_EQ(bound("LAB_NOTICE_ADDFRIEND_SBR"), "Send this player a friend request?");
    EXPECT_EQ(bound("LAB_ADDFRIEND_NO_SBR"), "No");
    e.tap("BTN_ADDFRIEND_NO_SBR");
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
    EXPECT_EQ(e.scene(), SCENE_MOVE_AREA);
    EXPECT_EQ(kvNetworkSender::Instance()->getBody().find("ReceiverID"), std::string::npos) << "no request";
}

// The request as the stand-in server took it: a friend request in the receiver's mailbox with the
// hero's level and the leader card of the current deck.
TEST(ResultFriendRequest, ReachesTheReceiverWithTheLeaderCard) {
    ResultEnv e(EndAnswer{}, withHelper("1004"));
    ASSERT_TRUE(e.playPastOk());
    e.s.harness.advance(0.4);
    e.tap("BTN_ADDFRIEND_YES_SBR");
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
    EXPECT_EQ(e.scene(), SCENE_MOVE_AREA);
    kvUserMessagesMgr* mail = kvUserMessagesMgr::Instance();
    // The mailbox asked for is the receiver's, not that of the logged-in account 1001, so the
    // check covers what the server stored and not just what was sent.
    ASSERT_TRUE(kvNetworkSender::Instance()->SendGetMessageList("1004", mail));
    // The loop does not stop at a match, so with several requests from 1001 the last in the list
    // is the one checked.
    const MESSAGE_INFO* request = nullptr;
    for (int i = 0; i < mail->getMessageCount(); ++i)
        if (mail->getMessageAt(i)->kind == 1 && mail->getMessageAt(i)->senderId == "1001")
            request = mail->getMessageAt(i);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->senderName, "Tester");
    EXPECT_EQ(request->senderLevel, 5);
    EXPECT_EQ(request->leaderCardIndex, 1);
    EXPECT_EQ(request->leaderCardLevel, 5);
    EXPECT_EQ(request->leaderSkillLevel, 1);
    EXPECT_EQ(request->leaderHp, 320);
    EXPECT_EQ(request->leaderAttack, 150);
    EXPECT_EQ(request->leaderHeal, 60);
}

// The screen hands zeros to the request for a missing leader card; the request layer sends its
// floor of 1 for the level, skill level and stats, as for any request.
TEST(ResultFriendRequest, AnEmptyFirstDeckSlotSendsNoCard) {
    ResultEnv e(EndAnswer{}, withHelper("3001"));
    // The value -1 empties the first slot of deck 0. It has to be set before yes is pressed,
    // because the request is built from the deck then.
    kvCharStatus::Instance()->SetDeckCard(0, 0, -1);
    ASSERT_TRUE(e.playPastOk());
    e.s.harness.advance(0.4);
    e.tap("BTN_ADDFRIEND_YES_SBR");
    // Waiting for the receiver field catches the body while the friend request is the one held;
    // after the scene change a later request's body could be there instead.
    ASSERT_TRUE(e.runUntil(
        [] { return kvNetworkSender::Instance()->getBody().find("&ReceiverID=") != std::string::npos; },
        1.0));
    // CardIndex stays 0, which marks the missing card, while the card's other values are raised
    // from 0 to 1. CharLevel is the hero's own 5.
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "SenderID=1001&ReceiverID=3001&SenderNickName=Tester&"
                                                      "CharLevel=5&CardIndex=0&CardLevel=1&SkillLevel=1&"
                                                      "HP=1&Attack=1&Heal=1");
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
    EXPECT_EQ(e.scene(), SCENE_MOVE_AREA) << "the fixture helper took the request";
}

// One row per way the friend request can end. The contents field holds a short key that the test
// turns into a label name, and the answer "garbled" is a marker for the canned server, not a body
// to send.
struct OutcomeCase {
    const char* name;
    const char* answer;   // the route's whole answer; null: the server is stopped (a transfer failure)
    const char* contents; // the popup's text, "" for none
    bool yesNo;
    int afterOk; // the scene after the popup's first button, or after the request when none
};

const char* const kRetry = "Could not reach the server. Try again?";

// Results 1, 5 and 8 lead on without a popup, and 2 leads on after a notice with one button.
// Result 0 and a failed transfer offer a retry, 3 offers the relogin text with yes and no, and an
// unreadable answer leaves home as the one way out.
const OutcomeCase kOutcomes[] = {
    {"Sent", R"({"ServerResult": "1", "ResponseData": ""})", "", false, SCENE_MOVE_AREA},
    {"AlreadyAsked", R"({"ServerResult": "5", "ResponseData": ""})", "", false, SCENE_MOVE_AREA},
    {"Eight", R"({"ServerResult": "8", "ResponseData": ""})", "", false, SCENE_MOVE_AREA},
    {"FriendListFull", R"({"ServerResult": "2", "ResponseData": ""})", "friendnum maxed", false,
     SCENE_MOVE_AREA},
    {"Zero", R"({"ServerResult": "0", "ResponseData": ""})", "retry", true, SCENE_RESULT},
    {"OtherResult", R"({"ServerResult": "3", "ResponseData": ""})", "relogin", true, SCENE_RESULT},
    {"TransferFailure", nullptr, "retry", true, SCENE_RESULT},
    {"UnreadableAnswer", "garbled", "relogin", false, SCENE_HOME},
};

class ResultFriendOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ResultFriendOutcome, LeadsOnOrOffersItsWayOut) {
    const OutcomeCase& c = GetParam();
    std::map<std::string, std::string> answers;
    // The null check comes first because building a std::string from a null pointer is undefined,
    // and the TransferFailure row has no answer.
    const bool garbled = c.answer && std::string(c.answer) == "garbled";
    if (c.answer && !garbled)
        answers["/message/sendfriendrequest.php"] = c.answer;
    // An answer from the table is in the fixtures from the start, as it concerns just the friend
    // request route and leaves the login and battle report alone.
    ResultEnv e(EndAnswer{}, withHelper("3001", answers));
    ASSERT_TRUE(e.playPastOk());
    e.s.harness.advance(0.4);
    eng::Log::Capture log;
    // The server is stopped only now, since the login, the lists and the battle report before the
    // panel needed it.
    if (!c.answer)
        e.s.env.server->stop();
    if (garbled) {
        e.s.env.startCanned();
        e.s.env.answer("/message/sendfriendrequest.php", "<html>busy</html>");
    }
    e.tap("BTN_ADDFRIEND_YES_SBR");
    // Read directly after the tap: the press itself has to switch the button off, so the same
    // offer cannot be pressed twice.
    EXPECT_FALSE(e.enabled(e.member("BTN_ADDFRIEND_YES_SBR")));
    e.s.harness.advance(0.3);
    // Turns the row's key into a label name. A key not listed here falls through to the full
    // friend list text, so a new kind of popup needs its own branch.
    const std::string contents = *c.contents == '\0'                    ? ""
                                 : std::string(c.contents) == "retry"   ? "LAB_ERROR_TO_REQUEST"
                                 : std::string(c.contents) == "relogin" ? "LAB_NETWORK_RELOGIN_DESC"
                                                                        : "LAB_FRIENDNUM_MAXED_DESC";
    // No popup is expected here, so the screen has to move on without a further press.
    if (contents.empty()) {
        ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
        EXPECT_EQ(e.scene(), c.afterOk);
        return;
    }
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    ASSERT_TRUE(kvPopUpMgr::instance()->isPopup());
    // Compared with the label table and not with a literal, so a change of wording there does not
    // break the test.
    EXPECT_EQ(popupText(1), db->getUILabelTable(contents));
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup()->getNoButton() != nullptr, c.yesNo);
    if (c.yesNo) {
        // Yes sends the request again; the same answer asks again.
        pressPopup(e, true);
        e.s.harness.advance(0.3);
        // One line comes from the panel's yes and one from the popup's yes, so 2 shows that the
        // popup's button really sent the request again.
        EXPECT_EQ(count(log.texts("result"), "friend request "), 2);
        ASSERT_TRUE(kvPopUpMgr::instance()->isPopup());
        pressPopup(e, false);
        ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 2.0));
        EXPECT_EQ(e.scene(), SCENE_HOME) << "no goes home";
        EXPECT_EQ(kvUserHelperMgr::Instance()->getHelper(), nullptr);
        return;
    }
    // Popups with a single button end here: FriendListFull goes on to the next area,
    // UnreadableAnswer goes home.
    pressPopup(e, true);
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
    EXPECT_EQ(e.scene(), c.afterOk);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Answers, ResultFriendOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed refresh step asks; yes starts again from the login, no goes home.
struct RefreshCase {
    const char* name;
    const char* route; // answered with result 6, or with more than the client reads
    bool oversized;
    // Counted from 1 in the order the refresh runs: login, hero record, card list, friend list.
    int failingStep;
};

// The first four rows refuse one step each. The last takes the friend list route again, but fails
// in the transfer, so the same step must show the other popup text.
const RefreshCase kRefresh[] = {
    {"Login", "/account/account.php", false, 1},      {"HeroRecord", "/account/character.php", false, 2},
    {"CardList", "/card/cardlist.php", false, 3},     {"FriendList", "/friend/list.php", false, 4},
    {"TransferFailure", "/friend/list.php", true, 4},
};

class ResultRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(ResultRefresh, AFailedStepAsksAndYesStartsAgainFromTheLogin) {
    const RefreshCase& c = GetParam();
    ResultEnv e(EndAnswer{});
    // Stops with OK ready but not pressed, because the server has to be exchanged before the press
    // starts the refresh. No helper is set, so no panel comes between OK and the refresh.
    ASSERT_TRUE(e.playToTheOkButton());
    // The next server answers the step with a refusal (or there is none).
    e.s.env.server->stop();
    const std::string refusal = R"({"ServerResult": "6", "ResponseData": ""})";
    // Past the client's answer cap the transfer counts as failed (33).
    const std::string oversized =
        R"({"ServerResult": "1", "ResponseData": ")" + std::string(600 * 1024, 'x') + "\"}";
    // The oversized body is well-formed and carries result 1, so its length alone, 600 * 1024 =
    // 614400 letters plus the wrapper, makes the step fail. Routes not named here keep their
    // fixture answers, which lets the earlier steps succeed.
    e.s.env.startGameServer(GameServerProcess::fixturesWithAnswers(
        e.s.env.box.root() + "refreshfixtures", {{c.route, c.oversized ? oversized : refusal}}));
    // The capture starts before OK is pressed, so the first run's step 1 line is in the count
    // checked further down.
    eng::Log::Capture log;
    e.tap("BTN_OK_SBR");
    ASSERT_TRUE(e.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 3.0));
    EXPECT_EQ(e.layer()->getNetworkStep(), c.failingStep);
    // For a failing step 4 this checks steps 1 to 3; for a failing login the loop has nothing to
    // check.
    for (int step = 1; step < c.failingStep; ++step)
        EXPECT_TRUE(e.layer()->stepSucceeded(step)) << step;
    EXPECT_FALSE(e.layer()->stepSucceeded(c.failingStep));
    EXPECT_EQ(popupText(1), kvSqlite3Mgr::sharedInstance()->getUILabelTable(
                                c.oversized ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC"));
    // The server still gives the same bad answer, so the second run stops with a popup again, and
    // that one is used to try the no button.
    pressPopup(e, true);
    ASSERT_TRUE(e.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 3.0));
    EXPECT_EQ(count(log.texts("result"), "refresh step 1 "), 2) << "yes starts again at step 1";
    pressPopup(e, false);
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 2.0));
    EXPECT_EQ(e.scene(), SCENE_HOME);
}

INSTANTIATE_TEST_SUITE_P(Steps, ResultRefresh, ::testing::ValuesIn(kRefresh),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
