/*
 * Checks the helper picker inside the move-area scene: which friends and strangers it lists, how
 * each row looks, and what a press or a new order leaves behind. The fixture fills the friend and
 * helper managers first and enters the scene afterwards, so the picker finds its data ready.
 * Friends are judged by last login and last use, while three strangers are drawn at random, so
 * tests seed the generator where the draw matters. Nothing here logs in to a server; the records
 * are put in directly.
 */
#include "SocialEnv.h"

#include "framework/kvDateTime.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Ids begin with f for friends and s for strangers, and the tests tell the two apart by that
// letter alone.
class HelperPicker : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Settings::getInstance()->setIntegerForKey("friendSort", 1);
        const std::time_t now = eng::Clock::wallSeconds();
        // Three friends for three outcomes. A login 7 hours ago is past the 6-hour help window, so
        // f-closed is not listed. f-new was never used. f-again was used 2 hours ago but logged in
        // 1 hour ago, after that use, and so is offered again.
        addFriend("f-closed", kvDateTime(now - 7 * 3600).c_str());
        addFriend("f-new", kvDateTime(now - 3600).c_str());
        addFriend("f-again", kvDateTime(now - 3600).c_str());
        kvUserHelperMgr::Instance()->addUsedHelper("f-again", now - 2 * 3600);
        // Five unused strangers for three places, so that a draw has something to choose from.
        setStrangers({"s1", "s2", "s3", "s4", "s5"});
        kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
        s.harness.advance(0.5);
        ASSERT_NE(picker(), nullptr);
    }
    kvFriendSelectLayer* picker() { return kvFriendSelectLayer::getFriendSelectLayer(); }
    std::vector<kvFriendSelectBtn*> rows() {
        std::vector<kvFriendSelectBtn*> out;
        for (eng::Node* n : picker()->getRows())
            if (auto* row = dynamic_cast<kvFriendSelectBtn*>(n))
                out.push_back(row);
        return out;
    }
    // A set, so that two draws compare equal whatever order the rows are in.
    std::set<std::string> strangers() {
        std::set<std::string> out;
        for (kvFriendSelectBtn* r : rows())
            if (r->getRecord()->uniqueId[0] == 's')
                out.insert(r->getRecord()->uniqueId);
        return out;
    }

    SocialEnv s{"2026-12-27 12:00:00"};
};

} // namespace

TEST_F(HelperPicker, RowsByState) {
    ::srand48(5);
    // Entering the scene has already filled the rows once. The reload draws again, this time from
    // the seed just set.
    picker()->reloadData();
    const std::vector<kvFriendSelectBtn*> shown = rows();
    // Two usable friends and three drawn strangers; f-closed is missing.
    ASSERT_EQ(shown.size(), 5u);
    struct Expected {
        const char* relation;
        const char* points;
        bool group;
    };
    for (kvFriendSelectBtn* row : shown) {
        const GAME_USER_INFO& r = *row->getRecord();
        const bool stranger = r.uniqueId[0] == 's';
        // Only the friend already used, f-again, has the point group hidden, though its label
        // still reads +10.
        const Expected e = stranger ? Expected{"Player", "+5", true}
                                    : (r.uniqueId == "f-new" ? Expected{"Friend", "+10", true}
                                                             : Expected{"Friend", "+10", false});
        EXPECT_EQ(row->getRelationLabel()->getString(), e.relation) << r.uniqueId;
        EXPECT_EQ(row->getPointLabel()->getString(), e.points) << r.uniqueId;
        EXPECT_EQ(row->getPointGroup()->isVisible(), e.group) << r.uniqueId;
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the time that follows it open.
        EXPECT_EQ(row->getTimeLabel()->getString().rfind(stranger ? "Last play" : "Helper ready in", 0), 0u)
            << r.uniqueId << ": " << row->getTimeLabel()->getString();
    }
    // f-new was added before f-again, so this sequence comes from the sort and not from the friend
    // list.
    EXPECT_EQ(shown[0]->getRecord()->uniqueId, "f-again"); // order 1: by id text
    EXPECT_EQ(shown[1]->getRecord()->uniqueId, "f-new");
}

// A new order keeps the strangers drawn; only a reload draws again.
TEST_F(HelperPicker, ResortKeepsTheDrawReloadDrawsAgain) {
    ::srand48(5);
    picker()->reloadData();
    const std::set<std::string> drawn = strangers();
    // Three different ids also show that no stranger was drawn twice.
    ASSERT_EQ(drawn.size(), 3u);
    for (int order : {3, 8, 9, 2}) {
        picker()->setSortType(order);
        EXPECT_EQ(strangers(), drawn) << order;
    }
    // The loop ended on order 2, so one step gives 3.
    picker()->setNextSortType();
    EXPECT_EQ(picker()->getSortMethod(), 3);
    std::set<std::set<std::string>> draws;
    for (long seed = 1; seed <= 6; ++seed) {
        ::srand48(seed);
        picker()->reloadData();
        draws.insert(strangers());
    }
    // Three of five strangers make ten possible sets, and different seeds may hit the same one.
    // Two distinct sets among the six draws are enough.
    EXPECT_GT(draws.size(), 1u);
}

TEST_F(HelperPicker, PressChoosesACopyAndTheIconOnlyShowsTheCard) {
    picker()->reloadData();
    kvFriendSelectBtn* row = rows().back();
    const GAME_USER_INFO* record = row->getRecord();
    // The icon opens a popup and must leave the choice empty; only the press on the row itself
    // chooses.
    row->pressedShowHelperDetailBtn(nullptr);
    EXPECT_TRUE(s_IsPopup());
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelper(), nullptr);
    kvPopUpMgr::instance()->cleanupPopup();

    row->pressedFriendBtn(nullptr);
    const GAME_USER_INFO* chosen = kvUserHelperMgr::Instance()->getHelper();
    ASSERT_NE(chosen, nullptr);
    // A different address with the same id: the manager holds its own copy, which does not depend
    // on the row's record.
    EXPECT_NE(chosen, record);
    EXPECT_EQ(chosen->uniqueId, record->uniqueId);
    auto* quest = dynamic_cast<kvMoveAreaLayer*>(picker()->getParent());
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->finalDeckRefreshes(), 2);
    EXPECT_STREQ(quest->getAnimationManager()->getRunningSequenceName(), "FINAL_OPEN");
    // The friend list rebuilt by a login leaves the chosen helper whole.
    kvUserFriendsMgr::Instance()->Init();
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelper()->uniqueId, chosen->uniqueId);
}

// The order chosen in the picker is the one the friend screen starts with.
TEST_F(HelperPicker, OrderIsShared) {
    picker()->setSortType(7);
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
    s.harness.advance(0.5);
    EXPECT_EQ(kvFriendSelectLayer::getFriendSelectLayer(), nullptr);
    // The fixture stored 1, so 7 can only come from the picker. It is read once the picker is
    // gone, when the order must have been saved.
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("friendSort"), 7);
}
