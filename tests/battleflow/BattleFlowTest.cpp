// Whole battles on the virtual clock: the battle scene, its state machine and battle layer played by
// the scripted player from the first banner on.
#include "BattleFlowFixture.h"
#include "HostAnalyticsSdk.h"

#include "battle/kvBattleGameOverLayer.h"
#include "battle/kvBattleMenuLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvSoundMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "units/kvMonsterMgr.h"

#include "eng/base/Log.h"
#include "eng/storage/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

TEST_F(BattleFlowFixture, FirstWaveIsFoughtThroughTheTurnRoadAndTheNextBannerShows) {
    startStage("1102");
    BattlePlayer p = player();
    p.play(400);
    const std::string text = trace.str();
    EXPECT_NE(text.find("wave 1 cleared"), std::string::npos) << text;
    EXPECT_NE(text.find("banner: wave 2 of 3"), std::string::npos) << text;
    const std::vector<int>& states = kvBattleFSM::sharedInstance()->enteredStates();
    // The first turn's road up to the attack.
    const std::vector<int> road = {1, 4, 6, 21, 22, 18, 9, 19};
    std::vector<int> start(states.begin(),
                           states.begin() + static_cast<long>(std::min(states.size(), road.size())));
    EXPECT_EQ(start, road) << text;
}

// Each wave set-up makes one damage-effect layer per monster and drops the last wave's.
TEST_F(BattleFlowFixture, EachMonsterOfAWaveHasOneDamageEffectLayer) {
    startStage("1104");
    for (int wave : {0, 1}) {
        SCOPED_TRACE(wave);
        BattlePlayer p = player();
        p.setStopWhen([this, wave] {
            return battle() && battle()->getWaveIndex() == wave && battle()->isWavePlaced();
        });
        p.play(120);
        ASSERT_EQ(battle()->getWaveIndex(), wave) << trace.str();
        const std::vector<MonsterInfomation*>& mobs = kvMonsterMgr::sharedInstance()->monsters();
        ASSERT_EQ(mobs.size(), 2u) << "stage 1104's first two waves have two monsters";
        eng::Node* effects = battle()->getBattleChildNode(kvBattleLayer::kDamageEffectLayer);
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(effects->getChildrenCount(), 2u);
        for (const MonsterInfomation* m : mobs)
            EXPECT_EQ(m->getMonsterLayer()->getDamageEffectLayer()->getParent(), effects);
    }
}

} // namespace

namespace {

// The popups shown, as their log lines, while the test runs.
struct PopupLog {
    PopupLog() {
        id = eng::Log::addSink([this](const eng::Log::Record& r) {
            if (r.channel == "popup")
                lines.push_back(r.text);
        });
    }
    ~PopupLog() { eng::Log::removeSink(id); }
    bool saw(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    int id = 0;
    std::vector<std::string> lines;
};

TEST_F(BattleFlowFixture, ThreeWavesAreClearedAndAFailedReportKeepsTheStageForAResume) {
    PopupLog popups;
    startStage("1104");
    BattlePlayer p = player();
    const BattlePlayer::Summary s = p.play(600);
    const std::string text = trace.str();
    EXPECT_EQ(s.outcome, BattlePlayer::Outcome::Cleared) << text;
    EXPECT_EQ(s.waves, 3) << text;
    // The second wave has map index 0 and still moves on.
    EXPECT_NE(text.find("banner: wave 3 of 3"), std::string::npos) << text;
    EXPECT_EQ(state(), kvBattleFSM::kAllClear);
    // No server: the report fails, the question offers a retry or the quest map.
    ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10.0)) << text;
    EXPECT_TRUE(popups.saw("Network error")) << text;
    EXPECT_TRUE(popups.saw("The request failed. Try again?"));
    EXPECT_EQ(battle()->getResultStep(), 0);
    kvPopUpMgr::instance()->getCurrentPopup()->pressedCancelBtn(nullptr);
    ASSERT_TRUE(h.runUntil(
        [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_MOVE_AREA; }, 5.0));
    h.advance(0.5);
    // Left without an accepted report: the wave records stay for a resume.
    EXPECT_GT(kvBattleRecoverMgr::sharedInstance()->count(), 0);
}

TEST_F(BattleFlowFixture, DefeatAsksToContinueAndGivingUpEndsInGameOver) {
    host::HostAnalyticsSdk::instance().install();
    GAME_USER_INFO borrowed;
    borrowed.uniqueId = "3001";
    kvUserHelperMgr::Instance()->setHelper(&borrowed, true);
    startStage("1105");
    BattlePlayer p = player();
    p.setContinueAnswers({false});
    const BattlePlayer::Summary s = p.play(120);
    const std::string text = trace.str();
    EXPECT_EQ(s.outcome, BattlePlayer::Outcome::GameOver) << text;
    EXPECT_EQ(state(), kvBattleFSM::kGameOver) << text;
    ASSERT_NE(battle(), nullptr);
    EXPECT_TRUE(battle()->getGameOverOverlay()->isVisible());
    EXPECT_EQ(battle()->getPartyHp(), 0u);
    EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->count(), 0);
    EXPECT_EQ(kvUserStatus::Instance()->continueCount().get(), 0);
    // The borrowed helper goes with the lost battle.
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelper(), nullptr);
    // The quest events name the stage lost and time it from the stage start.
    std::vector<std::string> quests;
    for (const host::HostAnalyticsSdk::Event& e : host::HostAnalyticsSdk::instance().events())
        if (e.category == "quest" && (e.name == "quest_play" || e.name == "quest_loss")) {
            quests.push_back(e.name + " " + e.p1);
            for (const auto& [name, value] : e.values)
                if (name == "play_time") {
                    EXPECT_GE(value, 0);
                    EXPECT_LE(value, 120);
                }
        }
    EXPECT_EQ(quests, (std::vector<std::string>{"quest_play 1105", "quest_loss 1105"}));
}

TEST_F(BattleFlowFixture, ContinuePriceAgainstTheVozBalance) {
    struct Case {
        int voz;
        const char* popupPart; // the popup that follows the "yes"
    };
    // A balance equal to the price sends the request (which fails here: no server); one less asks
    // for Voz.
    const Case cases[] = {{5, "The request failed. Try again?"}, {4, "You need more Voz to continue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voz);
        PopupLog popups;
        kvUserStatus::Instance()->voz() = c.voz;
        startStage("1105");
        BattlePlayer p = player();
        p.setContinueAnswers({true});
        p.play(60);
        ASSERT_TRUE(h.runUntil([&] { return popups.saw(c.popupPart); }, 5.0)) << trace.str();
        EXPECT_EQ(state(), kvBattleFSM::kGameContinueCheck);
        // "No" goes back to the continue question (never a locked battle without a way on).
        kvPopUpMgr::instance()->getCurrentPopup()->pressedCancelBtn(nullptr);
        h.advance(1.0);
        if (c.voz == 5) {
            EXPECT_EQ(state(), kvBattleFSM::kGameContinueCheck);
            EXPECT_TRUE(kvPopUpMgr::instance()->isPopup());
        } else {
            EXPECT_EQ(state(), kvBattleFSM::kGameOver);
        }
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        trace.str("");
    }
}

} // namespace

namespace {

// Stage 1104 played by the first-run policy on fixed seeds up to the zone clear: its trace of
// banners, swaps, numbers, volleys, falls, hits and wave clears is the golden text.
TEST_F(BattleFlowFixture, TheSameSeedStageAndPolicyGiveTheGoldenTrace) {
    auto playOnce = [this] {
        trace.str("");
        startStage("1104");
        BattlePlayer p = player();
        p.setStopState(kvBattleFSM::kAllClear);
        p.play(600);
        const std::string text = trace.str();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        return text;
    };
    const std::string first = playOnce();
    EXPECT_EQ(playOnce(), first);
    const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/battleflow/golden/battle_1104.txt";
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path) << first;
        GTEST_SKIP() << "golden trace written";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(first, golden.str());
}

} // namespace

namespace {

std::string textOf(const eng::Node* node) {
    auto* label = dynamic_cast<const eng::TextLabel*>(node);
    return label ? label->getString() : std::string("(no label)");
}

// The defeat popup's texts and its stop button, then the overlay's link to the quest map, all by
// taps on the screen.
TEST_F(BattleFlowFixture, GameOverPopupShowsPriceAndVozAndItsLinksLeadOn) {
    kvUserStatus::Instance()->voz() = 0;
    startStage("1105");
    BattlePlayer p = player();
    p.setStopState(kvBattleFSM::kGameContinueCheck);
    p.play(60);
    ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 2.0)) << trace.str();
    h.advance(0.3); // the popup's "OPEN"
    auto* popup = dynamic_cast<kvBattleGameOverLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(textOf(popup->getPriceText()), "Continue for 5 Voz?");
    EXPECT_EQ(textOf(popup->getVozText()), "0 Voz");
    EXPECT_EQ(textOf(h.findByLayoutName("LAB_STOP_POR")), "Give up");
    h.tapNode(h.findByLayoutName("BTN_STOP_POR"));
    h.step(2);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_EQ(state(), kvBattleFSM::kGameOver);
    ASSERT_TRUE(battle()->getGameOverOverlay()->isVisible());
    h.advance(2.0);
    EXPECT_EQ(textOf(h.findByLayoutName("LAB_BATTLE_BGO")), "Quest map");
    auto* quest = dynamic_cast<eng::MenuItem*>(h.findByLayoutName("BTN_BATTLE_BGO"));
    ASSERT_NE(quest, nullptr);
    h.tapNode(quest);
    EXPECT_FALSE(quest->isEnabled());
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_MOVE_AREA);
}

} // namespace

namespace {

// The HUD's menu button in the skill turn opens the battle menu; its switches and the give-up by taps.
TEST_F(BattleFlowFixture, BattleMenuSwitchesTheSoundAndGivesUpToTheQuestMap) {
    startStage("1102");
    BattlePlayer p = player();
    p.setStopState(kvBattleFSM::kSkillTurn);
    p.play(30);
    h.advance(1.5); // the wave stands
    ASSERT_EQ(state(), kvBattleFSM::kSkillTurn);
    ASSERT_TRUE(battle()->isMenuEnabled());
    h.tapNode(h.findByLayoutName("BTN_BATTLE_MENU_BTI"));
    h.advance(0.3);
    auto* menu = dynamic_cast<kvBattleMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(textOf(h.findByLayoutName("TXT_SAREANAME_PBM")), "Gate Tower");
    EXPECT_EQ(textOf(h.findByLayoutName("TXT_AREANAME_PBM")), "Chapter 1: The Gate");
    EXPECT_EQ(textOf(h.findByLayoutName("TXT_MAX_STAGE_PBM")), "3");
    // Effects off: the off button hides, the on button shows, the switch is off.
    ASSERT_TRUE(kvSoundMgr::instance()->GetEfSoundOpt());
    h.tapNode(h.findByLayoutName("BTN_EFSOUND_OFF"));
    EXPECT_FALSE(kvSoundMgr::instance()->GetEfSoundOpt());
    EXPECT_TRUE(h.findByLayoutName("BTN_EFSOUND_ON")->isVisible());
    EXPECT_FALSE(h.findByLayoutName("BTN_EFSOUND_OFF")->isVisible());
    h.tapNode(h.findByLayoutName("BTN_EFSOUND_ON"));
    EXPECT_TRUE(kvSoundMgr::instance()->GetEfSoundOpt());
    // Give up, then yes on the confirmation: the quest map.
    menu->pressedConfirmBtn(nullptr);
    ASSERT_TRUE(kvPopUpMgr::instance()->isPopup());
    EXPECT_EQ(dynamic_cast<kvBattleMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
    EXPECT_EQ(state(), kvBattleFSM::kSkillTurn);
    kvPopUpMgr::instance()->getCurrentPopup()->pressedConfirmBtn(nullptr);
    h.step(2);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_MOVE_AREA);
}

} // namespace
