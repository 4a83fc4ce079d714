/*
 * Drives the router with signed requests and checks the result code and the answer data. The first
 * test runs a table with a case for each listed endpoint, rebuilding the server before a case, and
 * then compares the table with the router's own endpoint list. The second sends refused requests
 * to one shared server and compares a snapshot of account 1001 before and after. Both go through
 * call(), which also checks the envelope.
 */
#include "RouterFixture.h"

#include <functional>
#include <set>

namespace {

// Every number of an answer travels as text.
bool onlyTexts(const Json::Value& v) {
    // Walks arrays and objects down to their leaves. Empty containers pass, while a number, a
    // boolean or null anywhere makes the whole answer fail.
    if (v.isArray() || v.isObject()) {
        for (const Json::Value& item : v)
            if (!onlyTexts(item))
                return false;
        return true;
    }
    return v.isString();
}

// Builds a body for deck 2 with all 30 slots: CardID1 to CardID8 carry 101 to 108, and CardID9 to
// CardID30 carry 0.
std::string deckBody() {
    std::string body = "AccountID=1001&CharacterID=2001&UseDeckNo=2";
    for (int i = 1; i <= 30; ++i)
        body += "&CardID" + std::to_string(i) + "=" + (i <= 8 ? std::to_string(100 + i) : "0");
    return body;
}

} // namespace

// One good request per endpoint against the fixture accounts, each on a fresh server.
TEST_F(RouterFixture, AnswersEveryEndpoint) {
    const std::string a = "AccountID=1001";
    const std::string ac = "AccountID=1001&CharacterID=2001";
    struct Case {
        std::string path;
        std::string body;
        std::string result;
        std::function<bool(const Json::Value&)> shape;
    };
    auto size = [](Json::ArrayIndex n) {
        // n is captured by value because the returned check outlives the call to size.
        return [n](const Json::Value& d) { return d.isArray() && d.size() == n; };
    };
    // An answer without data carries an empty string here, not null or an empty array.
    auto none = [](const Json::Value& d) { return d.isString() && d.asString().empty(); };
    // The result column is not 1 throughout: battle/end and battle/continue arrive with no stage
    // started on their fresh server and expect 6. List answers lead with their row count, so
    // friend/list has "11" and then 11 rows, 12 entries in all, and message/list has "13" and 14
    // entries. Comparing with quoted literals also checks the type, since a JSON number 1001 does
    // not equal the text "1001".
    const std::vector<Case> cases = {
        {"/account/version_check_new.php", "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN", "1",
         [](const Json::Value& d) {
             for (const char* k : {"CUPON_FUNCTION", "GUEST_LOGIN_FUNCTION", "CDN_ADDRESS", "System_Check",
                                   "System_Sub", "System_Comment", "Domain", "TS_Type", "Version"})
                 if (!d.isMember(k))
                     return false;
             // rfind with position 0 is a prefix test. It runs first, so back() is not reached
             // with an empty string.
             std::string cdn = d["CDN_ADDRESS"].asString();
             return cdn.rfind("https://", 0) == 0 && cdn.back() == '/';
         }},
        {"/account/register.php", "KakaoID=dev-9&NickName=Neu&PlayerKey=dev-9&DeviceModel=Pixel", "1",
         size(2)},
        {"/account/login.php", ac + "&ClientOS=2&DeviceModel=Pixel", "1",
         [](const Json::Value& d) { return d["Account"].size() == 43 && d.isMember("KakaoInviteReward"); }},
        {"/account/account.php", ac, "1", [](const Json::Value& d) { return d[0].size() == 43; }},
        {"/account/nickname_change.php", "KakaoID=fixture-device-0001&NickName=Renamed", "1",
         [](const Json::Value& d) { return d[0] == "1001" && d[1] == "2001"; }},
        {"/account/character.php", a + "&CharType=0", "1", size(16)},
        {"/account/tutorial_skip.php", a, "1", none},
        {"/account/accountid_by_kakaoid.php", "KakaoID=fixture-device-0001", "1",
         [](const Json::Value& d) { return d[0] == "1001" && d[1] == "2001"; }},
        {"/account/quit.php", a, "1", none},
        {"/account/unquit.php", a, "1", none},
        {"/account/unregister.php", a, "1", none},
        {"/card/cardlist.php", a, "1", size(19)},
        {"/card/carddeck_multi.php", a, "1",
         [](const Json::Value& d) { return d[0] == "1" && d[1].size() == 8; }},
        {"/card/ondeck_multi.php", deckBody(), "1", none},
        {"/card/premiumsummon.php", ac, "1", [](const Json::Value& d) { return d[1] == "3" && d[2] == "1"; }},
        {"/card/collabopoint_summon.php", ac, "1", [](const Json::Value& d) { return d[1] == "2"; }},
        // the card at its maximum level, its record's materials 2 and 4 taken outside the decks
        {"/card/evolution.php", a + "&CardID=116", "1",
         [](const Json::Value& d) {
             return d.size() == 8 && d[0] == "116" && d[1] == "1" && d[3] == "5" && d[4] == "1" &&
                    d[7] == "1800";
         }},
        // level 5 x 100 for one material; 1 x 30 x 1.0 experience (Forest Sage on a Flame Knight)
        {"/card/reinforce.php",
         a + "&CardID=101&Material1=108&Material2=0&Material3=0&Material4=0&Material5=0", "1",
         [](const Json::Value& d) {
             // Slot 8 holds the 500 from the first product. Slots 3 and 11 hold 400 and 430, which
             // differ by the 30 experience of the second.
             return d.size() == 23 && d[0] == "101" && d[2] == "5" && d[3] == "400" && d[8] == "500" &&
                    d[9] == "1" && d[11] == "430" && d[16] == "3" && d[17] == "0" && d[22] == "1.5";
         }},
        {"/card/provide_goddess.php", ac + "&CardSetIndex=0", "5", none},
        {"/card/sell.php",
         a + "&SellCard1=108&SellCard2=0&SellCard3=0&SellCard4=0&SellCard5=0&SellCard6=0&SellCard7=0&"
             "SellCard8=0"
             "&SellCard9=0&SellCard10=0",
         // level 1 times the kind's sell factor 900
         "1", [](const Json::Value& d) { return d.size() == 1 && d[0] == "5900"; }},
        {"/card/cardindexlist.php", a, "1", size(8)},
        {"/stage/stage_new.php", ac + "&SArea=1101&SelectHelperID=0&UseDeckNo=1", "1", size(5 * 1 + 8)},
        {"/battle/end.php",
         ac +
             "&SArea=1101&HP=[\"1\"]&TURN=[\"1\"]&CONTINUE=[\"0\"]&COMBO=[\"-1\"]&CHAIN=[\"-1\"]&CHAIN_ATTR=["
             "\"-1\"]"
             "&DAMAGE=[\"0\"]&DAMAGE_ATTR=[\"0\"]",
         "6", none},
        {"/battle/continue.php", ac + "&StageNum=1", "6", none},
        {"/battle/continue_count.php", ac, "1",
         [](const Json::Value& d) { return d.size() == 1 && d[0] == "0"; }},
        {"/friend/list.php", a, "1",
         [](const Json::Value& d) { return d[0] == "11" && d.size() == 12 && d[1].size() == 13; }},
        {"/friend/remove.php", a + "&FriendID=1002", "1", none},
        {"/friend/acceptfriendrequest.php", "SenderID=1003&ReceiverID=1001&MessageID=9003", "1",
         [](const Json::Value& d) { return d.size() == 1 && d[0].asString().size() == 19; }},
        {"/friend/helperlist.php", ac + "&CharacterLevel=10", "1",
         [](const Json::Value& d) { return d[0] == "5" && d.size() == 6; }},
        {"/message/list.php", a, "1",
         [](const Json::Value& d) { return d[0] == "13" && d.size() == 14 && d[1].size() == 17; }},
        {"/message/remove.php", a + "&MessageID=9002", "1", none},
        {"/message/read.php", a + "&MessageID=9002", "1", none},
        {"/message/read_and_receive.php", a + "&MessageID=9001", "1",
         [](const Json::Value& d) { return d[0] == "1" && d[1] == "10"; }},
        {"/message/sendfriendrequest.php",
         "SenderID=1002&ReceiverID=1001&SenderNickName=Friend&CharLevel=3&CardIndex=4&CardLevel=4&SkillLevel="
         "1&HP=300"
         "&Attack=160&Heal=60",
         "5", none},
        {"/account/post_reward.php", a + "&SArea=1101", "1", size(2)},
        {"/account/restore_stamina.php", ac, "1", none},
        {"/money/increase_card_slot.php", a, "1", none},
        {"/Purchase_aos.php", a + "&BillInfo=r1&Billdata=s1&ItemCode=voz_10&PurchaseResultCode=1", "1", none},
        {"/account/schedule_areaevent.php", a, "1",
         [](const Json::Value& d) { return d["AreaEvent"].isArray() && !d["AreaEvent"].empty(); }},
        {"/account/schedule_specialarea.php", a, "1",
         [](const Json::Value& d) { return d["SpecialAreaEvent"].isArray(); }},
        {"/account/schedule_summonevent.php", a, "1",
         [](const Json::Value& d) { return d["SummonEvent"].isArray(); }},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        // Cases would disturb each other on a shared server. For example, ondeck_multi puts card
        // 108 into deck 2, and a card in a deck cannot be sold, yet the later sell case sells 108.
        restart();
        Json::Value root = call(c.path, c.body);
        // EXPECT lets the loop go on after a mismatch, so one broken endpoint does not hide the
        // others; the path in the message tells them apart.
        EXPECT_EQ(result(root), c.result) << c.path;
        EXPECT_TRUE(c.shape(root["ResponseData"])) << c.path << " " << root.toStyledString();
        EXPECT_TRUE(onlyTexts(root)) << c.path;
        covered.insert(c.path);
    }
    // An endpoint added to the router fails here until the table has a case for it.
    for (const std::string& path : gamesrv::GameServerRouter::endpointPaths())
        EXPECT_TRUE(covered.count(path)) << path << " has no case";
}

TEST_F(RouterFixture, UnknownAccountsAndBadValuesFailWithoutChangingState) {
    // Shared tail of the friend request cases, so that they differ in sender and receiver alone.
    const std::string request =
        "SenderNickName=T&CharLevel=1&CardIndex=1&CardLevel=1&SkillLevel=1&HP=1&Attack=1&Heal=1";
    struct Case {
        std::string path;
        std::string body;
        std::string result;
    };
    // Result codes depend on the endpoint: an unknown message gives 4 from message/remove but 5
    // from read_and_receive. A known account with a CharacterID that is not its own gives 2, the
    // same as an unknown account. Deck number 7 lies just past the highest deck, 6. Accepting
    // message 9003 fails for sender 1002, while the first test accepts it for 1003. A friend
    // request to an unknown receiver or to oneself gives 17, and to an existing friend 5.
    const std::vector<Case> cases = {
        {"/account/login.php", "AccountID=9999&CharacterID=2001&ClientOS=2&DeviceModel=x", "2"},
        {"/account/login.php", "AccountID=1001&CharacterID=2002&ClientOS=2&DeviceModel=x", "2"},
        {"/account/account.php", "AccountID=0&CharacterID=0", "2"},
        {"/card/cardlist.php", "AccountID=", "2"},
        {"/account/register.php", "KakaoID=fixture-device-0001&NickName=X&PlayerKey=p&DeviceModel=m", "5"},
        {"/account/register.php", "KakaoID=&NickName=X&PlayerKey=p&DeviceModel=m", "6"},
        {"/card/ondeck_multi.php", "AccountID=1001&CharacterID=2001&UseDeckNo=7", "6"},
        {"/card/ondeck_multi.php", "AccountID=1001&CharacterID=2001&UseDeckNo=1&CardID1=201", "6"},
        {"/card/evolution.php", "AccountID=1001&CardID=102", "6"},
        {"/card/evolution.php", "AccountID=1001&CardID=101", "6"}, // below its maximum level
        {"/card/sell.php",
         "AccountID=1001&SellCard1=101&SellCard2=0&SellCard3=0&SellCard4=0&SellCard5=0&SellCard6=0&SellCard7="
         "0"
         "&SellCard8=0&SellCard9=0&SellCard10=0",
         "6"}, // in a deck
        {"/card/reinforce.php",
         "AccountID=1001&CardID=101&Material1=101&Material2=0&Material3=0&Material4=0&Material5=0", "6"},
        {"/stage/stage_new.php", "AccountID=1001&CharacterID=2001&SArea=999&SelectHelperID=0&UseDeckNo=1",
         "6"},
        {"/stage/stage_new.php", "AccountID=1001&CharacterID=2001&SArea=1101&SelectHelperID=777&UseDeckNo=1",
         "6"},
        {"/message/remove.php", "AccountID=1001&MessageID=1", "4"},
        {"/message/read_and_receive.php", "AccountID=1001&MessageID=1", "5"},
        {"/friend/acceptfriendrequest.php", "SenderID=1002&ReceiverID=1001&MessageID=9003", "4"},
        {"/friend/remove.php", "AccountID=1001&FriendID=3001", "6"}, // not a friend
        {"/message/sendfriendrequest.php", "SenderID=1001&ReceiverID=9999&" + request, "17"},
        {"/message/sendfriendrequest.php", "SenderID=1001&ReceiverID=1001&" + request, "17"},
        {"/message/sendfriendrequest.php", "SenderID=1001&ReceiverID=1002&" + request, "5"}, // friends
        {"/Purchase_aos.php", "AccountID=1001&BillInfo=r&Billdata=s&ItemCode=nothing&PurchaseResultCode=1",
         "6"},
        {"/Purchase_aos.php", "AccountID=1001&BillInfo=r&Billdata=s&ItemCode=voz_10&PurchaseResultCode=0",
         "6"},
    };
    // There is no restart between cases, because a refused request must leave nothing behind. If
    // one did change the account, later cases would start from that changed state.
    for (const Case& c : cases) {
        // The snapshot is held by value, so the request cannot alter it. It covers account 1001; a
        // change to another account would not show here.
        Json::Value before = service->snapshot("1001");
        Json::Value root = call(c.path, c.body);
        EXPECT_EQ(result(root), c.result) << c.path << " " << c.body;
        EXPECT_EQ(service->snapshot("1001"), before) << c.path << " " << c.body;
    }
}
