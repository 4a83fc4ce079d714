#include "PlayerEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserMessagesMgr.h"
#include "world/kvNoticeMgr.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Returns a copy of the first account in the list. EXPECT_TRUE does not stop, so a file that
// cannot be opened is reported as a parse error and the caller goes on with a null value.
Json::Value fixtureAccount() {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tools/gameserver/fixtures/accounts.json");
    Json::Value all;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &all, &errors)) << errors;
    return all[0];
}

// The fixture's numbers are texts; asCString() accepts only strings, so a bare number in the file
// would fail here.
int number(const Json::Value& v) {
    return std::atoi(v.asCString());
}

} // namespace

// The start of a session against the stand-in server: configuration, full login, hero, cards.
TEST(HeadlessLogin, AFixtureAccountLogsInWhole) {
    PlayerEnv env;
    env.startGameServer();
    const Json::Value fixture = fixtureAccount();
    const Json::Value& a = fixture["Account"];
    kvUserStatus* user = kvUserStatus::Instance();

    user->homeFlags = 0x81; // the home screen's popup chain starts over after a full login
    ASSERT_TRUE(user->fulllogin());
    kvCharStatus* hero = kvCharStatus::Instance();
    ASSERT_TRUE(hero->getCharInfoFromNetwork());
    ASSERT_TRUE(user->initCardFromNetwork());

    USER_INFO info;
    user->getUserInfo(info);
    EXPECT_EQ(info.accountId, a[0].asString());
    EXPECT_EQ(info.account1, a[1].asString());
    EXPECT_EQ(info.nickName, a[2].asString());
    EXPECT_EQ(info.gold, number(a[3]));
    EXPECT_EQ(info.stamina, number(a[4]));
    EXPECT_EQ(info.cardSlot, number(a[5]));
    EXPECT_EQ(info.friendLimit, number(a[6]));
    EXPECT_EQ(info.voz, number(a[7]));
    EXPECT_EQ(info.friendPoint, number(a[8]));
    EXPECT_EQ(info.goddessProvided, number(a[12]));
    EXPECT_EQ(info.maxStamina, number(fixture["MaxStamina"]));
    EXPECT_EQ(info.collectedFriendPoint, 12);
    EXPECT_EQ(user->getAttendDay(), number(a[34]));
    EXPECT_EQ(info.hero, HEROTYPE_DAZO);
    EXPECT_EQ(user->homeFlags, 0);
    EXPECT_EQ(kvNoticeMgr::Instance()->size(), 1u);
    EXPECT_TRUE(user->GetUserFriendMgr()->isFriendUser("1002"));
    EXPECT_GT(kvUserMessagesMgr::Instance()->getMessageCount(), 0);

    CHAR_INFO character;
    hero->getCharInfo(character);
    const Json::Value& c = fixture["Character"];
    EXPECT_EQ(character.charId, c[0].asString());
    EXPECT_EQ(character.level, number(c[2]));
    EXPECT_EQ(character.exp, number(c[3]));

    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    EXPECT_TRUE(cards->isLoaded());
    // The count is compared first, so the lookups below also show that no extra card is held.
    ASSERT_EQ(cards->getCardCount(), static_cast<int>(fixture["Cards"].size()));
    for (const Json::Value& card : fixture["Cards"]) {
        const kvUserCardData* record = cards->getCard(number(card[0]));
        ASSERT_NE(record, nullptr) << card[0].asString();
        EXPECT_EQ(record->getDataIndex(), number(card[1]));
        EXPECT_EQ(record->getLevel(), number(card[5]));
        EXPECT_EQ(record->getExp(), number(card[6]));
        EXPECT_EQ(record->getHP(), number(card[7]));
        EXPECT_EQ(record->getAttack(), number(card[8]));
        EXPECT_EQ(record->getHeal(), number(card[9]));
        EXPECT_EQ(record->getActiveSkillLv(), number(card[10]));
    }
    // Six decks of five places, zeroed: a place the fixture does not list is expected to hold 0.
    std::array<std::array<int, 5>, 6> want{};
    for (const Json::Value& pair : fixture["Decks"][1]) {
        // Slots count from 1 through all decks: slot 12 becomes 11, which is deck 2, place 1.
        const int slot = number(pair[1]) - 1;
        want[static_cast<size_t>(slot / 5)][static_cast<size_t>(slot % 5)] = number(pair[0]);
    }
    for (int d = 0; d < 6; ++d)
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(hero->GetDeckCard(p, d), want[static_cast<size_t>(d)][static_cast<size_t>(p)])
                << d << "/" << p;
    EXPECT_EQ(hero->getCurrentDeckIndex(), number(fixture["Decks"][0]) - 1);

    // The short login refreshes the same values.
    user->AddGold(-1000);
    // Gold was just moved 1000 away from the server's value, so the equality below shows that
    // login() replaced it. info is a copy and has to be fetched again.
    ASSERT_TRUE(user->login());
    user->getUserInfo(info);
    EXPECT_EQ(info.gold, number(a[3]));
}
