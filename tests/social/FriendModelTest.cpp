/*
 * Checks the friend list from the rows that fill it to the popup that reports it full. Rows go in
 * between a begin and an end call, where begin empties the list, and each becomes a record that is
 * read back by position. The first two tests use a local friend manager; the removal and capacity
 * tests use the shared instance, with SocialEnv set up first. A removal asks the server and
 * touches the local list only when that succeeds.
 */
#include "SocialEnv.h"

#include "data/kvNetworkSender.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* kZero = "0000-00-00 00:00:00";

std::vector<std::string> ids(const kvUserFriendsMgr* friends) {
    std::vector<std::string> out;
    for (int i = 0; i < friends->getFriendCount(); ++i)
        out.push_back(friends->getFriendAt(i)->uniqueId);
    return out;
}

// Begin drops what the list held, so a second fill replaces the first. Each row lives for one pass
// of the loop only, so the manager has to keep a record of its own.
void fill(kvUserFriendsMgr* friends, const std::vector<std::string>& list) {
    friends->onFriendInfoBegin(static_cast<int>(list.size()));
    for (const std::string& id : list) {
        const FriendInfo row = friendRow(id);
        friends->onFriendInfoUpdate(&row);
    }
    friends->onFriendInfoEnd();
}

class Target : public eng::Ref {
public:
    Target() { autorelease(); }
    void confirm() { ++calls; }
    int calls = 0;
};

} // namespace

// The last login is the later date; the second wins ties and a zero second date gives the first.
TEST(FriendModel, RecordFromARow) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // Dates are compared as times, not as text: 2024-5-1 and 2024-05-01 are equal, and the result
    // has B's spelling. An unreadable A loses even to a B on the first day of 1970.
    const Case cases[] = {
        {"2024-5-1 10:00:00", "2024-05-01 10:00:00", "2024-05-01 10:00:00"}, // equal: B
        {kZero, "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"unreadable", kZero, "unreadable"}, // B zero: A whatever it holds
        {kZero, kZero, kZero},
        {"2024-05-02 00:00:00", "2024-05-01 23:59:59", "2024-05-02 00:00:00"},
        {"unreadable", "1970-01-01 09:00:01", "1970-01-01 09:00:01"}, // unreadable is 1970
        {"2024-05-01 10:00:00", "", "2024-05-01 10:00:00"},           // an accepted request's row
    };
    kvUserFriendsMgr friends;
    for (const Case& c : cases) {
        FriendInfo row = friendRow("7", c.a, c.b);
        friends.onFriendInfoUpdate(&row);
        EXPECT_EQ(friends.getFriendAt(friends.getFriendCount() - 1)->lastLogin, c.expected)
            << c.a << " / " << c.b;
    }
    FriendInfo row = friendRow("x");
    row.nickname = "Nick";
    // Values arrive unclamped: negative ones stay negative, 70000 would not fit a 16-bit field,
    // and the two card levels sit at the limits of a signed 16-bit number.
    row.level = -2;
    row.cardIndex = 70000;
    row.cardLevel = -32768;
    row.skillLevel = 32767;
    row.hp = -5;
    row.attack = 123456;
    row.heal = 9;
    // Empties the records left by the cases above. The announced count of 0 is no limit: the row
    // that follows is still added.
    friends.onFriendInfoBegin(0);
    friends.onFriendInfoUpdate(&row);
    const GAME_USER_INFO& r = *friends.getFriendAt(0);
    EXPECT_EQ(friends.getFriendCount(), 1);
    EXPECT_EQ(r.nickName, "Nick");
    EXPECT_EQ(r.rank, -2);
    EXPECT_EQ(r.cardIndex, 70000);
    EXPECT_EQ(r.cardLevel, -32768);
    EXPECT_EQ(r.skillLevel, 32767);
    EXPECT_EQ(r.hp, -5);
    EXPECT_EQ(r.attack, 123456);
    EXPECT_EQ(r.heal, 9);
    EXPECT_EQ(r.helperState, 5u);
    // The same row as a helper is a stranger on offer.
    HelperInfo helper;
    static_cast<FriendInfo&>(helper) = row;
    // This manager is shared by the whole process. It is reset before, so that index 0 is this
    // row, and again after, so that no helper is left behind.
    kvUserHelperMgr::Instance()->reset();
    kvUserHelperMgr::Instance()->onHelperInfoUpdate(&helper);
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelperAt(0)->helperState, 4u);
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelperAt(0)->rank, -2);
    kvUserHelperMgr::Instance()->reset();
}

TEST(FriendModel, IdsMatchByteForByteAndRecordsStayPut) {
    kvUserFriendsMgr friends;
    // These ids differ from "abc" only in case or by a trailing space, so a lenient comparison
    // would find one of them.
    fill(&friends, {"ABC", "abc "});
    EXPECT_FALSE(friends.isFriendUser("abc"));
    EXPECT_TRUE(friends.isFriendUser("ABC"));
    EXPECT_TRUE(friends.isFriendUser("abc "));
    // A reference to a record survives appending.
    const GAME_USER_INFO* first = friends.getFriendAt(0);
    // A hundred appends would make a plain vector move its records, so the container has to leave
    // existing ones in place.
    for (int i = 0; i < 100; ++i) {
        const FriendInfo row = friendRow(std::to_string(i));
        friends.onFriendInfoUpdate(&row);
    }
    EXPECT_EQ(friends.getFriendAt(0), first);
    EXPECT_EQ(first->uniqueId, "ABC");
    friends.Init();
    EXPECT_TRUE(friends.isReady());
    EXPECT_EQ(friends.getFriendCount(), 0);
    fill(&friends, {"1"});
    friends.Init(); // every login starts empty
    EXPECT_EQ(friends.getFriendCount(), 0);
}

// The server removes, then the first local record with the id goes.
TEST(FriendModel, RemovalTakesTheFirstRecordOnly) {
    SocialEnv s;
    s.env.startCanned();
    s.env.answer("/friend/remove.php", R"({"ServerResult": "1", "ResponseData": ""})");
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    fill(friends, {"5", "9", "5"});
    // Marks one of the two records with id 5, so the check below can tell that the other one,
    // still named N5, is left.
    friends->getFriendAt(0)->nickName = "first";
    ASSERT_TRUE(friends->removeFriend("5"));
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&FriendID=5");
    EXPECT_EQ(ids(friends), (std::vector<std::string>{"9", "5"}));
    EXPECT_EQ(friends->getFriendAt(1)->nickName, "N5");
    EXPECT_TRUE(friends->isFriendUser("5"));
    // The server's success decides the return value: it is true although no local record matched.
    ASSERT_TRUE(friends->removeFriend("77")); // not in the list: nothing changes
    EXPECT_EQ(ids(friends), (std::vector<std::string>{"9", "5"}));
}

TEST(FriendModel, EveryFailedRemovalKeepsTheList) {
    SocialEnv s;
    s.env.startCanned();
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    fill(friends, {"5", "9"});
    struct Case {
        const char* answer;
        int lastResult;
    };
    // A refusal leaves its own code, 6 here. An answer that cannot be read leaves 0, so the 6 of
    // the case before does not linger.
    const Case cases[] = {
        {R"({"ServerResult": "6", "ResponseData": ""})", 6},
        {"not an answer", 0},
    };
    for (const Case& c : cases) {
        s.env.answer("/friend/remove.php", c.answer);
        EXPECT_FALSE(friends->removeFriend("5")) << c.answer;
        EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), c.lastResult) << c.answer;
        EXPECT_EQ(ids(friends), (std::vector<std::string>{"5", "9"}));
    }
    s.env.canned.reset(); // nobody answers any more
    EXPECT_FALSE(friends->removeFriend("5"));
    EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), 0);
    EXPECT_EQ(ids(friends), (std::vector<std::string>{"5", "9"}));
}

// The capacity sums the hero type's per-level increases; a full list shows the popup.
TEST(FriendModel, CapacityAndTheFullListPopup) {
    SocialEnv s;
    EXPECT_EQ(kvUserFriendsMgr::friendCapacity(), 0); // no hero record yet: level 0
    // Levels 1 to 5 of the first hero give 30; the other hero's column must not count.
    s.env.box.alterDatabase("UPDATE Character_Friend_Table SET DazoFriend = 6, ZiveduFriend = 1;"
                            "INSERT INTO Character_Friend_Table VALUES (6, 100, 100);");
    s.loginToServer();
    // Five levels at 6 each give 30. Counting the level 6 row as well would give 130, and the
    // other hero's column would give 5.
    EXPECT_EQ(kvUserFriendsMgr::friendCapacity(), 30);
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    std::vector<std::string> list;
    for (int i = 0; i < 29; ++i)
        list.push_back(std::to_string(i));
    fill(friends, list);
    eng::RefPtr<Target> target(new Target());
    EXPECT_FALSE(CheckMaxFriend(target.get(), eng_callfunc_selector(Target::confirm)));
    EXPECT_FALSE(s_IsPopup());
    // The thirtieth friend reaches the capacity of 30, which already counts as full; 29 did not.
    list.push_back("29");
    fill(friends, list);
    EXPECT_TRUE(CheckMaxFriend(target.get(), eng_callfunc_selector(Target::confirm)));
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Friend list full");
    EXPECT_EQ(popup->getNoButton(), nullptr);
    s.harness.advance(0.3);
    s.harness.tapNode(popup->getYesButton());
    EXPECT_EQ(target->calls, 1);
}
