/*
 * Plays whole player journeys through the router and checks both the answers and the stored
 * account. The tests send form bodies with the fixture's call(), compare ServerResult codes and
 * ResponseData positions, and often read service->snapshot() to see what was really kept. Steps
 * inside a test build on one another: a stage has to be started before its end is accepted, and a
 * receipt has to be credited before its repeat is refused. Tests that need different data copy the
 * fixture directory, change the copy and restart the service on it.
 */
#include "RouterFixture.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The battle report fields that follow SArea in a /battle/end.php body. The text starts with & so
// that it can be appended directly, and each value is a JSON array holding one string.
std::string battleLog() {
    return "&HP=[\"10\"]&TURN=[\"3\"]&CONTINUE=[\"0\"]&COMBO=[\"2\"]&CHAIN=[\"1\"]&CHAIN_ATTR=[\"1\"]&DAMAGE="
           "[\"90\"]"
           "&DAMAGE_ATTR=[\"1\"]";
}

} // namespace

TEST_F(RouterFixture, NewPlayerRegistersGetsStarterCardsAndLogsIn) {
    ASSERT_EQ(result(call("/account/version_check_new.php", "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN")),
              "1");
    Json::Value reg = call("/account/register.php", form({{"KakaoID", "dev-new"},
                                                          {"NickName", "Neu"},
                                                          {"PlayerKey", "dev-new"},
                                                          {"DeviceModel", "Pixel"}}));
    ASSERT_EQ(result(reg), "1");
    const std::string id = reg["ResponseData"][0].asString();
    const std::string charId = reg["ResponseData"][1].asString();
    // 1001 is the account the other tests use from the fixtures, so a new registration must not be
    // given its id.
    EXPECT_NE(id, "1001");
    const std::string ac = "AccountID=" + id + "&CharacterID=" + charId;

    Json::Value byKakao = call("/account/accountid_by_kakaoid.php", "KakaoID=dev-new")["ResponseData"];
    EXPECT_EQ(byKakao[0].asString(), id);
    EXPECT_EQ(byKakao[1].asString(), charId);
    // An unknown KakaoID is answered with two empty strings in the same two positions, not with a
    // shorter list.
    EXPECT_EQ(call("/account/accountid_by_kakaoid.php", "KakaoID=nobody")["ResponseData"],
              parse(R"(["",""])"));

    // Position 13 holds the current stage and area, and position 9 is the flag that stays 0 until
    // the tutorial is skipped further down.
    Json::Value hero = call("/account/character.php", "AccountID=" + id + "&CharType=0")["ResponseData"];
    EXPECT_EQ(hero[0].asString(), charId);
    EXPECT_EQ(hero[13][0].asString(), "-3"); // the tutorial's first step
    EXPECT_EQ(hero[9].asString(), "0");

    ASSERT_EQ(result(call("/card/provide_goddess.php", ac + "&CardSetIndex=1")), "1");
    // Asking again is refused with 5, and the card list below still holds three cards, so the
    // starter set is granted once.
    EXPECT_EQ(result(call("/card/provide_goddess.php", ac + "&CardSetIndex=1")), "5");
    Json::Value cards = call("/card/cardlist.php", "AccountID=" + id)["ResponseData"];
    ASSERT_EQ(cards.size(), 3u);
    Json::Value decks = call("/card/carddeck_multi.php", "AccountID=" + id)["ResponseData"];
    EXPECT_EQ(decks[0].asString(), "1");
    ASSERT_EQ(decks[1].size(), 3u);
    // A deck entry pairs a card's id with its 1-based position, while the card list carries the id
    // and the card index. For i = 2 the third card sits at position 3 and has index 4.
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        EXPECT_EQ(decks[1][i][0], cards[i][0]);
        EXPECT_EQ(decks[1][i][1].asString(), std::to_string(i + 1));
        EXPECT_EQ(cards[i][1].asString(), std::to_string(2 + i));
    }

    Json::Value login = call("/account/login.php", ac + "&ClientOS=2&DeviceModel=Pixel")["ResponseData"];
    EXPECT_EQ(login["Account"][0].asString(), id);
    EXPECT_EQ(login["Account"][2].asString(), "Neu");
    EXPECT_EQ(login["Account"][12].asString(), "1");

    // Each battle won moves the tutorial on by one stage, up to the summon stage.
    for (const char* stage : {"-2", "-1", "0", "1", "1"}) {
        // The list holds "1" twice because the fifth win leaves the stage where the fourth put it:
        // -3 goes to -2, -1, 0, 1 and then stays. The refill therefore runs before both the fourth
        // and the fifth battle.
        if (std::string(stage) == "1") { // five battles cost 25 stamina
            ASSERT_EQ(result(call("/account/restore_stamina.php", ac)), "1");
        }
        ASSERT_EQ(result(call("/stage/stage_new.php", ac + "&SArea=1101&SelectHelperID=0&UseDeckNo=1")), "1");
        ASSERT_EQ(result(call("/battle/end.php", ac + "&SArea=1101" + battleLog())), "1");
        hero = call("/account/character.php", "AccountID=" + id + "&CharType=0")["ResponseData"];
        EXPECT_EQ(hero[13][0].asString(), stage);
        EXPECT_EQ(hero[13][1].asString(), "1"); // the new stage's area lists its first stage
        // Reaching stage 1 by winning does not set the flag; it is still 0 after the fifth battle.
        EXPECT_EQ(hero[9].asString(), "0");
    }

    // This call identifies the player by KakaoID alone, so the account read below has to find the
    // new name through AccountID.
    ASSERT_EQ(result(call("/account/nickname_change.php", "KakaoID=dev-new&NickName=Renamed")), "1");
    ASSERT_EQ(result(call("/account/tutorial_skip.php", "AccountID=" + id)), "1");
    hero = call("/account/character.php", "AccountID=" + id + "&CharType=0")["ResponseData"];
    EXPECT_EQ(hero[9].asString(), "1");
    EXPECT_EQ(hero[13][0].asString(), "1");
    EXPECT_EQ(call("/account/account.php", ac)["ResponseData"][0][2].asString(), "Renamed");

    ASSERT_EQ(result(call("/account/unregister.php", "AccountID=" + id)), "1");
    // After unregistering, the same ids are answered with 2, which shows that the account can no
    // longer be read.
    EXPECT_EQ(result(call("/account/account.php", ac)), "2");
}

TEST_F(RouterFixture, StageStartContinueAndEndMoveTheAccount) {
    const std::string ac = "AccountID=1001&CharacterID=2001";
    Json::Value stage =
        call("/stage/stage_new.php", ac + "&SArea=1102&SelectHelperID=3001&UseDeckNo=1")["ResponseData"];
    // The answer is one flat array: the wave count, five blocks of n entries, then seven closing
    // values, so 5 * 3 + 8 = 23. Block b, counted from 0, starts at b * n + 1, and the wave number
    // is added to that. The boss in wave 2 of block 3 is thus at 3 * 3 + 1 + 2 = 12.
    const Json::ArrayIndex n = 3;
    ASSERT_EQ(stage.size(), 5 * n + 8);
    EXPECT_EQ(stage[0].asString(), "3");
    EXPECT_EQ(stage[1].asString(), "2");                     // monsters of wave 0
    EXPECT_EQ(stage[n + 2].asString(), "0");                 // wave 1 takes wave 0's layout
    EXPECT_EQ(stage[3 * n + 1 + 2][0][5].asString(), "900"); // the boss's HP
    EXPECT_EQ(stage[4 * n + 1 + 1][2].asString(), "5");
    EXPECT_EQ(stage[5 * n + 1].size(), n);
    EXPECT_EQ(stage[5 * n + 2].asString(), "1102");
    EXPECT_EQ(stage[5 * n + 6].asString(), "19"); // stamina 25 - 6
    // 19 characters is the length of a "YYYY-MM-DD HH:MM:SS" stamp.
    EXPECT_EQ(stage[5 * n + 7].asString().size(), 19u);
    // The snapshot bypasses the router, so it proves that the stamina and its stamp were stored
    // and not just reported.
    Json::Value account = service->snapshot("1001")["Account"];
    EXPECT_EQ(account[4].asString(), "19");
    EXPECT_EQ(account[19], stage[5 * n + 7]); // regeneration starts when stamina leaves full

    Json::Value cont = call("/battle/continue.php", ac + "&StageNum=2")["ResponseData"];
    EXPECT_EQ(cont[0].asString(), "1");
    // The Voz balance left after paying for the continue.
    EXPECT_EQ(cont[1].asString(), "95");
    EXPECT_EQ(call("/battle/continue_count.php", ac)["ResponseData"][0].asString(), "1");

    // The refusal must leave the started stage open, because the correct report for 1102 right
    // after it has to succeed.
    EXPECT_EQ(result(call("/battle/end.php", ac + "&SArea=1101" + battleLog())),
              "6"); // not the stage started
    Json::Value end = call("/battle/end.php", ac + "&SArea=1102" + battleLog());
    ASSERT_EQ(result(end), "1");
    EXPECT_EQ(end["ResponseData"][0].asString(), "300");
    account = service->snapshot("1001")["Account"];
    // The 300 gold from the answer has been added to the 5000 the account held.
    EXPECT_EQ(account[3].asString(), "5300");
    EXPECT_EQ(account[8].asString(), "310");
    // The accepted report closed the stage, so sending the same one again finds nothing to finish
    // and pays no second reward.
    EXPECT_EQ(result(call("/battle/end.php", ac + "&SArea=1102" + battleLog())), "6"); // reported once

    // A rune dropped in the battle joins the cards.
    ASSERT_EQ(result(call("/stage/stage_new.php", ac + "&SArea=1101&SelectHelperID=0&UseDeckNo=1")), "1");
    ASSERT_EQ(result(call("/battle/end.php", ac + "&SArea=1101" + battleLog())), "1");
    Json::Value cards = call("/card/cardlist.php", "AccountID=1001")["ResponseData"];
    ASSERT_EQ(cards.size(), 20u);
    // The new card is appended, so with 20 cards it is found at position 19.
    EXPECT_EQ(cards[19][1].asString(), "2");
    EXPECT_EQ(call("/card/cardindexlist.php", "AccountID=1001")["ResponseData"].size(), 8u);
}

// The stage is started repeatedly without being ended, which is allowed as long as the stamina
// lasts.
TEST_F(RouterFixture, StageStartNeedsStaminaAndRestoreRefillsIt) {
    const std::string ac = "AccountID=1001&CharacterID=2001";
    const std::string start = ac + "&SArea=1102&SelectHelperID=0&UseDeckNo=1";
    // Each start costs 6 stamina: 25 goes to 19, 13, 7 and 1. The fifth start then cannot be paid
    // and is refused with 3.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(result(call("/stage/stage_new.php", start)), "1") << i;
    Json::Value before = service->snapshot("1001");
    EXPECT_EQ(result(call("/stage/stage_new.php", start)), "3");
    // Comparing the whole snapshot catches any partial change, such as stamina taken or a stage
    // opened before the refusal.
    EXPECT_EQ(service->snapshot("1001"), before);
    ASSERT_EQ(result(call("/account/restore_stamina.php", ac)), "1");
    Json::Value account = service->snapshot("1001")["Account"];
    EXPECT_EQ(account[4].asString(), "25");
    EXPECT_EQ(account[7].asString(), "95");
}

TEST_F(RouterFixture, FriendRequestMailAndAcceptance) {
    // Removal works on both sides: 1001 asks for it, and 1002's list is empty afterwards. Without
    // this step the two would still be friends when the request is sent.
    ASSERT_EQ(result(call("/friend/remove.php", "AccountID=1001&FriendID=1002")), "1");
    EXPECT_EQ(call("/friend/list.php", "AccountID=1002")["ResponseData"][0].asString(), "0");
    // The nickname contains & and =, so it has to be encoded; raw, it would end the field early
    // and add a field named r.
    const std::string request =
        "SenderID=1002&ReceiverID=1001&SenderNickName=" + gamesrv::FormFields::encodeComponent("F&r=1") +
        "&CharLevel=3&CardIndex=4&CardLevel=2&SkillLevel=1&HP=300&Attack=160&Heal=60";
    ASSERT_EQ(result(call("/message/sendfriendrequest.php", request)), "1");
    // A second request is refused with 5 while the first is still waiting in the mail.
    EXPECT_EQ(result(call("/message/sendfriendrequest.php", request)), "5");

    Json::Value mail = call("/message/list.php", "AccountID=1001")["ResponseData"];
    ASSERT_EQ(mail[0].asString(), "14");
    // Position 0 is the count and the messages follow from 1, so the newest of 14 is at 14. This
    // is a reference into mail, which has to stay unchanged while req is used.
    const Json::Value& req = mail[14];
    EXPECT_EQ(req[0].asString(), "1");
    EXPECT_EQ(req[1].asString(), "F&r=1");
    EXPECT_EQ(req[2].asString(), "1002");
    EXPECT_EQ(req[11].asString(), "4");
    EXPECT_EQ(req.size(), 17u);

    const std::string accept = "SenderID=1002&ReceiverID=1001&MessageID=" + req[6].asString();
    const Json::Value accepted = call("/friend/acceptfriendrequest.php", accept);
    ASSERT_EQ(result(accepted), "1");
    // Accepting used up the request, so the same message id is answered with 4. The mail count at
    // the end of the test drops from 14 to 13 accordingly.
    EXPECT_EQ(result(call("/friend/acceptfriendrequest.php", accept)), "4");
    Json::Value mine = call("/friend/list.php", "AccountID=1001")["ResponseData"];
    Json::Value theirs = call("/friend/list.php", "AccountID=1002")["ResponseData"];
    ASSERT_EQ(mine[0].asString(), "11"); // the new friend comes last
    EXPECT_EQ(mine[11][0].asString(), "1002");
    EXPECT_EQ(mine[11][3].asString(), "4");              // their leader card's data index
    EXPECT_EQ(accepted["ResponseData"][0], mine[11][9]); // the new friend's date
    // Acceptance adds an entry to both lists, so the sender now has 1001 as a friend again.
    ASSERT_EQ(theirs[0].asString(), "1");
    EXPECT_EQ(theirs[1][0].asString(), "1001");
    EXPECT_EQ(call("/message/list.php", "AccountID=1001")["ResponseData"][0].asString(), "13");
}

TEST_F(RouterFixture, MailGiftIsGrantedOnceAndReceiptsCreditOnce) {
    ASSERT_EQ(result(call("/message/read_and_receive.php", "AccountID=1001&MessageID=9001")), "1");
    EXPECT_EQ(result(call("/message/read_and_receive.php", "AccountID=1001&MessageID=9001")), "5");
    // Checked after the repeated call, so a gift paid twice would show up here.
    EXPECT_EQ(service->snapshot("1001")["Account"][7].asString(), "110");

    // The receipt values contain quotes, +, / and =, characters that change meaning in a form body
    // unless they are encoded.
    const std::string body = form({{"AccountID", "1001"},
                                   {"BillInfo", "{\"orderId\":\"a+b/c\"}"},
                                   {"Billdata", "c2ln+/=="},
                                   {"ItemCode", "voz_55"},
                                   {"PurchaseResultCode", "1"}});
    ASSERT_EQ(result(call("/Purchase_aos.php", body)), "1");
    EXPECT_EQ(result(call("/Purchase_aos.php", body)), "5");
    // 110 plus the 55 of voz_55 gives 165; a second credit would have given 220.
    EXPECT_EQ(service->snapshot("1001")["Account"][7].asString(), "165");
}

TEST_F(RouterFixture, ReceiptsFillTheBoughtListsAndTheVipPeriodAndAreRecordedByDigest) {
    std::vector<std::string> record;
    // The callback holds a reference to record and adds one line per purchase attempt, refused
    // ones included.
    service->setRecord([&](const std::string& line) { record.push_back(line); });
    // Billdata is the same in all purchases, so it cannot be what marks a repeat: bill-2 is
    // accepted once although bill-1 came with the same data.
    auto buy = [&](const char* code, const char* bill) {
        return result(call("/Purchase_aos.php", form({{"AccountID", "1001"},
                                                      {"BillInfo", bill},
                                                      {"Billdata", "secret-data"},
                                                      {"ItemCode", code},
                                                      {"PurchaseResultCode", "1"}})));
    };
    EXPECT_EQ(buy("voz_first", "bill-1"), "1");
    EXPECT_EQ(buy("voz_vip", "bill-2"), "1");
    EXPECT_EQ(buy("voz_vip", "bill-2"), "5");
    EXPECT_EQ(buy("voz_none", "bill-3"), "6");
    const Json::Value account = service->snapshot("1001")["Account"];
    // A comma follows each code, the last one included. The VIP item enters just the second list,
    // and its refused repeat adds nothing.
    EXPECT_EQ(account[35].asString(), "voz_first,");
    EXPECT_EQ(account[36].asString(), "voz_first,voz_vip,");
    EXPECT_EQ(account[40].asString(), "VIP Pass");
    std::tm start{}, end{};
    ASSERT_NE(strptime(account[41].asCString(), "%Y-%m-%d %H:%M:%S", &start), nullptr);
    ASSERT_NE(strptime(account[42].asCString(), "%Y-%m-%d %H:%M:%S", &end), nullptr);
    // -1 lets mktime work out daylight saving for each date itself; the zero left by the
    // initialisation would declare both to be standard time.
    start.tm_isdst = end.tm_isdst = -1;
    // mktime normalises a day past the month's end, so 20 January plus 30 becomes "50 January",
    // which is 19 February. Adding days instead of seconds keeps the time of day across a clock
    // change.
    start.tm_mday += 30;
    EXPECT_EQ(std::mktime(&start), std::mktime(&end));
    ASSERT_EQ(record.size(), 4u);
    EXPECT_NE(record[0].find(" credited 60 Voz to 1001"), std::string::npos);
    EXPECT_NE(record[2].find(" already credited"), std::string::npos);
    EXPECT_NE(record[3].find(" refused (6)"), std::string::npos);
    // The lines of refused purchases are checked as well, since they too must not quote the
    // receipt.
    for (const std::string& line : record) {
        EXPECT_EQ(line.find("bill-"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-data"), std::string::npos) << line;
    }
}

TEST_F(RouterFixture, DecksAreStoredAsSentAndReadBackAsPairs) {
    ASSERT_EQ(
        result(call("/card/ondeck_multi.php",
                    "AccountID=1001&CharacterID=2001&UseDeckNo=2&CardID1=103&CardID6=101&CardID30=108")),
        "1");
    Json::Value decks = call("/card/carddeck_multi.php", "AccountID=1001")["ResponseData"];
    // Each CardIDn field becomes a pair of card and n in the order sent, and the unused positions
    // between 1, 6 and 30 are left out.
    EXPECT_EQ(decks, parse(R"(["2",[["103","1"],["101","6"],["108","30"]]])"));
    // Sending no CardID stores an empty deck, and deck 1 becomes the one that is read back.
    ASSERT_EQ(result(call("/card/ondeck_multi.php", "AccountID=1001&CharacterID=2001&UseDeckNo=1")), "1");
    EXPECT_EQ(call("/card/carddeck_multi.php", "AccountID=1001")["ResponseData"], parse(R"(["1",[]])"));
}

TEST_F(RouterFixture, AnAnswerFileWinsOverTheComputedAnswer) {
    namespace fs = std::filesystem;
    // The process id keeps test runs side by side from sharing a directory; the removal below
    // clears leftovers of an earlier run with the same id.
    fs::path dir = fs::temp_directory_path() / ("gs_fixtures_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(kFixtures, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "answers" / "card");
    // The temporary stream closes at the end of the statement, so the answer is fully written
    // before the restart. The path mirrors the request: /card/premiumsummon.php is answered from
    // answers/card/premiumsummon.json.
    std::ofstream(dir / "answers" / "card" / "premiumsummon.json")
        << R"({"ServerResult": "4", "ResponseData": ""})";
    restart(dir.string());
    Json::Value before = service->snapshot("1001");
    EXPECT_EQ(result(call("/card/premiumsummon.php", "AccountID=1001&CharacterID=2001")), "4");
    // The equal snapshot shows that the summon was not also computed and stored behind the
    // prepared answer.
    EXPECT_EQ(service->snapshot("1001"), before);
    fs::remove_all(dir);
}

TEST_F(RouterFixture, FixtureDataOfTheWrongShapeFailsOnlyThatRequest) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gs_shape_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(kFixtures, dir, fs::copy_options::recursive);
    // The file is still valid JSON, so the restart succeeds and the problem surfaces when an
    // evolution needs the data.
    std::ofstream(dir / "shop.json") << R"({"Prices": {}, "Evolutions": ["1", "5"]})";
    restart(dir.string());
    // post() returns the raw response, which is needed here to see the HTTP status next to the
    // ServerResult.
    gamesrv::HttpResponse r = post("/card/evolution.php", "AccountID=1001&CardID=101");
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(result(parse(r.body)), "99");
    // Another request on the same service still works after the 500.
    EXPECT_EQ(result(call("/card/cardlist.php", "AccountID=1001")), "1");
    fs::remove_all(dir);
}

// Evolution refuses a card short of gold or of a material outside the decks, changing nothing.
TEST_F(RouterFixture, EvolutionChecksGoldAndMaterials) {
    const std::string a = "AccountID=1001";
    // Four materials on the level-10 Forest Sage cost 100 x 10 x 4: 1000 gold left, 1800 needed.
    ASSERT_EQ(
        result(call("/card/reinforce.php",
                    a + "&CardID=119&Material1=108&Material2=109&Material3=110&Material4=111&Material5=0")),
        "1");
    Json::Value before = service->snapshot("1001");
    EXPECT_EQ(result(call("/card/evolution.php", a + "&CardID=116")), "6");
    EXPECT_EQ(service->snapshot("1001"), before);

    // Selling a Forest Sage (900) and the only Night Owl outside the decks (450) brings 2350 gold.
    ASSERT_EQ(
        result(call("/card/sell.php", a + "&SellCard1=117&SellCard2=115&SellCard3=0&SellCard4=0&SellCard5=0&"
                                          "SellCard6=0&SellCard7=0&SellCard8=0&SellCard9=0&SellCard10=0")),
        "1");
    // 1000 left after reinforcing, plus 900, plus 450.
    EXPECT_EQ(service->snapshot("1001")["Account"][3].asString(), "2350");
    before = service->snapshot("1001");
    // 2350 gold now covers the 1800, so this refusal comes from the missing material. Both reasons
    // share the code 6, which is why the gold has to be raised first.
    EXPECT_EQ(result(call("/card/evolution.php", a + "&CardID=116")), "6");
    EXPECT_EQ(service->snapshot("1001"), before);
}
