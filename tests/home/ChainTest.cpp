// The home screen's chain of popups on the virtual clock against the stand-in server: its order and
// done-bits across entries, the battle resume rows, the day rules and the mailbox read.
#include "HomeEnv.h"

#include "cards/kvCardFullPopupLayer.h"
#include "cards/kvFPointInfoLayer.h"
#include "data/SAreaInfoFile.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvHomeLayer.h"
#include "platform/kvJavaBridge.h"
#include "social/kvFriendListLayer.h"
#include "world/kvAttendRewardLayer.h"
#include "world/kvNewNoticeLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

eng::Settings* settings() {
    return eng::Settings::getInstance();
}

int flags() {
    return kvUserStatus::Instance()->homeFlags;
}

// A saved battle of stage 1102 whose record file is there (or not).
void saveBattle(bool withFile) {
    settings()->setIntegerForKey("SaveBattleStage", 1102);
    if (withFile) {
        getRecoverDirPath();
        std::ofstream(sAreaInfoFilePath(1102)) << "record";
    }
}

constexpr int kAllBits = 0x01 | 0x02 | 0x04 | 0x08 | 0x40 | 0x80;

TEST(HomeChain, RunsEachStepOnceAndEndsInTheMailTab) {
    HomeEnv h;
    h.login();
    EXPECT_EQ(flags(), 0);
    h.enterHome();
    // Banners (popup 18), closed by the player: the close callback goes on.
    ASSERT_TRUE(h.waitForPopup());
    auto* banner = dynamic_cast<kvWebviewPopupLayer*>(h.popup());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(flags(), 0x01 | 0x80); // a step's bit is set before it runs
    h.harness.advance(0.5);
    banner->pressedCloseBtn(nullptr);
    // Today's notice, then the friend points, then the attendance card, each after its OK.
    ASSERT_TRUE(h.waitForPopup());
    ASSERT_NE(dynamic_cast<kvNewNoticeLayer*>(h.popup()), nullptr);
    EXPECT_EQ(h.popupTitle(), "Welcome");
    h.tapYes();
    ASSERT_TRUE(h.waitForPopup());
    ASSERT_NE(dynamic_cast<kvFPointInfoLayer*>(h.popup()), nullptr);
    h.tapYes();
    ASSERT_TRUE(h.waitForPopup());
    ASSERT_NE(dynamic_cast<kvAttendRewardLayer*>(h.popup()), nullptr);
    h.tapYes();
    // New mail: popup 8 with its three texts; OK opens the mail tab.
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "New mail");
    EXPECT_EQ(h.popupContents(), "You have new mail in your mailbox.");
    EXPECT_EQ(h.popup()->getYesLabel()->getString(), "OK");
    EXPECT_TRUE(h.home()->getMailMark()->isVisible());
    EXPECT_EQ(flags(), kAllBits);
    kvFriendListLayer::InitTabType(0);
    h.tapYes();
    h.harness.advance(0.3);
    EXPECT_EQ(h.scene(), SCENE_FRIEND_LIST);
    EXPECT_EQ(kvFriendListLayer::getTabType(), 1);

    // Every later entry: the card-box and day tests and the mailbox read, no popup of the chain.
    h.enterHome();
    h.harness.advance(0.05);
    EXPECT_TRUE(isProgressShown());
    EXPECT_FALSE(h.home()->isTouchEnabled());
    h.harness.advance(0.15);
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(h.home()->isTouchEnabled());
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/message/list.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001");
    EXPECT_FALSE(s_IsPopup());

    // A full login clears the bits.
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    EXPECT_EQ(flags(), 0);
}

TEST(HomeChain, ResumeCheckRows) {
    const struct {
        const char* name;
        bool file;
        const char* answer; // continue-count answer; null: the shipped one; "stop": no server
        const char* title;
        const char* contents;
        bool cleared; // the saved battle is gone
        int bits;
    } rows[] = {
        {"no file", false, nullptr, "", "", true, 0x01 | 0x80},
        {"count", true, nullptr, "Unfinished battle", "Resume the battle you left?", false, 0x01},
        {"event over", true, R"({"ServerResult": "4", "ResponseData": ""})", "Event over",
         "The event of the battle you left has ended.", true, 0},
        {"other result", true, R"({"ServerResult": "2", "ResponseData": ""})", "Network error",
         "The connection was lost. Please start again.", false, 0},
        {"unreadable", true, R"({"ServerResult": "1", "ResponseData": {}})", "Network error",
         "The connection was lost. Please start again.", false, 0},
        {"no answer", true, "stop", "Network error", "The request failed. Try again?", false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HomeEnv h;
        std::map<std::string, std::string> answers;
        if (r.answer && std::string(r.answer) != "stop")
            answers["/battle/continue_count.php"] = r.answer;
        h.login(answers);
        saveBattle(r.file);
        if (r.answer && std::string(r.answer) == "stop")
            h.env.server.reset();
        h.enterHome();
        h.harness.advance(0.15);
        if (r.file) {
            EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/battle/continue_count.php");
            EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&CharacterID=2001");
        }
        if (*r.title) {
            ASSERT_TRUE(h.waitForPopup(0.5));
            EXPECT_EQ(h.popupTitle(), r.title);
            EXPECT_EQ(h.popupContents(), r.contents);
            EXPECT_FALSE(isProgressShown());
        } else {
            // No popup, no request: on to the banners.
            EXPECT_NE(kvNetworkSender::Instance()->getPath(), "/battle/continue_count.php");
            ASSERT_TRUE(h.waitForPopup(0.5));
            EXPECT_NE(dynamic_cast<kvWebviewPopupLayer*>(h.popup()), nullptr);
        }
        EXPECT_EQ(settings()->getIntegerForKey("SaveBattleStage", 0), r.cleared ? 0 : 1102);
        EXPECT_EQ(std::ifstream(sAreaInfoFilePath(1102)).good(), r.file && !r.cleared);
        EXPECT_EQ(flags(), r.bits);
    }
}

TEST(HomeChain, RetryRepeatsTheCheckAndTheEventEndStopsTheVisit) {
    HomeEnv h;
    h.login({{"/battle/continue_count.php", R"({"ServerResult": "4", "ResponseData": ""})"}});
    saveBattle(true);
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "Event over");
    EXPECT_FALSE(isProgressShown());
    h.tapYes();
    // Nothing more this visit.
    h.harness.advance(1.0);
    EXPECT_FALSE(s_IsPopup());
    EXPECT_EQ(flags(), 0);
    // The next entry finds no saved battle and goes on to the banners.
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_NE(dynamic_cast<kvWebviewPopupLayer*>(h.popup()), nullptr);
    EXPECT_EQ(flags(), 0x01 | 0x80);
}

TEST(HomeChain, ResumeNeedsElevenMebibytesAndCancelDeletesTheFiles) {
    HomeEnv h;
    h.login();
    saveBattle(true);
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "Unfinished battle");
    // One byte less than 11 MiB: the storage popup with its captions; yes tests again.
    h.env.activity.freeBytes = kvHomeLayer::kMinFreeStorage - 1;
    h.tapYes();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "Battle not saved");
    EXPECT_FALSE(isProgressShown());
    EXPECT_EQ(h.popup()->getYesLabel()->getString(), "Retry");
    EXPECT_EQ(h.popup()->getNoLabel()->getString(), "Play without saving");
    h.tapYes();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "Battle not saved");
    // No: both files gone, the key 0, on to the banners.
    h.tapNo();
    EXPECT_EQ(settings()->getIntegerForKey("SaveBattleStage", 0), 0);
    EXPECT_FALSE(std::ifstream(sAreaInfoFilePath(1102)).good());
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_NE(dynamic_cast<kvWebviewPopupLayer*>(h.popup()), nullptr);
}

TEST(HomeChain, BannerSkipLastsUntilMidnight) {
    // Skipped at 23:59 of the first: hidden at 09:00 that day, shown at 03:00 the next day.
    for (const char* start : {"2014-03-01 09:00:00", "2014-03-02 03:00:00"}) {
        SCOPED_TRACE(start);
        HarnessConfig config;
        config.startLocalTime = start;
        HomeEnv h(config);
        h.login();
        settings()->setStringForKey("webNoticeKey", std::to_string(localTime(2014, 3, 1, 23, 59)));
        kvUserStatus::Instance()->homeFlags = 0x01;
        h.enterHome();
        ASSERT_TRUE(h.waitForPopup());
        const bool banner = dynamic_cast<kvWebviewPopupLayer*>(h.popup()) != nullptr;
        EXPECT_EQ(banner, std::string(start).find("03-02") != std::string::npos);
    }
}

TEST(HomeChain, NoticeAndAttendanceOncePerGameDay) {
    HomeEnv h;
    h.login();
    kvUserStatus* user = kvUserStatus::Instance();
    // Seen at 05:00 today: neither shows, and the chain reaches the new mail.
    settings()->setStringForKey("LAST_NOTICE_VIEW_TIME", "2014-03-01 05:00:00");
    settings()->setStringForKey("LAST_ATTEND_REWARD_VIEW_TIME", "2014-03-01 05:00:00");
    user->homeFlags = 0x01 | 0x80 | 0x04;
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "New mail");
    kvPopUpMgr::instance()->cleanupPopup();

    // Seen before 04:00 today: a new game day; an attendance count of 29 saves the time without the card.
    settings()->setStringForKey("LAST_ATTEND_REWARD_VIEW_TIME", "2014-03-01 03:59:00");
    for (int count : {29, 28}) {
        SCOPED_TRACE(count);
        settings()->setStringForKey("LAST_ATTEND_REWARD_VIEW_TIME", "2014-03-01 03:59:00");
        user->setAttendDay(count);
        user->homeFlags = kAllBits & ~0x40 & ~0x08;
        h.enterHome();
        ASSERT_TRUE(h.waitForPopup());
        EXPECT_EQ(dynamic_cast<kvAttendRewardLayer*>(h.popup()) != nullptr, count == 28);
        EXPECT_EQ(settings()->getStringForKey("LAST_ATTEND_REWARD_VIEW_TIME").substr(0, 13), "2014-03-01 09");
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

// A record file that does not read: the key is dropped, the overlay hidden and touch back on, and
// the home screen stays as it is.
TEST(HomeChain, AnUnreadableRecordEndsTheResumeOnTheHomeScreen) {
    HomeEnv h;
    h.login();
    saveBattle(true);
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "Unfinished battle");
    h.env.activity.freeBytes = kvHomeLayer::kMinFreeStorage;
    h.tapYes();
    EXPECT_TRUE(isProgressShown());
    EXPECT_FALSE(h.home()->isTouchEnabled());
    h.harness.advance(0.15);
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(h.home()->isTouchEnabled());
    EXPECT_EQ(settings()->getIntegerForKey("SaveBattleStage", -1), 0);
    h.harness.advance(1.0);
    EXPECT_EQ(h.scene(), SCENE_HOME);
    EXPECT_FALSE(s_IsPopup());
}

TEST(HomeChain, FullCardBoxAndMailboxFailures) {
    HomeEnv h;
    h.login();
    kvUserStatus* user = kvUserStatus::Instance();
    user->homeFlags = kAllBits;
    // The 19 owned cards fill 19 slots without popup 5.
    user->setCardSlot(19);
    h.enterHome();
    h.harness.advance(0.2);
    EXPECT_EQ(dynamic_cast<kvCardFullPopupLayer*>(h.popup()), nullptr);
    kvPopUpMgr::instance()->cleanupPopup();
    // More cards than slots (19 in 18): popup 5, and the mailbox is read right after.
    user->setCardSlot(18);
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup(0.2));
    EXPECT_NE(dynamic_cast<kvCardFullPopupLayer*>(h.popup()), nullptr);
    EXPECT_TRUE(isProgressShown());
    h.harness.advance(0.15);
    EXPECT_FALSE(isProgressShown());
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/message/list.php");
    kvPopUpMgr::instance()->cleanupPopup();
    user->setCardSlot(50);

    // No answer: yes/no, whose yes reads again and whose no leaves the screen as it is.
    h.env.server.reset();
    h.enterHome();
    h.harness.advance(0.15);
    ASSERT_TRUE(s_IsPopup());
    EXPECT_EQ(h.popupContents(), "The request failed. Try again?");
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(h.home()->isTouchEnabled());
    h.tapYes();
    EXPECT_TRUE(isProgressShown());
    h.harness.advance(0.15);
    ASSERT_TRUE(s_IsPopup());
    h.tapNo();
    EXPECT_EQ(h.scene(), SCENE_HOME);
    EXPECT_FALSE(s_IsPopup());
}

} // namespace

namespace {

TEST(HomeChain, ConfirmedResumeRestoresTheStageAndGoesToTheStoryUpdate) {
    HomeEnv h;
    h.login();
    kvUserStatus* user = kvUserStatus::Instance();
    // A battle of stage 1102 started earlier and left: its record and the key are on the device.
    ASSERT_TRUE(user->setCurrentSAreaInfo("1001", "2001", 1102));
    ASSERT_EQ(settings()->getIntegerForKey("SaveBattleStage", 0), 1102);
    user->selectSArea = 0;
    kvStaticSAreaDB::Instance()->setBAreaIdx(0);
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    EXPECT_EQ(h.popupTitle(), "Unfinished battle");
    h.env.activity.freeBytes = kvHomeLayer::kMinFreeStorage; // exactly 11 MiB is enough
    h.tapYes();
    EXPECT_TRUE(isProgressShown());
    h.harness.advance(0.15);
    EXPECT_FALSE(isProgressShown());
    EXPECT_EQ(user->selectSArea, 1102);
    EXPECT_EQ(kvStaticSAreaDB::Instance()->getBAreaIdx(),
              std::atoi(kvSqlite3Mgr::sharedInstance()
                            ->getTableDataByTableNameAndIndex("QuestData_SAreaData", 1102, "Area")
                            .c_str()));
    // The marks as a stage-list row passes them on: cleared and not new, new, cleared.
    EXPECT_EQ(user->skipStory, user->isCleared && !user->isFirstPlay);
    h.harness.advance(0.6);
    EXPECT_EQ(h.scene(), SCENE_STORY_UPDATE);
}

} // namespace

namespace {
struct Question : eng::Ref {
    int yes = 0;
    void confirm() { ++yes; }
};
} // namespace

// A step that finds another popup open (a relogin question, an error) leaves its texts and its OK
// alone, so that OK still does what that popup asks.
TEST(HomeChain, AStepLeavesAnOpenPopupAlone) {
    HomeEnv h;
    h.login();
    h.enterHome();
    ASSERT_TRUE(h.waitForPopup());
    eng::RefPtr<Question> question(new Question());
    question->release();
    s_ShowPopup("Please sign in again.", "Signed out", question.get(),
                eng_callfunc_selector(Question::confirm), nullptr);
    h.home()->CheckGetFriendPoint(0);
    h.home()->CheckNewMail(0);
    EXPECT_EQ(h.popupTitle(), "Signed out");
    EXPECT_EQ(h.popupContents(), "Please sign in again.");
    h.tapYes();
    EXPECT_EQ(question->yes, 1);
    h.harness.advance(0.3);
    EXPECT_NE(h.scene(), SCENE_FRIEND_LIST);
}
