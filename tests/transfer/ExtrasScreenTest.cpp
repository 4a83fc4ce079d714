// The extras hub, the credits, the character select screen and the help layer.
#include "TransferEnv.h"

#include "data/kvPlayerStateLink.h"
#include "data/kvUserStatus.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvLoaderRegistry.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvCharSelectLayer.h"
#include "front/kvCreditLayer.h"
#include "front/kvETCLayer.h"
#include "front/kvHelpLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/ScrollView.h"

namespace {

class ExtrasScreen : public TransferEnv {
protected:
    void TearDown() override {
        // The hooks are static and outlive the fixture, so a test's lambdas must be taken out
        // before the next test opens a scene.
        kvPlayerStateLink::reset();
        TransferEnv::TearDown();
    }
    // The recorder keeps its events from one action to the next. Tests take a mark first and count
    // only what was played after it.
    static eng::RecordingAudioBackend& audio() { return eng::AudioEngine::recorder(); }
    static int scene() { return kvSceneChangeMgr::instance()->getCurrentSceneType(); }
};

struct ButtonRow {
    const char* name;
    void (kvETCLayer::*press)(eng::Ref*);
    const char* effect;
    int scene; // -1: the screen stays
};

TEST_F(ExtrasScreen, EachButtonLeadsWhereItSays) {
    // Three kinds of button are covered: those that change the scene, those that open a page and
    // stay, and those that only buzz and show the "not defined" popup.
    const ButtonRow rows[] = {
        {"notices", &kvETCLayer::pressedNoticeBtn, "SE_OK", SCENE_NOTICE},
        {"friends", &kvETCLayer::pressedFriendBtn, "SE_OK", SCENE_FRIEND_LIST},
        {"options", &kvETCLayer::pressedOptionBtn, "SE_OK", SCENE_OPTION},
        {"story review", &kvETCLayer::pressedStoryBtn, "SE_OK", SCENE_SCENARIO_REVIEW},
        {"tutorial review", &kvETCLayer::pressedTutorialReviewBtn, "SE_OK", SCENE_TUTORIAL_REVIEW},
        {"back", &kvETCLayer::pressedBackBtn, "SE_BACK", SCENE_HOME},
        {"licence", &kvETCLayer::pressedLicenseBtn, "SE_OK", -1},
        {"community", &kvETCLayer::pressedCreditBtn, "SE_OK", -1},
        {"shop", &kvETCLayer::pressedCashShopBtn, "SE_BUZZ", -1},
        {"help", &kvETCLayer::pressedHelpBtn, "SE_BUZZ", -1},
        {"collection", &kvETCLayer::pressedCardCBtn, "SE_BUZZ", -1},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The hub is opened again for each row, because the row before may have left it.
        openScene(SCENE_ETC);
        // The reference keeps the layer alive while its own handler switches to another scene.
        eng::RefPtr<kvETCLayer> etc(layer<kvETCLayer>());
        ASSERT_NE(etc.get(), nullptr);
        const size_t mark = audio().mark();
        ((etc.get())->*row.press)(nullptr);
        EXPECT_EQ(audio().countPlayed(std::string("sounds/") + row.effect + ".wav", mark), 1);
        EXPECT_EQ(scene(), row.scene == -1 ? SCENE_ETC : row.scene);
        // One side is made a std::string so that the characters are compared, not the two
        // pointers.
        if (row.effect == std::string("SE_BUZZ")) {
            EXPECT_EQ(contents(), label("LAB_POPUP_NOT_DEFINED"));
        }
        kvPopUpMgr::instance()->cleanupPopup();
    }
    // These values were left by the licence and community rows. They still hold here because the
    // rows after them only buzz and open no page.
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), kvWebviewPopupLayer::LINK_LICENCE);
    EXPECT_EQ(kvUserStatus::Instance()->webPageAddress, kvDeploymentConfig::instance()->getLicensePage());
    ASSERT_FALSE(activity.openedUrls.empty());
    EXPECT_EQ(activity.openedUrls.back(), kvDeploymentConfig::instance()->getCommunityPage());
}

TEST_F(ExtrasScreen, TheReloginPopupComesOnANewGameDayOutsideTheTutorialOnly) {
    kvPlayerStateLink::gameDayChanged = [] { return true; };
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        kvPlayerStateLink::isTutorial = [tutorial] { return tutorial; };
        openScene(SCENE_ETC);
        // openScene runs for more than 0.3 s, long enough for the popup to appear already. It is
        // removed, and the scene is entered again directly so that the wait can be watched from
        // its start.
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, false, 0, true);
        harness.advance(0.05);
        EXPECT_FALSE(s_IsPopup());
        // The popup is due between 0.05 s and 0.15 s after the scene change. In the tutorial it
        // must still be absent after the later time.
        harness.advance(0.1);
        EXPECT_EQ(s_IsPopup(), !tutorial);
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

TEST_F(ExtrasScreen, TheCreditsScrollUpAtTheirPaceAndADragHoldsThemOff) {
    openScene(SCENE_CREDIT);
    kvCreditLayer* credit = layer<kvCreditLayer>();
    ASSERT_NE(credit, nullptr);
    eng::ScrollView* scroll = credit->getScrollView();
    ASSERT_NE(scroll, nullptr);
    const float start = scroll->getContentOffset().y;
    // The offset starts at its negative minimum, which shows the beginning of the text, and rises
    // to 0 at the end. Text shorter than the view would leave nothing to scroll.
    ASSERT_LT(start, -100.0f) << "the credit text is taller than the view";
    EXPECT_NEAR(start, scroll->minContainerOffset().y, 1.0);
    harness.advance(2.3);
    const float moved = scroll->getContentOffset().y - start;
    // The 2.3 s that passed are checked against 2.0 s of travel, with 8 points of slack for the
    // wait before the start and for step rounding.
    EXPECT_NEAR(moved, 2.0 * kvCreditLayer::kPointsPerSecond, 8.0);
    // A drag: the automatic move waits until 0.3 s after the last movement.
    const eng::Rect view = scroll->getViewRect();
    const eng::Point centre(view.getMidX(), view.getMidY());
    harness.touchDown(1, centre);
    harness.step();
    harness.touchMove(1, eng::Point(centre.x, centre.y - 40));
    harness.step();
    harness.touchMove(1, eng::Point(centre.x, centre.y - 60));
    harness.step();
    // Held still before the release, so the view does not glide on.
    harness.touchMove(1, eng::Point(centre.x, centre.y - 60));
    harness.step();
    harness.touchUp(1, eng::Point(centre.x, centre.y - 60));
    harness.step();
    const float released = scroll->getContentOffset().y;
    // 0.25 s is still inside the 0.3 s hold, so the offset must stand. After a further second the
    // automatic move has to be under way again.
    harness.advance(0.25);
    EXPECT_NEAR(scroll->getContentOffset().y, released, 0.5);
    harness.advance(1.0);
    EXPECT_GT(scroll->getContentOffset().y, released + 5);
    // To the end, where the timer stops.
    harness.advance(-start / kvCreditLayer::kPointsPerSecond + 2);
    // The time allowed is the whole distance divided by the pace, plus 2 s. A distance of 300
    // points at 30 points a second would give 12 s.
    EXPECT_GE(scroll->getContentOffset().y, 0);
    EXPECT_FALSE(credit->isAutoScrolling());
}

TEST_F(ExtrasScreen, ASelectDuringATimelineIsIgnoredAndDazoLeadsToTheStory) {
    openScene(SCENE_CHAR_SELECT);
    kvCharSelectLayer* select = layer<kvCharSelectLayer>();
    ASSERT_NE(select, nullptr);
    ASSERT_NE(select->getZiveduConfirmButton(), nullptr);
    // Nothing is selected yet, so there is nothing to confirm.
    EXPECT_FALSE(select->getZiveduConfirmButton()->isEnabled());
    size_t mark = audio().mark();
    // This starts a timeline. The second selection and the confirmation that follow fall into it,
    // so one selection sound is heard and the scene stays.
    select->dazoSelected();
    EXPECT_TRUE(select->isBusy());
    select->ziveduSelected();
    select->dazoConfirmed();
    EXPECT_EQ(audio().countPlayed("sounds/SE_CHARACTER_SELECT.wav", mark), 1);
    EXPECT_EQ(scene(), SCENE_CHAR_SELECT);
    // 0.6 s is enough for the timeline to end, after which input counts again.
    harness.advance(0.6);
    EXPECT_FALSE(select->isBusy());
    // Confirming this character shows a message and stays on the screen; only the other one leads
    // on to the tutorial scene.
    select->ziveduConfirmed();
    EXPECT_EQ(contents(), label("LAB_POPUP_ZIVEDU"));
    EXPECT_EQ(scene(), SCENE_CHAR_SELECT);
    kvPopUpMgr::instance()->cleanupPopup();
    select->dazoConfirmed();
    EXPECT_EQ(scene(), SCENE_TUTORIAL);
}

TEST_F(ExtrasScreen, TheHelpLayersBackDoesNothing) {
    openScene(SCENE_ETC);
    // The layer is created on its own and not added to the scene, so this reference holds it for
    // the test.
    eng::RefPtr<kvHelpLayer> help(kvHelpLayer::create());
    ASSERT_NE(help.get(), nullptr);
    // The handler is looked up by the name a layout would use, so the test covers the binding as
    // well as the handler.
    eng::SEL_MenuHandler back = help->onResolveMenuItemSelector(help.get(), "pressedBackBtn:");
    ASSERT_NE(back, nullptr);
    (help.get()->*back)(nullptr);
    EXPECT_EQ(scene(), SCENE_ETC);
    EXPECT_FALSE(s_IsPopup());
}

} // namespace
