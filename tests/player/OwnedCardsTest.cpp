/*
 * Loads the owned cards, the six decks and the static card values from canned server answers. A
 * test calls startCanned, sets an answer for a path and then asks the manager to update, which
 * takes the answer set at that moment. The card list goes first, since a deck place is filled just
 * for an owned handle. All three tests use kCards, whose rows cover a repeated handle, a short row
 * and a static skill that has no row.
 */
#include "PlayerEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"

#include <gtest/gtest.h>

namespace {

// Row positions as the first test reads them back: 0 is the handle, 1 the data index, 5 the level,
// 6 the exp, 7 to 9 hp, attack and heal, 10 the skill level. Handle 101 comes twice with different
// numbers, which shows which row won.
const char* const kCards = R"({"ServerResult": "1", "ResponseData": [
    ["101", "1", "0", "0", "0", "5", "400", "320", "150", "60", "3"],
    ["102", "2", "0", "0", "0", "4", "300", "280", "170", "50", "1"],
    ["101", "3", "0", "0", "0", "7", "700", "330", "140", "70", "2"],
    ["103", "4"]]})";

std::array<int, 5> deck(int d) {
    std::array<int, 5> handles{};
    for (int p = 0; p < 5; ++p)
        handles[static_cast<size_t>(p)] = kvCharStatus::Instance()->GetDeckCard(p, d);
    return handles;
}

} // namespace

TEST(OwnedCards, CardListKeepsOneRecordPerHandle) {
    PlayerEnv env;
    env.startCanned();
    env.answer("/card/cardlist.php", kCards);
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    ASSERT_TRUE(cards->updateCardData());
    // Four rows give three handles: the second 101 row replaces the first, so the fields below are
    // those of data index 3.
    EXPECT_EQ(cards->getCardHandles(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(cards->getCardCount(), 3);
    const kvUserCardData* last = cards->getCard(101);
    ASSERT_NE(last, nullptr);
    const struct {
        const char* name;
        int got, want;
    } fields[] = {
        {"dataIndex", last->getDataIndex(), 3},
        {"level", last->getLevel(), 7},
        {"exp", last->getExp(), 700},
        {"hp", last->getHP(), 330},
        {"attack", last->getAttack(), 140},
        {"heal", last->getHeal(), 70},
        {"skillLv", last->getActiveSkillLv(), 2},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.got, f.want) << f.name;
    EXPECT_EQ(cards->getCard(103)->getLevel(), 0); // missing positions read 0
    EXPECT_EQ(cards->getCardHandle(last), 101);
    EXPECT_EQ(cards->getCard(999), nullptr);
    // Looking up 999 must not create an empty record on the way, so the handles are counted again.
    EXPECT_EQ(cards->getCardHandles().size(), 3u);
    kvUserCardData stranger(1, 1, 0, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(cards->getCardHandle(&stranger), 0);

    cards->removeCard(102);
    cards->removeCard(102);
    EXPECT_EQ(cards->getCardCount(), 2);

    // Refused or malformed lists keep the records.
    env.answer("/card/cardlist.php", R"({"ServerResult": "2", "ResponseData": ""})");
    EXPECT_FALSE(cards->updateCardData());
    // One list is an object where an array is expected; the other has a good row for 104 before a
    // bad one. The handles checked afterwards lack 104, so a list that fails halfway leaves
    // nothing of itself behind.
    for (const char* bad : {R"({"ServerResult": "1", "ResponseData": {"101": []}})",
                            R"({"ServerResult": "1", "ResponseData": [["104", "1"], "105"]})"}) {
        env.answer("/card/cardlist.php", bad);
        EXPECT_THROW(cards->updateCardData(), kvException) << bad;
    }
    EXPECT_EQ(cards->getCardHandles(), (std::vector<int>{101, 103}));

    env.answer("/card/cardlist.php", R"({"ServerResult": "1", "ResponseData": []})");
    ASSERT_TRUE(cards->updateCardData());
    EXPECT_EQ(cards->getCardCount(), 0);
}

// A pair is a handle and a place from 1 to 30; the place less one, divided by 5, gives the deck,
// and the remainder the position. Place 30 becomes 29: deck 5, position 4. Place 7 becomes 6: deck
// 1, position 1. Pairs with place 0, 31 or -1, without a place, or with a handle not owned are
// dropped without failing the answer.
TEST(OwnedCards, DecksComeFromThePairsOfOwnedCards) {
    PlayerEnv env;
    env.startCanned();
    env.answer("/card/cardlist.php", kCards);
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    kvCharStatus* hero = kvCharStatus::Instance();
    hero->SetDeckCard(3, 555, 2); // left over from before: cleared with the card list
    hero->changeDeck(4);

    const struct {
        const char* answer;
        std::array<std::array<int, 5>, 6> decks;
        // Counted from 0, while the answer counts from 1: "2" selects index 1. Number 7 lies
        // outside the six decks, so index 4 stays.
        int current;
    } cases[] = {
        {R"(["2", [["101", "1"], ["102", "30"], ["103", "7"], ["999", "2"], ["102", "0"], ["102", "31"],
                  ["103", "-1"], ["101"]]])",
         {{{101, 0, 0, 0, 0}, {0, 103, 0, 0, 0}, {}, {}, {}, {0, 0, 0, 0, 102}}},
         1},
        {R"(["7", [["102", "11"]]])", {{{}, {}, {102, 0, 0, 0, 0}, {}, {}, {}}}, 4}, // deck 7: kept
        {R"(["6"])", {{{}, {}, {}, {}, {}, {}}}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(cards->updateCardData());
        env.answer("/card/carddeck_multi.php",
                   std::string(R"({"ServerResult": "1", "ResponseData": )") + c.answer + "}");
        ASSERT_TRUE(cards->updateDeckData());
        for (int d = 0; d < 6; ++d)
            EXPECT_EQ(deck(d), c.decks[static_cast<size_t>(d)]) << "deck " << d;
        EXPECT_EQ(hero->getCurrentDeckIndex(), c.current);
        hero->changeDeck(4);
    }

    // A refused deck answer after a good card list: the reload replaces nothing.
    env.answer("/card/carddeck_multi.php", R"({"ServerResult": "1", "ResponseData": ["1", [["101", "1"]]]})");
    ASSERT_TRUE(cards->Init());
    EXPECT_TRUE(cards->isLoaded());
    EXPECT_EQ(deck(0)[0], 101);
    // The card list answer still names 102. If the reload took over the cards before the decks
    // were accepted, 102 would be back and the count would be 3.
    cards->removeCard(102);
    env.answer("/card/carddeck_multi.php", R"({"ServerResult": "2", "ResponseData": ""})");
    EXPECT_FALSE(cards->Init());
    EXPECT_TRUE(cards->isLoaded());
    EXPECT_EQ(cards->getCardCount(), 2);
    EXPECT_EQ(cards->getCard(102), nullptr);
    EXPECT_EQ(deck(0), (std::array<int, 5>{101, 0, 0, 0, 0}));
    for (const char* bad : {R"("1")", R"(["1", {"101": "1"}])", R"(["1", ["101", "1"]])"}) {
        env.answer("/card/carddeck_multi.php",
                   std::string(R"({"ServerResult": "1", "ResponseData": )") + bad + "}");
        EXPECT_THROW(cards->updateDeckData(), kvException) << bad;
    }
}

TEST(OwnedCards, StaticValuesJoinOnceOnFirstUse) {
    PlayerEnv env;
    env.startCanned();
    env.answer("/card/cardlist.php", kCards);
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    ASSERT_TRUE(cards->updateCardData());
    kvUserCardData* card = cards->getCard(102); // Sun Sprite: cost 3, rank 1, attribute 2, no skills
    kvUserCardData* sage = cards->getCard(101); // Forest Sage, skill level 2
    ASSERT_NE(card, nullptr);

    EXPECT_EQ(card->getCost(), 3);
    // Every static field was filled by that first read; later reads keep the stored pairs.
    const SecureInt rarity = card->getRarity();
    EXPECT_EQ(rarity, 1);
    // A new store draws a new key, so equal key words show that the field was not written again
    // between the reads.
    EXPECT_EQ(card->getRarity().keyWord(), rarity.keyWord());
    EXPECT_EQ(card->getCost().keyWord(), card->getCost().keyWord());
    EXPECT_EQ(card->getElement(), 2);
    EXPECT_EQ(card->getCardType(), 0);
    EXPECT_EQ(card->getLeaderSkill(), 0);
    EXPECT_EQ(card->getActiveSkill(), 0);

    // Data index 3 names skill 99, which has no row: the base turn reads 0.
    EXPECT_EQ(sage->getActiveSkill(), 99);
    // The turn is the base less the skill level above 1: 0 - (2 - 1) = -1, and it is not raised to
    // 0.
    EXPECT_EQ(sage->getActiveSkillTurn(), -1);
    // Card 1 (skill 1, 8 turns before the first use) at skill level 3: 6 turns.
    kvUserCardData flame(1, 1, 0, 1, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(flame.getActiveSkillTurn(), 6);
    EXPECT_EQ(flame.getLeaderSkill(), 1);
    EXPECT_EQ(flame.getHPExtend(), 0);
    EXPECT_EQ(flame.getAttackExtend(), 0);
    EXPECT_EQ(flame.getHealExtend(), 0);
    const SecureInt turns = flame.getActiveSkillTurn();
    EXPECT_NE(flame.getActiveSkillTurn().keyWord(), turns.keyWord()); // a fresh key per read

    // Static records and icons by handle; a handle not owned reads as no card.
    EXPECT_EQ(GetCardInfoByHandle(102).name, "Sun Sprite");
    EXPECT_EQ(GetIconNameByHandle(102), "icon_0002.png");
    EXPECT_EQ(GetIconNameByHandle(999), "NO_SELECT_CARD.png");
    EXPECT_EQ(GetCardInfoByHandle(999).dataIndex, 0);
}
