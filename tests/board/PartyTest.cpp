// The party row from the deck and the helper, the flight of burnt blocks to their cards, and the
// battle layer's combo and chain counters.
#include "BoardFixture.h"

#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPartySource.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "eng/audio/AudioEngine.h"
#include "eng/texture/Texture2D.h"
#include "units/kvBattleCardLayer.h"

#include <map>

namespace {

class PartyFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        makeSlots();
        party.owned[11] = {1, 6, 12, 300, 500, 40, 1, 1, 1, 2}; // a card of kind 1 (leader skill 1)
        party.owned[22] = {2, 4, 3, 120, 250, 10, 2, 0, 0, 1};
        party.owned[44] = {4, 8, 7, 200, 400, 30, 4, 2, 2, 1};
        party.helperCard = {4, 5, 900, 450, 60, 33, 3, "helper-7"};
    }
};

TEST_F(PartyFixture, DeckAndHelperFillTheSlots) {
    // Slot 2 names a card that is not owned; slot 3 is empty.
    party.deck = {11, 22, 99, 0, 44};
    party.hasHelper = true;
    party.friendly = true;
    EXPECT_TRUE(field->SettingBattleCard());
    auto* mgr = kvBattleCardMgr::sharedInstance();
    ASSERT_EQ(mgr->getCards().size(), 6u);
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
        const kvBattleCard* c = card(row.slot);
        ASSERT_NE(c, nullptr) << row.slot;
        EXPECT_EQ(c->getPartySlot(), row.slot);
        // The icon sits in its slot, the card beside the slots above them.
        EXPECT_EQ(c->getCardLayer()->getParent(), slots->getChildren()[static_cast<std::size_t>(row.slot)]);
        EXPECT_EQ(c->getParent(), slots);
        EXPECT_EQ(c->getZOrder(), 1000);
        EXPECT_EQ(c->getAttribute(), row.attribute) << row.slot;
        EXPECT_EQ(c->getHP(), static_cast<unsigned long>(row.hp)) << row.slot;
        EXPECT_EQ(c->getStaticInfo().cost, row.cost) << row.slot;
        EXPECT_EQ(c->getStaticInfo().rank, row.rank) << row.slot;
        EXPECT_EQ(c->getLeaderSkillIndex(), row.leaderSkill) << row.slot;
        if (*row.name) {
            EXPECT_EQ(c->getStaticInfo().name, row.name) << row.slot;
            EXPECT_EQ(c->getStaticInfo().cardType, 1) << row.slot;
        }
    }
    EXPECT_EQ(card(0)->getBaseNumber(), 300);
    EXPECT_EQ(card(5)->getAttack(), 450);
    EXPECT_EQ(card(5)->getHeal(), 60);
    EXPECT_EQ(card(5)->getLevel(), 33);
    EXPECT_EQ(card(5)->getSkillLevel(), 3);
    // Skill 1 waits 5 turns after use, 8 at first: at level 2 the wait is 4 and the first count 5.
    EXPECT_EQ(card(0)->getActiveSkillMaxCount(), 4);
    EXPECT_EQ(card(0)->getActiveSkillCount(), 5);
    EXPECT_EQ(card(1)->getActiveSkillCount(), -1); // no skill, no countdown
    // 2050 of the cards, and the helper's leader skill (2) gives the purple cards a fifth more HP.
    EXPECT_EQ(field->totalCardHp(), 2310u);
    EXPECT_EQ(field->startHp(), 2310u);
}

TEST_F(PartyFixture, StrangerBringsNoLeaderSkillAndAnEmptyPartyHasOneHp) {
    party.deck = {22, 0, 0, 0, 0};
    party.hasHelper = true;
    party.friendly = false; // "DELEGATION_LEADERSKILL_ON" is 0 in the fixture database
    field->SettingBattleCard();
    EXPECT_EQ(card(5)->getLeaderSkillIndex(), 0);

    // Built again: the old row is dropped; no helper gives an empty slot 5.
    party.deck = {0, 0, 0, 0, 0};
    party.hasHelper = false;
    field->SettingBattleCard();
    ASSERT_EQ(kvBattleCardMgr::sharedInstance()->getCards().size(), 6u);
    EXPECT_EQ(slots->getChildrenCount(), 12u); // the old row left with its icons
    EXPECT_EQ(card(5)->getAttribute(), 0);
    EXPECT_EQ(card(5)->getStaticInfo().name, "빈 카드");
    EXPECT_EQ(field->totalCardHp(), 1u);
    EXPECT_EQ(field->startHp(), 1u);
}

TEST_F(PartyFixture, WithoutPlayerRecordsEverySlotIsEmpty) {
    field->setPartySource(nullptr); // the player state, which holds no hero, cards or helper here
    field->SettingBattleCard();
    ASSERT_EQ(kvBattleCardMgr::sharedInstance()->getCards().size(), 6u);
    for (const kvBattleCard* c : kvBattleCardMgr::sharedInstance()->getCards())
        EXPECT_EQ(c->getAttribute(), 0) << c->getPartySlot();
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
    // The flight lands on the card's type icon (its origin + (2, 7), 40 higher while the card has not
    // finished rising, + half the icon's size), then the card icon bounces and the copy fades out.
    eng::Sprite* type = card(0)->GetIconTypeSprite();
    ASSERT_NE(type, nullptr);
    const eng::Point origin = type->convertToWorldSpace(eng::Point(0, 0));
    const eng::Size icon = type->getContentSize();
    const eng::Point from = b->sprite()->getPosition();
    const double t = std::hypot(origin.x + 2 - from.x, origin.y + 47 - from.y) * 0.002;
    h.advance(t + 0.05);
    // The exponential ease ends a thousandth short of its end.
    EXPECT_NEAR(copy->getPositionX(), origin.x + 2 + icon.width / 2, 1.0);
    EXPECT_NEAR(copy->getPositionY(), origin.y + 47 + icon.height / 2, 1.0);
    EXPECT_FLOAT_EQ(copy->getScale(), 0.5f);
    EXPECT_GT(card(0)->getCardLayer()->getScale(), 1.0f);
    h.advance(0.4);
    EXPECT_EQ(battle->getChildrenCount(), before);
    EXPECT_FLOAT_EQ(card(0)->getCardLayer()->getScale(), 1.0f);
    // No card of kind 3: nothing flies.
    kvBattleCardMgr::sharedInstance()->ChainMoveEffect(3, b->sprite(), true);
    EXPECT_EQ(battle->getChildrenCount(), before);
}

TEST_F(BoardFixture, BattleLayerShowsComboAndChainCounters) {
    buildParty();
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
    // The party's card of kind 2 shows the chain too, beside its image.
    EXPECT_TRUE(card(1)->getChainShown());
    EXPECT_FALSE(card(0)->getChainShown());
    ASSERT_NE(card(1)->getChainCounter(), nullptr);
    EXPECT_EQ(card(1)->getChainCounter()->getParent(), card(1)->GetTouchAreaNode());
}

} // namespace
