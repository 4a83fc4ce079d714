/*
 * Drives the network sender against a local game server and checks how server result codes turn
 * into a return value, an exception and a remembered last code. The first test runs a table of
 * operations, each against one canned code; the later ones pin down answer checking and the exact
 * form bodies sent. The tests build a NetClientEnv, start its server, then call configure() before
 * sending. Requests go through the kvNetworkSender singleton, so its last code and last body are
 * shared state and must be read before the next send.
 */
#include "NetClientEnv.h"

#include "data/kvException.h"
#include "data/kvNetworkSender.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The code travels as a JSON string and the data is an empty string, so answer(8) gives
// "ServerResult": "8" and a case depends on the code alone.
std::string answer(int code) {
    return R"({"ServerResult": ")" + std::to_string(code) + R"(", "ResponseData": ""})";
}

// One operation, the code served at its path, and the expected outcome. When thrown is set, ok
// must be false, because the call never gets to assign a result.
struct RuleCase {
    const char* path;
    int served;
    std::function<bool(kvNetworkSender&)> call;
    // Empty means the call must return normally; a number is the exception's integer value, which
    // in this table equals the served code.
    std::optional<int> thrown; // else the answer is `ok`
    bool ok;
    int lastCode;
};

} // namespace

// Each rule against answers the stand-in serves whole: one, any, listed, listed with 8,
// accepted and quiet.
TEST(NetClientRules, EachOperationAppliesItsResultRule) {
    // The first slot holds 108 and the other nine are zero. The sell case captures this array by
    // reference, so it has to outlive the table.
    const std::array<int, 10> sell{108};
    const std::vector<RuleCase> cases = {
        {"/card/premiumsummon.php",
         3,
         [](auto& s) { return s.SendSummonPremiumCard("1001", "2001"); },
         {},
         false,
         3},
        {"/card/collabopoint_summon.php", 4,
         [](auto& s) { return s.SendSummonCollaboPointCard("1001", "2001"); }, 4, false, 4},
        {"/card/evolution.php", 8, [](auto& s) { return s.SendEvolutionCard("1001", 101); }, {}, false, 8},
        {"/card/cardindexlist.php", 8, [](auto& s) { return s.SendRequestOwnedCardList("1001"); }, 8, false,
         8},
        {"/card/reinforce.php", 15, [](auto& s) { return s.SendReinforceCard("1001", 101, 106, 0, 0, 0, 0); },
         15, false, 15},
        {"/card/sell.php", 6, [&](auto& s) { return s.SendSellCard("1001", sell); }, {}, false, 6},
        {"/stage/stage_new.php", 9,
         [](auto& s) { return s.SendStageInfo("1001", "2001", 1101, nullptr, "0", 1); }, 9, false, 9},
        {"/account/login.php", 5, [](auto& s) { return s.SendFullLogin("1001", "2001", 2, "m"); }, 5, false,
         5},
        {"/card/provide_goddess.php", 3, [](auto& s) { return s.SendProvideGoddessCard("1001", "2001", 1); },
         3, false, 3},
        {"/account/post_reward.php", 3, [](auto& s) { return s.SendPostCardReward("1001", 1101); }, 3, false,
         3},
        {"/account/tutorial_skip.php", 5, [](auto& s) { return s.SendSkipTutorial("1001"); }, {}, false, 5},
        {"/account/schedule_areaevent.php", 3, [](auto& s) { return s.SendAreaEvent("1001"); }, {}, false, 3},
        {"/account/account.php", 2, [](auto& s) { return s.SendLogin("1001", "2001"); }, {}, false, 2},
        {"/card/cardlist.php", 2, [](auto& s) { return s.SendGetCardList("1001"); }, {}, false, 2},
        {"/friend/acceptfriendrequest.php",
         4,
         [](auto& s) { return s.SendAcceptFriendRequest("1003", "1001", 9003); },
         {},
         true,
         4},
        {"/message/remove.php", 4, [](auto& s) { return s.SendRemoveMessage("1001", 9002); }, {}, true, 4},
        {"/message/read_and_receive.php",
         8,
         [](auto& s) { return s.SendReadMessageAndReceive("1001", 9001); },
         {},
         true,
         8},
        {"/message/read.php", 8, [](auto& s) { return s.SendReadMessage("1001", 9001); }, {}, false, 8},
        {"/message/sendfriendrequest.php",
         2,
         [](auto& s) { return s.SendRequestFriend("1001", "1002", "T", 1, 1, 1, 1, 1, 1, 1); },
         {},
         false,
         2},
    };
    // The map is keyed by path, so a path listed twice would serve its last code to both cases.
    // Keep the paths in the table distinct.
    std::map<std::string, std::string> answers;
    for (const RuleCase& c : cases)
        answers[c.path] = answer(c.served);
    NetClientEnv env;
    env.startServer(answers);
    env.configure();

    kvNetworkSender& sender = *kvNetworkSender::Instance();
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.path);
        // Both start in the state a throwing call leaves behind: ok keeps false, and thrown stays
        // empty unless the handler fills it.
        std::optional<int> thrown;
        bool ok = false;
        try {
            ok = c.call(sender);
        } catch (kvException e) {
            thrown = static_cast<int>(e);
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(ok, c.ok);
        // Checked after a throw as well: the served code must be remembered before the exception
        // leaves the sender.
        EXPECT_EQ(sender.getLastResultCode(), c.lastCode);
    }
}

// Result 1 is not enough here. Item 7 of the data is the list ["x"] where a text is expected, so
// the call answers false without throwing, while the last code still reads 1.
TEST(NetClientRules, HeroRequestNeedsTextsAtItsTextItems) {
    NetClientEnv env;
    env.startServer(
        {{"/account/character.php",
          R"({"ServerResult": "1", "ResponseData": ["2001", "0", "5", "1", "0", "0", "0", ["x"], ""]})"}});
    env.configure();
    EXPECT_FALSE(kvNetworkSender::Instance()->SendSelectCharacter("1001", 0));
    EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), 1);
}

TEST(NetClientRules, DeckBodyCarriesTheCountedHandlesOnly) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    kvNetworkSender& sender = *kvNetworkSender::Instance();
    // A null handle pointer with a non-zero count is refused with false.
    EXPECT_FALSE(sender.SendCardOnDeckMulti("1001", "2001", 1, nullptr, 2));
    // Seven handles are given and the remaining 23 are zero, so the full deck below also shows
    // that zero slots are sent, as in CardID8=0.
    const int handles[30] = {101, 102, 103, 104, 105, 106, 107};
    // A count of 0 is valid even with a pointer given, and adds no CardID field.
    ASSERT_TRUE(sender.SendCardOnDeckMulti("1001", "2001", 2, handles, 0));
    EXPECT_EQ(sender.getBody(), "AccountID=1001&CharacterID=2001&UseDeckNo=2");
    ASSERT_TRUE(sender.SendCardOnDeckMulti("1001", "2001", 1, handles, 30));
    std::string expected = "AccountID=1001&CharacterID=2001&UseDeckNo=1";
    // Field names count from 1 while the array counts from 0: CardID1 carries handles[0], which is
    // 101.
    for (int i = 1; i <= 30; ++i)
        expected += "&CardID" + std::to_string(i) + "=" + std::to_string(handles[i - 1]);
    EXPECT_EQ(sender.getBody(), expected);
}

TEST(NetClientRules, FriendRequestSendsItsStatsAsAtLeastOne) {
    NetClientEnv env;
    env.startServer({{"/message/sendfriendrequest.php", answer(1)}});
    env.configure();
    kvNetworkSender& sender = *kvNetworkSender::Instance();
    // The 0, -1 and -5 given as stats are raised to 1 and the 2 stays, but CardIndex is sent as
    // given, so -3 arrives unchanged.
    ASSERT_TRUE(sender.SendRequestFriend("1001", "1002", "Tester", 0, -3, -1, 0, 0, 2, -5));
    EXPECT_EQ(sender.getBody(),
              "SenderID=1001&ReceiverID=1002&SenderNickName=Tester&CharLevel=1&CardIndex=-3&"
              "CardLevel=1&SkillLevel=1&HP=1&Attack=2&Heal=1");
}
