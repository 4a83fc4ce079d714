/*
 * Checks the hero record: how a character answer, the tutorial state and the deck calls change it,
 * and which input leaves it alone. Some tests talk to the full server process, others to a canned
 * TLS server whose next answer is set just before the call that fetches it. The answer goes
 * through the client's normal network path into the kvCharStatus record, and partly into
 * kvUserStatus and the settings, so the tests read all three. NetClientEnv drops the old records
 * first, which is why it is the first object in each test.
 */
#include "NetClientEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Builds a character answer with fixed values around the three parts that the tests vary. The
// arguments scenario and cleared are pasted in unquoted and must be valid JSON lists, while
// complete is put between quotes. By default area 30 is cleared up to 4 and area 31 up to 2.
std::string character(const std::string& scenario, const std::string& complete = "1",
                      const std::string& cleared = R"([["30", "4"], ["31", "2"]])") {
    return R"({"ServerResult": "1", "ResponseData": ["2009", "0", "3", "900", "0", "0", "0", "Dazo", "", ")" +
           complete + R"(", "2", "0", "55", )" + scenario + R"(, ["4", "5", "6", "7"], )" + cleared + "]}";
}

// A canned server for answers the stand-in's accounts would not give.
struct Canned {
    // The certificate comes from the test CA whose file the client settings name, so the TLS
    // handshake succeeds. EXPECT is used because the ASSERT macros return from the function and
    // cannot be used in a constructor. Pointing the client here also drops the kvUserStatus
    // instance, so fetch pointers to it only afterwards.
    explicit Canned(NetClientEnv& env) : server(env.ca.serverCert, env.ca.serverKey) {
        EXPECT_TRUE(server.start());
        env.pointAt(server.baseUrl() + "/V", "");
    }
    // Replaces the answer for later character requests; it stays in place until the next call. The
    // path starts with /V because the client's base address ends with it.
    void character(const std::string& answer) {
        server.setResponse("/V/account/character.php", {200, answer, 0});
    }
    TlsTestServer server;
};

} // namespace

TEST(NetClientHero, CharacterAnswerFillsTheRecord) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    // Starts from a value other than the expected 1, so the check further down proves that the
    // answer wrote the setting.
    eng::Settings::getInstance()->setIntegerForKey("godessType", 0);
    kvCharStatus* hero = kvCharStatus::Instance();
    ASSERT_EQ(hero, kvCharStatus::getChar(HEROTYPE_DAZO));
    ASSERT_TRUE(hero->getCharInfoFromNetwork());

    CHAR_INFO info;
    hero->getCharInfo(info);
    // The same id that the environment stores as "CharID" in the settings.
    EXPECT_EQ(info.charId, "2001");
    EXPECT_EQ(info.level, 5);
    EXPECT_EQ(info.exp, 1500);
    EXPECT_EQ(info.maxCost, 60);
    EXPECT_TRUE(hero->isTutorialComplete());
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("godessType"), 1);
    EXPECT_EQ(kvUserStatus::Instance()->maxStamina(), 25); // the stamina table summed up to level 5
    SCENARIO_AREA_INFO scenario;
    hero->getScenarioAreaInfo(scenario);
    EXPECT_EQ(scenario.areaOrder, 1);
    EXPECT_EQ(scenario.sareaOrder, 2);
    EXPECT_EQ(scenario.mapArea, 1);
    EXPECT_EQ(scenario.third, 0);
    TECH_AREA_INFO technical;
    hero->getTechnicalAreaInfo(technical);
    EXPECT_EQ(technical.areaOrder, 1);
    EXPECT_EQ(technical.fourth, 1);
    EXPECT_TRUE(hero->isScenarioReceived());
    EXPECT_TRUE(hero->isTechnicalReceived());
    EXPECT_EQ(hero->getSPAreaClearedSAreaOrder(30), 1);
    EXPECT_FALSE(hero->isSPAreaLastSAreaStarted(30));
}

TEST(NetClientHero, ScenarioMapAreaIsCappedAndFailuresChangeNothing) {
    NetClientEnv env;
    Canned canned(env);
    kvCharStatus* hero = kvCharStatus::Instance();
    // "MAX_SCENARIO_NUM" is 10 in the game data.
    canned.character(character(R"(["3", "1", "12", "8"])"));
    ASSERT_TRUE(hero->getCharInfoFromNetwork());
    SCENARIO_AREA_INFO s;
    hero->getScenarioAreaInfo(s);
    // The third scenario entry becomes mapArea, here 12 cut to the cap of 10. The fourth entry
    // lands in the field named third and keeps its 8, so the cap applies to mapArea alone.
    EXPECT_EQ(s.mapArea, 10);
    EXPECT_EQ(s.third, 8);
    TECH_AREA_INFO t;
    hero->getTechnicalAreaInfo(t);
    EXPECT_EQ(t.areaOrder, 4);
    EXPECT_EQ(t.sareaOrder, 5);
    // The last two entries are stored crosswise: from ["4", "5", "6", "7"] the 6 goes to fourth
    // and the 7 to third.
    EXPECT_EQ(t.fourth, 6);
    EXPECT_EQ(t.third, 7);
    EXPECT_EQ(hero->getSPAreaClearedSAreaOrder(30), 4);
    EXPECT_EQ(hero->getSPAreaClearedSAreaOrder(31), 2);
    canned.character(character(R"(["3", "1", "9", "8"])"));
    ASSERT_TRUE(hero->getCharInfoFromNetwork());
    hero->getScenarioAreaInfo(s);
    // A value below the cap passes unchanged. This answer also stays set for the loop below, so
    // only the configured cap varies there.
    EXPECT_EQ(s.mapArea, 9);
    // A configured cap beyond the 32-bit range caps nothing; one that is no number caps at 0.
    for (const auto& [configured, want] :
         {std::pair{"1e300", 9}, std::pair{"-1e300", -2147483647 - 1}, std::pair{"nan", 0}}) {
        // The cap is looked up again for each character answer, so changing the game data takes
        // effect without a new record.
        env.box.alterDatabase(std::string("UPDATE CONFIG SET value = '") + configured +
                              "' WHERE name = 'MAX_SCENARIO_NUM'");
        ASSERT_TRUE(hero->getCharInfoFromNetwork());
        hero->getScenarioAreaInfo(s);
        // The smaller of 9 and the cap is stored: the huge cap leaves 9, the hugely negative one
        // gives the lowest 32-bit integer, and "nan" gives 0.
        EXPECT_EQ(s.mapArea, want) << configured;
    }
    env.box.alterDatabase("");

    // Taken after the last good answer, to be compared after each failing one.
    const int maxStamina = kvUserStatus::Instance()->maxStamina();
    const int goddess = eng::Settings::getInstance()->getIntegerForKey("godessType");
    for (const std::string& answer :
         {std::string(R"({"ServerResult": "2"})"),
          std::string(R"({"ServerResult": "1", "ResponseData": {"a": 1}})"), std::string("not json")}) {
        SCOPED_TRACE(answer);
        canned.character(answer);
        // Three ways to fail are tried: a result other than 1, data that is an object instead of a
        // list, and a body that is not JSON. Each returns false without throwing, and the record
        // keeps the id and level of the last good answer.
        EXPECT_FALSE(hero->getCharInfoFromNetwork());
        CHAR_INFO info;
        hero->getCharInfo(info);
        EXPECT_EQ(info.charId, "2009");
        EXPECT_EQ(info.level, 3);
        EXPECT_EQ(kvUserStatus::Instance()->maxStamina(), maxStamina);
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("godessType"), goddess);
    }

    canned.character(character(R"(["3", "1", "9", "8"])", "1", "[]"));
    ASSERT_TRUE(hero->getCharInfoFromNetwork());
    // The new list replaces the old one: the 4 stored earlier for area 30 is gone, and an area
    // without an entry reads as 1.
    EXPECT_EQ(hero->getSPAreaClearedSAreaOrder(30), 1);
}

TEST(NetClientHero, TutorialPredicatesFollowTheTutorialNumber) {
    NetClientEnv env;
    Canned canned(env);
    kvCharStatus* hero = kvCharStatus::Instance();
    // Each row gives the tutorial number and completion flag sent, then the expected answers. The
    // animation number is the tutorial number plus 4 up to 1, so -3 gives 1 and 1 gives 5; from 2
    // on it is 0. At number 1 the flag alone decides whether the tutorial is still running, and at
    // 2 it is over even with the flag at 0.
    const struct {
        const char* number;
        const char* complete;
        bool tutorial;
        int anim;
    } cases[] = {
        {"-3", "0", true, 1}, {"-2", "0", true, 2}, {"-1", "0", true, 3}, {"0", "0", true, 4},
        {"1", "0", true, 5},  {"1", "1", false, 5}, {"2", "0", false, 0}, {"3", "1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.complete);
        // The tutorial number travels as the first entry of the scenario list.
        canned.character(character(std::string(R"([")") + c.number + R"(", "1", "1", "0"])", c.complete));
        ASSERT_TRUE(hero->getCharInfoFromNetwork());
        const int n = std::atoi(c.number);
        EXPECT_EQ(hero->getTutorialNum(), n);
        EXPECT_EQ(hero->isTutorial(), c.tutorial);
        EXPECT_EQ(hero->getTutoAnimNum(), c.anim);
        // Number 1 with the flag set is the one case where isTutorialNum may say no, provided that
        // the tutorial counts as complete.
        EXPECT_TRUE(hero->isTutorialNum(n) || (n == 1 && hero->isTutorialComplete()));
        EXPECT_FALSE(hero->isTutorialNum(n + 1));
    }
    // Reported once per process however often the tutorial is over.
    EXPECT_EQ(env.activity.partytrackEvents, std::vector<int>{37689});
}

TEST(NetClientHero, NewRecordAndDeckOperations) {
    NetClientEnv env;
    // Set before the record is first fetched in this test, so the new record finds the setting in
    // place.
    eng::Settings::getInstance()->setBoolForKey("SkipTutorial", true);
    kvCharStatus* hero = kvCharStatus::getChar(HEROTYPE_DAZO);
    EXPECT_TRUE(hero->isSkipTutorial());
    EXPECT_EQ(hero->getTutorialNum(), 0);
    EXPECT_TRUE(hero->isTutorial());
    EXPECT_FALSE(hero->isTutorialComplete());
    // A new record has six decks of five cards, all 0. The position comes first and the deck
    // second.
    for (int d = 0; d < 6; ++d)
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(hero->GetDeckCard(p, d), 0);

    hero->changeDeck(2);
    // Deck -1 stands for the current deck, so this writes position 2 of deck 2, while the next
    // line names deck 3 directly.
    hero->SetDeckCard(2, 501, -1);
    hero->SetDeckCard(0, 777, 3);
    EXPECT_EQ(hero->getCurrentDeckIndex(), 2);
    EXPECT_EQ(hero->GetDeckCard(2, -1), 501);
    EXPECT_EQ(hero->GetDeckCard(0, 3), 777);
    EXPECT_EQ((hero->getCurrentDeck()), (std::array<int, 5>{0, 0, 501, 0, 0}));
    // Card 777 lies in deck 3 while deck 2 is current, so the search covers more than the current
    // deck.
    EXPECT_TRUE(hero->isDeckCard_Multi(777));
    EXPECT_FALSE(hero->isDeckCard_Multi(778));
    // Out of range: nothing written, nothing read.
    hero->SetDeckCard(5, 9, 0);
    hero->SetDeckCard(0, 9, 6);
    hero->changeDeck(6);
    EXPECT_EQ(hero->getCurrentDeckIndex(), 2);
    EXPECT_FALSE(hero->isDeckCard_Multi(9));
    // A negative position is out of range and reads as 0; only the deck argument gives -1 a
    // meaning.
    EXPECT_EQ(hero->GetDeckCard(-1, 0), 0);

    hero->setTutorialComplete();
    EXPECT_TRUE(hero->isTutorialComplete());
    EXPECT_EQ(env.activity.achievements, std::set<std::string>{"achievement_tutorial_complete"});
    kvCharStatus* other = kvCharStatus::getChar(HEROTYPE_ZIVEDU);
    EXPECT_NE(other, hero);
    // Cleared first, so the check after SetSkipTutorial proves that the call wrote the setting.
    eng::Settings::getInstance()->setBoolForKey("SkipTutorial", false);
    other->SetSkipTutorial();
    EXPECT_TRUE(eng::Settings::getInstance()->getBoolForKey("SkipTutorial"));
}

TEST(NetClientHero, DeckAnswerFillsTheDecks) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    kvCharStatus* hero = kvCharStatus::Instance();
    ASSERT_TRUE(kvUserCardMgr::Instance()->updateCardData());
    ASSERT_TRUE(kvUserCardMgr::Instance()->updateDeckData());
    EXPECT_EQ((hero->getCurrentDeck()), (std::array<int, 5>{101, 102, 103, 104, 105}));
    EXPECT_EQ(hero->GetDeckCard(0, 1), 106);
    EXPECT_EQ(hero->GetDeckCard(1, 1), 107);
    EXPECT_EQ(hero->getCurrentDeckIndex(), 0);
}

TEST(NetClientHero, DeckPairsOutsideTheDecksAreIgnored) {
    NetClientEnv env;
    Canned canned(env);
    kvCharStatus* hero = kvCharStatus::Instance();
    // Selects a deck other than 0, so an unwanted reset of the index by the answer would be
    // noticed.
    hero->changeDeck(1);
    // Lists all the cards that the deck answer below names, so a card left out of the decks was
    // left out because of its slot and not because it is missing here.
    canned.server.setResponse("/V/card/cardlist.php",
                              {200,
                               R"({"ServerResult": "1", "ResponseData": [["5"], ["6"], ["7"], ["8"], ["9"],
                                   ["11"]]})",
                               0});
    ASSERT_TRUE(kvUserCardMgr::Instance()->updateCardData());
    canned.server.setResponse(
        "/V/card/carddeck_multi.php",
        {200,
         R"({"ServerResult": "1", "ResponseData": ["7", [["5", "0"], ["6", "31"], ["7", "-4"],
                                   ["9", "30"], ["8"], ["11", "12"]]]})",
         0});
    ASSERT_TRUE(kvUserCardMgr::Instance()->updateDeckData());
    // Slots count from 1 to 30 across the decks, five to a deck. Slot 30 is index 29, which is
    // deck 5, position 4; slot 12 is index 11, which is deck 2, position 1.
    EXPECT_EQ(hero->GetDeckCard(4, 5), 9);
    EXPECT_EQ(hero->GetDeckCard(1, 2), 11);
    // Slots 0, 31 and -4 lie outside that range and card 8 has no slot. Such pairs are passed over
    // and the answer as a whole still succeeds.
    for (int h : {5, 6, 7, 8})
        EXPECT_FALSE(hero->isDeckCard_Multi(h));
    EXPECT_EQ(hero->getCurrentDeckIndex(), 1);

    canned.server.setResponse("/V/card/carddeck_multi.php", {200, R"({"ServerResult": "2"})", 0});
    EXPECT_FALSE(kvUserCardMgr::Instance()->updateDeckData());
}
