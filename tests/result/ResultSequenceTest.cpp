// The result screen from recorded end-of-battle answers to the next scene, driven by taps on the
// virtual clock: what it shows at the OK button, the popups on the way and where it leads.

#include "ResultEnv.h"

#include "HostAnalyticsSdk.h"

#include "battle/kvFirstClearLayer.h"
#include "battle/kvLevelUpLayer.h"
#include "battle/kvResultLayer.h"
#include "battle/kvRuneLayer.h"
#include "data/USER_INFO.h"
#include "data/kvUserStatus.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/layout/AnimationManager.h"
#include "eng/node/MenuItem.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Rune numbers cycle through 1 to 5 while levels climb from 1: the twelfth entry (i = 11) is rune
// 2 at level 12. The card is the same for the whole list and must not be 0 where icons are
// counted, since a rune without a card gets none.
std::vector<EndAnswer::Rune> runes(int n, int card = 2) {
    std::vector<EndAnswer::Rune> out;
    for (int i = 0; i < n; ++i)
        out.push_back({1 + i % 5, card, 1 + i});
    return out;
}

// Lets a table row be written as one expression: it starts from the default answer and changes
// just the fields a case is about. The defaults give rank 5 with 450 experience to go and a gauge
// at 10, which is 50 earned of a range 500 wide.
EndAnswer answer(const std::function<void(EndAnswer&)>& edit) {
    EndAnswer a;
    edit(a);
    return a;
}

// The table fills these fields by position, so a new field or a changed order has to be carried
// through every row.
struct SequenceCase {
    const char* name;
    EndAnswer end;
    int stage;
    // Goes into the environment's options, apart from the answer's own firstClear; the rows set
    // both together. The test compares it with isFirstClear() before anything is played.
    bool firstClearFlag;
    int tutorialProgress;
    // What the screen shows at its OK button.
    std::size_t icons;
    const char* rank;
    const char* remain;
    // In percent, compared with a tolerance of 0.01.
    float gauge;
    bool noRuneText;
    // The level-up popup's two texts ("" when there is none), the first-clear reward ("" none).
    const char* rewardUp;
    const char* rewardMax;
    const char* firstClear;
    // Set for the first clear of an area's last stage. The tutorial row clears the same stage 1103
    // for the first time and still expects no popup, because its progress is -3.
    bool postingPopup;
    int nextScene;
};

// The fixture hero is at level 5 with 60 deck cost, 25 stamina; stage 1101 is followed by 1102 in
// its area, 1102 has a story after it, no row follows 1103 (the last stage of its area).
const SequenceCase kSequence[] = {
    {"NoRune", EndAnswer{}, 1101, false, 1, 0, "5", "450", 10, true, "", "", "", false, SCENE_MOVE_AREA},
    {"OneRune", answer([](EndAnswer& a) {
         a.runes = {{2, 2, 3}};
     }),
     1101, false, 1, 1, "5", "450", 10, false, "", "", "", false, SCENE_MOVE_AREA},
    {"RuneWithoutCardGetsNoIcon", answer([](EndAnswer& a) {
         a.runes = {{1, 0, 1}, {2, 2, 20}};
     }),
     1101, false, 1, 1, "5", "450", 10, false, "", "", "", false, SCENE_MOVE_AREA},
    {"TenRunes", answer([](EndAnswer& a) { a.runes = runes(10); }), 1101, false, 1, 10, "5", "450", 10, false,
     "", "", "", false, SCENE_MOVE_AREA},
    {"TwelveRunesShowTen", answer([](EndAnswer& a) { a.runes = runes(12); }), 1101, false, 1, 10, "5", "450",
     10, false, "", "", "", false, SCENE_MOVE_AREA},
    // Rank 5 has no deck-cost row: stamina; rank 7 neither cost nor stamina: friend slots.
    {"RankUpByNoStepStamina", answer([](EndAnswer& a) { a.rankUp = 1; }), 1101, false, 1, 0, "5", "450", 10,
     true, "Stamina +2 up", "Stamina now 25", "", false, SCENE_MOVE_AREA},
    {"RankUpByTwoStepsFriends", answer([](EndAnswer& a) {
         a.rank = 7;
         a.rankUp = 1;
     }),
     1101, false, 1, 0, "7", "450", 10, true, "Friend slots +2 up", "Friend slots now 17", "", false,
     SCENE_MOVE_AREA},
    {"RankUpDeckCost", answer([](EndAnswer& a) {
         a.rank = 2;
         a.rankUp = 1;
     }),
     1101, false, 1, 0, "2", "450", 10, true, "Deck cost +22 up", "Deck cost now 60", "", false,
     SCENE_MOVE_AREA},
    {"RankUpWithoutReward", answer([](EndAnswer& a) {
         a.rank = 8;
         a.rankUp = 1;
     }),
     1101, false, 1, 0, "8", "450", 10, true, "Deck cost +0 up", "Deck cost now 0", "", false,
     SCENE_MOVE_AREA},
    {"EmptyExperienceRange", answer([](EndAnswer& a) {
         a.expMin = 2000;
         a.expMax = 2000;
         a.exp = 2000;
     }),
     1101, false, 1, 0, "5", "0", 100, true, "", "", "", false, SCENE_MOVE_AREA},
    {"ExperienceBeyondTheMaximum", answer([](EndAnswer& a) { a.exp = 2600; }), 1101, false, 1, 0, "5", "0",
     100, true, "", "", "", false, SCENE_MOVE_AREA},
    {"FirstClearWithAStory", answer([](EndAnswer& a) { a.firstClear = 1; }), 1102, true, 1, 0, "5", "450", 10,
     true, "", "", "Voz5 received", false, SCENE_DRAMA},
    {"FirstClearOfTheAreaLastStage", answer([](EndAnswer& a) { a.firstClear = 1; }), 1103, true, 1, 0, "5",
     "450", 10, true, "", "", "Voz5 received", true, SCENE_DRAMA},
    {"FirstClearWithoutAStory", answer([](EndAnswer& a) { a.firstClear = 1; }), 1101, true, 1, 0, "5", "450",
     10, true, "", "", "Voz5 received", false, SCENE_MOVE_AREA},
    {"ClearedBeforeNoStory", EndAnswer{}, 1102, false, 1, 0, "5", "450", 10, true, "", "", "", false,
     SCENE_MOVE_AREA},
    {"TutorialNoPostingPopup", answer([](EndAnswer& a) {
         a.firstClear = 1;
         a.rankUp = 1;
     }),
     1103, true, -3, 0, "5", "450", 10, true, "Stamina +2 up", "Stamina now 25", "Voz5 received", false,
     SCENE_DRAMA},
};

class ResultSequence : public ::testing::TestWithParam<SequenceCase> {};

// Looks at the popup's direct children, not deeper, and knows the arrow by its texture's key. A
// sprite without a texture is passed over before its key is read.
bool hasTutorialArrow(const eng::Node* popup) {
    for (const eng::Node* child : popup->getChildren())
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(child);
            sprite && sprite->getTexture() &&
            sprite->getTexture()->getKey().find("TUTO_ARROW") != std::string::npos)
            return true;
    return false;
}

// Builds the screen from the row, plays it to the OK button, compares what is left on show, then
// presses OK and follows the scene change. The popups met on the way are read afterwards through
// the layer's getters.
TEST_P(ResultSequence, ShowsTheRecordAndLeadsOn) {
    const SequenceCase& c = GetParam();
    ResultEnv::Options options;
    options.stage = c.stage;
    options.firstClearFlag = c.firstClearFlag;
    options.tutorialProgress = c.tutorialProgress;
    ResultEnv e(c.end, options);
    ASSERT_NE(e.layer(), nullptr);
    // Read before playing, so it is the flag as the screen took it on when it was built.
    EXPECT_EQ(e.layer()->isFirstClear(), c.firstClearFlag);
    ASSERT_TRUE(e.playToTheOkButton());
    kvResultLayer* layer = e.layer();
    EXPECT_EQ(layer->getRuneIcons().size(), c.icons);
    EXPECT_EQ(e.text("TXT_CHA_RANK_SBR"), c.rank);
    EXPECT_EQ(e.text("TXT_REMAIN_EXP_SBR"), c.remain);
    EXPECT_NEAR(layer->getGauge()->getBar()->getPercentage(), c.gauge, 0.01);
    EXPECT_EQ(e.shown(e.member("LAB_NORUNE_SBR")), c.noRuneText);
    if (c.noRuneText) {
        EXPECT_EQ(e.text("LAB_NORUNE_SBR"), "No runes this time");
    }
    for (kvRuneLayer* icon : layer->getRuneIcons())
        EXPECT_TRUE(e.shown(icon->getCardIcon())) << "every icon has turned into its card";
    kvLevelUpLayer* levelUp = layer->getLevelUpPopup();
    // An empty text in the row means that no popup may have appeared. The assertion stops the test
    // on a mismatch, so the checks below run with both the popup and its expected texts present.
    ASSERT_EQ(levelUp != nullptr, *c.rewardUp != '\0');
    if (levelUp) {
        EXPECT_EQ(levelUp->getRewardUpLabel()->getString(), c.rewardUp);
        EXPECT_EQ(levelUp->getRewardRecentLabel()->getString(), c.rewardMax);
        EXPECT_EQ(levelUp->getStaminaLabel()->getString(), "Your stamina is full again.");
        EXPECT_FALSE(levelUp->getOkButton()->isEnabled()) << "pressed once, off";
        EXPECT_EQ(hasTutorialArrow(levelUp), c.tutorialProgress == -3);
    }
    kvFirstClearLayer* firstClear = layer->getFirstClearPopup();
    ASSERT_EQ(firstClear != nullptr, *c.firstClear != '\0');
    if (firstClear) {
        EXPECT_EQ(firstClear->getRewardLabel()->getString(), c.firstClear);
        EXPECT_EQ(hasTutorialArrow(firstClear), c.tutorialProgress == -3);
    }
    // Rows with a level-up or first-clear popup also expect no current popup here unless
    // postingPopup is set, so those two must have been closed by now and what may remain is the
    // posting popup.
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    EXPECT_EQ(popup != nullptr, c.postingPopup);
    EXPECT_EQ(e.enabled(e.member("BTN_POSTING_SBR")), c.postingPopup);
    // Clears the posting popup away before the screen's own OK button is tapped.
    kvPopUpMgr::instance()->cleanupPopup();

    // Starts from a known phase, so that a 2 at the end can be put down to the OK button leading
    // into the story and a 1 shows that it left the phase alone.
    kvUserStatus::Instance()->storyPhase = 1;
    e.tap("BTN_OK_SBR");
    // Checked directly after the tap, while the result screen may still be up: the button must go
    // off at once, not with the scene change.
    EXPECT_FALSE(e.enabled(e.member("BTN_OK_SBR")));
    ASSERT_TRUE(e.runUntil([&e] { return e.scene() != SCENE_RESULT; }, 3.0));
    EXPECT_EQ(e.scene(), c.nextScene);
    EXPECT_EQ(kvUserStatus::Instance()->storyPhase, c.nextScene == SCENE_DRAMA ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ResultSequence, ::testing::ValuesIn(kSequence),
                         [](const auto& info) { return std::string(info.param.name); });

// The rune turns: every icon on, one after the other, then off, the first 0.8 s late, then OK.
TEST(ResultRunes, IconsTurnOnInTurnThenOffThenTheOkButton) {
    // Two icons with different cards: card 2 at level 3 and card 1 at level 30.
    ResultEnv e(answer([](EndAnswer& a) { a.runes = {{1, 2, 3}, {2, 1, 30}}; }));
    kvResultLayer* layer = e.layer();
    ASSERT_EQ(layer->getRuneIcons().size(), 2u);
    EXPECT_EQ(layer->getRuneIcons()[1]->getLevelLabel()->getString(), "Lv.MAX") << "card 1 tops out at 30";
    std::vector<std::string> events;
    std::vector<std::string> running(2);
    long long offStart = -1, lastOnEnd = -1;
    // The condition doubles as a probe: each time it is asked, it compares the sequence each icon
    // is running with the one seen before and notes the changes. It ends the run once the OK
    // button is shown.
    ASSERT_TRUE(e.runUntil(
        [&] {
            for (std::size_t i = 0; i < 2; ++i) {
                const char* name = layer->getRuneIcons()[i]->getAnimationManager()->getRunningSequenceName();
                // No running sequence gives a null name; it becomes an empty string so that it can
                // be compared and stored. Falling back to empty is not logged as an event.
                const std::string now = name ? name : "";
                if (now != running[i]) {
                    if (!now.empty())
                        events.push_back(std::to_string(i) + " " + now);
                    // running[i] still holds the earlier name here, so this catches the moment the
                    // last icon leaves its turn-on sequence. The assignment at the end of the
                    // block must stay after both checks.
                    if (running[i] == "ANI_CHANGE_ON" && i == 1)
                        lastOnEnd = e.s.harness.framesRun();
                    if (now == "ANI_CHANGE_OFF" && i == 0)
                        offStart = e.s.harness.framesRun();
                    running[i] = now;
                }
            }
            return e.shown(e.member("BTN_OK_SBR"));
        },
        20.0));
    EXPECT_EQ(events, (std::vector<std::string>{"0 ANI_CHANGE_ON", "1 ANI_CHANGE_ON", "0 ANI_CHANGE_OFF",
                                                "1 ANI_CHANGE_OFF"}));
    // Frames are turned into seconds at 60 a second: 0.8 s is 48 frames, and the tolerance of 0.05
    // s allows 3 either way.
    EXPECT_NEAR(static_cast<double>(offStart - lastOnEnd) / 60.0, 0.8, 0.05);
    EXPECT_EQ(layer->getRunesToTurn(), 2);
}

// A rank-up of two steps counts the rank up through each step before the popup.
TEST(ResultRankUp, EachStepShowsItsRankThenThePopupTheFinalOne) {
    ResultEnv e(answer([](EndAnswer& a) {
        a.rank = 7;
        a.rankUp = 1;
    }));
    // Installed before the screen plays, so that the level event sent during the rank-up is
    // recorded.
    host::HostAnalyticsSdk::instance().install();
    std::vector<std::string> ranks;
    // Notes the rank label whenever it differs from the last entry, so a rank that stays up for
    // many frames is listed once. The run ends when the level-up popup exists.
    ASSERT_TRUE(e.runUntil(
        [&] {
            const std::string now = e.text("TXT_CHA_RANK_SBR");
            if (ranks.empty() || ranks.back() != now)
                ranks.push_back(now);
            return e.layer()->getLevelUpPopup() != nullptr;
        },
        10.0));
    // For rank 7 the label opens on 6, drops to 5, where the two steps begin, and then climbs to 6
    // and 7.
    EXPECT_EQ(ranks, (std::vector<std::string>{"6", "5", "6", "7"})) << "rank - 1 at first, then each step";
    // The steps are used up by the time the popup exists.
    EXPECT_EQ(e.layer()->getRankSteps(), 0);
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    EXPECT_EQ(info.friendLimit, 17) << "the sum of the friend increases up to rank 7";
    const auto& events = host::HostAnalyticsSdk::instance().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().op, "level");
    EXPECT_EQ(events.back().level, 7);
}

// The remaining experience of a rank-up is what the old rank still needed; a negative one shows 0.
TEST(ResultRankUp, NegativeRemainderShowsZero) {
    // The result is unsigned, so a negative remainder has to be caught before the conversion; -30
    // would otherwise turn into a number above four billion.
    EXPECT_EQ(kvResultLayer::remainingExp(-30), 0u);
    EXPECT_EQ(kvResultLayer::remainingExp(350), 350u);
    ResultEnv e(answer([](EndAnswer& a) {
        a.rank = 2;
        a.rankUp = 1;
        a.exp = 1650;
        a.gained = 120;
    }));
    // Read straight after the screen is built, without running it on: 1500 + 120 - 1650 is -30,
    // which the label must show as 0.
    EXPECT_EQ(e.text("TXT_REMAIN_EXP_SBR"), "0") << "1500 + 120 - 1650 before the popup";
}

// The gauge stays within 0 to 100: experience below the rank's minimum is an empty gauge, also
// for the far ends of the answer's numbers (whose percent would not fit the screen's texts).
TEST(ResultGauge, PercentStaysWithinTheBar) {
    // 1650 in 1500..3000 is 150 of 1500, so 10 percent. 1400 lies below the minimum, where an
    // unsigned subtraction would wrap round, and must give 0. The range 2000..2000 has no width to
    // divide by and counts as full.
    const struct {
        std::uint32_t exp, min, max;
        float percent;
    } cases[] = {
        {1650, 1500, 3000, 10.0f},   {1400, 1500, 3000, 0.0f},   {0, 2147483646u, 2147483647u, 0.0f},
        {2147483647u, 0, 1, 100.0f}, {2000, 2000, 2000, 100.0f},
    };
    for (const auto& c : cases) {
        BATTLE_RESULT_INFO r;
        r.exp = c.exp;
        r.rankExpMin = c.min;
        r.rankExpMax = c.max;
        EXPECT_FLOAT_EQ(kvResultLayer::gaugePercentOf(r), c.percent)
            << c.exp << " in " << c.min << ".." << c.max;
    }
}

} // namespace
