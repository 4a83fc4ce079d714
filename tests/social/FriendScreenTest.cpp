/*
 * Runs the friend screen against a test server and checks what the player sees and what goes out
 * on the wire. The fixture logs in, enters the scene and lets it settle. A test then taps nodes or
 * calls button handlers, advances the harness so that popups and answers can arrive, and reads
 * labels, table rows, the current popup, the last request body and the friend count. Login has to
 * come before the scene change, and a server is dropped only once the screen is up. Tests that
 * need fixed answers or a shifted clock build their own environment instead of using the fixture.
 */
#include "SocialEnv.h"

#include "cards/kvCardDetailLayer.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "social/kvFriendBtn.h"
#include "social/kvFriendLayer.h"
#include "social/kvFriendListLayer.h"
#include "social/kvFriendRequestLayer.h"
#include "social/kvUserFriendsMgr.h"

#include "eng/input/Keyboard.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// googletest builds a new fixture for each test, so a friend removed in one test is back for the
// next.
class FriendScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene is entered, because the screen takes its starting order from this
        // setting. The expected "By registration" and the row names of the first test rest on it.
        eng::Settings::getInstance()->setIntegerForKey("friendSort", 1);
        s.loginToServer();
        kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, true);
        s.harness.advance(0.5);
        // A fatal failure in SetUp keeps the test body from running, so the helpers below can use
        // screen() without a null check.
        ASSERT_NE(screen(), nullptr);
    }
    kvFriendListLayer* screen() { return kvFriendListLayer::currentInstance(); }
    kvFriendLayer* table() { return screen()->getFriendTable(); }
    // The table's rows also hold the page cells, and the cast leaves those out. On page one
    // getRows() has 11 entries while this gives 10.
    std::vector<kvFriendBtn*> rows() {
        std::vector<kvFriendBtn*> out;
        for (eng::Node* n : table()->getRows())
            if (auto* row = dynamic_cast<kvFriendBtn*>(n))
                out.push_back(row);
        return out;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (kvFriendBtn* r : rows())
            out.push_back(r->getNameLabel()->getString());
        return out;
    }
    // Searches only the page on display. It gives null for a removed friend, and equally for one
    // on another page: on page two only Juniper can be found.
    kvFriendBtn* rowOf(const std::string& id) {
        for (kvFriendBtn* r : rows())
            if (r->getUniqueId() == id)
                return r;
        return nullptr;
    }
    kvCommonPopupLayer* popup() { return kvPopUpMgr::instance()->getCurrentPopup(); }
    // "(none)" turns an absent popup into a readable mismatch instead of a null dereference.
    std::string contents() { return popup() ? popup()->getContentsLabel()->getString() : "(none)"; }
    // Time passes before the tap so that a popup opened just now is ready for it. The ASSERT
    // returns from this helper only, so after a failure here the calling test still runs on.
    void tapYes() {
        s.harness.advance(0.3);
        ASSERT_NE(popup(), nullptr);
        s.harness.tapNode(popup()->getYesButton());
    }
    void tapNo() {
        s.harness.advance(0.3);
        ASSERT_NE(popup(), nullptr);
        s.harness.tapNode(popup()->getNoButton());
    }

    // A member rather than a local, so the environment exists before SetUp runs and lasts until
    // the fixture is destroyed.
    SocialEnv s;
};

} // namespace

// Eleven friends: ten rows and the next-page cell, the count against the capacity of 15.
TEST_F(FriendScreen, FriendsInPagesWithTheCount) {
    EXPECT_EQ(screen()->getFriendCountLabel()->getString(), "(11/15)");
    EXPECT_EQ(screen()->getSortLabel()->getString(), "By registration");
    EXPECT_FALSE(screen()->getFriendTabButton()->isEnabled());
    EXPECT_TRUE(screen()->getMailTabButton()->isEnabled());
    EXPECT_EQ(names(), (std::vector<std::string>{"Friend", "Alder", "Birch", "Cedar", "Dogwood", "Elm", "Fir",
                                                 "Ginkgo", "Hazel", "Ivy"}));
    EXPECT_EQ(table()->getRows().size(), 11u);
    // Without a lead card the row falls back to card index, card level and skill level 1, not 0.
    // Sorting still treats such a friend as attribute 0, which the removal test uses.
    kvFriendBtn* elm = rowOf("1105"); // no lead card
    ASSERT_NE(elm, nullptr);
    EXPECT_EQ(elm->getCardIndex(), 1);
    EXPECT_EQ(elm->getCardLevel(), 1);
    EXPECT_EQ(elm->getSkillLevel(), 1);
    EXPECT_EQ(elm->getRankLabel()->getString(), "Rank 15");
    EXPECT_EQ(rowOf("1101")->getInfoLabel()->getString(), "Lv.1");

    // The card icon opens the detail of the row's card.
    kvFriendBtn* cedar = rowOf("1103");
    cedar->pressedUserIconBtn(nullptr);
    s.harness.step();
    auto* detail = dynamic_cast<kvCardDetailLayer*>(popup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getShownCardIndex(), 3);
    // The detail popup would otherwise remain the current one for later checks.
    kvPopUpMgr::instance()->cleanupPopup();

    // Ten rows a page leave 11 - 10 = 1 friend for the second page, and with nothing after it
    // there is no next-page cell.
    table()->gotoNextPage(nullptr);
    s.harness.step();
    EXPECT_EQ(names(), (std::vector<std::string>{"Juniper"}));
    EXPECT_EQ(table()->getRows().size(), 2u); // the previous-page cell and the row

    // The mail tab: its button off, the friend table hidden, the order name kept.
    screen()->pressedMailTabBtn(nullptr);
    s.harness.advance(0.1);
    EXPECT_FALSE(screen()->getMailTabButton()->isEnabled());
    EXPECT_TRUE(screen()->getFriendTabButton()->isEnabled());
    EXPECT_FALSE(table()->isVisible());
    EXPECT_EQ(screen()->getSortLabel()->getString(), "By registration");
    EXPECT_EQ(kvFriendListLayer::getTabType(), FRIEND_TAB_MAIL);
}

TEST_F(FriendScreen, OrdersAndTheDropDown) {
    struct Case {
        int order;
        const char* first;
        const char* info; // the first row's info text
    };
    // Order 3 changes both the first row and the kind of info shown: Juniper with 357 in place of
    // a level. Orders 9 and 1 give the same first row, so these cases alone do not tell the two
    // apart.
    const Case cases[] = {{3, "Juniper", "357"}, {9, "Friend", "Lv.2"}, {1, "Friend", "Lv.2"}};
    for (const Case& c : cases) {
        // The table is sorted anew within this call: the names are read straight after it, with no
        // harness step between.
        table()->setSortType(c.order);
        EXPECT_EQ(names().front(), c.first) << c.order;
        EXPECT_EQ(rows().front()->getInfoLabel()->getString(), c.info) << c.order;
    }
    table()->setSortType(9);
    screen()->pressedPopupSortBtn(nullptr);
    s.harness.advance(0.3);
    // The menu counts its items from 0 and the orders count from 1, so the current order 9
    // disables item 8.
    EXPECT_EQ(kvSortDropMenuLayer::getDropMenuDisableItem(), 8);
    // The callback's argument is the order itself, unlike the item index above: 2 goes in and
    // getSortMethod() gives 2.
    screen()->DropMenuCallback(2);
    s.harness.advance(0.1);
    EXPECT_EQ(screen()->getSortLabel()->getString(), "By attribute");
    EXPECT_EQ(table()->getSortMethod(), 2);
    // Stepping wraps; the table's destructor keeps the order.
    table()->setSortType(9);
    // The orders run from 1 to 9. Next from 9 gives 1, and previous from 1 leads back to 9, never
    // to 0 or 10.
    table()->setNextSortType();
    EXPECT_EQ(table()->getSortMethod(), 1);
    table()->setPrevSortType();
    EXPECT_EQ(table()->getSortMethod(), 9);
}

TEST_F(FriendScreen, RemovalDeclinedThenConfirmed) {
    kvFriendBtn* alder = rowOf("1101");
    // The tap only asks. The button goes off while the question is open, and declining has to
    // switch it on again, or the row could not be removed later.
    s.harness.tapNode(alder->getDeleteButton());
    EXPECT_FALSE(alder->getDeleteButton()->isEnabled());
    EXPECT_EQ(contents(), "Remove this player from your friends?");
    tapNo();
    EXPECT_TRUE(alder->getDeleteButton()->isEnabled());
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);

    table()->setSortType(2); // the row without a lead card (attribute 0) comes first
    // Fatal, since the removal below is meant for the row at the head of the list. The row is
    // looked up again after the sort instead of being held across it.
    ASSERT_EQ(names().front(), "Elm");
    s.harness.tapNode(rowOf("1105")->getDeleteButton());
    tapYes();
    s.harness.advance(0.3);
    // Read after the answer has come in: the removal is still the last request, so the shorter
    // list and the new count appear without another one being sent.
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&FriendID=1105");
    EXPECT_EQ(screen()->getFriendCountLabel()->getString(), "(10/15)");
    EXPECT_EQ(rowOf("1105"), nullptr);
    EXPECT_EQ(table()->getRows().size(), 10u); // one page, no page cell
}

TEST_F(FriendScreen, FailedRemovalOffersARetry) {
    kvFriendBtn* alder = rowOf("1101");
    s.harness.tapNode(alder->getDeleteButton());
    // Dropped only now, with the question already open: the login and the friend list needed the
    // server.
    s.env.server.reset(); // nobody answers
    tapYes();
    s.harness.advance(0.3);
    EXPECT_EQ(contents(), "The request failed. Try again?");
    // Yes sends the removal again, and with no server it ends in the same question. No gives up:
    // the row gets its button back, and the friend stays because no answer confirmed the removal.
    tapYes();
    s.harness.advance(0.3);
    EXPECT_EQ(contents(), "The request failed. Try again?");
    tapNo();
    EXPECT_TRUE(alder->getDeleteButton()->isEnabled());
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);
}

TEST_F(FriendScreen, RequestPopupOutcomes) {
    struct Case {
        const char* typed; // null: nothing typed ("0" stays)
        const char* contents;
        const char* receiver; // the id sent, null when nothing was sent
    };
    // The first case leaves the "0" alone and is turned down without a request. "00" and the
    // emptied box do go out, so only the untouched "0" counts as nothing typed. 1004 stands last
    // because the checks after the loop read the body it sent.
    const Case cases[] = {
        {nullptr, "Enter the id of a player.", nullptr},
        {"1002", "You are friends already, or asked already.", "1002"},
        {"9999", "No player has this id.", "9999"},
        {"5\b", "No player has this id.", ""}, // typed and deleted: an empty id goes out
        {"00", "No player has this id.", "00"},
        {"1004", "Your friend request was sent.", "1004"}, // an account that is no friend yet
    };
    for (const Case& c : cases) {
        // Kept so that the case without a receiver can show that nothing was sent: the last body
        // must be unchanged.
        const std::string bodyBefore = kvNetworkSender::Instance()->getBody();
        screen()->pressedPopupFriendInviteBtn(nullptr);
        s.harness.step();
        auto* request = dynamic_cast<kvFriendRequestLayer*>(popup());
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->getTypedText(), "0");
        if (c.typed) {
            ASSERT_TRUE(s.harness.keyboard().isOpen());
            // Whatever the box starts with is deleted first, so the id sent is the case's text and
            // nothing else.
            while (!request->getInputBox()->getText().empty())
                s.harness.keyboard().deleteBackward();
            // Typed one character at a time so that '\b' can act as the delete key: "5\b" enters 5
            // and takes it away, which leaves the box empty after an edit.
            for (const char* ch = c.typed; *ch; ++ch)
                if (*ch == '\b')
                    s.harness.keyboard().deleteBackward();
                else
                    s.harness.keyboard().type(std::string(1, *ch));
        }
        tapYes();
        s.harness.advance(0.3);
        EXPECT_EQ(contents(), c.contents) << (c.typed ? c.typed : "(none)");
        if (c.receiver) {
            // The ampersands on both sides pin the whole value. The empty id is searched as
            // "&ReceiverID=&", which no other id matches, and 1002 would not match a longer number
            // that begins with it.
            EXPECT_NE(
                kvNetworkSender::Instance()->getBody().find(std::string("&ReceiverID=") + c.receiver + "&"),
                std::string::npos)
                << kvNetworkSender::Instance()->getBody();
        } else {
            EXPECT_EQ(kvNetworkSender::Instance()->getBody(), bodyBefore);
        }
        kvPopUpMgr::instance()->cleanupPopup();
    }
    // Without an owned lead card its values go out as zeros (the request layer sends them as 1).
    EXPECT_NE(kvNetworkSender::Instance()->getBody().find(
                  "&CharLevel=5&CardIndex=0&CardLevel=1&SkillLevel=1&HP=1&"),
              std::string::npos);
    // At most ten digits.
    screen()->pressedPopupFriendInviteBtn(nullptr);
    s.harness.step();
    // Eleven digits in one go: the final 1 is dropped and the first ten stay.
    s.harness.keyboard().type("12345678901");
    EXPECT_EQ(dynamic_cast<kvFriendRequestLayer*>(popup())->getTypedText(), "1234567890");
    // A request that was sent makes no friend by itself, so the count is still 11 after the one to
    // 1004.
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);
}

// The popup takes every touch; only one inside the box opens the keyboard.
TEST_F(FriendScreen, RequestPopupSwallowsTouches) {
    screen()->pressedPopupFriendInviteBtn(nullptr);
    s.harness.advance(0.3);
    auto* request = dynamic_cast<kvFriendRequestLayer*>(popup());
    ASSERT_NE(request, nullptr);
    // The popup opens with the keyboard up. Closing it first gives the check after the outside
    // touch something to prove.
    eng::Keyboard::instance().close();
    s.harness.touchDown(1, eng::Point(320, 300)); // over the friend table
    s.harness.step();
    // Checked while the finger is still down, when a touch that got through would show in the
    // table.
    EXPECT_FALSE(table()->isTouching());
    s.harness.touchUp(1, eng::Point(320, 300));
    s.harness.step();
    EXPECT_FALSE(eng::Keyboard::instance().isOpen());
    s.harness.tapNode(request->getInputBox());
    EXPECT_TRUE(eng::Keyboard::instance().isOpen());
}

// A request that never reaches the server closes the popup and says so; the friends stay.
TEST_F(FriendScreen, RequestWithoutAServer) {
    screen()->pressedPopupFriendInviteBtn(nullptr);
    s.harness.step();
    s.harness.keyboard().type("1004");
    s.env.server.reset();
    tapYes();
    s.harness.advance(0.3);
    EXPECT_EQ(contents(), "The request failed. Try again?");
    // The contents above prove that a popup is open, so a null cast means it is another popup and
    // the request layer is gone.
    EXPECT_EQ(dynamic_cast<kvFriendRequestLayer*>(popup()), nullptr);
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);
}

// Fixed answers: a removal the server refuses, and a friend request answered with a code of no
// meaning here.
TEST(FriendScreenAnswers, RefusedRemovalAndOddRequestAnswers) {
    SocialEnv s;
    // The answers must be in place before the login, which takes this directory. That is why the
    // test does not use the fixture, whose SetUp logs in without one.
    const std::string dir = GameServerProcess::fixturesWithAnswers(
        s.env.box.root() + "fixtures",
        {{"/friend/remove.php", R"({"ServerResult": "6", "ResponseData": ""})"},
         {"/message/sendfriendrequest.php", R"({"ServerResult": "3", "ResponseData": ""})"}});
    s.loginToServer(dir);
    kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, true);
    s.harness.advance(0.5);
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    ASSERT_NE(screen, nullptr);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    // Dereferences the current popup unchecked, so each use follows an ASSERT that one is open.
    auto contents = [&] { return popups->getCurrentPopup()->getContentsLabel()->getString(); };

    auto* row = dynamic_cast<kvFriendBtn*>(screen->getFriendTable()->getRows().front());
    ASSERT_NE(row, nullptr);
    row->pressedDeleteBtn(row->getDeleteButton());
    s.harness.advance(0.3);
    s.harness.tapNode(popups->getCurrentPopup()->getYesButton());
    s.harness.advance(0.3);
    ASSERT_TRUE(s_IsPopup());
    // A refusal leads to a message to start again, while a removal that gets no answer at all
    // offers a retry.
    EXPECT_EQ(contents(), "The connection was lost. Please start again.");
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);
    popups->cleanupPopup();

    screen->pressedPopupFriendInviteBtn(nullptr);
    s.harness.step();
    s.harness.keyboard().type("1004");
    s.harness.advance(0.3);
    s.harness.tapNode(popups->getCurrentPopup()->getYesButton());
    s.harness.advance(0.3);
    ASSERT_TRUE(s_IsPopup());
    // Code 3 ends like a request without a server: the request popup is closed and the retry
    // question takes its place.
    EXPECT_EQ(contents(), "The request failed. Try again?");
    EXPECT_EQ(dynamic_cast<kvFriendRequestLayer*>(popups->getCurrentPopup()), nullptr);
}

// A sender whose friend list is full (8, still a true answer) and an account the server does not
// know (2) both show the full-friend-list popup of the argument true; the friends stay.
TEST(FriendScreenAnswers, RequestAnsweredFullOrUnknownAccountShowsTheFullListPopup) {
    // Each code gets its own environment and login, since the answers are fixed at login. The
    // trace names the code in a failure message.
    for (const char* code : {"8", "2"}) {
        SCOPED_TRACE(code);
        SocialEnv s;
        s.loginToServer(GameServerProcess::fixturesWithAnswers(
            s.env.box.root() + "fixtures",
            {{"/message/sendfriendrequest.php",
              std::string(R"({"ServerResult": ")") + code + R"(", "ResponseData": ""})"}}));
        kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, true);
        s.harness.advance(0.5);
        kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
        ASSERT_NE(screen, nullptr);
        kvPopUpMgr* popups = kvPopUpMgr::instance();
        screen->pressedPopupFriendInviteBtn(nullptr);
        s.harness.step();
        s.harness.keyboard().type("1004");
        s.harness.advance(0.3);
        s.harness.tapNode(popups->getCurrentPopup()->getYesButton());
        s.harness.advance(0.3);
        ASSERT_TRUE(s_IsPopup());
        kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
        EXPECT_EQ(popups->getCurrentPopup()->getTitleLabel()->getString(),
                  db->getUILabelTable("LAB_FRIENDNUM_MAXED_TITLE"));
        EXPECT_EQ(popups->getCurrentPopup()->getContentsLabel()->getString(),
                  db->getUILabelTable("LAB_FRIENDNUM_MAXED_DESC"));
        // The two labels must differ in text, or the match above could not tell which of the two
        // full-list popups was shown.
        EXPECT_NE(db->getUILabelTable("LAB_FRIENDNUM_MAXED_DESC"),
                  db->getUILabelTable("LAB_FRIENDNUM_MAX_DESC"));
        EXPECT_EQ(dynamic_cast<kvFriendRequestLayer*>(popups->getCurrentPopup()), nullptr);
        EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);
        // Shows that the request did go out, so the popup comes from the answer and not from a
        // check made before sending.
        EXPECT_NE(kvNetworkSender::Instance()->getBody().find("&ReceiverID=1004&"), std::string::npos);
    }
}

// A new game day since the login: the relogin popup 0.1 s after entering.
TEST(FriendScreenDay, ReloginPopupOnANewGameDay) {
    SocialEnv s;
    s.loginToServer();
    // 25 hours in nanoseconds. More than a full day crosses a day boundary whatever the hour of
    // the login, and the product, 9 * 10^13, needs the 64-bit type.
    eng::Clock::advance(std::int64_t{25} * 3600 * 1000000000);
    kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, true);
    // 0.05 s lies before the popup's delay of 0.1 s, and the next advance brings the total to 0.35
    // s, well past it.
    s.harness.advance(0.05);
    EXPECT_FALSE(s_IsPopup());
    s.harness.advance(0.3);
    ASSERT_TRUE(s_IsPopup());
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup()->getContentsLabel()->getString(),
              kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CHANGE_DATE_DESC"));
}

TEST_F(FriendScreen, BackGoesHome) {
    screen()->pressedBackBtn(nullptr);
    s.harness.advance(0.5);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_HOME);
    // Leaving the scene clears the current instance, so screen() and table() cannot be used from
    // here on.
    EXPECT_EQ(kvFriendListLayer::currentInstance(), nullptr);
}
