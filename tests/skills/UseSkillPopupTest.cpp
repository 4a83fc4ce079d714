// Popup 6 opened by a tap on a party card: what it shows for the card and its skill, and its
// buttons; the battle card-detail panel.
#include "SkillFixture.h"

#include "battle/kvCardSkillToolTip.h"
#include "battle/kvPopupUseSkillLayer.h"
#include "framework/kvPopUpMgr.h"
#include "units/kvActiveSkillMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/Texture2D.h"

namespace {

class UseSkillPopup : public SkillFixture {
protected:
    void SetUp() override {
        SkillFixture::SetUp();
        // Restriction 3 with a target word that selects no monster, so it stays blocked whatever
        // the wave holds. Skill 221 has no restriction, and its heal can be read back from the
        // party HP.
        activeSkill(220, "one", "damage_1000", "ignore", "3");
        activeSkill(221, "user", "heal_300", "", "");
    }
    void party3() {
        defaultParty();
        // Keys in owned are one above the slot: card 0 gets the heal, card 1 the blocked attack,
        // and card 2 is the one without a skill.
        party.owned[1].activeSkill = 221;
        party.owned[2].activeSkill = 220;
        nodes();
        buildParty();
        field->SetBoardLayer(board);
        battle->setPuzzleField(field);
        battle->lockBoard(false);
        for (int s = 0; s < 3; ++s)
            card(s)->setActiveSkillCount(0);
    }
    // Taps the centre of the card's touch area. The cast gives null when no popup opened or
    // another kind is current, so callers assert before they use the result.
    kvPopupUseSkillLayer* tapCard(int slot) {
        eng::Sprite* area = card(slot)->GetTouchAreaNode();
        const eng::Size size = area->getContentSize();
        h.tap(area->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
        h.advance(0.3); // the popup opens
        return dynamic_cast<kvPopupUseSkillLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    }
    static void tapButton(AppHarness& h, eng::Node* button) {
        const eng::Size size = button->getContentSize();
        h.tap(button->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
    }
};

TEST_F(UseSkillPopup, FilledFromTheCardAndItsSkill) {
    party3();
    // A live monster, so the 11 for card 1 comes from the skill's target word and not from an
    // empty wave.
    auto mobs = wave({{.attr = 1}});
    MONSTER_INFO::EXTRA_STAT lowered(0, -5, 0, 0, 0, 3);
    lowered.kind = 512;
    mobs[0]->AddExtraStat(lowered);

    // No skill: the turn line hidden, yes disabled, the state of code 0, the title "LAB_NONE".
    kvPopupUseSkillLayer* popup = tapCard(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getYesButton()->isEnabled());
    EXPECT_FALSE(popup->turnLabel()->isVisible());
    EXPECT_FALSE(popup->usableLabel()->isVisible());
    EXPECT_TRUE(popup->blockedLabel()->isVisible());
    EXPECT_EQ(popup->getTitleLabel()->getString(), "None");
    // This popup has to go before the next tapCard(), which returns whatever popup is current.
    popup->pressedContinueNo(nullptr);
    h.step();

    // A ready skill that its check blocks keeps yes disabled and shows that code's state text; the
    // "one" target names no monster, so the check answers 11.
    popup = tapCard(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getYesButton()->isEnabled());
    EXPECT_EQ(popup->blockedLabel()->getString(), "No enemy to target");
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Test");
    EXPECT_EQ(popup->getContentsLabel()->getString(), "A test skill.");
    popup->pressedContinueNo(nullptr);
    h.step();

    // A card boosted by a leader skill shows its attack in the changed colour; yes uses the skill.
    card(0)->AddExtraStat(this, BATTLE_CARD::EXTRA_STAT(50, 0, 0));
    // Half HP leaves room for the whole heal: 500 + 300 = 800, below the maximum of 1000.
    battle->setPartyMaxHp(1000);
    battle->setPartyHp(500);
    popup = tapCard(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->attackLabel()->getString(), "150");
    EXPECT_EQ(popup->attackLabel()->getColor(), eng::Color3B(255, 243, 110));
    EXPECT_EQ(popup->hpLabel()->getColor(), eng::Color3B(255, 245, 222));
    EXPECT_TRUE(popup->usableLabel()->isVisible());
    EXPECT_EQ(popup->turnLabel()->getString(), "Usable again in 0 turns");
    ASSERT_TRUE(popup->getYesButton()->isEnabled());
    EXPECT_EQ(popup->getYesLabel()->getString(), "Use");
    tapButton(h, popup->getYesButton());
    h.advance(1.0);
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup(), nullptr);
    EXPECT_EQ(card(0)->getActiveSkillMgr()->getStartedSkills(), 1);
    EXPECT_EQ(battle->getPartyHp(), 800u) << "the heal of 300 landed when the hit ended";
    card(0)->DeleteExtraStat(this);
}

TEST_F(UseSkillPopup, TurnTextsTakeOneNumberAndNeverAFormat) {
    // The label texts are data, so the number is filled in only when the text suits a single
    // integer. The first text also holds %s and %n, which would read arguments that are not
    // passed, and is shown unchanged. The second has one %d and an escaped percent sign: with 2 it
    // becomes "Again in 2 turns (%)".
    sql("UPDATE UI_LABEL SET value = 'In %s%n %d turns' WHERE name = 'LAB_SKILL_USE_TURN';"
        "UPDATE UI_LABEL SET value = 'Again in %d turns (%%)' WHERE name = 'LAB_SKILL_REUSE_TURN';");
    party3();
    // Four turns still to wait selects LAB_SKILL_USE_TURN; the true passed to SetSkillTurn below
    // selects the reuse text instead.
    card(0)->setActiveSkillCount(4);
    kvPopupUseSkillLayer* popup = tapCard(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->turnLabel()->getString(), "In %s%n %d turns") << "shown as it is";
    popup->SetSkillTurn(2, true);
    EXPECT_EQ(popup->turnLabel()->getString(), "Again in 2 turns (%)");
    popup->SetUseSkillLimit(77);
    EXPECT_EQ(popup->blockedLabel()->getString(), "") << "an unknown code has no text";
}

TEST_F(UseSkillPopup, CardDetailPanel) {
    kvLoaderRegistry::registerAll();
    auto* panel = addLayerFromCCBIReader<kvCardSkillToolTip>("POPUP_BATTLE_CDETAIL.ccbi", battle,
                                                             "POPUP_BATTLE_CDETAIL_LAYER", true, nullptr);
    ASSERT_NE(panel, nullptr);
    panel->setText(CARD_TOOLTIP_SKILL, "");
    EXPECT_EQ(panel->text(CARD_TOOLTIP_SKILL)->getString(), "None");
    panel->setText(CARD_TOOLTIP_HEAL, "60");
    EXPECT_EQ(panel->text(CARD_TOOLTIP_HEAL)->getString(), "60");
    // Neither 8 nor -1 is the index of a text, and the panel has to take both calls without
    // failing.
    panel->setText(8, "ignored");
    panel->setText(-1, "ignored");
    panel->setAttrIcon(3);
    EXPECT_EQ(panel->typeSprite()->getTexture()->getKey(), "BT_TYPE_3.png");
}

} // namespace
