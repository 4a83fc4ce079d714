/*
 * Checks the popup that lists a stage's possible card rewards, ten to a page, and the ways out of
 * it: closing, a card's detail and choosing the stage. The fixture enters the map, and open() sets
 * progress, selects area 11 and presses the reward button of stage 1102. The page number is held
 * by the popup manager and not by the popup, which is how a reopened popup finds its page again. A
 * last test covers the deck icons, which open the same card detail.
 */
#include "QuestEnv.h"

#include "cards/kvCardDetailLayer.h"
#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSareaRewardLayer.h"
#include "world/kvSmallAreaBtn.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stage 1102 drops count cards, card k being card index 100 + k at the rate 0.05.
std::string rewardsOf(int count) {
    // All 20 card columns are filled whatever the count, so card_num alone decides how many are
    // shown.
    std::string sql = "UPDATE SAreaReward SET card_num = '" + std::to_string(count) + "'";
    for (int k = 1; k <= 20; ++k)
        sql += ", card" + std::to_string(k) + " = '" + std::to_string(100 + k) + "', rate" +
               std::to_string(k) + " = '0.05'";
    return sql + " WHERE idx = 1102;";
}

class StageReward : public ::testing::Test {
protected:
    // The page number outlives a single popup, so it is cleared both before and after each test.
    void SetUp() override {
        kvPopUpMgr::instance()->SetSreaPageNum(0);
        q.enterMap();
    }
    void TearDown() override { kvPopUpMgr::instance()->SetSreaPageNum(0); }

    // Progress 1 with three stages listed makes 1102 visible; null means that its row was not
    // found.
    kvSmallAreaBtn* stageRow() {
        SCENARIO_AREA_INFO progress;
        kvCharStatus::Instance()->getScenarioAreaInfo(progress);
        progress.areaOrder = 1;
        progress.sareaOrder = 3;
        kvCharStatus::Instance()->setScenarioAreaInfo(progress);
        q.layer()->selectLargeAreaWithoutAnimation(11);
        q.harness.advance(0.5);
        for (eng::Node* node : q.layer()->getStageList()->getRows())
            if (auto* row = dynamic_cast<kvSmallAreaBtn*>(node); row && row->getTag() == 1102)
                return row;
        return nullptr;
    }
    // Returns null after recording a failure, because a fatal assertion can't be used in a
    // function that returns a value. Callers assert on the result.
    kvSareaRewardLayer* open() {
        kvSmallAreaBtn* row = stageRow();
        EXPECT_NE(row, nullptr);
        if (!row)
            return nullptr;
        row->pressedRewardInfoBtn(nullptr);
        return popup();
    }
    // Null both when no popup is open and when the current one is of another kind.
    static kvSareaRewardLayer* popup() {
        return dynamic_cast<kvSareaRewardLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    }
    // Counts the visible slots and checks that button, icon and rate are shown or hidden together.
    static int shownSlots(kvSareaRewardLayer* reward) {
        int shown = 0;
        for (int s = 0; s < kvSareaRewardLayer::kSlots; ++s) {
            const bool visible = reward->getSlotButton(s)->isVisible();
            EXPECT_EQ(reward->getSlotIcon(s)->isVisible(), visible);
            EXPECT_EQ(reward->getSlotRate(s)->isVisible(), visible);
            shown += visible ? 1 : 0;
        }
        return shown;
    }
    static std::string text(kvSareaRewardLayer* reward, const char* member) {
        return reward->getText(member)->getString();
    }

    // Built before SetUp runs and destroyed after TearDown, so each test has its own environment.
    QuestEnv q;
};

} // namespace

TEST_F(StageReward, TenCardsAPageWithArrowsAndPageNumbers) {
    // The page count is the cards divided by ten, rounded up: 11 cards give two pages with one
    // card on the second. No cards still read as page 1 of 1. -1 means there is no second page.
    const struct {
        int cards;
        int firstPageSlots;
        bool right;
        int secondPageSlots;
        const char* pages;
    } cases[] = {
        {10, 10, false, -1, "1"}, {11, 10, true, 1, "2"}, {20, 10, true, 10, "2"}, {0, 0, false, -1, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        // Must precede open(), so that the popup is built from these rewards.
        q.alter(rewardsOf(c.cards));
        kvSareaRewardLayer* reward = open();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(text(reward, "TXT_SAREA_NAME_PSR"), "Gate Tower");
        EXPECT_EQ(text(reward, "TXT_STAMINA_PSR"), "6");
        EXPECT_EQ(text(reward, "TXT_GOLD_PSR"), "300");
        EXPECT_EQ(shownSlots(reward), c.firstPageSlots);
        EXPECT_FALSE(reward->getLeftArrow()->isVisible());
        EXPECT_EQ(reward->getRightArrow()->isVisible(), c.right);
        EXPECT_EQ(text(reward, "TXT_RECENTNUM_PSR"), "1");
        EXPECT_EQ(text(reward, "TXT_MAXNUM_PSR"), c.pages);
        // Pressed even when the arrow is hidden: the handler itself has to stay on page 0 when
        // there is no further page.
        reward->pressedRightArrow(reward->getRightArrow());
        if (c.secondPageSlots < 0) {
            EXPECT_EQ(reward->getPage(), 0);
        } else {
            EXPECT_EQ(shownSlots(reward), c.secondPageSlots);
            // The second page starts with card 11, whose index is 100 + 11.
            EXPECT_EQ(reward->getSlotCard(0), 111);
            EXPECT_TRUE(reward->getLeftArrow()->isVisible());
            EXPECT_FALSE(reward->getRightArrow()->isVisible());
            EXPECT_EQ(text(reward, "TXT_RECENTNUM_PSR"), "2");
        }
        reward->pressedClose(nullptr);
        EXPECT_EQ(popup(), nullptr);
    }
}

TEST_F(StageReward, RatesReadAsThirtyTwoBitFloats) {
    // Fractions of a percent are dropped, so 0.335 gives 33%. The 32-bit float nearest to 0.01
    // lies just below it, and the text is "under 1%". Text that is no number, nan and values out
    // of range end up there too. 21474836.48 is held as 21474836, and a hundred times that rounds
    // to 2147483648 as a float, one more than the largest 32-bit integer.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"0.009", "under 1%"},
                 {"0.01", "under 1%"},
                 {"0.011", "1%"},
                 {"0.5", "50%"},
                 {"0.335", "33%"},
                 {"-0.01", "-1%"},
                 {"lots", "under 1%"},
                 {"nan", "under 1%"},
                 {"1e30", "under 1%"},
                 {"", "under 1%"},
                 // The percentage must fit 32 bits: 2^31 does not, -2^31 does.
                 {"21474836.48", "under 1%"},
                 {"-21474836.48", "-2147483648%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kvSareaRewardLayer::rateText(c.text), c.shown);
    }
    // The shipped stage shows them in its slots.
    kvSareaRewardLayer* reward = open();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getSlotRate(0)->getString(), "under 1%");
    EXPECT_EQ(reward->getSlotRate(2)->getString(), "1%");
    EXPECT_EQ(reward->getSlotRate(3)->getString(), "50%");
}

TEST_F(StageReward, TheCardDetailComesBackOnTheSamePageAndCloseStartsOver) {
    kvSareaRewardLayer* reward = open();
    ASSERT_NE(reward, nullptr);
    reward->pressedRightArrow(reward->getRightArrow());
    // Read before the press, because the detail then takes the popup's place.
    const int card = reward->getSlotCard(0);
    reward->pressedSelect1(reward->getSlotButton(0));
    auto* detail = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getShownCardIndex(), card);
    q.harness.advance(0.5);
    detail->pressedClose(nullptr);
    // Nothing is open right after the close; the reward popup returns a moment later.
    EXPECT_EQ(popup(), nullptr);
    q.harness.advance(0.2);
    ASSERT_NE(popup(), nullptr);
    // popup() is asked again here, as the earlier pointer belongs to the popup that was replaced.
    EXPECT_EQ(popup()->getPage(), 1);
    EXPECT_EQ(text(popup(), "TXT_RECENTNUM_PSR"), "2");

    popup()->pressedClose(nullptr);
    ASSERT_NE(open(), nullptr);
    // Closing the reward popup itself clears the stored page, unlike the way through the detail.
    EXPECT_EQ(popup()->getPage(), 0);
}

TEST_F(StageReward, ChoosingWithTooLittleStaminaClosesThePopupForTheStaminaPopup) {
    kvSareaRewardLayer* reward = open();
    ASSERT_NE(reward, nullptr);
    // Moves off the first page, so the 0 expected below shows that the choice cleared the stored
    // page.
    reward->pressedRightArrow(reward->getRightArrow());
    kvUserStatus::Instance()->SetStamina(0);
    reward->pressedChelper(nullptr);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(q.popupTitle(), "Not enough stamina");
    EXPECT_EQ(kvPopUpMgr::instance()->GetSareaPageNum(), 0);
    kvPopUpMgr::instance()->cleanupPopup();

    // With the stamina there the choice is the stage's own.
    kvUserStatus::Instance()->SetStamina(25);
    // The stage costs 6, so 25 is enough and the press records it as chosen.
    ASSERT_NE(open(), nullptr);
    popup()->pressedChelper(nullptr);
    EXPECT_EQ(kvUserStatus::Instance()->selectSArea, 1102);
}

TEST(DeckIcons, AnIconOpensTheDetailOfItsSlotsCardAndAnEmptySlotNothing) {
    QuestEnv q;
    q.enterMap();
    // The deck holds handles to the player's own cards, 0 for an empty slot. The detail shows a
    // data index, so the handle is translated through kvUserCardMgr before comparing.
    const int handle = kvCharStatus::Instance()->GetDeckCard(0, -1);
    ASSERT_NE(handle, 0);
    q.layer()->pressedIcon1Btn(nullptr);
    auto* detail = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getShownCardIndex(), kvUserCardMgr::Instance()->getCard(handle)->getDataIndex());
    kvPopUpMgr::instance()->cleanupPopup();
    // Icons count from 1 and slots from 0, so slot 4 is emptied for icon 5. The popup was cleared
    // just before, so null here means that this press opened nothing.
    kvCharStatus::Instance()->SetDeckCard(4, 0, -1);
    q.layer()->pressedIcon5Btn(nullptr);
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup(), nullptr);
}
