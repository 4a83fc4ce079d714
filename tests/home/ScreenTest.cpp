// The home screen's labels and notice line, the notice screen and popup, and the attendance card,
// on the virtual clock with the fixture login.
#include "HomeEnv.h"

#include "data/kvUserStatus.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvHomeLayer.h"
#include "world/kvAttendRewardLayer.h"
#include "world/kvAttendRewardMgr.h"
#include "world/kvNewNoticeLayer.h"
#include "world/kvNoticeLayer.h"
#include "world/kvNoticeMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/ScrollView.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A text that does not parse is reported with the text itself, but parse still returns whatever
// the reader left in v. EXPECT is needed here because a fatal ASSERT cannot be used in a function
// that returns a value.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, nullptr)) << text;
    return v;
}

// The member name must be one whose text the layer holds, as the result of getText is dereferenced
// without a null check.
std::string label(kvHomeLayer* home, const char* member) {
    return home->getText(member)->getString();
}

// A notice for today (1 March 2014) whose title is the given text.
void noticeToday(const std::string& title, const std::string& body = "Body") {
    // Title and body are pasted into the JSON as they are, so a quote or backslash in either would
    // break the record. A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(kvNoticeMgr::Instance()->ParseFromJson(
        parse(R"([{"ID": "1", "StartDay": "20140301", "Notice_Title": ")" + title + R"(", "Notice_Main": ")" +
              body + R"("}])")));
}

TEST(HomeScreen, LabelsOfTheFixturePlayer) {
    HomeEnv h;
    h.login();
    // The home tests set the flags after the login and before the home scene is entered; keep that
    // order when adding one.
    kvUserStatus::Instance()->homeFlags = 0xCF;
    h.enterHome();
    kvHomeLayer* home = h.home();
    ASSERT_NE(home, nullptr);
    // The four-character id gives group 1 here, although the notice screen shows "2 group" for the
    // same player. The two screens derive the group differently, so neither expectation can be
    // copied to the other.
    EXPECT_EQ(label(home, "TXT_USERID_GHM"), "1001(1 group)");
    EXPECT_EQ(label(home, "TXT_NICKNAME_SHM"), "Tester");
    EXPECT_EQ(label(home, "TXT_LIBRARY_SHM"), "19/50");
    EXPECT_EQ(label(home, "TXT_FPOINT_SHM"), "300/1000");
    EXPECT_EQ(home->getBackgroundParent()->getChildrenCount(), 1u);
    EXPECT_EQ(home->getCharacterParent()->getChildrenCount(), 1u);
    // Ten-character ids take their group from the tenth character.
    EXPECT_EQ(kvHomeLayer::userIdText("1000000003"), "1000000003(4 group)");
    // The tenth character is taken modulo 5, plus 1: 3 gives 3 + 1 = 4, and 9 gives 4 + 1 = 5.
    EXPECT_EQ(kvHomeLayer::userIdText("1000000009"), "1000000009(5 group)");
}

TEST(HomeScreen, ButtonsOpenTheirScreensAndTheDeploymentsPages) {
    HomeEnv h;
    h.login();
    kvUserStatus::Instance()->homeFlags = 0xCF;
    h.enterHome();
    h.harness.advance(0.2);
    // Emptying the list here leaves only the addresses opened by the two presses below, and the
    // comparison then also checks their order.
    h.env.activity.openedUrls.clear();
    h.home()->pressedTIPBtn(nullptr);
    h.home()->pressedYOUTUBEBtn(nullptr);
    EXPECT_EQ(h.env.activity.openedUrls, (std::vector<std::string>{"https://tips.example.test/orvanthe",
                                                                   "https://video.example.test/orvanthe"}));
    h.home()->pressedETCBtn(nullptr);
    // The scene change takes time on the virtual clock, so the scene is read only after 0.3 s have
    // been played.
    h.harness.advance(0.3);
    EXPECT_EQ(h.scene(), SCENE_ETC);
}

TEST(HomeScreen, NoticeLineCopiesAndWrap) {
    HomeEnv h;
    h.login();
    kvUserStatus::Instance()->homeFlags = 0xCF;
    // A title about 150 units wide in the notice font.
    std::string title = "N";
    // The title grows by one letter until its measured width reaches 150, so the test does not
    // depend on the exact width of a glyph.
    while (eng::TextLabel::create(title, "NotoSansCJKjp-DemiLight", 23)->getContentSize().width < 150)
        title += "N";
    // The notice has to be in the manager before the home scene is entered, since the row is
    // examined one step after the change.
    noticeToday(title);
    const float width = eng::TextLabel::create(title, "NotoSansCJKjp-DemiLight", 23)->getContentSize().width;
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, true);
    // A single step builds the scene without letting the row scroll. The last expectation of this
    // test treats the position read into start as the row's origin, which would be wrong after an
    // earlier tick.
    h.harness.step();
    kvHomeLayer* home = h.home();
    ASSERT_NE(home, nullptr);
    eng::Node* row = home->getNoticeRow();
    // Neighbouring copies start one title width plus a gap of 100 apart.
    const float period = width + 100;
    EXPECT_FLOAT_EQ(home->getNoticePeriod(), period);
    // Copies while x < 403, then one more.
    std::vector<float> xs;
    for (eng::Node* copy : row->getChildren())
        xs.push_back(copy->getPosition().x);
    // For a width of exactly 150 the period is 250: the loop stores 0 and 250 and stops at 500,
    // which is then added as the extra copy. The vectors are compared with exact float equality,
    // so the positions are summed step by step rather than multiplied.
    std::vector<float> expected;
    float x = 0;
    do {
        expected.push_back(x);
        x += period;
    } while (x < 403);
    expected.push_back(x);
    EXPECT_EQ(xs, expected);
    // The row moves 2 per tick and jumps back once it has moved more than a period.
    const float start = row->getPosition().x;
    // With a period of 250, ticks is 125. After 125 calls the row has moved 250, which is not yet
    // more than the period; call 126 brings it to 252. The jump therefore shows only in the call
    // after the loop, which goes back to the origin and moves 2 from there.
    const int ticks = static_cast<int>(period / 2);
    for (int i = 0; i < ticks + 1; ++i)
        home->updateNoticeLabel(0.1f);
    EXPECT_FLOAT_EQ(row->getPosition().x, start - 2 * (ticks + 1));
    home->updateNoticeLabel(0.1f);
    EXPECT_FLOAT_EQ(row->getPosition().x, start - 2);
}

TEST(HomeScreen, NoNoticeTodayLeavesTheRowEmptyAndTheMailboxReadCountsTheMails) {
    HomeEnv h;
    h.login();
    kvUserStatus::Instance()->homeFlags = 0xCF;
    // The manager is a singleton, so notices it already holds are dropped before the row is built.
    kvNoticeMgr::Instance()->Clear();
    h.enterHome();
    EXPECT_EQ(h.home()->getNoticeRow()->getChildrenCount(), 0u);
    // The row can be checked at once, but the mail count is read only after 0.3 s, when the answer
    // to the mailbox read has arrived.
    h.harness.advance(0.3);
    EXPECT_EQ(label(h.home(), "TXT_MAILNUM_SHM"), "11");
}

TEST(NoticeScreens, ScreenAndPopupShowTodaysNoticeFromTheTop) {
    HomeEnv h;
    h.login();
    std::string body;
    // Eighty sentences make the body taller than the view. With a short body there would be
    // nothing to scroll and the checks of the starting offset would prove little.
    for (int i = 0; i < 80; ++i)
        body += "A long line of the notice body " + std::to_string(i) + ". ";
    noticeToday("Long", body);
    h.goTo(SCENE_NOTICE);
    auto* screen = h.harness.findFirst<kvNoticeLayer>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitleText()->getString(), "Long");
    EXPECT_EQ(screen->getGroupText()->getString(), "2 group"); // 1001 mod 5 + 1
    eng::ScrollView* scroll = screen->getScrollView();
    EXPECT_GT(scroll->getContentSize().height, scroll->getViewSize().height);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y);
    // The view is scrolled away from the top on purpose, so that entering the scene again shows
    // whether the offset is set anew. The layer is looked up again afterwards because the old
    // pointer may belong to the scene that was left.
    scroll->setContentOffset(eng::Point(0, 0), false);
    h.goTo(SCENE_NOTICE);
    screen = h.harness.findFirst<kvNoticeLayer>();
    EXPECT_FLOAT_EQ(screen->getScrollView()->getContentOffset().y,
                    screen->getScrollView()->minContainerOffset().y);

    kvPopUpMgr::instance()->showPopUp(POPUP_NOTICE_OK);
    auto* popup = dynamic_cast<kvNewNoticeLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(h.popupTitle(), "Long");
    EXPECT_EQ(popup->getScrollView()->getTouchPriority(), kvCommonPopupLayer::kTouchPriority);
    // Number 79 is the last sentence, so finding it shows that the popup's label holds the body to
    // its end.
    EXPECT_NE(popup->getTextView()->getTextLabel()->getString().find("line of the notice body 79"),
              std::string::npos);
}

TEST(AttendanceCard, DaysClearedStampedAndKinds) {
    HomeEnv h;
    h.login();
    // The count is set before the popup opens; it decides which days are cleared and which one
    // gets the stamp.
    kvUserStatus::Instance()->setAttendDay(5);
    // 28 rewards: kind 2 on every day, with the kinds that matter on days 2, 3, 4 and 7.
    std::string list = "[";
    for (int d = 1; d <= 28; ++d) {
        std::string type = "2", value = "500";
        // For kind 5 the value is a card number with an optional level after the dot: "2.3" is
        // expected as Sun Sprite at Lv.3, and the plain "2" of day 3 as Lv.1.
        if (d == 2)
            type = "5", value = "2.3";
        if (d == 3)
            type = "5", value = "2";
        // The value of kind 6 names a file, and the card shows the rune's name, "Winter rune", in
        // its place.
        if (d == 4)
            type = "6", value = "ATTEND_RUNE_NAME.csv";
        if (d == 7)
            type = "9", value = "1";
        // Every field is written as a JSON string, numbers included, and the comma goes before
        // each record but the first.
        list += std::string(d > 1 ? "," : "") + R"({"idx": ")" + std::to_string(d) + R"(", "day": ")" +
                std::to_string(d) + R"(", "type": ")" + type + R"(", "value": ")" + value + R"("})";
    }
    ASSERT_TRUE(kvAttendRewardMgr::Instance()->ParseFromJson(parse(list + "]")));
    kvPopUpMgr::instance()->showPopUp(POPUP_ATTEND_REWARD);
    auto* card = dynamic_cast<kvAttendRewardLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(card, nullptr);
    for (int d = 1; d <= 28; ++d) {
        SCOPED_TRACE(d);
        const kvAttendRewardLayer::DayNodes& day = card->getDay(d);
        EXPECT_TRUE(day.group->isVisible());
        // The comparison is strict: with a count of 5, days 1 to 4 are cleared, while day 5 is the
        // one that receives the stamp.
        EXPECT_EQ(day.cleared->isVisible(), d < 5);
    }
    EXPECT_EQ(card->getDay(1).value->getString(), "x500");
    // The kinds array is zero-based, so the picture of kind 2 is at index 1.
    EXPECT_TRUE(card->getDay(1).kinds[1]->isVisible());
    EXPECT_FALSE(card->getDay(1).kinds[4]->isVisible());
    EXPECT_EQ(card->getDay(2).value->getString(), "Sun Sprite");
    EXPECT_EQ(dynamic_cast<eng::BitmapLabel*>(card->getDay(2).cardLevel)->getString(), "Lv.3");
    EXPECT_EQ(dynamic_cast<eng::BitmapLabel*>(card->getDay(3).cardLevel)->getString(), "Lv.1");
    EXPECT_EQ(card->getDay(4).value->getString(), "Winter rune");
    // Kind 9 is expected to show neither text nor picture, even though its record carries the
    // value "1".
    EXPECT_EQ(card->getDay(7).value->getString(), "");
    for (eng::Node* kind : card->getDay(7).kinds)
        EXPECT_FALSE(kind->isVisible());
    // Day 5 is stamped once "OPEN" has ended; the stamp's timeline is let go at its end.
    ASSERT_NE(card->getStamp(), nullptr);
    EXPECT_EQ(card->getStamp()->getParent(), card->getDay(5).group);
    EXPECT_FALSE(card->getStamp()->isVisible());
    h.harness.advance(0.55);
    EXPECT_TRUE(card->getStamp()->isVisible());
    EXPECT_TRUE(card->holdsStampTimeline());
    // This adds to the 0.55 s already played, so the timeline is found released 1.15 s after the
    // popup was opened.
    h.harness.advance(0.6);
    EXPECT_FALSE(card->holdsStampTimeline());
}

// These records have no "idx" field, and the table is still expected to parse.
TEST(AttendanceCard, NoCountAndGapsInTheTable) {
    HomeEnv h;
    h.login();
    kvUserStatus::Instance()->setAttendDay(0);
    // Six records for the days 1 to 5 and 10, the third twice: days up to six are visited.
    ASSERT_TRUE(kvAttendRewardMgr::Instance()->ParseFromJson(parse(R"([
        {"day": "1", "type": "1", "value": "1"}, {"day": "2", "type": "1", "value": "2"},
        {"day": "3", "type": "1", "value": "3"}, {"day": "3", "type": "2", "value": "33"},
        {"day": "4", "type": "1", "value": "4"}, {"day": "5", "type": "1", "value": "5"},
        {"day": "10", "type": "1", "value": "10"}])")));
    kvPopUpMgr::instance()->showPopUp(POPUP_ATTEND_REWARD);
    auto* card = dynamic_cast<kvAttendRewardLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(card, nullptr);
    // The two records for day 3 count as one, which leaves six distinct days and makes six the
    // last day visited. Day 6 has no record and stays hidden; day 10 has one but lies beyond the
    // visited range, so it stays hidden too.
    for (int d = 1; d <= 10; ++d)
        EXPECT_EQ(card->getDay(d).group->isVisible(), d <= 5) << d;
    // When a day is given twice the later record wins: "33" replaces "3".
    EXPECT_EQ(card->getDay(3).value->getString(), "x33");
    // With a count of 0 no day lies before the current one, so nothing is cleared and no stamp is
    // created.
    for (int d = 1; d <= 5; ++d)
        EXPECT_FALSE(card->getDay(d).cleared->isVisible()) << d;
    EXPECT_EQ(card->getStamp(), nullptr);
}

} // namespace
