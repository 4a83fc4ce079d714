/*
 * Checks the exact events that the game's analytics calls hand to the SDK. The sender gets its
 * facts from three source functions for the quest, a card and the card at a party index, which the
 * fixture replaces with its own data. Each call then leaves one event in a recording SDK, and the
 * tests compare these as text lines in the order sent. Quest facts are fetched per call, so a test
 * can change them between two events.
 */
#include "PlatformFixture.h"

#include "platform/kvFiveRocks.h"

namespace {

using Pairs = std::vector<kvAnalyticsSdk::ValuePair>;

// Stands in for a battle card. Its address is cast to the card type and back and is never used as
// a real card, so it needs nothing but the facts. Their order can be read off the expected lines:
// unit, attribute, level, skill.
struct FakeCard {
    kvCardFacts facts;
};

class AnalyticsTest : public PlatformTest {
protected:
    kvQuestFacts quest;
    FakeCard leader{{101, 3, 20, 7}};
    FakeCard helper{{202, 5, 33, 9}};
    bool withHelper = true;

    void SetUp() override {
        PlatformTest::SetUp();
        quest.stage = 12;
        quest.clearedBefore = true;
        quest.newestStage = false;
        quest.startTime.setNow();
        quest.turns = 4;
        quest.maxCombo = 6;
        // The sources capture the fixture, not copies, so later changes to quest and withHelper
        // are seen. The battle layer argument is ignored, which lets the tests pass null for it.
        kvFiveRocks::setSources(
            [this](const kvBattleLayer*) { return quest; },
            [](const kvBattleCard* c) { return reinterpret_cast<const FakeCard*>(c)->facts; },
            [this](int index) -> const kvBattleCard* {
                if (index == 0)
                    return reinterpret_cast<const kvBattleCard*>(&leader);
                // The leader is asked for at index 0 and the helper at 5; another index gives
                // null, the sign for no card.
                if (index == 5 && withHelper)
                    return reinterpret_cast<const kvBattleCard*>(&helper);
                return nullptr;
            });
    }

    // Joins the four text fields with slashes, then adds the named values. An empty field still
    // leaves its slash, so a missing parameter shows as two slashes in a row or one at the end.
    std::string line(const host::HostAnalyticsSdk::Event& e) {
        std::string s = e.category + "/" + e.name + "/" + e.p1 + "/" + e.p2;
        for (const auto& [n, v] : e.values)
            s += " " + n + "=" + std::to_string(v);
        return s;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& e : analytics.events())
            out.push_back(line(e));
        return out;
    }
};

} // namespace

TEST_F(AnalyticsTest, LibraryLoadHandsTheVmToTheSdk) {
    EXPECT_EQ(analytics.javaVM(), jvm.vm());
}

TEST_F(AnalyticsTest, QuestLostAfter95Seconds) {
    auto* rocks = kvFiveRocks::instance();
    rocks->Send5Rocks_Start(nullptr);
    // The clock counts in nanoseconds. SetUp took the start time just before, so the events sent
    // from here on report play_time=95.
    eng::Clock::advance(95'000'000'000LL);
    rocks->Send5Rocks_End(nullptr, "Lose");
    rocks->Send5Rocks_Leader(nullptr, "Lose");
    rocks->Send5Rocks_Friend(nullptr, "Lose");
    rocks->Send5Rocks_Fail(nullptr);
    // Changed after the loss event on purpose: that one reports 4 turns and the continue event 5.
    quest.turns = 5;
    rocks->Send5Rocks_Continue(nullptr);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "quest/quest_play/12/ is_cleared=1 is_first_play=0",
                           "quest/quest_play_done/12/Lose is_cleared=1 play_time=95 max_combo=6",
                           "quest/leader/12/Lose unit_id=101 attribute=3 leader_level=20",
                           "quest/supporter/12/Lose unit_id=202 attribute=5 friend_level=33",
                           "quest/quest_loss/12/4 play_time=95 max_combo=6",
                           "quest/continue/12/5 play_time=95 max_combo=6",
                       }));
}

TEST_F(AnalyticsTest, SupporterSkippedWithoutHelper) {
    withHelper = false;
    // The source gives null at index 5, and the event is left out as a whole instead of being sent
    // with empty values.
    kvFiveRocks::instance()->Send5Rocks_Friend(nullptr, "Win");
    EXPECT_TRUE(analytics.events().empty());
}

TEST_F(AnalyticsTest, FixedNamesOfTheOtherEvents) {
    auto* rocks = kvFiveRocks::instance();
    rocks->Send5Rocks_Tutorial("tutorial_steps 2-3", 1);
    rocks->Send5Rocks_UseGem("MaxStaimina", 5);
    rocks->Send5Rocks_UseSkill(nullptr, reinterpret_cast<const kvBattleCard*>(&leader));
    rocks->Send5Rocks_Reinforce(44, 3, 12, 10);
    rocks->Send5Rocks_Evolution(8, 9);
    rocks->Send5Rocks_Summon(77, "Pri_gacha", 50, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "tutorial/tutorial_progress// tutorial_steps 2-3=1",
                           "currency/consumption/item_id/MaxStaimina total_hard_currency=5",
                           "quest/skill/12/4 unit_id=101 skill_id=7",
                           "enhance/enhance/44/3 after_level=12 before_level=10",
                           "enhance/evolve/8/9",
                           "gacha/gacha/77/Pri_gacha amount=50 acquirement_number=1",
                       }));

    // These three calls fill other fields than the category events do, so they are checked field
    // by field. They follow the six events above, at indexes 6 to 8.
    rocks->SendUserCohort(1, "2-4");
    rocks->SendUserLevel(31);
    rocks->SendPurchase("voz_100", "JPY", 120.0, nullptr);
    const auto& e = analytics.events();
    ASSERT_EQ(e.size(), 9u);
    // The text comes before the index: "2-4" and then 1, which run together as 2-41.
    EXPECT_EQ(e[6].op + e[6].text + std::to_string(e[6].index), "cohort2-41");
    EXPECT_EQ(e[7].level, 31);
    EXPECT_EQ(e[8].product + e[8].currency, "voz_100JPY");
    EXPECT_DOUBLE_EQ(e[8].price, 120.0);
    // A null campaign arrives as no value, not as an empty string.
    EXPECT_FALSE(e[8].campaign.has_value());
}
