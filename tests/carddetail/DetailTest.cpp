/*
 * Opens the card detail popup and checks its texts, its visible rows, its opening animation and
 * its lifetime. A target is first stored in static pending state, by card index or by handle, and
 * ShowCardDetail() then turns it into a popup. While that popup is open a lock refuses further
 * targets, so tests that open several popups close each one before the next. A card kind is shown
 * with values computed for the given level, an owned card with the values it holds.
 */
#include "CardDetailFixture.h"

#include "cards/kvBigCardFrame.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"

namespace {

class Detail : public ::testing::Test {
protected:
    // Card 1's values: level curve 7 up to 12 and a top level set per test.
    CardDetailFixture fixture{"UPDATE UserCardData SET MaxCardLevel = 12 WHERE idx = 1;"};

    // A member that does not exist counts as not visible.
    static bool visible(kvCardDetailLayer* d, const char* name) {
        eng::Node* n = d->member(name);
        return n && n->isVisible();
    }
};

// Records the opener's button-0 action.
class Opener : public eng::Ref {
public:
    void closed() { ++calls; }
    int calls = 0;
};

TEST_F(Detail, ACardKindShowsItsCurveValuesAndMaterialExperienceAtALevel) {
    // Card 1 at level 3 with skill level 4. The texts follow from these: experience is 12 x 3 =
    // 36, and the skill's 5 turns shrink to 5 - 4 + 1 = 2.
    kvCardDetailLayer* d = fixture.open(1, 3, 4);
    ASSERT_NE(d, nullptr);
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"TXT_CARD_NAME_PCD", "Flame Knight"},
        {"TXT_CARD_NUM_PCD", "No.1]"},
        {"TXT_CARD_TYPE_PCD", "Warrior"},
        {"TXT_CARD_COST_PCD", "5"},
        {"TXT_CARD_MAX_PCD", "Max Lv.12"},
        {"TXT_CARD_LEVEL_PCD", "3"},
        {"TXT_CARD_HP_PCD", "120"},
        {"TXT_CARD_ATTACK_PCD", "60"},
        {"TXT_CARD_HEAL_PCD", "12"},
        // "12.5" read as the whole number 12: 36, not 37.5 rounded up
        {"TXT_CARD_EXP_PCD", "36"},
        {"TXT_ADD_HP_PCD", ""},
        {"TXT_ADD_HPLEVEL_PCD", ""},
        {"TXT_ASKILL_NAME_PCD", "Blaze"},
        {"TXT_ASKILL_DESC_PCD", "Deals fire damage to all enemies."},
        {"TXT_LSKILL_NAME_PCD", "Fire Pact"},
        {"TXT_LSKILL_DESC_PCD", "Fire cards deal 1.5x damage."},
        {"TXT_CARDGET_DESC_PCD", "Found in area 1"},
        {"TXT_ASKILL_LEVEL_PCD", "Lv.4 "},
        {"TXT_ASKILL_TURN_PCD", "Turns 2(2)"},
        {"LAB_CARD_EXP_PCD", "Gives EXP"},
        {"LAB_CARD_MAXEXP_PCD", "EXP to max"},
        {"LAB_CARD_COST_PCD", "Cost"},
        {"LAB_ASKILL_TITLE_PCD", "Skill Lv."},
        {"LAB_TITLE_PCD", "Card details"},
    };
    for (const auto& [member, text] : texts)
        EXPECT_EQ(d->textOf(member), text) << member;
    EXPECT_TRUE(visible(d, "TXT_CARD_EXP_PCD"));
    EXPECT_TRUE(visible(d, "FRM_BG3_PCD"));
    // A card kind has no experience of its own, so the row for what is left to the top level is
    // hidden; an owned card shows both rows.
    for (const char* hidden : {"TXT_CARD_MAXEXP_PCD", "FRM_BG2_PCD", "LAB_CARD_MAXEXP_PCD", "GROUP_TOOLTIP"})
        EXPECT_FALSE(visible(d, hidden)) << hidden;
    // The card's own icon took the bound sprite's place; the large frame shows the card.
    auto* icon = dynamic_cast<eng::Sprite*>(d->member("SPR_CICON_IMAGE_PCD"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getZOrder(), 1);
    const std::string key = icon->getTexture() ? icon->getTexture()->getKey() : "";
    // Only the file name is compared. Without a slash find_last_of() gives npos, npos + 1 wraps to
    // 0, and the whole key is used.
    EXPECT_EQ(key.substr(key.find_last_of('/') + 1), "icon_0001.png");
    ASSERT_NE(d->getBigCardFrame(), nullptr);
    EXPECT_EQ(d->getBigCardFrame()->getParent(), d->member("CARD_IMAGE_LAYER"));
    EXPECT_EQ(d->getBigCardFrame()->getNameLabel()->getString(), "Knight");
    EXPECT_EQ(d->getShownCardIndex(), 1);
    EXPECT_EQ(CardDetailFixture::sequence(d), "OPEN");
}

// The turns are the skill's base less its level plus 1. The number in brackets is the wait before
// the first use, which is capped at the card's own limit: for card 6 (base 10, limit 5) level 4
// gives 7(5), while level 8 gives 3(3) because 3 is already below the limit.
TEST_F(Detail, TopLevelsAndSkillTurns) {
    struct Case {
        int card, level, skill;
        const char* levelText;
        const char* skillLevel;
        const char* turns;
    };
    const Case cases[] = {
        {1, 12, 1, "MAX", "Lv.1 ", "Turns 5(5)"}, // top card level; a first use that comes later
        {6, 1, 4, "1", "Lv.4 ", "Turns 7(5)"},    // 10 - 4 + 1, held to the first use's 5
        {6, 1, 8, "1", "Lv.8 ", "Turns 3(3)"},
        {6, 1, 10, "1", "Lv.MAX ", "Turns 1(1)"}, // the top skill level
        {2, 1, 1, "1", "", ""},                   // no active skill
    };
    for (const Case& c : cases) {
        kvCardDetailLayer* d = fixture.open(c.card, c.level, c.skill);
        ASSERT_NE(d, nullptr) << c.card;
        EXPECT_EQ(d->textOf("TXT_CARD_LEVEL_PCD"), c.levelText) << c.card << " " << c.skill;
        EXPECT_EQ(d->textOf("TXT_ASKILL_LEVEL_PCD"), c.skillLevel) << c.card << " " << c.skill;
        EXPECT_EQ(d->textOf("TXT_ASKILL_TURN_PCD"), c.turns) << c.card << " " << c.skill;
        // Frees the lock; otherwise the next open() would have its target refused.
        kvCardDetailLayer::closeCardDetail();
    }
}

TEST_F(Detail, AnOwnedCardShowsItsOwnValuesAndBothExperienceRows) {
    // Two copies of card 1: one in mid-growth, the other at the top level 12 with the full 1320
    // experience and the top skill level.
    CardDetailFixture::hold({{101, 1, 5, 100, 3}, {102, 1, 12, 1320, 10}});
    kvCardDetailLayer* d = fixture.openOwned(101);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textOf("TXT_CARD_LEVEL_PCD"), "5");
    // HP, attack and heal are the values from the card list, not points on the level curve.
    EXPECT_EQ(d->textOf("TXT_CARD_HP_PCD"), "100");
    EXPECT_EQ(d->textOf("TXT_CARD_ATTACK_PCD"), "50");
    EXPECT_EQ(d->textOf("TXT_CARD_HEAL_PCD"), "20");
    // Material experience still follows the level: 12 x 5 = 60.
    EXPECT_EQ(d->textOf("TXT_CARD_EXP_PCD"), "60");
    EXPECT_EQ(d->textOf("TXT_CARD_MAXEXP_PCD"), "1220"); // 1320 at level 12, less the 100 held
    EXPECT_EQ(d->textOf("TXT_ASKILL_TURN_PCD"), "Turns 3(3)");
    EXPECT_EQ(d->textOf("TXT_ADD_ATTACK_PCD"), ""); // no bonus, no text
    EXPECT_EQ(d->textOf("TXT_ADD_ATTACKLEVEL_PCD"), "");
    for (const char* shown : {"TXT_CARD_EXP_PCD", "TXT_CARD_MAXEXP_PCD", "FRM_BG3_PCD", "FRM_BG2_PCD",
                              "LAB_CARD_EXP_PCD", "LAB_CARD_MAXEXP_PCD"})
        EXPECT_TRUE(visible(d, shown)) << shown;
    kvCardDetailLayer::closeCardDetail();

    d = fixture.openOwned(102);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textOf("TXT_CARD_LEVEL_PCD"), "MAX");
    // 1320 needed less 1320 held: the row still appears, with 0.
    EXPECT_EQ(d->textOf("TXT_CARD_MAXEXP_PCD"), "0");
    EXPECT_EQ(d->textOf("TXT_ASKILL_LEVEL_PCD"), "Lv.MAX ");
}

TEST_F(Detail, AnUnknownHandleOrNoTargetOpensNothing) {
    CardDetailFixture::hold({{101, 1, 5}});
    // The lookup fails, so neither the target nor the style passed with it is stored.
    kvCardDetailLayer::setTargetCardByHandle(999, false);
    EXPECT_FALSE(kvCardDetailLayer::pending().targetSet);
    EXPECT_TRUE(kvCardDetailLayer::openStyle()); // unchanged
    // Without a target this call does nothing, and no popup appears.
    ShowCardDetail();
    fixture.harness().step();
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
}

TEST_F(Detail, TheOpenStyleChoosesTheOpeningAndReturnsToTrue) {
    // The last argument is the style: false selects the locked opening.
    kvCardDetailLayer* d = fixture.open(3, 1, 1, false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(CardDetailFixture::sequence(d), "OPEN_LOCK");
    // The popup used up the style when it opened, so a later one is not locked by accident.
    EXPECT_TRUE(kvCardDetailLayer::openStyle());
    kvCardDetailLayer::closeCardDetail();
    d = fixture.open(3, 1);
    EXPECT_EQ(CardDetailFixture::sequence(d), "OPEN");
}

TEST_F(Detail, TheLockHoldsWhileThePopupIsOpenAndEveryWayOutFreesIt) {
    // Each entry is one way for the popup to disappear. The scene change needs its two frames
    // before the old scene's popup is gone.
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"close button", [&] { CardDetailFixture::detail()->pressedClose(nullptr); }},
        {"cleanupPopup", [] { kvPopUpMgr::instance()->cleanupPopup(); }},
        {"scene change",
         [&] {
             kvSceneChangeMgr::instance()->changeScene(SCENE_CARD_BOOK, nullptr, false, 0, true);
             fixture.harness().step(2);
         }},
    };
    for (const auto& [name, leave] : exits) {
        ASSERT_NE(fixture.open(1, 2), nullptr) << name;
        // The popup holds the lock, so this call changes nothing: no target is stored and the
        // style stays true.
        kvCardDetailLayer::setTargetCardByIndex(5, 3, 1, false);
        EXPECT_FALSE(kvCardDetailLayer::pending().targetSet) << name;
        EXPECT_TRUE(kvCardDetailLayer::openStyle()) << name;
        leave();
        fixture.harness().step();
        EXPECT_FALSE(kvCardDetailLayer::pending().lock) << name;
        // The same card is accepted once the lock is free.
        kvCardDetailLayer::setTargetCardByIndex(5, 3, 1, true);
        EXPECT_TRUE(kvCardDetailLayer::pending().targetSet) << name;
        EXPECT_EQ(kvCardDetailLayer::pending().cardIndex, 5) << name;
        // The accepted target was never opened, so it is dropped before the next way out is tried.
        kvCardDetailLayer::resetPending();
    }
}

TEST_F(Detail, WithAnotherPopupOpenTheTargetWaitsForTheNextPopup) {
    kvPopUpMgr::instance()->showPopUp(POPUP_CONTENTS_OK);
    // Only an open detail popup holds the lock, so with a different popup showing the target is
    // still accepted.
    kvCardDetailLayer::setTargetCardByIndex(5, 2, 1, true);
    ShowCardDetail();
    EXPECT_EQ(CardDetailFixture::detail(), nullptr);
    EXPECT_TRUE(kvCardDetailLayer::pending().targetSet);
    kvPopUpMgr::instance()->cleanupPopup();
    // The waiting target does not open by itself when the other popup goes; it takes another call,
    // which then shows card 5.
    ShowCardDetail();
    ASSERT_NE(CardDetailFixture::detail(), nullptr);
    EXPECT_EQ(CardDetailFixture::detail()->textOf("TXT_CARD_NAME_PCD"), "Flame Lord");
}

TEST_F(Detail, CloseRunsTheOpenersActionAndZoomAlternates) {
    ASSERT_NE(fixture.open(1, 1), nullptr);
    eng::RefPtr<Opener> opener(new Opener());
    // Gives up the reference from new, leaving the RefPtr as the owner.
    opener->release();
    // Registered after the popup is open, for the button whose action runs on closing.
    kvPopUpMgr::instance()->setPopupDelegate(POPUP_CARD_DETAIL, POPUP_BTN_CONFIRM, opener.get(),
                                             eng_callfunc_selector(Opener::closed));
    kvCardDetailLayer* d = CardDetailFixture::detail();
    // The popup opens unzoomed, so the first press zooms in and each further press reverses the
    // last.
    for (const char* expected : {"ZOOMIN", "ZOOMOUT", "ZOOMIN"}) {
        d->pressedZoom(nullptr);
        EXPECT_EQ(CardDetailFixture::sequence(d), expected);
    }
    eng::Log::Capture log;
    d->pressedClose(nullptr);
    // Action, popup and lock are all settled when pressedClose() returns; no frame is stepped in
    // between.
    EXPECT_EQ(opener->calls, 1);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_FALSE(kvCardDetailLayer::pending().lock);
}

} // namespace
