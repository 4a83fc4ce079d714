// The battle's top bar, the wave banner and the party-buff icons in a running battle.
#include "BattleFlowFixture.h"

#include "battle/kvBattleGUILayer.h"
#include "battle/kvBattleMenuLayer.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleStageInfoLayer.h"
#include "battle/kvSkillDebuffIconLayer.h"
#include "battle/kvStageInfo.h"
#include "framework/kvCommonPopupLayer.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/layout/AnimationManager.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/Texture2D.h"

#include <cmath>

namespace {

// Reads either label type. A null node or one of another type gives "(no label)", so a missing
// label fails the comparison instead of crashing the test.
std::string textOf(const eng::Node* node) {
    if (auto* label = dynamic_cast<const eng::TextLabel*>(node))
        return label->getString();
    if (auto* stroke = dynamic_cast<const eng::StrokeLabel*>(node))
        return stroke->getString();
    return "(no label)";
}

class BattleHud : public BattleFlowFixture {
protected:
    // Stage 1102 up to its first skill turn with the wave standing.
    kvBattleGUILayer* openSkillTurn() {
        startStage("1102");
        BattlePlayer p = player();
        // The battle pointer is tested first because it is null until the battle scene runs. The
        // player is dropped on return, and the battle then stands still until the test steps
        // frames itself.
        p.setStopWhen(
            [this] { return battle() && battle()->isWavePlaced() && state() == kvBattleFSM::kSkillTurn; });
        p.play(30);
        return battle() ? battle()->getHud() : nullptr;
    }
};

TEST_F(BattleHud, CountersContinueGroupAndTheMenuButtonFollowTheBattle) {
    kvBattleGUILayer* hud = openSkillTurn();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(textOf(hud->getGoldLabel()), "0");
    EXPECT_EQ(textOf(hud->getRuneLabel()), "0");
    EXPECT_EQ(textOf(h.findByLayoutName("LAB_SUCCEED_BTI")), "Continue");
    EXPECT_FALSE(hud->getContinueGroup()->isVisible());
    battle()->applyGoldValue(15);
    battle()->applyLuaValue(2);
    EXPECT_EQ(textOf(hud->getGoldLabel()), "15");
    EXPECT_EQ(textOf(hud->getRuneLabel()), "2");
    // The rune is in the wave's file as soon as the flush worker has put it there.
    kvBattleRecoverMgr::sharedInstance()->finishSaves();
    // A second record object, opened by the stage number, reads the file itself, so the check
    // cannot pass on the battle's values in memory.
    RECOVER_BATTLE::kvStageInfo onDisk(battle()->getStageRecord()->getNumber());
    ASSERT_TRUE(onDisk.LoadData());
    EXPECT_EQ(onDisk.runes.get(), 2);
    // The group shows only for a count above 0, yet the label is written for each count, also
    // while hidden: -1 gives the text "-1".
    for (const int count : {2, 0, -1}) {
        hud->setContinueCount(count);
        EXPECT_EQ(hud->getContinueGroup()->isVisible(), count > 0) << count;
        EXPECT_EQ(textOf(hud->getContinueLabel()), std::to_string(count));
    }

    // A counted reward pulses its counter.
    ASSERT_FALSE(kvMonsterMgr::sharedInstance()->monsters().empty());
    kvMonsterMgr::sharedInstance()->monsters().front()->getMonsterLayer()->showReward(REWARD_GOLD, true);
    ASSERT_NE(hud->getAnimationManager(), nullptr);
    // The name is a null pointer when no sequence runs, so it is checked before the string
    // comparison.
    ASSERT_NE(hud->getAnimationManager()->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(hud->getAnimationManager()->getRunningSequenceName(), "GOLD_COUNT");

    // Another popup open: the button opens no menu.
    s_ShowPopup("text", "title", nullptr, nullptr, nullptr);
    kvCommonPopupLayer* other = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(other, nullptr);
    hud->pressedMenuBtn(nullptr);
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup(), other);
    kvPopUpMgr::instance()->cleanupPopup();
    h.step();

    // The menu, then the puzzle turn's disabling closes it.
    h.tapNode(hud->getMenuButton());
    h.advance(0.3);
    ASSERT_NE(dynamic_cast<kvBattleMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
    // One call does both: it closes the open menu and disables the button, which the two checks
    // after the frames confirm.
    hud->SetEnableMenuBtn(false);
    h.step(2);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_FALSE(dynamic_cast<eng::MenuItem*>(hud->getMenuButton())->isEnabled());
}

TEST_F(BattleHud, ARuneFliesToItsCounterInDistanceTimesTwoMilliseconds) {
    kvBattleGUILayer* hud = openSkillTurn();
    ASSERT_NE(hud, nullptr);
    // Flight starts are given in world space, so the label's own origin is converted before
    // distances are measured from it.
    const eng::Point counter = hud->getRuneLabel()->convertToWorldSpace(eng::Point(0, 0));
    EXPECT_FLOAT_EQ(hud->rewardFlightTime(counter), 0.0f);
    // Offsets of 300 and 400 give a distance of 500; times two milliseconds that is 1000 ms, the
    // 1.0 s expected below.
    const eng::Point from(counter.x - 300, counter.y - 400); // 500 points away
    EXPECT_NEAR(hud->rewardFlightTime(from), 1.0f, 1e-4);

    // The flying sprite is added as the HUD's last child, which is how the test finds it and later
    // sees that it is gone.
    const std::size_t before = hud->getChildren().size();
    hud->ShowRewardOutEffectRune(from);
    ASSERT_EQ(hud->getChildren().size(), before + 1);
    auto* rune = dynamic_cast<eng::Sprite*>(hud->getChildren().back());
    ASSERT_NE(rune, nullptr);
    // 1.05 s is just past the 1.0 s flight: the sprite has arrived at scale 0.3 but is still a
    // child, and the label is still enlarged.
    h.advance(1.05); // flown; the counter bounces
    EXPECT_NEAR(rune->getPositionX(), counter.x, 0.5);
    EXPECT_NEAR(rune->getPositionY(), counter.y, 0.5);
    EXPECT_NEAR(rune->getScale(), 0.3f, 0.01);
    EXPECT_GT(hud->getRuneLabel()->getScale(), 1.0f);
    // At 1.45 s the sprite has been removed, so the rune pointer must not be used from here on.
    h.advance(0.4);
    EXPECT_EQ(hud->getChildren().size(), before);
    EXPECT_FLOAT_EQ(hud->getRuneLabel()->getScale(), 1.0f);

    // From the counter itself it goes straight to the bounce.
    hud->ShowRewardOutEffectGold(counter);
    h.step(2);
    EXPECT_GT(hud->getRuneLabel()->getScale(), 1.0f);
}

TEST_F(BattleHud, TheBannerShowsTheWaveOfTheCountAndTakesNoTouch) {
    openSkillTurn();
    auto* banner = dynamic_cast<kvBattleStageInfoLayer*>(battle()->getStageBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isTouchEnabled());
    // The stage itself has three waves, so a total of 5 can only come from this call.
    banner->setStageInfo(3, 5);
    EXPECT_EQ(textOf(h.findByLayoutName("TXT_STAGENUM_BST")), "3");
    EXPECT_EQ(textOf(h.findByLayoutName("TXT_STAGENUMTOTAL_BST")), "5");
}

// The new buff is handed straight to AddBuffSkillData; the tests keep no pointer to it.
BUFF_SKILL_DATA* reduceBuff(int skill, int turns) {
    auto* buff = new BUFF_REDUCE_DAMAGE();
    buff->setSkillId(skill);
    buff->setTurns(turns);
    return buff;
}

TEST_F(BattleHud, BuffIconsShowSixAndCloseRanksBySkillId) {
    openSkillTurn();
    kvBattleLayer* b = battle();
    ASSERT_NE(b, nullptr);
    // Gives the slot, counted from 1, whose layer is the icon's parent, or 0 for a skill without
    // an icon. The end test in the loop condition keeps the iterator from being read when the
    // skill is not found.
    auto slotOf = [b](int skill) {
        const auto it = b->buffIcons().find(skill);
        for (int i = 0; it != b->buffIcons().end() && i < 6; ++i)
            if (it->second->getParent() == b->getUserBuffLayer(i))
                return i + 1;
        return 0;
    };
    b->AddBuffSkillData(reduceBuff(1, 3)); // a skill without a picture: no icon, the buff counts
    EXPECT_TRUE(b->buffIcons().empty());
    // The ids are out of order so that order of adding and order of id can be told apart. Skill
    // 1505 gets 12 turns, enough for a second digit and to outlast the others.
    for (int skill : {1503, 1501, 1506, 1502, 1504, 1505, 1507})
        b->AddBuffSkillData(reduceBuff(skill, skill == 1505 ? 12 : 2));
    // Seven buffs here plus skill 1 make eight, while icons stop at six.
    EXPECT_EQ(b->GetBuffSkillData().size(), 8u);
    EXPECT_EQ(b->buffIcons().size(), 6u);
    EXPECT_EQ(b->buffIcons().count(1507), 0u) << "a seventh has no icon";
    // While slots are still free, icons take them in order of adding: 1503 came first and 1505
    // sixth.
    EXPECT_EQ(slotOf(1503), 1);
    EXPECT_EQ(slotOf(1505), 6);
    // This pointer is read again after a buff is deleted and a turn passes, so the test relies on
    // the icon staying the same object while its slot changes.
    kvSkillDebuffIconLayer* warCry = b->buffIcons().at(1505);
    EXPECT_EQ(warCry->getShownTurns(), 12u);
    EXPECT_EQ(warCry->getIconSprite()->getTexture()->getKey(), "BT_BUFF_ICON_5.png");
    EXPECT_TRUE(warCry->getTurn2Sprite()->isVisible());

    // Deleting 1506 from slot 3 lays the remaining icons out again by ascending id, so 1503 moves
    // from slot 1 to slot 3 and 1505 from 6 to 5.
    b->DeleteBuffSkillData(1506);
    EXPECT_EQ(b->GetBuffSkillData().size(), 7u);
    const int expected[][2] = {{1501, 1}, {1502, 2}, {1503, 3}, {1504, 4}, {1505, 5}};
    for (const auto& [skill, slot] : expected)
        EXPECT_EQ(slotOf(skill), slot) << skill;

    // A turn down: the two-turn buffs show 1, then go with their icons.
    b->TurnDownBuffSkillData();
    EXPECT_EQ(b->buffIcons().at(1501)->getShownTurns(), 1u);
    EXPECT_EQ(warCry->getShownTurns(), 11u);
    // The second turn takes the two-turn buffs from 1 to 0 and removes them. Skill 1505 has 10
    // turns left and moves up to slot 1; skill 1 has one turn left and still counts without an
    // icon.
    b->TurnDownBuffSkillData();
    EXPECT_EQ(b->buffIcons().size(), 1u);
    EXPECT_EQ(slotOf(1505), 1);
    EXPECT_EQ(b->GetBuffSkillData().size(), 2u); // skill 1 (3 turns) and War Cry
    b->RemoveAllBuffSkillData();
    EXPECT_TRUE(b->buffIcons().empty());
    // The slot layers are checked as well as the icon map, since an icon dropped from the map
    // could still hang in its layer.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(b->getUserBuffLayer(i)->getChildren().empty()) << i;
}

TEST(BuffIconTurns, NumbersAboveTheTwoDigitPicturesShowAs99) {
    kvSkillDebuffIconLayer* icon = kvSkillDebuffIconLayer::create();
    ASSERT_NE(icon, nullptr);
    // Only the shown number is capped, 123 becoming 99; the icon needs no running battle for this.
    icon->SetTurn(123);
    EXPECT_EQ(icon->getShownTurns(), 99u);
}

} // namespace
