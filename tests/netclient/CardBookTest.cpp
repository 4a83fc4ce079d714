/*
 * Checks that the card book merges the card list fetched from the server into the cards it already
 * holds, and that a failed fetch leaves it as it was. Each test starts a local server, configures
 * the client, signs in and empties the book with init before it calls update. That order matters
 * because the user status and the book are singletons that carry state from one test to the next.
 */
#include "NetClientEnv.h"

#include "cards/kvCardBookMgr.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The code is sent as a JSON string, while data is pasted in as raw JSON, so callers must bring
// their own quotes and brackets.
std::string answer(int code, const std::string& data) {
    return R"({"ServerResult": ")" + std::to_string(code) + R"(", "ResponseData": )" + data + "}";
}

// The id signed in here is the one the request later carries as AccountID.
void signIn(const char* accountId) {
    Json::Value account(Json::arrayValue);
    account.append(accountId);
    kvUserStatus::Instance()->processAccount(account);
}

// What updateFromNetwork threw, if anything.
std::optional<int> update() {
    try {
        kvCardBookMgr::Instance()->updateFromNetwork();
    } catch (kvException e) {
        // An empty optional means that nothing was thrown, which keeps it apart from every numeric
        // code.
        return static_cast<int>(e);
    }
    return std::nullopt;
}

} // namespace

TEST(NetClientCardBook, TheServersListAddsToTheBookWithoutEmptyingIt) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    signIn("1001");
    kvCardBookMgr* book = kvCardBookMgr::Instance();
    book->init();
    // Card 9 is added locally before the fetch, so its presence afterwards shows that the list is
    // merged in and does not replace the book.
    book->addOwnedCard(9);
    EXPECT_EQ(update(), std::nullopt);
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001");
    EXPECT_EQ(book->cards(), (std::set<int>{1, 2, 3, 4, 5, 9, 71, 72, 73}));
    EXPECT_EQ(update(), std::nullopt); // the same list again: each card once
    EXPECT_EQ(book->cards(), (std::set<int>{1, 2, 3, 4, 5, 9, 71, 72, 73}));
    book->init(); // a full login
    EXPECT_TRUE(book->cards().empty());
}

// Only strings that are whole numbers count: 7.5 is dropped, not cut to 7, and the bare number 56
// is skipped because it is not a string. None of these elements makes the request fail.
TEST(NetClientCardBook, ListedTwiceOnceAndStrayElementsSkipped) {
    NetClientEnv env;
    env.startServer(
        {{"/card/cardindexlist.php", answer(1, R"(["12", "34", "12", "x", "", "7.5", null, 56])")}});
    env.configure();
    signIn("1001");
    kvCardBookMgr::Instance()->init();
    EXPECT_EQ(update(), std::nullopt);
    EXPECT_EQ(kvCardBookMgr::Instance()->cards(), (std::set<int>{12, 34}));
}

TEST(NetClientCardBook, FailuresReachTheCallerAndLeaveTheBook) {
    struct Case {
        std::string served;
        std::optional<int> thrown;
    };
    std::vector<Case> cases;
    // The data is a valid list on purpose: card 40 would turn up in the book if the list were read
    // in spite of the code.
    for (int code : {2, 4, 5, 7, 8, 9, 10, 11, 15})
        cases.push_back({answer(code, R"(["40"])"), code});
    cases.push_back({answer(3, R"(["40"])"), std::nullopt}); // a result the request does not raise
    cases.push_back({answer(1, R"({"40": "41"})"), 32});     // not a list
    cases.push_back({answer(1, R"("40")"), 32});
    for (const Case& c : cases) {
        NetClientEnv env;
        env.startServer({{"/card/cardindexlist.php", c.served}});
        env.configure();
        signIn("1001");
        kvCardBookMgr::Instance()->init();
        kvCardBookMgr::Instance()->addOwnedCard(6);
        EXPECT_EQ(update(), c.thrown) << c.served;
        EXPECT_EQ(kvCardBookMgr::Instance()->cards(), std::set<int>{6}) << c.served;
    }
}

TEST(NetClientCardBook, ATransportFailureIs33) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    signIn("1001");
    // Stopped only after setup, so the card request is the call that meets the dead server. The
    // result is 33, distinct from the 32 for an answer of the wrong shape.
    env.server->stop(); // nothing answers any more
    kvCardBookMgr::Instance()->init();
    kvCardBookMgr::Instance()->addOwnedCard(6);
    EXPECT_EQ(update(), 33);
    EXPECT_EQ(kvCardBookMgr::Instance()->cards(), std::set<int>{6});
}
