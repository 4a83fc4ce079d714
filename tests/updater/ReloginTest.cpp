// The 04:00 game-day rule and its popup back to the title.
#include "data/kvCharStatus.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvReloginMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvTitleScene.h"

#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include "framework/FrameworkFixture.h"
#include "framework/kvDateTime.h"

#include <gtest/gtest.h>

namespace {

// Both ends of a case go through the same kvDateTime conversion, so the table below can state its
// times as readable text and compare them as time_t.
std::time_t at(const char* text) {
    return kvDateTime(std::string(text)).getTime();
}

// A login before 04:00 still belongs to the previous game day. A login at 03:30 is therefore
// outdated by 04:10 on the same date, while one at 05:00 holds until 03:59:59 the next morning.
// The New Year row breaks that pattern: 23:00 to 01:00 crosses no 04:00, yet it must count as a
// change.
TEST(GameDay, ChangesAtFourInTheMorning) {
    struct Case {
        const char *login, *now;
        bool changed;
    } cases[] = {
        {"2014-03-01 03:30:00", "2014-03-01 04:10:00", true},
        {"2014-03-01 03:30:00", "2014-03-01 03:59:59", false},
        {"2014-03-01 04:00:00", "2014-03-01 23:59:00", false},
        {"2014-03-01 05:00:00", "2014-03-02 03:00:00", false},
        {"2014-03-01 05:00:00", "2014-03-02 04:00:00", true},
        {"2014-03-01 03:00:00", "2014-03-02 03:00:00", true},
        {"2014-12-31 23:00:00", "2015-01-01 01:00:00", true}, // a new year always counts
        {"2014-03-01 10:00:00", "2014-03-03 09:00:00", true},
        {"2014-03-02 10:00:00", "2014-03-01 10:00:00", true}, // now before the login
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvPlayerStateLink::dayChangedBetween(at(c.login), at(c.now)), c.changed)
            << c.login << " -> " << c.now;
}

// Stands in for the object a popup calls back. The counter lets a test prove that a callback was
// not run.
class Owner : public eng::Ref {
public:
    void unrelated() { ++unrelatedCalls; }
    int unrelatedCalls = 0;
};

class Relogin : public ::testing::Test {
protected:
    // The clock starts at 04:10 and the stored login is 03:30 on the same date, so a relogin is
    // due before a test does anything. Tests that want the opposite move one of these two values.
    Relogin() : fixture(HarnessConfig{640, 1136, 320, "2014-03-01 04:10:00", "Asia/Tokyo"}) {
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::MemorySettingsBackend>());
        eng::Settings::getInstance()->setStringForKey("LAST_LOGIN_TIME", "2014-03-01 03:30:00");
        // Puts the replaceable bindings back to their defaults, so it has to come before the
        // isTutorial override below, which it would otherwise wipe out.
        kvPlayerStateLink::reset();
        // The player of an earlier test (a relogin's title signs in again) is not this one.
        kvUserStatus::DeleteInstance();
        kvPlayerStateLink::isTutorial = [] { return false; };
        fixture.harness.fitDesignBox();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
        fixture.harness.advance(0.5);
        owner->release(); // held by holder
    }
    // The bindings are static and would carry a lambda set by one test into the next.
    ~Relogin() override { kvPlayerStateLink::reset(); }
    kvCommonPopupLayer* popup() { return kvPopUpMgr::instance()->getCurrentPopup(); }
    void tapOk() {
        fixture.harness.advance(0.3);
        fixture.harness.tapNode(popup()->getYesButton());
    }

    FrameworkFixture fixture;
    // Declared before holder and mgr because both are initialised from it.
    Owner* owner = new Owner();
    eng::RefPtr<Owner> holder{owner};
    kvReloginMgr mgr{owner, nullptr};
};

TEST_F(Relogin, NewDayShowsPopupEightAndOkGoesToTheTitleWithTheReloginFlag) {
    ASSERT_TRUE(mgr.NeedRelogin());
    mgr.ShowReloginPopup();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getTitleLabel()->getString(), "A new day");
    EXPECT_EQ(popup()->getContentsLabel()->getString(), "The date has changed. Returning to the title.");
    EXPECT_EQ(popup()->getYesLabel()->getString(), "OK");
    tapOk();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_TITLE);
    // The scene type already reads as the title right after the tap. The extra half second lets
    // the change finish before the node tree is searched for the scene itself.
    fixture.harness.advance(0.5);
    auto* title = fixture.harness.findFirst<kvTitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isRelogin());
}

TEST_F(Relogin, SameGameDayOrTutorialAsksForNothing) {
    eng::Settings::getInstance()->setStringForKey("LAST_LOGIN_TIME", "2014-03-01 04:00:00");
    EXPECT_FALSE(mgr.NeedRelogin());
    eng::Settings::getInstance()->setStringForKey("LAST_LOGIN_TIME", "2014-03-01 03:30:00");
    // One minute short of 04:00, so the 03:30 login is still on its own game day.
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-03-01 03:59:00"));
    EXPECT_FALSE(mgr.NeedRelogin());
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-03-01 04:10:00"));
    // Clock and login now call for a relogin again, which leaves the tutorial as the sole reason
    // for the refusal. Switching it off in the next step must turn the answer to true.
    kvPlayerStateLink::isTutorial = [] { return true; };
    EXPECT_FALSE(mgr.NeedRelogin());
    kvPlayerStateLink::isTutorial = [] { return false; };
    EXPECT_TRUE(mgr.NeedRelogin());
    // The default binding reads the player state's own rule and hero.
    kvPlayerStateLink::reset();
    // Compared with the hero's own tutorial state instead of a fixed value, so the check holds
    // whichever state the default hero is in.
    EXPECT_EQ(mgr.NeedRelogin(), !kvUserStatus::Instance()->GetCurrentChar()->isTutorial());
}

TEST_F(Relogin, AnOpenPopupIsClosedFirst) {
    // This popup carries a callback to the owner. The relogin popup has to take its place without
    // running that callback, and the later tap on OK must not reach it either, so the count stays
    // at 0.
    s_ShowPopup("Buy?", "Shop", owner, eng_callfunc_selector(Owner::unrelated), nullptr);
    ASSERT_NE(popup(), nullptr);
    mgr.ShowReloginPopup();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getTitleLabel()->getString(), "A new day");
    tapOk();
    EXPECT_EQ(owner->unrelatedCalls, 0);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_TITLE);
}

} // namespace
