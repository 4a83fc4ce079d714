// The board's layout classes on their real layouts: counters, the gauge strip with the skip button,
// and the timelines the blocks play.
#include "BoardFixture.h"

#include "battle/kvBlockLayer.h"
#include "battle/kvChainEffectLayer.h"
#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "eng/layout/LayoutNames.h"
#include "eng/node/MenuItemImage.h"
#include "eng/texture/Texture2D.h"
#include "framework/PopNumber.h"

namespace {

// The node read under a member name inside one layer.
eng::Node* member(eng::Node* root, const std::string& name) {
    // The search is depth-first and tests the root before its children, so a layer whose own name
    // matches is returned itself and the first match in child order wins. A null result means the
    // name is nowhere below root.
    const std::string* own = eng::LayoutNames::get(root);
    if (own && *own == name)
        return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = member(child, name))
            return found;
    return nullptr;
}

// A missing node, a node that is not a sprite and a sprite without a texture all give an empty
// string, so a wrong layout shows up as a failed comparison instead of a null access.
std::string imageOf(eng::Node* layer, const char* name) {
    auto* s = dynamic_cast<eng::Sprite*>(member(layer, name));
    return s && s->getTexture() ? s->getTexture()->getKey() : "";
}

// A node scaled to 0 counts as hidden even when its visible flag is set. Hidden parents are not
// looked at, so this tells the node's own state, not whether it reaches the screen.
bool shown(eng::Node* layer, const char* name) {
    eng::Node* n = member(layer, name);
    return n && n->isVisible() && n->getScale() > 0;
}

// The sequence lengths are part of the board's timing.
TEST_F(BoardFixture, LayoutSequenceLengths) {
    struct Row {
        const char* file;
        const char* root;
        const char* sequence;
        float length;
    } rows[] = {
        {"BATTLE_BLOCK.ccbi", "kvBlockLayer", "ANI_TO13", 0.3f},
        {"BATTLE_BLOCK.ccbi", "kvBlockLayer", "ANI_RESET52", 0.4f},
        {"BATTLE_BLOCK.ccbi", "kvBlockLayer", "ANI_TOGRAY4", 0.2f},
        {"BATTLE_BLOCK.ccbi", "kvBlockLayer", "ANI_TONORMAL1", 0.2f},
        {"BATTLE_CHAIN_EF.ccbi", "kvChainEffectLayer", "ANI_LENGTH_IN", 0.3f},
        {"BATTLE_CHAIN_EF.ccbi", "kvChainEffectLayer", "ANI_ACROSS_2", 0.5f},
        {"BATTLE_COMBO2_UI.ccbi", "kvComboLayer", "ANI_COMBO_IN", 0.6f},
        {"BATTLE_COMBO_UI.ccbi", "kvComboLayer", "ANI_COMBONUS_IN", 0.3f},
        {"BATTLE_COMBO_UI.ccbi", "kvComboLayer", "ANI_COMBONUS_OUT", 0.3f},
        {"BATTLE_CHAIN_UI.ccbi", "kvChainLayer", "ANI_CHAIN_IN", 0.6f},
        {"BATTLE_TIMEHP.ccbi", "kvPuzzleTimeHpGaugeLayer", "ANI_TIME", 4.0f},
        {"BATTLE_TIMEHP.ccbi", "kvPuzzleTimeHpGaugeLayer", "ANI_PC_HEAL", 0.5f},
        {"BATTLE_TIMEHP.ccbi", "kvPuzzleTimeHpGaugeLayer", "ANI_PC_BEATEN", 0.5f},
        {"BATTLE_TIMEHP.ccbi", "kvPuzzleTimeHpGaugeLayer", "ANI_HP_ACTIONTURN", 0.3f},
        {"BATTLE_TIMEHP.ccbi", "kvPuzzleTimeHpGaugeLayer", "ANI_HP_PUZZLETURN", 0.3f},
    };
    // Every row loads its own layer and removes it again, so no sequence is measured on a layer
    // that an earlier row has used. The ASSERTs end the test before a null layer or manager is
    // used, while a wrong length lets the remaining rows run.
    for (const auto& row : rows) {
        auto* layer = addLayerFromCCBIReader<kvCCBLayer>(row.file, scene, row.root, true, nullptr);
        ASSERT_NE(layer, nullptr) << row.file;
        ASSERT_NE(layer->getAnimationManager(), nullptr) << row.file;
        EXPECT_FLOAT_EQ(layer->getAnimationManager()->getSequenceDuration(row.sequence), row.length)
            << row.file << " " << row.sequence;
        layer->removeFromParent();
    }
}

// The digit style follows the whole number, not the digit drawn: 12 shows its 2 in style 3, though
// a plain 3 is in style 1. The two counters change style at different points, which the row for 7
// pins down: combo still uses style 2 there, chain already style 3.
TEST_F(BoardFixture, CounterDigitsByStyle) {
    struct Row {
        unsigned int n;
        const char* comboUnits;
        const char* chainUnits;
        const char* tens; // empty: hidden
    } rows[] = {
        {0, "NUM_COMBO1_0.png", "NUM_COMBO1_0.png", ""},
        {3, "NUM_COMBO1_3.png", "NUM_COMBO1_3.png", ""},
        {5, "NUM_COMBO2_5.png", "NUM_COMBO2_5.png", ""},
        {7, "NUM_COMBO2_7.png", "NUM_COMBO3_7.png", ""},
        {8, "NUM_COMBO3_8.png", "NUM_COMBO3_8.png", ""},
        {12, "NUM_COMBO3_2.png", "NUM_COMBO3_2.png", "NUM_COMBO3_1.png"},
        // No tens image above 9: at most 99 is shown.
        {123, "NUM_COMBO3_9.png", "NUM_COMBO3_9.png", "NUM_COMBO3_9.png"},
    };
    auto* combo =
        addLayerFromCCBIReader<kvComboLayer>("BATTLE_COMBO2_UI.ccbi", scene, "kvComboLayer", true, nullptr);
    ASSERT_NE(combo, nullptr);
    for (const auto& row : rows) {
        combo->SetNumber(row.n);
        // The counter keeps the number it was given even when the digits cannot show it: for 123
        // this is still 123 while both images read 9.
        EXPECT_EQ(combo->shownNumber(), row.n);
        EXPECT_EQ(imageOf(combo, "SPR_AFTERCOMBO1_BCU2"), row.comboUnits) << row.n;
        EXPECT_EQ(imageOf(combo, "SPR_BEFORECOMBO1_BCU2"), row.comboUnits) << row.n;
        // The first character of an empty string is the terminating zero, so an empty tens entry
        // expects the sprite to be hidden.
        EXPECT_EQ(shown(combo, "SPR_AFTERCOMBO2_BCU2"), *row.tens != 0) << row.n;
        EXPECT_EQ(shown(combo, "SPR_BEFORECOMBO2_BCU2"), *row.tens != 0) << row.n;
        if (*row.tens) {
            EXPECT_EQ(imageOf(combo, "SPR_AFTERCOMBO2_BCU2"), row.tens) << row.n;
        }
    }
    combo->removeFromParent();
    auto* chain =
        addLayerFromCCBIReader<kvChainLayer>("BATTLE_CHAIN_UI.ccbi", scene, "kvChainLayer", true, nullptr);
    ASSERT_NE(chain, nullptr);
    for (const auto& row : rows) {
        chain->SetNumber(row.n);
        EXPECT_EQ(imageOf(chain, "SPR_AFTERCHAIN1_BAU"), row.chainUnits) << row.n;
        EXPECT_EQ(imageOf(chain, "SPR_BEFORECHAIN1_BAU"), row.chainUnits) << row.n;
        EXPECT_EQ(shown(chain, "SPR_BEFORECHAIN2_BAU"), *row.tens != 0) << row.n;
        if (*row.tens) {
            EXPECT_EQ(imageOf(chain, "SPR_BEFORECHAIN2_BAU"), row.tens) << row.n;
        }
    }
}

// The step time is the duration divided by the distance to count: 5 to 0 in 0.3 s gives 0.06 s a
// step, and 0 to 3 in the same time gives 0.1 s.
TEST_F(BoardFixture, ComboCountsDownInEvenSteps) {
    auto* combo =
        addLayerFromCCBIReader<kvComboLayer>("BATTLE_COMBO_UI.ccbi", scene, "kvComboLayer", true, nullptr);
    ASSERT_NE(combo, nullptr);
    combo->SetNumber(5);
    combo->ToNumber(5, 0.3f); // already there: nothing scheduled
    combo->ToNumber(0, 0.3f);
    // Holds the shown number whenever it differs from the last one noted, so a skipped value, a
    // repeat after a change or a step the wrong way would alter the list.
    std::vector<unsigned int> seen;
    // 0.06 s per step: one value every 3.6 frames.
    for (int frame = 0; frame < 30; ++frame) {
        // The step comes before the reading. One frame is shorter than a count step, so the
        // starting 5 is still there to be noted first.
        h.step();
        if (seen.empty() || seen.back() != combo->shownNumber())
            seen.push_back(combo->shownNumber());
    }
    EXPECT_EQ(seen, (std::vector<unsigned int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(imageOf(combo, "SPR_AFTERCOMBO1_BCU2"), "NUM_COMBO1_0.png");
    // The count takes about its duration: 0 after 0.3 s and no further steps.
    combo->ToNumber(3, 0.3f);
    // With 0.1 s a step, two steps have passed after 0.25 s and the third falls within the next
    // 0.1 s. The full second after that proves the counting has stopped at its target.
    h.advance(0.25);
    EXPECT_EQ(combo->shownNumber(), 2u);
    h.advance(0.1);
    EXPECT_EQ(combo->shownNumber(), 3u);
    h.advance(1.0);
    EXPECT_EQ(combo->shownNumber(), 3u);
}

TEST_F(BoardFixture, BlocksPlayTheirTimelinesOnTheirLayouts) {
    kvBlock* b = game->BLOCK(2, 3);
    ASSERT_NE(b->blockLayer(), nullptr);
    ASSERT_NE(b->chainEffect(), nullptr);
    EXPECT_EQ(b->blockLayer()->getParent(), b->sprite());
    EXPECT_EQ(b->chainEffect()->getParent(), b->sprite());
    // The manager returns null when no sequence runs. It is turned into an empty string here,
    // because building a std::string from null is undefined.
    auto running = [](kvCCBLayer* layer) {
        const char* name = layer->getAnimationManager()->getRunningSequenceName();
        return std::string(name ? name : "");
    };
    const int old = b->kind();
    // Gives another kind from 1 to 5, never the old one: 2 becomes 3, and 5 wraps round to 1.
    const int next = old % 5 + 1;
    // The last argument picks the family of timelines, and the name then holds the old kind
    // followed by the new one. With an old kind of 3 this plays ANI_TO34, and the way back below
    // plays ANI_RESET43. The second call comes without a frame between, so it must replace a
    // sequence that is still running.
    b->ChangeBlockImg(holder, eng::Size(90, 90), next, false);
    EXPECT_EQ(running(b->blockLayer()), "ANI_TO" + std::to_string(old) + std::to_string(next));
    b->ChangeBlockImg(holder, eng::Size(90, 90), old, true);
    EXPECT_EQ(running(b->blockLayer()), "ANI_RESET" + std::to_string(next) + std::to_string(old));
    EXPECT_TRUE(b->blockLayer()->isVisible());
    // Longer than the 0.4 s of a reset sequence, so the timeline has ended and the layer has had
    // time to hide itself.
    h.advance(0.45);
    EXPECT_EQ(running(b->blockLayer()), "");
    // Shown only while it has something to show: a change, or the grey look.
    EXPECT_FALSE(b->blockLayer()->isVisible());
    b->ChangeBlockGrayImg(true);
    EXPECT_EQ(running(b->blockLayer()), "ANI_TOGRAY" + std::to_string(old));
    // The 0.2 s grey sequence is over by now, yet the layer has to stay visible, since it carries
    // the grey look until the block turns normal again.
    h.advance(0.3);
    EXPECT_TRUE(b->blockLayer()->isVisible());
    b->ChangeBlockGrayImg(false);
    EXPECT_EQ(running(b->blockLayer()), "ANI_TONORMAL" + std::to_string(old));
    h.advance(0.3);
    EXPECT_FALSE(b->blockLayer()->isVisible());

    // Chain looks: the "in" look on the sprite, the burst on the board where the block burned.
    struct Row {
        int type;
        const char* in;
        const char* burst; // (2, 3): even column, odd row
    } rows[] = {{1, "ANI_ACROSS_IN", "ANI_ACROSS_2"},
                {2, "ANI_LENGTH_IN", "ANI_LENGTH_1"},
                {3, "ANI_DOUBLE_IN", "ANI_DOUBLE_2"}};
    for (const auto& row : rows) {
        b->setChainType(row.type);
        b->ShowChainEffect();
        // From the second row on, this also checks that the effect returns to the sprite after the
        // previous burst moved it to the board.
        EXPECT_EQ(b->chainEffect()->getParent(), b->sprite());
        EXPECT_TRUE(b->chainEffect()->isVisible());
        EXPECT_EQ(running(b->chainEffect()), row.in);
        b->ShowChainEffectDestroyAni();
        EXPECT_EQ(b->chainEffect()->getParent(), board);
        EXPECT_EQ(b->chainEffect()->getZOrder(), 1000);
        EXPECT_EQ(running(b->chainEffect()), row.burst);
        const eng::Point at = b->chainEffect()->getPosition();
        // The burst sits half a 90-point block left of and below the block's home, so a home of
        // (225, 315) would put it at (180, 270).
        EXPECT_EQ(at, eng::Point(b->home().x - 45, b->home().y - 45));
        // Just past the 0.5 s of a burst sequence, after which the effect must have hidden itself.
        h.advance(0.55);
        EXPECT_FALSE(b->chainEffect()->isVisible());
    }
}

TEST_F(BoardFixture, GaugeHpNumbersAndSigns) {
    // A value above 100 is capped on the bar, and the percentage is set on gauge 3 although its
    // bar stays hidden at this level. A negative value, as below, hides the bar of gauge 1 as
    // well.
    gauge->ShowHpGauge(150);
    EXPECT_FLOAT_EQ(gauge->getHpGauge3()->getBar()->getPercentage(), 100.0f);
    EXPECT_TRUE(gauge->getHpGauge1()->getBar()->isVisible());
    EXPECT_FALSE(gauge->getHpGauge3()->getBar()->isVisible());
    EXPECT_FALSE(gauge->timeMode());
    gauge->ShowHpGauge(-1);
    EXPECT_FALSE(gauge->getHpGauge1()->getBar()->isVisible());

    gauge->SetMaxHp(5000);
    EXPECT_EQ(gauge->GetMaxHp(), 5000u);
    gauge->SetCurrentHp(7000, 0);
    EXPECT_EQ(gauge->GetCurrentHp(), 5000u); // never above the maximum
    // With a duration the HP runs to its new value instead of jumping, so it is read after 0.6 s,
    // when the 0.5 s run is over.
    gauge->SetCurrentHp(1200, 0.5f);
    h.advance(0.6);
    EXPECT_EQ(gauge->GetCurrentHp(), 1200u);

    // A heal of 0 still shows its number and plays the heal sequence, but without a plus sign.
    gauge->SetHeal(0, 0);
    EXPECT_TRUE(gauge->healNumber()->isVisible());
    EXPECT_FALSE(gauge->plusSign()->isVisible());
    EXPECT_FALSE(gauge->damageNumber()->isVisible());
    EXPECT_STREQ(gauge->getAnimationManager()->getRunningSequenceName(), "ANI_PC_HEAL");
    // The number and sign of a heal change at once and only the sequence waits for the delay. The
    // damage set right after therefore takes over the display first.
    gauge->SetHeal(300, 0.2f);
    EXPECT_TRUE(gauge->plusSign()->isVisible());
    gauge->SetDamage(45);
    EXPECT_EQ(gauge->damageNumber()->getValue(), 45u);
    EXPECT_TRUE(gauge->minusSign()->isVisible());
    EXPECT_FALSE(gauge->plusSign()->isVisible());
    EXPECT_FALSE(gauge->healNumber()->isVisible());
    EXPECT_STREQ(gauge->getAnimationManager()->getRunningSequenceName(), "ANI_PC_BEATEN");
    // The delayed heal look still comes after its delay.
    h.advance(0.3);
    EXPECT_STREQ(gauge->getAnimationManager()->getRunningSequenceName(), "ANI_PC_HEAL");

    // The HP bars run from their current value (100 reads as 99) after the delay.
    gauge->ShowHpGauge(100);
    // A start value of -1 stands for the bar's current value. The two times add up to 1.5 s, and
    // the second reading comes at 1.6 s, after the run has ended on 40.
    gauge->ProgressFromToHpGauge(0.5f, 1.0f, -1.0f, 40.0f);
    h.advance(0.5);
    EXPECT_NEAR(gauge->getHpGauge2()->getBar()->getPercentage(), 99.0f, 1.0f);
    h.advance(1.1);
    EXPECT_FLOAT_EQ(gauge->getHpGauge1()->getBar()->getPercentage(), 40.0f);
}

TEST_F(BoardFixture, SkipEndsTheTurnOnlyInTimeMode) {
    battle->setPuzzleTime(10.0f);
    game->timerEntry();
    h.advance(2.0);
    // Outside the time-bar look the button does nothing.
    gauge->pressedSkipTime(nullptr);
    h.advance(0.2);
    EXPECT_TRUE(kvBattleFSM::sharedInstance()->transitions().empty());
    EXPECT_TRUE(gauge->skipButton()->isEnabled());

    battle->ShowTimebar(true);
    EXPECT_TRUE(gauge->timeMode());
    EXPECT_STREQ(gauge->getAnimationManager()->getRunningSequenceName(), "ANI_HP_ACTIONTURN");
    // The timer has run 2.2 s of its 10 s, which leaves 78 %. The value is kept to show that the
    // skip makes the bar fall from here.
    const float left = bar->getPercentage();
    EXPECT_NEAR(left, 78.0f, 1.0f);
    gauge->pressedSkipTime(nullptr);
    EXPECT_FALSE(gauge->skipButton()->isEnabled());
    // Three frames are about 0.05 s, far too short for the normal timer to empty the bar. They
    // catch the skip half way: the bar falls, the second time gauge follows it, and the turn has
    // not ended yet.
    h.step(3);
    EXPECT_LT(bar->getPercentage(), left);
    EXPECT_NEAR(gauge->getTimeGauge2()->getBar()->getPercentage(), bar->getPercentage(), 0.01f);
    EXPECT_TRUE(kvBattleFSM::sharedInstance()->transitions().empty());
    h.advance(0.1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
    // Exactly one transition: the turn ends when the bar reaches 0, not at the press. The button
    // is enabled again, the board is locked and the next swap counts as a first one.
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions(), std::vector<int>{0});
    EXPECT_TRUE(gauge->skipButton()->isEnabled());
    EXPECT_TRUE(game->awaitingFirstSwap());
    EXPECT_FALSE(board->isTouchEnabled());
    // The stopped timer neither alerts nor times out again.
    h.advance(10.0);
    EXPECT_EQ(battle->timeAlerts(), 0);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions().size(), 1u);
    // An empty bar is not skipped again.
    gauge->pressedSkipTime(nullptr);
    EXPECT_TRUE(gauge->skipButton()->isEnabled());
}

TEST_F(BoardFixture, TimeAlertPlaysOnTheGauge) {
    battle->setPuzzleTime(5.0f);
    game->timerEntry();
    // The alert comes with 4 s left, so a 5 s turn gives it after 1 s, with the bar at 80 %. Two
    // seconds later half of the 4 s alert has run, which leaves about 40 %.
    h.advance(1.05);
    EXPECT_EQ(battle->timeAlerts(), 1);
    EXPECT_STREQ(gauge->getAnimationManager()->getRunningSequenceName(), "ANI_TIME");
    h.advance(2.0);
    // The alert bar runs from where the timer was to 0 in 4 s.
    EXPECT_NEAR(gauge->getTimeGauge2()->getBar()->getPercentage(), 80.0f * 0.5f, 1.5f);
}

} // namespace
