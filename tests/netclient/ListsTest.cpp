/*
 * Checks how friend, helper and mail lists from the server reach their delegates. The sender
 * fetches a list, calls begin with the announced count, update once per delivered entry and then
 * end; a recorder notes these calls and copies the entries for the checks. The count and the
 * number of updates can differ, since lists may be shorter than announced and some mail is held
 * back. Which mail is held back depends on a guest flag kept in kvUserStatus, which the last test
 * switches between two identical requests.
 */
#include "NetClientEnv.h"

#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "support/TlsTestServer.h"

#include <json/json.h>

#include <gtest/gtest.h>

namespace {

// Every call a list makes, in order.
struct Recorder : kvFriendInfoDelegate, kvHelperInfoDelegate, kvMessageInfoDelegate {
    void onFriendInfoBegin(int count) override { calls.push_back("begin " + std::to_string(count)); }
    // Copies the entry, so the checks do not depend on the pointer after the callback has
    // returned.
    void onFriendInfoUpdate(const FriendInfo* f) override {
        friends.push_back(*f);
        calls.push_back("update");
    }
    void onFriendInfoEnd() override { calls.push_back("end"); }
    void onHelperInfoBegin(int count) override { calls.push_back("begin " + std::to_string(count)); }
    void onHelperInfoUpdate(const HelperInfo* h) override {
        helpers.push_back(*h);
        calls.push_back("update");
    }
    void onHelperInfoEnd() override { calls.push_back("end"); }
    void onMessageInfoBegin(int count) override { calls.push_back("begin " + std::to_string(count)); }
    void onMessageInfoUpdate(const MessageInfo* m) override {
        mails.push_back(*m);
        calls.push_back("update");
    }
    void onMessageInfoEnd() override { calls.push_back("end"); }

    // Shared by the three kinds of list, whose entries look alike here. Use a fresh recorder for
    // each request whose calls are to be compared.
    std::vector<std::string> calls;
    std::vector<FriendInfo> friends;
    std::vector<HelperInfo> helpers;
    std::vector<MessageInfo> mails;
};

using Calls = std::vector<std::string>;

struct Canned {
    explicit Canned(NetClientEnv& env) : server(env.ca.serverCert, env.ca.serverKey) {
        EXPECT_TRUE(server.start());
        env.pointAt(server.baseUrl() + "/V", "");
    }
    // Wraps the data in a successful answer. The text is pasted in as it is, so it must be valid
    // JSON; answers with another result are set on the server directly.
    void answer(const std::string& path, const std::string& data) {
        server.setResponse("/V" + path, {200, R"({"ServerResult": "1", "ResponseData": )" + data + "}", 0});
    }
    TlsTestServer server;
};

// Feeds a small configuration through the normal configuration step. Domain repeats the base
// already in use, so the client stays on the same server while the flag changes.
void setGuestFlag(const std::string& flag) {
    Json::Value config;
    config["Domain"] = kvUserStatus::Instance()->getGameServerBase();
    config["GUEST_LOGIN_FUNCTION"] = flag;
    kvUserStatus::Instance()->processGameConfig(config);
}

} // namespace

TEST(NetClientLists, FriendListsFromTheServer) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    Recorder r;
    ASSERT_TRUE(kvNetworkSender::Instance()->SendGetFriendList("1001", &r));
    // The expected order for eleven friends: one begin with the count, eleven updates, one end.
    Calls calls{"begin 11"};
    calls.insert(calls.end(), 11, "update");
    calls.push_back("end");
    EXPECT_EQ(r.calls, calls);
    // Fatal on a mismatch, because the first entry is read next.
    ASSERT_EQ(r.friends.size(), 11u);
    const FriendInfo& f = r.friends[0];
    EXPECT_EQ(f.accountId, "1002");
    EXPECT_EQ(f.nickname, "Friend");
    EXPECT_EQ(f.level, 3);
    EXPECT_EQ(f.cardIndex, 4);
    EXPECT_EQ(f.cardLevel, 2);
    EXPECT_EQ(f.skillLevel, 1);
    EXPECT_EQ(f.hp, 300);
    EXPECT_EQ(f.attack, 160);
    EXPECT_EQ(f.heal, 60);
    EXPECT_EQ(f.firstTime, "2026-12-26 20:00:00");
    EXPECT_EQ(f.secondTime, "2026-12-27 08:00:00");

    // The stand-in's guest-login flag is 0: the guest-only mail (kind 4) and the hidden one
    // (kind 2) are not delivered.
    Recorder m;
    ASSERT_TRUE(kvNetworkSender::Instance()->SendGetMessageList("1001", &m));
    // The announced 13 still includes the two mails held back, so a delegate must not expect as
    // many updates as begin promised.
    EXPECT_EQ(m.calls.front(), "begin 13");
    EXPECT_EQ(m.calls.back(), "end");
    ASSERT_EQ(m.mails.size(), 11u);
    // The index counts delivered mails, not the entries of the server's list.
    EXPECT_EQ(m.mails[2].messageId, 9003);
    EXPECT_EQ(m.mails[2].kind, 1);
    EXPECT_EQ(m.mails[2].texts[1], "1003");
    EXPECT_EQ(m.mails[2].values, (std::array<int, 7>{6, 2, 3, 1, 250, 140, 55}));
}

TEST(NetClientLists, ListsReadTheEntriesPresent) {
    NetClientEnv env;
    Canned canned(env);
    kvNetworkSender& sender = *kvNetworkSender::Instance();

    // A count larger than the list: begin still gets it, and only the entries present are read.
    canned.answer("/friend/list.php", R"(["1000", ["7", "Seven", "2"], ["8"]])");
    Recorder big;
    ASSERT_TRUE(sender.SendGetFriendList("1", &big));
    // The loop stops at whichever ends first, the count or the list. Here the two entries end it
    // long before 1000.
    EXPECT_EQ(big.calls, (Calls{"begin 1000", "update", "update", "end"}));
    EXPECT_EQ(big.friends[0].nickname, "Seven");
    // This entry has only three fields, so the number that is missing reads as 0. In the next
    // entry the missing nickname reads as an empty text.
    EXPECT_EQ(big.friends[0].hp, 0);
    EXPECT_EQ(big.friends[1].accountId, "8");
    EXPECT_EQ(big.friends[1].nickname, "");

    canned.answer("/friend/list.php", R"(["0", ["7"]])");
    Recorder none;
    ASSERT_TRUE(sender.SendGetFriendList("1", &none));
    // Here the count ends the loop: with 0 announced, the one entry present is not delivered, yet
    // begin and end are still called.
    EXPECT_EQ(none.calls, (Calls{"begin 0", "end"}));

    // Helpers: the count's low 16 bits, a card index of at least 1 and a skill level preset to 1.
    canned.answer(
        "/friend/helperlist.php",
        R"(["65537", ["9", "Nine", "4", "0", "3", ["no text"], "1", "2", "3", "", "", "", ""], ["10"]])");
    Recorder helpers;
    ASSERT_TRUE(sender.SendGetHelperList("1", "2", 5, &helpers));
    // 65537 is 65536 plus 1, so its low 16 bits give 1 and the second helper is not read.
    EXPECT_EQ(helpers.calls, (Calls{"begin 1", "update", "end"}));
    // The answer sends "0", which is raised to 1.
    EXPECT_EQ(helpers.helpers[0].cardIndex, 1);
    // The field holds a list instead of a text, so the preset of 1 stays.
    EXPECT_EQ(helpers.helpers[0].skillLevel, 1);
    EXPECT_EQ(helpers.helpers[0].cardLevel, 3);

    // Not a list at all cannot be read; another result calls nobody.
    canned.answer("/friend/list.php", R"({"a": 1})");
    Recorder broken;
    // The data is checked before the delegate is told anything, so a delegate never sees a begin
    // without its end in this case.
    EXPECT_THROW(sender.SendGetFriendList("1", &broken), kvException);
    EXPECT_TRUE(broken.calls.empty());
    canned.server.setResponse("/V/friend/list.php", {200, R"({"ServerResult": "2"})", 0});
    // A result other than 1 is an ordinary refusal: the call returns false and does not throw.
    EXPECT_FALSE(sender.SendGetFriendList("1", &broken));
    EXPECT_TRUE(broken.calls.empty());
}

TEST(NetClientLists, MailKindsFollowTheGuestFlag) {
    NetClientEnv env;
    Canned canned(env);
    // The first mail has every field filled to show the order: kind, three texts, a number, the
    // fourth text, the message id, gift kind, gift text, a second number and then seven values.
    // Those seven are deliberately not texts; even the plain number 5 is not read, so the fifth
    // value stays at 80.
    canned.answer(
        "/message/list.php",
        R"(["3", ["1", "a", "b", "c", "4", "d", "11", "2", "gift", "9", 5, 5, [], {}, 5, true, null],
                                           ["2", "hidden"], ["4", "guest", "", "", "", "", "13"]])");
    kvNetworkSender& sender = *kvNetworkSender::Instance();
    Recorder closed;
    ASSERT_TRUE(sender.SendGetMessageList("1", &closed));
    // Three entries are announced, but kinds 2 and 4 are held back while the flag is not set.
    EXPECT_EQ(closed.calls, (Calls{"begin 3", "update", "end"}));
    const MessageInfo& m = closed.mails[0];
    EXPECT_EQ(m.kind, 1);
    EXPECT_EQ(m.messageId, 11);
    EXPECT_EQ(m.texts, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(m.value1, 4);
    EXPECT_EQ(m.value2, 9);
    EXPECT_EQ(m.giftKind, 2);
    EXPECT_EQ(m.giftText, "gift");
    // Values without a text form keep their defaults; null reads as the empty text.
    EXPECT_EQ(m.values, (std::array<int, 7>{1, 1, 1, 1, 80, 0, 0}));

    // The server still gives the same answer, so the extra mail below comes from the flag alone.
    // Kind 2 stays hidden.
    setGuestFlag("1");
    Recorder open;
    ASSERT_TRUE(sender.SendGetMessageList("1", &open));
    EXPECT_EQ(open.calls, (Calls{"begin 3", "update", "update", "end"}));
    EXPECT_EQ(open.mails[1].messageId, 13);
}
