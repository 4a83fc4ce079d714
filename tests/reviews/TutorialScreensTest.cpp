// The tutorial card screens (49 to 51), the tutorial review list (52) and the tutorial title (47)
// on the virtual clock.
#include "support/NewDeviceEnv.h"

#include "GameServerProcess.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvTutorialBattleLayer.h"
#include "front/kvTutorialBtn.h"
#include "front/kvTutorialCardView.h"
#include "front/kvTutorialLayer.h"
#include "front/kvTutorialProgress.h"
#include "front/kvTutorialReviewLayer.h"
#include "front/kvTutorialTitleLayer.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Ref.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The request counts, the scripted refusal and the search in the server log share this path, so
// they all speak of the same request.
constexpr const char* kSkipPath = "/account/tutorial_skip.php";

// The current hero's tutorial number (numbers up to 0 run the tutorial).
void setTutorialNumber(int number) {
    // The stored info is read first and written back with one field changed, so the other area
    // fields keep the values the account set-up gave them.
    SCENARIO_AREA_INFO info;
    kvCharStatus::Instance()->getScenarioAreaInfo(info);
    info.areaOrder = number;
    kvCharStatus::Instance()->setScenarioAreaInfo(info);
}

// A plain function rather than a member, so it can be handed to runUntil as the condition itself.
bool popupOpen() {
    return kvPopUpMgr::instance()->isPopup();
}

class TutorialScreens : public ::testing::Test {
protected:
    NewDeviceEnv s;
    // A counted reference keeps the card view alive after its scene is left; the confirmed skip
    // still reads the skip button once the evolution screen has opened. The helpers below use it
    // unchecked, so openCards has to run first.
    eng::RefPtr<kvTutorialCardView> view;

    void openCards(int scene) {
        s.goTo(scene, 0);
        view = s.harness.findFirst<kvTutorialCardView>();
        ASSERT_NE(view.get(), nullptr);
    }
    bool nextEnabled() const { return view->getNextButton()->isEnabled(); }
    void waitNext() {
        ASSERT_TRUE(s.harness.runUntil([&] { return nextEnabled(); }, 3));
    }
    bool reaches(int scene) {
        return s.harness.runUntil([scene] { return NewDeviceEnv::scene() == scene; }, 3);
    }
};

// Each card screen belongs to one tutorial number: organize to -2, cons to -1, evolution to 0.
// With its own number a step of 2 becomes 3, while a step of 3 stays 3. Another number up to 0
// leaves the step alone but still opens the real screen, and a number above 0 leads back to the
// list.
TEST_F(TutorialScreens, TheLastPageMovesTheStepOnlyForItsOwnTutorialAndOpensTheRealScreenOrTheList) {
    struct Case {
        int scene, number, step;
        int storedStep, opened;
    } cases[] = {
        {SCENE_TUTORIAL_ORGANIZE, -2, 2, 3, SCENE_ORGANIZE},
        {SCENE_TUTORIAL_ORGANIZE, -2, 3, 3, SCENE_ORGANIZE},
        {SCENE_TUTORIAL_ORGANIZE, -1, 2, 2, SCENE_ORGANIZE}, // another tutorial stage
        {SCENE_TUTORIAL_ORGANIZE, 2, 2, 2, SCENE_TUTORIAL_REVIEW},
        {SCENE_TUTORIAL_CONS, -1, 2, 3, SCENE_CONS},
        {SCENE_TUTORIAL_CONS, 0, 2, 2, SCENE_CONS},
        {SCENE_TUTORIAL_CONS, 2, 3, 3, SCENE_TUTORIAL_REVIEW},
        {SCENE_TUTORIAL_EVOLUTION, 0, 2, 3, SCENE_EVOLUTION},
        {SCENE_TUTORIAL_EVOLUTION, -2, 3, 3, SCENE_EVOLUTION},
        {SCENE_TUTORIAL_EVOLUTION, 5, 2, 2, SCENE_TUTORIAL_REVIEW},
    };
    s.veteranAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", tutorial " + std::to_string(c.number) +
                     ", step " + std::to_string(c.step));
        // Number and step are set before the screen opens, so no case sees what the one before it
        // stored.
        setTutorialNumber(c.number);
        kvTutorialProgress::setStep(c.step);
        openCards(c.scene);
        EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_MAIN_THEME.mp3");
        EXPECT_FALSE(view->isTouchEnabled());
        // The audio record keeps growing over the cases, so the effect is counted from here.
        const int cuts = s.audio().countPlayed("sounds/SE_CUT_BUTTON.wav");
        for (int page = 1; page <= 3; ++page) {
            // A page starts with its next button disabled, and waitNext then runs the clock until
            // the page enables it. The third press finds no further page and ends the screen.
            EXPECT_FALSE(nextEnabled()) << "page " << page << " still runs";
            waitNext();
            EXPECT_EQ(view->getCurrentPage(), page);
            view->pressedNextBtn(view->getNextButton());
        }
        EXPECT_EQ(s.audio().countPlayed("sounds/SE_CUT_BUTTON.wav"), cuts + 2); // pages 2 and 3 turned
        EXPECT_TRUE(reaches(c.opened)) << NewDeviceEnv::scene();
        EXPECT_EQ(kvTutorialProgress::step(), c.storedStep);
    }
}

TEST_F(TutorialScreens, SkipConfirmedDuringTheTutorialEndsAsTheLastPageDoes) {
    s.starterAccount();
    setTutorialNumber(0);
    kvTutorialProgress::setStep(2);
    openCards(SCENE_TUTORIAL_EVOLUTION);
    view->pressedSkipBtn(view->getSkipButton());
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(s.popupTitle(), s.label("LAB_TUTORIAL_SKIP_TITLE"));
    s.pressYes();
    // Confirming stores the flag at once, but the request goes out in a later frame. The count is
    // therefore still 0 here and 1 by the time the evolution screen is open.
    EXPECT_TRUE(eng::Settings::getInstance()->getBoolForKey("SkipTutorial", false)); // before the request
    EXPECT_EQ(s.requestsTo(kSkipPath), 0);
    ASSERT_TRUE(reaches(SCENE_EVOLUTION)) << s.popupText();
    EXPECT_EQ(s.requestsTo(kSkipPath), 1);
    EXPECT_NE(s.serverLog().find(std::string(kSkipPath) + " AccountID=" +
                                 eng::Settings::getInstance()->getStringForKey("UniqueID", "")),
              std::string::npos)
        << s.serverLog();
    EXPECT_EQ(kvTutorialProgress::step(), 3);
    EXPECT_FALSE(view->getSkipButton()->isEnabled());
}

TEST_F(TutorialScreens, ARefusedSkipShowsTheOkPopupThatAsksAgainAndKeepsTheStep) {
    // The refusing server is started before the account is set up, and its scripted answer covers
    // the skip path alone.
    s.env.startGameServer(GameServerProcess::fixturesWithAnswers(
        s.env.box.root() + "fixtures", {{kSkipPath, R"({"ServerResult":"2","ResponseData":""})"}}));
    s.starterAccount();
    setTutorialNumber(-1);
    kvTutorialProgress::setStep(2);
    openCards(SCENE_TUTORIAL_CONS);
    view->pressedSkipBtn(view->getSkipButton());
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 20));
    EXPECT_EQ(s.popupTitle(), s.label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(s.popupText(), s.label("LAB_ERROR_TO_REQUEST"));
    // The OK button of the failure popup sends the skip again. The second refusal brings the popup
    // back, which makes two requests, with the step still 2 and the card screen still open.
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 20));
    EXPECT_EQ(s.requestsTo(kSkipPath), 2);
    EXPECT_EQ(kvTutorialProgress::step(), 2);
    EXPECT_EQ(NewDeviceEnv::scene(), SCENE_TUTORIAL_CONS);
}

TEST_F(TutorialScreens, SkipInAReplayReturnsToTheListWithoutAskingOrSending) {
    s.veteranAccount();
    // No tutorial number is set here: the veteran account is past the tutorial, and that makes the
    // visit a replay.
    openCards(SCENE_TUTORIAL_CONS);
    view->pressedSkipBtn(view->getSkipButton());
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(reaches(SCENE_TUTORIAL_REVIEW));
    EXPECT_EQ(s.requestsTo(kSkipPath), 0);
}

class TutorialReview : public TutorialScreens {
protected:
    // The layer is looked up at each call because every goTo opens the scene anew; a pointer kept
    // from an earlier visit would belong to a scene already left.
    kvTutorialLayer* list() {
        auto* layer = s.harness.findFirst<kvTutorialReviewLayer>();
        return layer ? layer->getList() : nullptr;
    }
    // Gives null for a missing list, an index past the end or a row of another type, so the tests
    // assert on it before they use it.
    kvTutorialBtn* row(unsigned int i) {
        kvTutorialLayer* l = list();
        return l && i < l->getRows().size() ? dynamic_cast<kvTutorialBtn*>(l->getRows()[i]) : nullptr;
    }
};

TEST_F(TutorialReview, ListsNoRowDuringTheTutorialAndEveryRowAfterIt) {
    s.starterAccount();
    s.goTo(SCENE_TUTORIAL_REVIEW, 0);
    // Without this check a list that was not found could not be told from one that has no rows.
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->getRows().size(), 0u);

    s.veteranAccount();
    s.goTo(SCENE_TUTORIAL_REVIEW, 0);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->getRows().size(), 9u);
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_MAIN_THEME.mp3");
    EXPECT_NE(list()->getScrollBar(), nullptr);
    ASSERT_NE(row(5), nullptr);
    EXPECT_EQ(row(5)->getNameLabel()->getString(), "Deck organisation");
    EXPECT_EQ(row(5)->getSceneType(), "SCENE_TYPE_TUTO_ORGA");
}

// Battle rows hand their page over as a negative step: row 0 opens step -1 and row 4 step -5. The
// page column is compared for battle rows alone; the 0 of the other rows is a filler.
TEST_F(TutorialReview, EachRowOpensItsScreenWithTheNegatedParameterAndAnUnknownOneNothing) {
    struct Case {
        unsigned int row;
        int scene, page;
    } cases[] = {
        {0, SCENE_TUTORIAL_BATTLE, -1},  {1, SCENE_TUTORIAL_BATTLE, -2}, {4, SCENE_TUTORIAL_BATTLE, -5},
        {5, SCENE_TUTORIAL_ORGANIZE, 0}, {6, SCENE_TUTORIAL_CONS, 0},    {7, SCENE_TUTORIAL_EVOLUTION, 0},
        {8, SCENE_TUTORIAL_REVIEW, 0}, // "SCENE_TYPE_TUTO_LATER" is no screen
    };
    s.veteranAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        s.goTo(SCENE_TUTORIAL_REVIEW, 0);
        ASSERT_NE(row(c.row), nullptr);
        row(c.row)->ReviewTutorial();
        // A fixed time is run instead of waiting for the scene, since the last case expects to
        // stay on the list and such a wait would succeed at once without proving anything.
        s.harness.advance(0.3);
        EXPECT_EQ(NewDeviceEnv::scene(), c.scene);
        if (c.scene == SCENE_TUTORIAL_BATTLE) {
            auto* pages = s.harness.findFirst<kvTutorialBattleLayer>();
            ASSERT_NE(pages, nullptr);
            EXPECT_EQ(pages->getStep(), c.page);
        }
    }
}

TEST_F(TutorialReview, ATappedRowReplaysItsScreenWhoseEndComesBack) {
    s.veteranAccount();
    s.goTo(SCENE_TUTORIAL_REVIEW, 0);
    kvTutorialBtn* organize = row(5);
    ASSERT_NE(organize, nullptr);
    // The row and its menu take touches 10 below the area the list gives.
    const eng::Rect given(0, 100, 567, 80);
    // Only the origin moves: y 100 becomes 90 for the row and for its menu, while the height stays
    // 80.
    organize->setTouchAccetableArea(given);
    EXPECT_EQ(organize->getTouchAccetableArea().origin.y, 90);
    EXPECT_EQ(organize->getMenu()->getAcceptableArea().origin.y, 90);
    EXPECT_EQ(organize->getMenu()->getAcceptableArea().size.height, 80);
    // The list hands out its own areas again, replacing the one set by hand above, before a real
    // tap is sent through the touch path.
    list()->updateAcceptableTouchArea();
    s.harness.tapNode(organize);
    ASSERT_TRUE(reaches(SCENE_TUTORIAL_ORGANIZE));
    view = s.harness.findFirst<kvTutorialCardView>();
    ASSERT_NE(view.get(), nullptr);
    view->pressedSkipBtn(view->getSkipButton());
    EXPECT_TRUE(reaches(SCENE_TUTORIAL_REVIEW));
}

TEST_F(TutorialReview, BackPlaysTheBackEffectAndOpensTheExtras) {
    s.veteranAccount();
    s.goTo(SCENE_TUTORIAL_REVIEW, 0);
    auto* layer = s.harness.findFirst<kvTutorialReviewLayer>();
    ASSERT_NE(layer, nullptr);
    const int backs = s.audio().countPlayed("sounds/SE_BACK.wav");
    layer->pressedBackBtn();
    EXPECT_EQ(s.audio().countPlayed("sounds/SE_BACK.wav"), backs + 1);
    EXPECT_TRUE(reaches(SCENE_ETC));
}

TEST(TutorialTitle, TheTapPlaysItsAnimationAndHalfASecondAfterItOpensTheUpdateOrTheTitle) {
    NewDeviceEnv s;
    for (int gotoUpdate : {1, 0}) {
        SCOPED_TRACE(gotoUpdate);
        // The setting is written before the title screen opens and decides where the tap leads: 1
        // to the update, 0 to the title.
        eng::Settings::getInstance()->setIntegerForKey("gotoUpdate", gotoUpdate);
        s.goTo(SCENE_TUTORIAL_TITLE, 0);
        auto* title = s.harness.findFirst<kvTutorialTitleLayer>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_OPENING.mp3");
        const int cuts = s.audio().countPlayed("sounds/SE_CUT_BUTTON.wav");
        title->pressTutoStart();
        EXPECT_EQ(s.audio().countPlayed("sounds/SE_CUT_BUTTON.wav"), cuts + 1);
        s.harness.advance(1.0 + 0.4); // the animation and most of the wait
        EXPECT_EQ(NewDeviceEnv::scene(), SCENE_TUTORIAL_TITLE);
        // The change is due 1.5 s after the tap. The 1.4 s above fall short of it, and these 0.2 s
        // bring the total to 1.6 s.
        s.harness.advance(0.2);
        EXPECT_EQ(NewDeviceEnv::scene(), gotoUpdate ? SCENE_UPDATE : SCENE_TITLE);
    }
}

} // namespace
