// Scene 42 on the virtual clock: the carousel, selecting by card and by tap, the provide request
// with its resumable reloads, and the farewell into the battle introduction.
#include "support/NewDeviceEnv.h"

#include "GameServerProcess.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvGoddessSelectLayer.h"
#include "front/kvTutorialBattleScene.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Ref.h"
#include "eng/layout/AnimationManager.h"
#include "eng/storage/Settings.h"

#include "support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kY = 900; // a row without buttons

// Drives the starter carousel through its button handlers or through touches at kY, and reads the
// outcome from the index in front, the selected flag and the running sequence's name. The sets are
// numbered 1 to 5, with 3 in front on opening. Confirming sends the provide request and then the
// reloads; the request step records how far that got, so a retry can resume there. Tests that need
// a server or stored ids prepare them before open().
class StarterChoice : public ::testing::Test {
protected:
    NewDeviceEnv s;
    eng::RefPtr<kvGoddessSelectLayer> layer;
    eng::Settings* settings = eng::Settings::getInstance();

    void open() {
        s.goTo(SCENE_GODDESS_SELECT, 0);
        layer = s.harness.findFirst<kvGoddessSelectLayer>();
        ASSERT_NE(layer.get(), nullptr);
    }
    // The manager may return null for the name; the empty string keeps the comparisons in the
    // tests valid.
    std::string running() const {
        const char* name = layer->getAnimationManager()->getRunningSequenceName();
        return name ? name : "";
    }
    int okSounds() const { return s.audio().countPlayed("sounds/SE_OK.wav"); }
    // Press and release fall in separate frames with no move between them, so only the distance
    // from fromX to toX can decide the outcome.
    void swipe(float fromX, float toX) {
        s.harness.touchDown(1, {fromX, kY});
        s.harness.step();
        s.harness.touchUp(1, {toX, kY});
        s.harness.step();
    }
    static bool at48() { return NewDeviceEnv::scene() == SCENE_TUTORIAL_BATTLE; }
};

TEST_F(StarterChoice, TheArrowsTurnOneSetAndAreSilentAtTheEnds) {
    open();
    EXPECT_EQ(layer->getCurrentIndex(), 3);
    layer->pressARROW_R_SGOD();
    // The two digits are the set left and the set reached: from 3 to 4.
    EXPECT_EQ(running(), "ANI_MOVE_34");
    s.harness.step();
    layer->pressARROW_R_SGOD();
    EXPECT_EQ(layer->getCurrentIndex(), 5);
    s.harness.step();
    const int sounds = okSounds();
    layer->pressARROW_R_SGOD();
    // Set 5 is the end: a further press changes neither the index, the sound count nor the running
    // sequence.
    EXPECT_EQ(layer->getCurrentIndex(), 5);
    EXPECT_EQ(okSounds(), sounds);
    EXPECT_EQ(running(), "ANI_MOVE_45");
    for (int i = 0; i < 4; ++i) {
        s.harness.step(); // a sound repeated within one frame plays once
        layer->pressARROW_L_SGOD();
    }
    // Four presses lead from 5 to 1, so the last turn was from 2 to 1 and each press made its
    // sound.
    EXPECT_EQ(running(), "ANI_MOVE_21");
    EXPECT_EQ(okSounds(), sounds + 4);
    s.harness.step();
    layer->pressARROW_L_SGOD();
    EXPECT_EQ(layer->getCurrentIndex(), 1);
    EXPECT_EQ(okSounds(), sounds + 4);
}

// A horizontal distance and what it must lead to; positive moves to the right.
struct SwipeRow {
    float dx;
    int index;     // in front afterwards
    bool selected; // a tap selects the set in front
};

class StarterSwipe : public StarterChoice, public ::testing::WithParamInterface<SwipeRow> {};

TEST_P(StarterSwipe, ASwipeTurnsByItsEndAndAnythingShorterIsATap) {
    open();
    swipe(170, 170 + GetParam().dx);
    EXPECT_EQ(layer->getCurrentIndex(), GetParam().index);
    EXPECT_EQ(layer->isSelected(), GetParam().selected);
    if (GetParam().selected) {
        EXPECT_EQ(running(), "ANI_SELECT_3");
        // A distance of 330 would turn the carousel if nothing were selected.
        swipe(170, 500); // nothing turns while a set is selected
        EXPECT_EQ(layer->getCurrentIndex(), 3);
    }
}

// The limit is exclusive: 300 is still a tap and selects set 3, while 301 to the right brings set
// 2 to the front and 301 to the left set 4.
INSTANTIATE_TEST_SUITE_P(Rows, StarterSwipe,
                         ::testing::Values(SwipeRow{300.0f, 3, true}, SwipeRow{301.0f, 2, false},
                                           SwipeRow{-301.0f, 4, false}, SwipeRow{0.0f, 3, true}));

TEST_F(StarterChoice, OnlyTheSetInFrontCanBeSelectedAndCancelled) {
    open();
    // Set 3 is in front, so the cards of 1 and 4 must be ignored.
    layer->pressCD1_SELECT_SGOD();
    layer->pressCD4_SELECT_SGOD();
    EXPECT_FALSE(layer->isSelected());
    layer->pressCD3_SELECT_SGOD();
    EXPECT_TRUE(layer->isSelected());
    EXPECT_EQ(running(), "ANI_SELECT_3");
    layer->pressGODDESS_CANCEL_SGOD();
    EXPECT_FALSE(layer->isSelected());
    EXPECT_EQ(running(), "ANI_IDLE_3");
    // Kept as given: the arrows still turn while a set is selected.
    layer->pressCD3_SELECT_SGOD();
    layer->pressARROW_R_SGOD();
    EXPECT_EQ(layer->getCurrentIndex(), 4);
    EXPECT_TRUE(layer->isSelected());
}

TEST_F(StarterChoice, ConfirmProvidesTheSetInFrontReloadsAndSaysFarewell) {
    s.newAccount();
    // Set to true first, so that the false expected after the reloads shows it was cleared.
    settings->setBoolForKey("FIRSTTIME_LOGIN", true);
    open();
    // Moves away from the opening set, so that the 4 in the request, the setting and the animation
    // cannot be the initial 3.
    layer->pressARROW_R_SGOD();
    s.harness.advance(0.4);
    layer->pressCD4_SELECT_SGOD();
    layer->pressGODDESS_SELECT_SGOD();
    EXPECT_FALSE(layer->isTouchEnabled());
    // The farewell plays only when the provide and all reloads have succeeded; the request step
    // then stands at 4.
    ASSERT_TRUE(s.harness.runUntil([&] { return running() == "ANI_OK_4"; }, 5)) << s.popupText();
    EXPECT_EQ(layer->getRequestStep(), 4);
    EXPECT_EQ(settings->getIntegerForKey("godessType", 0), 4);
    EXPECT_FALSE(settings->getBoolForKey("FIRSTTIME_LOGIN", true));
    const std::string log = s.serverLog();
    EXPECT_NE(log.find("/card/provide_goddess.php AccountID=" + settings->getStringForKey("UniqueID", "") +
                       " CharacterID=" + settings->getStringForKey("CharID", "") + " CardSetIndex=4 -> 1"),
              std::string::npos)
        << log;
    EXPECT_EQ(s.requestsTo("/account/login.php"), 1);
    EXPECT_EQ(s.requestsTo("/card/cardlist.php"), 1);
    // Only the farewell of the set in front leaves.
    layer->completedAnimationSequenceNamed("ANI_OK_3");
    layer->completedAnimationSequenceNamed("ANI_SELECT_4");
    s.harness.step();
    EXPECT_EQ(s.scene(), SCENE_GODDESS_SELECT);
    ASSERT_TRUE(s.harness.runUntil(at48, 3));
    s.harness.advance(0.3);
    auto* next = dynamic_cast<kvTutorialBattleScene*>(s.harness.runningScene());
    ASSERT_NE(next, nullptr);
    // The positive 1 starts the first page set as part of the tutorial, not as a replay.
    EXPECT_EQ(next->getStep(), 1);
}

TEST_F(StarterChoice, AProvideAnsweredOtherThanOneReturnsToTheTitle) {
    s.env.startGameServer(GameServerProcess::fixturesWithAnswers(
        s.env.box.root() + "fixtures",
        {{"/card/provide_goddess.php", R"({"ServerResult":"5","ResponseData":""})"}}));
    s.newAccount();
    open();
    layer->pressCD3_SELECT_SGOD();
    layer->pressGODDESS_SELECT_SGOD();
    ASSERT_TRUE(s.harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 5));
    EXPECT_EQ(s.popupText(), s.label("LAB_NETWORK_RELOGIN_DESC"));
    // A refused provide leaves nothing behind: the step is still 0 and no set is stored. The popup
    // leads back to the title instead of repeating the request.
    EXPECT_EQ(layer->getRequestStep(), 0);
    EXPECT_EQ(settings->getIntegerForKey("godessType", 0), 0);
    EXPECT_TRUE(layer->isTouchEnabled());
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_TITLE; }, 2));
}

TEST_F(StarterChoice, ATransportFailureAfterTheProvideRetriesWithoutProvidingAgain) {
    // The provide is answered by a server that knows nothing else: the full login fails in transport.
    s.env.startCanned();
    s.env.answer("/card/provide_goddess.php", R"({"ServerResult":"1","ResponseData":""})");
    settings->setStringForKey("UniqueID", "1001");
    settings->setStringForKey("CharID", "2001");
    open();
    layer->pressCD3_SELECT_SGOD();
    layer->pressGODDESS_SELECT_SGOD();
    ASSERT_TRUE(s.harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10));
    EXPECT_EQ(s.popupText(), s.label("LAB_ERROR_TO_REQUEST"));
    // Step 1 means that the provide is done and the login is still due. The chosen set is already
    // stored, so the retry does not depend on a new choice.
    EXPECT_EQ(layer->getRequestStep(), 1);
    EXPECT_EQ(settings->getIntegerForKey("godessType", 0), 3);

    s.env.startGameServer(); // the account's server is back
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil(at48, 10)) << s.popupText();
    // The provides are counted on both servers: one on the canned server, which still holds its
    // record, and none on the new one. Yes therefore went on with the login instead of granting
    // the cards twice.
    int provides = 0;
    for (const auto& request : s.env.canned->requests())
        provides += request.path.find("/card/provide_goddess.php") != std::string::npos;
    EXPECT_EQ(provides, 1);
    EXPECT_EQ(s.requestsTo("/card/provide_goddess.php"), 0);
    EXPECT_EQ(s.requestsTo("/account/login.php"), 1);
}

TEST_F(StarterChoice, NoAfterATransportFailureReturnsToTheTitle) {
    open(); // nothing listens at the configured base
    layer->pressCD3_SELECT_SGOD();
    layer->pressGODDESS_SELECT_SGOD();
    ASSERT_TRUE(s.harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 20));
    EXPECT_EQ(s.popupText(), s.label("LAB_ERROR_TO_REQUEST"));
    // Declining the retry leads to the title, whereas in the battle introduction it leads home.
    s.pressNo();
    ASSERT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_TITLE; }, 2));
}

} // namespace
