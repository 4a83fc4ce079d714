// The party row from the deck and the helper, the flight of burnt blocks to their cards, and the
// battle layer's combo and chain counters.
#include "BoardFixture.h"

#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPartySource.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "eng/audio/AudioEngine.h"
#include "eng/texture/Texture2D.h"

#include <map>

namespace {

struct FakeParty : kvPartySource {
    std::array<int, 5> deck{};
    std::map<int, OwnedCard> owned;
    bool hasHelper = false;
    Helper helperCard;
    bool friendly = false;

    int deckCard(int position) const override { return deck[static_cast<std::size_t>(position)]; }
    bool ownedCard(int handle, OwnedCard& out) const override {
        auto it = owned.find(handle);
        if (it == owned.end())
            return false;
        out = it->second;
        return true;
    }
    bool helper(Helper& out) const override {
        out = helperCard;
        return hasHelper;
    }
    bool isFriendUser(const std::string& id) const override { return friendly && id == helperCard.uniqueId; }
};

class PartyFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        field = kvPuzzleFieldLayer::create();
        battle->addChild(field);
        cards = eng::Node::create();
        field->addChild(cards);
        for (int i = 0; i < 6; ++i) {
            auto* slot = eng::Node::create();
            slot->setContentSize(eng::Size(100, 100));
            slot->setPosition(static_cast<float>(i * 105), 900);
            cards->addChild(slot);
        }
        field->setCardLayer(cards);
        field->setPartySource(&party);
        party.owned[11] = {1, 6, 12, 300, 500, 40, 1, 1, 1, 2}; // a card of kind 1 (leader skill 1)
        party.owned[22] = {2, 4, 3, 120, 250, 10, 2, 0, 0, 1};
        party.owned[44] = {4, 8, 7, 200, 400, 30, 4, 2, 2, 1};
        party.helperCard = {4, 5, 900, 450, 60, 33, 3, "helper-7"};
    }
    const kvBattleCardMgr::Card& card(int i) const {
        return kvBattleCardMgr::sharedInstance()->cards()[static_cast<std::size_t>(i)];
    }
    FakeParty party;
    kvPuzzleFieldLayer* field = nullptr;
    eng::Node* cards = nullptr;
};

TEST_F(PartyFixture, DeckAndHelperFillTheSlots) {
    // Slot 2 names a card that is not owned; slot 3 is empty.
    party.deck = {11, 22, 99, 0, 44};
    party.hasHelper = true;
    party.friendly = true;
    EXPECT_TRUE(field->SettingBattleCard());
    auto* mgr = kvBattleCardMgr::sharedInstance();
    ASSERT_EQ(mgr->cards().size(), 6u);
    struct Row {
        int slot;
        int attribute;
        int hp;
        int cost;
        int rank;
        int leaderSkill;
        const char* name; // empty: the card's own
    } rows[] = {
        {0, 1, 500, 6, 12, 1, ""},     {1, 2, 250, 4, 3, 0, ""}, {2, 0, 0, 0, 0, 0, "빈 카드"},
        {3, 0, 0, 0, 0, 0, "빈 카드"}, {4, 4, 400, 8, 7, 2, ""}, {5, 4, 900, 7, 5, 2, ""},
    };
    for (const auto& row : rows) {
        const auto& c = card(row.slot);
        EXPECT_EQ(c.slot, row.slot);
        EXPECT_EQ(c.slotLayer, cards->getChildren()[static_cast<std::size_t>(row.slot)]) << row.slot;
        EXPECT_EQ(c.attribute, row.attribute) << row.slot;
        EXPECT_EQ(c.hp, row.hp) << row.slot;
        EXPECT_EQ(c.record.cost, row.cost) << row.slot;
        EXPECT_EQ(c.record.rank, row.rank) << row.slot;
        EXPECT_EQ(c.leaderSkill, row.leaderSkill) << row.slot;
        if (*row.name) {
            EXPECT_EQ(c.record.name, row.name) << row.slot;
            EXPECT_EQ(c.record.cardType, 1) << row.slot;
        }
    }
    EXPECT_EQ(card(5).attack, 450);
    EXPECT_EQ(card(5).heal, 60);
    EXPECT_EQ(card(5).level, 33);
    EXPECT_EQ(card(5).skillLevel, 3);
    EXPECT_EQ(mgr->appliedLeaderSkills(), (std::vector<int>{0, 5}));
    EXPECT_EQ(field->totalCardHp(), 2050u);
    EXPECT_EQ(field->startHp(), 2050u);
}

TEST_F(PartyFixture, StrangerBringsNoLeaderSkillAndAnEmptyPartyHasOneHp) {
    party.deck = {22, 0, 0, 0, 0};
    party.hasHelper = true;
    party.friendly = false; // "DELEGATION_LEADERSKILL_ON" is 0 in the fixture database
    field->SettingBattleCard();
    EXPECT_EQ(card(5).leaderSkill, 0);
    EXPECT_TRUE(kvBattleCardMgr::sharedInstance()->appliedLeaderSkills().empty());

    // Built again: the old row is dropped; no helper gives an empty slot 5.
    party.deck = {0, 0, 0, 0, 0};
    party.hasHelper = false;
    field->SettingBattleCard();
    ASSERT_EQ(kvBattleCardMgr::sharedInstance()->cards().size(), 6u);
    EXPECT_EQ(card(5).attribute, 0);
    EXPECT_EQ(card(5).record.name, "빈 카드");
    EXPECT_EQ(field->totalCardHp(), 1u);
    EXPECT_EQ(field->startHp(), 1u);
}

TEST_F(PartyFixture, WithoutPlayerRecordsEverySlotIsEmpty) {
    field->setPartySource(nullptr); // the player state, which holds no hero, cards or helper here
    field->SettingBattleCard();
    ASSERT_EQ(kvBattleCardMgr::sharedInstance()->cards().size(), 6u);
    for (const auto& c : kvBattleCardMgr::sharedInstance()->cards())
        EXPECT_EQ(c.attribute, 0) << c.slot;
    EXPECT_EQ(field->totalCardHp(), 1u);
}

TEST_F(PartyFixture, BurntBlocksFlyToTheCardsOfTheirKind) {
    party.deck = {11, 22, 0, 0, 0};
    field->SettingBattleCard();
    kvBlock* b = game->BLOCK(1, 1);
    const std::size_t before = battle->getChildrenCount();
    kvBattleCardMgr::sharedInstance()->ChainMoveEffect(1, b->sprite(), true);
    ASSERT_EQ(battle->getChildrenCount(), before + 1); // one card of kind 1
    auto* copy = dynamic_cast<eng::Sprite*>(battle->getChildren().back());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), b->sprite()->getTexture());
    EXPECT_EQ(copy->getOpacity(), 180);
    EXPECT_EQ(copy->getPosition(), b->sprite()->getPosition());
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    auto* halo = dynamic_cast<eng::Sprite*>(copy->getChildren()[0]);
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->getBlendFunc(), eng::BlendFunc::additive());
    EXPECT_EQ(halo->getOpacity(), 120);
    // The flight lands on the card's slot (its origin + (2, 7) + half its size), then fades out.
    eng::Node* slot = cards->getChildren()[0];
    const eng::Point origin = slot->convertToWorldSpace(eng::Point(0, 0));
    const eng::Point from = b->sprite()->getPosition();
    const double t = std::hypot(origin.x + 2 - from.x, origin.y + 7 - from.y) * 0.002;
    h.advance(t + 0.05);
    // The exponential ease ends a thousandth short of its end.
    EXPECT_NEAR(copy->getPositionX(), origin.x + 52, 1.0);
    EXPECT_NEAR(copy->getPositionY(), origin.y + 57, 1.0);
    EXPECT_FLOAT_EQ(copy->getScale(), 0.5f);
    EXPECT_GT(slot->getScale(), 1.0f);
    h.advance(0.4);
    EXPECT_EQ(battle->getChildrenCount(), before);
    EXPECT_FLOAT_EQ(slot->getScale(), 1.0f);
    // No card of kind 3: nothing flies.
    kvBattleCardMgr::sharedInstance()->ChainMoveEffect(3, b->sprite(), true);
    EXPECT_EQ(battle->getChildrenCount(), before);
}

TEST_F(BoardFixture, BattleLayerShowsComboAndChainCounters) {
    ASSERT_NE(battle->comboBonus(), nullptr);
    EXPECT_EQ(battle->comboBonus()->getParent(), puzzleLayer);
    battle->ShowComboCount(3, eng::Point(200, 300));
    ASSERT_EQ(battle->comboCounters().size(), 1u);
    kvComboLayer* counter = battle->comboCounters()[0];
    EXPECT_EQ(counter->getParent(), puzzleLayer);
    EXPECT_EQ(counter->shownNumber(), 3u);
    const eng::Size size = counter->getContentSize();
    EXPECT_EQ(counter->getPosition(), eng::Point(200 - size.width / 2, 300 - size.height / 2));
    EXPECT_STREQ(counter->getAnimationManager()->getRunningSequenceName(), "ANI_COMBO_IN");
    EXPECT_EQ(battle->comboBonusNumber(), 3);
    // At the end of the counter's look the bonus display takes the number.
    h.advance(0.7);
    EXPECT_EQ(battle->comboBonus()->shownNumber(), 3u);
    EXPECT_STREQ(battle->comboBonus()->getAnimationManager()->getRunningSequenceName(), "ANI_COMBONUS_IN");
    // The turn's end: the bonus display leaves and counts down to 0.
    battle->ShowComboCount(-1, eng::Point());
    EXPECT_STREQ(battle->comboBonus()->getAnimationManager()->getRunningSequenceName(), "ANI_COMBONUS_OUT");
    h.advance(0.75);
    EXPECT_EQ(battle->comboBonusNumber(), 0);
    EXPECT_EQ(battle->comboBonus()->shownNumber(), 0u);
    battle->RemoveComboLayer();
    EXPECT_TRUE(battle->comboCounters().empty());

    battle->ShowChainCount(2, 4, eng::Point(100, 100));
    kvChainLayer* chain = battle->chainCounter();
    ASSERT_NE(chain, nullptr);
    EXPECT_STREQ(chain->getAnimationManager()->getRunningSequenceName(), "ANI_CHAIN_IN");
    battle->ShowChainCount(2, 5, eng::Point(100, 100));
    EXPECT_EQ(battle->chainCounter(), chain); // loaded once
    EXPECT_EQ(battle->maxChain(), 5);
    EXPECT_EQ(kvBattleCardMgr::sharedInstance()->shownChain(2), 5);
}

} // namespace
