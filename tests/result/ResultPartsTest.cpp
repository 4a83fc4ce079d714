// The rune icon's texts and button, and the achievements the screen unlocks by rank and by stage
// (as the host's Java stand-in recorded them).

#include "ResultEnv.h"

#include "battle/kvResultLayer.h"
#include "battle/kvRuneLayer.h"
#include "cards/kvCardDetailLayer.h"
#include "framework/kvPopUpMgr.h"

#include "HostActivity.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The limit counts bytes, not characters, and a character that would cross it is left out whole.
// With 30 letters and a limit of 31, the two bytes of é would end at 32, so 30 letters remain;
// after 29 letters they end at 31 and stay. A four-byte character against a limit of 3 leaves an
// empty string.
TEST(RuneIcon, LevelTextIsCutAtWholeCodePoints) {
    const struct {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"Lv.12", 31, "Lv.12"},
        {std::string(40, 'a'), 31, std::string(31, 'a')},
        {std::string(30, 'a') + "\xC3\xA9", 31, std::string(30, 'a')},              // é would end past 31
        {std::string(29, 'a') + "\xC3\xA9", 31, std::string(29, 'a') + "\xC3\xA9"}, // ends at 31
        {std::string(29, 'a') + "\xE2\x82\xAC", 31, std::string(29, 'a')},          // € needs 3 bytes
        {"\xF0\x9F\x99\x82", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvRuneLayer::cutToBytes(c.text, c.max), c.expected) << c.text;
}

// The icon of a rune at the card's maximum level, and its button opening the card's detail.
TEST(RuneIcon, ShowsTheCardAndItsButtonOpensTheDetail) {
    EndAnswer end;
    // Read back below as rune 3, card 2 and level 20, the top level of card 2, so the label shows
    // Lv.MAX in place of a number.
    end.runes = {{3, 2, 20}};
    ResultEnv e(end);
    ASSERT_EQ(e.layer()->getRuneIcons().size(), 1u);
    kvRuneLayer* icon = e.layer()->getRuneIcons()[0];
    EXPECT_EQ(icon->getCardIndex(), 2);
    EXPECT_EQ(icon->getLevelLabel()->getString(), "Lv.MAX");
    EXPECT_TRUE(icon->getRuneSprite()->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance()->spriteFrameByName("rune_3.png")));
    EXPECT_EQ(icon->getPosition().x, -icon->getContentSize().width / 2) << "centred on its slot";
    // Plays the screen through first, so that the tap meets an icon that has finished turning into
    // its card.
    ASSERT_TRUE(e.playToTheOkButton());
    e.s.harness.tapNode(icon->getSelectButton());
    e.s.harness.step(2);
    ASSERT_NE(kvPopUpMgr::instance()->getCurrentPopup(), nullptr);
    EXPECT_NE(dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
}

// rank and firstClear go into the battle's answer, stage and tutorialProgress into the
// environment's options. expected is the complete set, so an achievement too many fails a row just
// as a missing one does.
struct AchievementCase {
    const char* name;
    int stage;
    int rank;
    int firstClear;
    int tutorialProgress;
    std::set<std::string> expected;
};

// Stages 15, 35, ... have no row after them: each is the last of its area.
const AchievementCase kAchievements[] = {
    {"Rank10", 1101, 10, 0, 1, {"achievement_a_hero_emerges"}},
    {"Rank20", 1101, 20, 0, 1, {"achievement_amazing_progress"}},
    {"Rank30", 1101, 30, 0, 1, {"achievement_a_great_warrior"}},
    {"Rank11", 1101, 11, 0, 1, {}},
    {"Chapter1", 15, 5, 1, 1, {"achievement_the_journey_begins"}},
    {"Chapter3", 35, 5, 1, 1, {"achievement_no_pirates_allowed"}},
    {"Chapter6", 65, 5, 1, 1, {"achievement_a_meeting_with_the_king_of_the_deep_sea"}},
    {"Chapter7", 75, 5, 1, 1, {"achievement_arrival_at_cardia"}},
    {"Chapter13", 135, 5, 1, 1, {"achievement_massive_collision"}},
    {"Chapter2", 25, 5, 1, 1, {}},
    {"NotAFirstClear", 15, 5, 0, 1, {}},
    {"NotTheLastStage", 1101, 5, 1, 1, {}},
    {"Tutorial", 15, 5, 1, -3, {}},
};

class ResultAchievements : public ::testing::TestWithParam<AchievementCase> {};

TEST_P(ResultAchievements, UnlockedByRankAndByTheAreaLastStage) {
    const AchievementCase& c = GetParam();
    EndAnswer end;
    end.rank = c.rank;
    // Rank 5 marks the rows without a rank-up; with another rank the answer reports one. Rank11
    // therefore shows that a rank-up by itself unlocks nothing.
    end.rankUp = c.rank != 5 ? 1 : 0;
    end.firstClear = c.firstClear;
    ResultEnv::Options options;
    options.stage = c.stage;
    options.tutorialProgress = c.tutorialProgress;
    // The recorder is one instance shared by the cases, so what an earlier one unlocked has to go
    // before this screen is built.
    host::HostActivity::instance().achievements.clear();
    ResultEnv e(end, options);
    ASSERT_TRUE(e.playToTheOkButton());
    EXPECT_EQ(host::HostActivity::instance().achievements, c.expected);
}

// GoogleTest makes the row's name part of the test name, so names must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ResultAchievements, ::testing::ValuesIn(kAchievements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
