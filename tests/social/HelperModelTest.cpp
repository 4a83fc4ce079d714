#include "SocialEnv.h"

#include "data/kvNetworkSender.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDateTime.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/node/Layer.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

kvUserHelperMgr* helpers() {
    return kvUserHelperMgr::Instance();
}

std::string text(std::time_t t) {
    return kvDateTime(t).c_str();
}

std::vector<std::string> ids(const std::vector<GAME_USER_INFO*>& list) {
    std::vector<std::string> out;
    for (const GAME_USER_INFO* r : list)
        out.push_back(r->uniqueId);
    return out;
}

// A helper-list answer of the given stranger ids.
std::string helperAnswer(const std::vector<std::string>& list) {
    std::string rows;
    for (const std::string& id : list)
        rows +=
            R"(,[")" + id +
            R"(","H","5","1","1","1","10","10","10","2026-12-27 08:00:00","0","0","0000-00-00 00:00:00"])";
    return R"({"ServerResult": "1", "ResponseData": [")" + std::to_string(list.size()) + "\"" + rows + "]}";
}

class Target : public eng::Ref {
public:
    Target() { autorelease(); }
    void ready() { ++calls; }
    int calls = 0;
};

} // namespace

// Used helpers are kept by the UTC day; a stranger counts as used on the same local day.
TEST(HelperModel, UsedTimesByUtcDayStrangersByLocalDay) {
    SocialEnv s("2026-12-28 08:00:00"); // 23:00 UTC of the 27th
    const std::time_t now = eng::Clock::wallSeconds();
    helpers()->addUsedHelper("yesterday", now - 86400);
    helpers()->addUsedHelper("local27", SocialEnv::local("2026-12-27 10:00:00")); // 01:00 UTC of the 27th
    helpers()->addUsedHelper("today", SocialEnv::local("2026-12-28 07:00:00"));
    helpers()->addUsedHelper("utc26", SocialEnv::local("2026-12-27 08:59:59")); // the 26th in UTC
    EXPECT_EQ(helpers()->usedHelpers().size(), 2u);
    EXPECT_EQ(helpers()->usedHelpers().count("local27"), 1u);
    EXPECT_EQ(helpers()->usedHelpers().count("today"), 1u);
    helpers()->notifyUseHelper("battle");
    EXPECT_EQ(helpers()->usedHelpers().at("battle"), now);

    // Of five strangers three were used: "today" and "battle" on this local day, "local27" on the
    // day before. Both acceptable ones come in list order; no draw is needed.
    setStrangers({"today", "s1", "local27", "battle", "s2"});
    helpers()->notifyUseHelper("s1");
    ::srand48(1);
    EXPECT_EQ(ids(helpers()->getUsableHelperList()), (std::vector<std::string>{"local27", "s2"}));
    EXPECT_EQ(helpers()->getHelperAt(0)->helperState, 1u);
    EXPECT_EQ(helpers()->getHelperAt(2)->helperState, 4u);
}

// Friends in friend-list order by their judgement, then three strangers in the order drawn.
TEST(HelperModel, UsableListOfFriendsThenThreeDrawnStrangers) {
    SocialEnv s("2026-12-27 12:00:00");
    const std::time_t now = eng::Clock::wallSeconds();
    addFriend("used-not-since", text(now - 3 * 3600));
    addFriend("never-used", text(now - 3600));
    addFriend("used-logged-in", text(now - 3600));
    addFriend("zero-date", "0000-00-00 00:00:00");
    addFriend("window-closed", text(now - 7 * 3600));
    helpers()->addUsedHelper("used-not-since", now - 2 * 3600);
    helpers()->addUsedHelper("used-logged-in", now - 2 * 3600);

    setStrangers({"a", "b"});
    EXPECT_EQ(ids(helpers()->getUsableHelperList()),
              (std::vector<std::string>{"never-used", "used-logged-in"}));
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    const std::uint32_t states[] = {0, 3, 2, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(friends->getFriendAt(i)->helperState, states[i]) << friends->getFriendAt(i)->uniqueId;

    const std::vector<std::string> strangers = {"a", "b", "c", "d", "e"};
    setStrangers(strangers);
    // The positions the seeded generator gives, repeats skipped.
    ::srand48(42);
    std::vector<std::string> expected = {"never-used", "used-logged-in"};
    std::vector<bool> seen(5, false);
    while (expected.size() < 5) {
        const long pos = ::lrand48() % 5;
        if (!seen[pos])
            expected.push_back(strangers[pos]);
        seen[pos] = true;
    }
    ::srand48(42);
    EXPECT_EQ(ids(helpers()->getUsableHelperList()), expected);
}

// 3 h 10 min after the login 5 h 50 min are left; 5 levels above the hero take an hour each.
TEST(HelperModel, HelpWindow) {
    SocialEnv s;
    s.loginToServer(); // hero level 5
    const std::time_t now = eng::Clock::wallSeconds();
    const int ago = 3 * 3600 + 10 * 60;
    struct Case {
        std::string lastLogin;
        int level;
        int remain;
    };
    const Case cases[] = {
        {text(now - ago), 4, 5 * 3600 + 50 * 60},              // p = 0
        {text(now - ago), 5, 5 * 3600 + 50 * 60},              // p = 0
        {text(now - ago), 15, 3 * 3600 + 50 * 60},             // p = 2
        {text(now - ago), 80, 5 * 3600 + 50 * 60 - 11 * 3600}, // p = 15, held at 11
        {text(now - 6 * 3600), 5, 0},                          // closes 6 h after the login
        {"0000-00-00 00:00:00", 5, -1},                        // negative
        {text(now + 86400), 5, 0},                             // a day ahead
        {text(now + 86400 + 7200), 5, 0},
    };
    for (const Case& c : cases) {
        GAME_USER_INFO r;
        r.lastLogin = c.lastLogin;
        r.rank = c.level;
        const int remain = helpers()->getRemainUsableTime(r);
        if (c.remain < 0) {
            EXPECT_LT(remain, 0) << c.lastLogin;
        } else {
            EXPECT_EQ(remain, c.remain) << c.lastLogin << " level " << c.level;
        }
    }
}

TEST(HelperModel, ChosenHelperIsTheModelsOwnCopy) {
    SocialEnv s("2026-12-27 12:00:00");
    GAME_USER_INFO first;
    first.uniqueId = "1";
    GAME_USER_INFO second;
    second.uniqueId = "2";
    helpers()->setHelper(&first, true);
    GAME_USER_INFO* copy = helpers()->getHelper();
    EXPECT_NE(copy, &first);
    helpers()->setHelper(&second, true); // the first copy goes (ASan reports a leak otherwise)
    EXPECT_EQ(helpers()->getHelper()->uniqueId, "2");
    helpers()->setHelper(helpers()->getHelper(), true); // its own copy handed back
    EXPECT_EQ(helpers()->getHelper()->uniqueId, "2");

    // A friend chosen in the picker survives a login that rebuilds the friend list.
    addFriend("f", "0000-00-00 00:00:00");
    helpers()->setHelper(kvUserFriendsMgr::Instance()->getFriendAt(0), true);
    kvUserFriendsMgr::Instance()->Init();
    ASSERT_NE(helpers()->getHelper(), nullptr);
    EXPECT_EQ(helpers()->getHelper()->uniqueId, "f");
    // A helper-list answer clears it; the used times stay.
    helpers()->notifyUseHelper("f");
    setStrangers({"a"});
    EXPECT_EQ(helpers()->getHelper(), nullptr);
    EXPECT_EQ(helpers()->usedHelpers().size(), 1u);
}

// The strangers are fetched again when never fetched, 40 minutes old or fewer than three unused.
TEST(HelperModel, RefreshRule) {
    SocialEnv s("2026-12-27 12:00:00");
    s.env.startCanned();
    s.env.answer("/friend/helperlist.php", helperAnswer({"a", "b", "c", "d", "e"}));
    eng::RefPtr<eng::Layer> layer(eng::Layer::create());
    layer->setTouchEnabled(true);
    eng::RefPtr<Target> target(new Target());
    auto update = [&] {
        helpers()->updateHelperList(layer.get(), target.get(), eng_callfunc_selector(Target::ready));
    };

    update(); // never fetched
    EXPECT_EQ(target->calls, 0);
    EXPECT_FALSE(layer->isTouchEnabled());
    s.harness.advance(0.1);
    EXPECT_EQ(target->calls, 0);
    s.harness.advance(0.15);
    EXPECT_EQ(target->calls, 1);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/friend/helperlist.php");
    EXPECT_EQ(helpers()->getHelperCount(), 5);

    struct Step {
        double minutesLater;
        int used; // strangers used meanwhile
        bool atOnce;
    };
    // Minutes count from the last refresh: 10, 39, 40 (a refresh), then 1 with two and three used.
    const Step steps[] = {{10, 0, true}, {29, 0, true}, {1, 0, false}, {1, 2, true}, {1, 1, false}};
    int used = 0;
    for (const Step& step : steps) {
        s.harness.advance(step.minutesLater * 60 - 0.25);
        for (int i = 0; i < step.used; ++i)
            helpers()->notifyUseHelper(helpers()->getHelperAt(used++)->uniqueId);
        const int before = target->calls;
        update();
        EXPECT_EQ(target->calls - before, step.atOnce ? 1 : 0) << step.minutesLater;
        s.harness.advance(0.25);
        EXPECT_EQ(target->calls - before, 1) << step.minutesLater;
    }
}

// A failed refresh keeps the strangers and the layer's touches off; yes asks again, no goes home.
TEST(HelperModel, FailedRefreshAsksAgain) {
    SocialEnv s("2026-12-27 12:00:00");
    s.env.startCanned();
    setStrangers({"old1", "old2", "old3"});
    eng::RefPtr<eng::Layer> layer(eng::Layer::create());
    eng::RefPtr<Target> target(new Target());
    struct Case {
        const char* answer; // null: the server is gone
        const char* contents;
    };
    const Case cases[] = {
        {R"({"ServerResult": "3", "ResponseData": ""})", "The connection was lost. Please start again."},
        {"not an answer", "The connection was lost. Please start again."}, // 32
        {nullptr, "The request failed. Try again?"},                       // 33
    };
    helpers()->updateHelperList(layer.get(), target.get(), eng_callfunc_selector(Target::ready));
    for (const Case& c : cases) {
        if (c.answer)
            s.env.answer("/friend/helperlist.php", c.answer);
        else
            s.env.canned.reset();
        if (&c != cases)
            s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
        s.harness.advance(0.3);
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        ASSERT_NE(popup, nullptr) << c.contents;
        EXPECT_EQ(popup->getContentsLabel()->getString(), c.contents);
        EXPECT_EQ(popup->getTitleLabel()->getString(), "Network error");
        EXPECT_EQ(target->calls, 0);
        EXPECT_FALSE(layer->isTouchEnabled());
        EXPECT_EQ(helpers()->getHelperCount(), 3);
        s.harness.advance(0.3);
    }
    s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getNoButton());
    s.harness.advance(0.5);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_HOME);
    EXPECT_FALSE(helpers()->isRefreshing());
    // The music stopped on leaving; the home screen starts its own theme.
    EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3");
}

// The first login empties the strangers and the chosen helper; the used times stay, and later
// logins leave everything as it is.
TEST(HelperModel, InitOnlyAtTheFirstLogin) {
    SocialEnv s("2026-12-27 12:00:00");
    helpers()->notifyUseHelper("u");
    setStrangers({"a", "b"});
    GAME_USER_INFO chosen;
    helpers()->setHelper(&chosen, true);
    helpers()->Init();
    EXPECT_TRUE(helpers()->isReady());
    EXPECT_EQ(helpers()->getHelperCount(), 0);
    EXPECT_EQ(helpers()->getHelper(), nullptr);
    EXPECT_EQ(helpers()->usedHelpers().size(), 1u);
    setStrangers({"c"});
    helpers()->setHelper(&chosen, true);
    helpers()->Init();
    EXPECT_EQ(helpers()->getHelperCount(), 1);
    EXPECT_NE(helpers()->getHelper(), nullptr);
}
