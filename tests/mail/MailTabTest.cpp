/*
 * Drives the mail tab from the row to the server and back. A test builds a MailEnv, finds a row by
 * message id, and either presses one of its buttons or opens the detail popup directly; the result
 * is read from the last request, the message box, the friend list, the player's values and the
 * popup that is up. These are shared singletons, so values are taken before an action and compared
 * afterwards. Requests and animations need time to pass, hence the advance after a press. The
 * MailTabErrors tests swap in refusing answers or drop the server.
 */
#include "MailEnv.h"

#include "battle/kvRuneLayer.h"
#include "data/USER_INFO.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/kvFriendListLayer.h"
#include "social/kvMailBtn.h"
#include "social/kvMailDetailPopupLayer.h"
#include "social/kvMailLayer.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserMessagesMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Answers = std::map<std::string, std::string>;

// Looks a text up by its key in the game's own table, so that the expectations follow the table
// and not a copied wording.
std::string L(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Asked anew on each use, because a press or an answer can put up another popup than the one seen
// before.
kvCommonPopupLayer* popup() {
    return kvPopUpMgr::instance()->getCurrentPopup();
}

// No popup, or one without this label, reads as an empty text, so a comparison with a real text
// fails instead of crashing the run.
std::string contents() {
    return popup() && popup()->getContentsLabel() ? popup()->getContentsLabel()->getString() : "";
}

std::string title() {
    return popup() && popup()->getTitleLabel() ? popup()->getTitleLabel()->getString() : "";
}

USER_INFO user() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info;
}

// Gives the ids of the whole message box, in its order, where rows() gives only the page being
// shown.
std::vector<int> ids() {
    std::vector<int> out;
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    for (int i = 0; i < box->getMessageCount(); ++i)
        out.push_back(box->getMessageAt(i)->messageId);
    return out;
}

// The image file a sprite shows, without its folder.
std::string image(const eng::Sprite* sprite) {
    const std::string key = sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole key is
    // returned; an empty key stays empty.
    return key.substr(key.find_last_of('/') + 1);
}

// Asks the message box, not the table, so a mail on another page counts as present.
bool has(int id) {
    return kvUserMessagesMgr::Instance()->getMessage(id) != nullptr;
}

} // namespace

TEST(MailTab, RowsByKindAndPagesOfTen) {
    MailEnv m;
    // The review mail (kind 4) is left out while the guest-login function is off.
    EXPECT_EQ(kvUserMessagesMgr::Instance()->getMessageCount(), 11);
    EXPECT_FALSE(has(9112));
    // Unread over total: of the eleven mails, 9103 and 9107 arrive with their read flag set, which
    // leaves 9 unread.
    EXPECT_EQ(kvFriendListLayer::currentInstance()->getMailCountLabel()->getString(), "(9/11)");
    ASSERT_EQ(m.rows().size(), 10u);
    struct Case {
        int id;
        const char* name;
        const char* time;
        const char* message;
        const char* rank;
        bool infoShown;
        const char* info;
        bool systemIcon;
        bool newMark;
    };
    // Friend requests (kind 1) show the sender's rank, a leader level and a request line in place
    // of the date. 9102 has card 1 at level 30 and reads Lv.MAX, 9104 has level 12 and reads
    // Lv.12, and 9103 has card index 0, so its info label is shown but empty.
    const Case cases[] = {
        {9101, "Welcome", "2026-12-27 08:30:00", "A gift for starting", "", false, "", true, true},
        {9102, "Aria", "wants to be your friend", "", "Rank 14", true, "Lv.MAX", false, true},
        {9103, "Aria", "wants to be your friend", "", "Rank 14", true, "", false, false},
        {9104, "Bram", "wants to be your friend", "", "Rank 9", true, "Lv.12", false, true},
        {9106, "Winter summon", "2026-12-27 07:20:00", "Open the rune", "", false, "", true, true},
        {9107, "Gold", "2026-12-27 07:10:00", "Some gold", "", false, "", true, false},
        {9108, "Points", "2026-12-27 07:00:00", "Friend points", "", false, "", true, true},
    };
    for (const Case& c : cases) {
        kvMailBtn* row = m.rowOf(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->getNameLabel()->getString(), c.name) << c.id;
        EXPECT_EQ(row->getTimeLabel()->getString(), c.time) << c.id;
        EXPECT_EQ(row->getMessageLabel()->getString(), c.message) << c.id;
        EXPECT_EQ(row->getRankLabel()->getString(), c.rank) << c.id;
        EXPECT_EQ(row->getInfoLabel()->isVisible(), c.infoShown) << c.id;
        EXPECT_EQ(row->getInfoLabel()->getString(), c.info) << c.id;
        // Shown on the requests, even on 9103 that has no leader card, and hidden wherever the
        // system icon is used.
        EXPECT_EQ(row->getAttributeIcon()->isVisible(), !c.systemIcon) << c.id;
        EXPECT_EQ(image(row->getIcon()) == "SYSTEM_MAIL_ICON.png", c.systemIcon) << c.id;
        EXPECT_EQ(row->getNewMark()->isVisible(), c.newMark) << c.id;
    }
    // A request with a leader card shows its icon; one without keeps the layout's.
    EXPECT_EQ(image(m.rowOf(9102)->getIcon()), "icon_0001.png");
    EXPECT_EQ(image(m.rowOf(9103)->getIcon()), "CM_CARD_ICON.png");

    m.table()->gotoNextPage(nullptr);
    m.s.harness.advance(0.3);
    ASSERT_EQ(m.rows().size(), 1u);
    kvMailBtn* letter = m.rowOf(9111);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getMessageLabel()->getString(), "A plain letter");
    // Kind 7 leaves the name label empty although the mail carries the name "Letter".
    EXPECT_EQ(letter->getNameLabel()->getString(), "");
}

// Keeps three steps apart: viewing marks the mail as read, receiving credits the gift, and the OK
// of the result popup removes the mail.
TEST(MailTab, ViewThenReceiveVozRemovesTheMailAtOk) {
    MailEnv m;
    const int vozBefore = user().voz;
    m.view(9101);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/message/read.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&MessageID=9101");
    auto* detail = dynamic_cast<kvMailDetailPopupLayer*>(popup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(title(), "Welcome");
    EXPECT_EQ(detail->getGiftLabel()->getString(), "Voz 10");
    EXPECT_TRUE(detail->getGroup("GROUP_VOZ")->isVisible());
    EXPECT_TRUE(detail->getGroup("GROUP_BTN_REWARD")->isVisible());
    ASSERT_NE(detail->getTextView(), nullptr);
    EXPECT_EQ(detail->getTextView()->getTextLabel()->getString(), "A gift for starting");
    EXPECT_FALSE(m.rowOf(9101)->getNewMark()->isVisible());
    EXPECT_EQ(kvUserMessagesMgr::Instance()->getMessage(9101)->readFlag, 1);
    EXPECT_EQ(kvFriendListLayer::currentInstance()->getMailCountLabel()->getString(), "(8/11)");

    detail->pressedSubBtn(nullptr);
    m.s.harness.advance(0.3);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/message/read_and_receive.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&MessageID=9101");
    EXPECT_EQ(user().voz, vozBefore + 10);
    EXPECT_EQ(title(), L("LAB_REWARD_SUCCESS_TITLE"));
    EXPECT_EQ(contents(), L("LAB_REWARD_SUCCESS"));
    EXPECT_TRUE(has(9101)); // until the OK
    m.s.harness.tapNode(popup()->getYesButton());
    m.s.harness.advance(0.3);
    EXPECT_FALSE(has(9101));
    EXPECT_EQ(kvUserMessagesMgr::Instance()->getMessageCount(), 10);
    // Ten mails are left, so 9111 moves up and the first page is full again.
    EXPECT_EQ(m.rows().size(), 10u);
    // Checked a second time so that the OK is known not to credit the gift again.
    EXPECT_EQ(user().voz, vozBefore + 10);
}

// Opens the detail through ViewMailDetail, which does without the read request, and checks the
// complete list of groups: one that is not named in shown must be hidden.
TEST(MailTab, GiftTextsAndGroupsByGiftKind) {
    MailEnv m;
    struct Case {
        int id;
        const char* gift;
        std::vector<const char*> shown;
    };
    const char* const groups[] = {"GROUP_VOZ",      "GROUP_GOLD",      "GROUP_FPOINT",  "GROUP_CARD",
                                  "GROUP_SUMMON",   "GROUP_SLOT",      "GROUP_STAMINA", "GROUP_BTN_REWARD",
                                  "GROUP_BTN_CARD", "GROUP_BTN_REVIEW"};
    // The gift text of a card holds its index and level, so 1.30 is card 1, Flame Knight, at level
    // 30. The event summon, 3.12.1, starts with the card button group and gets the reward group
    // only after its rune has been opened.
    const Case cases[] = {
        {9101, "Voz 10", {"GROUP_VOZ", "GROUP_BTN_REWARD"}},
        {9105, "Flame Knight", {"GROUP_CARD", "GROUP_BTN_REWARD"}},
        {9106, "Winter summon card", {"GROUP_SUMMON", "GROUP_BTN_CARD"}},
        {9107, "Gold 500", {"GROUP_GOLD", "GROUP_BTN_REWARD"}},
        {9108, "Friend points 15", {"GROUP_FPOINT", "GROUP_BTN_REWARD"}},
        {9109, "Card slots 5", {"GROUP_SLOT", "GROUP_BTN_REWARD"}},
        {9110, "Stamina 30", {"GROUP_STAMINA", "GROUP_BTN_REWARD"}},
    };
    for (const Case& c : cases) {
        m.rowOf(c.id)->ViewMailDetail();
        auto* detail = dynamic_cast<kvMailDetailPopupLayer*>(popup());
        ASSERT_NE(detail, nullptr) << c.id;
        EXPECT_EQ(detail->getGiftLabel()->getString(), c.gift) << c.id;
        for (const char* g : groups) {
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                                      return std::string(s) == g;
                                  }) != c.shown.end();
            EXPECT_EQ(detail->getGroup(g)->isVisible(), expected) << c.id << " " << g;
        }
        // Only the card gift can open its card here; the summon's card button stays off until the
        // reveal.
        EXPECT_EQ(detail->getCardButton()->isEnabled(), c.id == 9105) << c.id;
        kvPopUpMgr::instance()->cleanupPopup();
    }
    // The card gift at its maximum level, and the event summon's card under its rune.
    m.rowOf(9105)->ViewMailDetail();
    auto* card = dynamic_cast<kvMailDetailPopupLayer*>(popup());
    EXPECT_EQ(card->getCardLevelLabel()->getString(), "Lv.MAX");
    EXPECT_EQ(image(card->getCardIcon()), "icon_0001.png");
    kvPopUpMgr::instance()->cleanupPopup();

    // No gift: every gift group hidden, the reward buttons shown, the label as the layout has it.
    m.table()->gotoNextPage(nullptr);
    m.s.harness.advance(0.3);
    m.rowOf(9111)->ViewMailDetail();
    auto* plain = dynamic_cast<kvMailDetailPopupLayer*>(popup());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getGiftLabel()->getString(), "");
    for (const char* g : groups)
        EXPECT_EQ(plain->getGroup(g)->isVisible(), std::string(g) == "GROUP_BTN_REWARD") << g;
}

TEST(MailTab, EventSummonRevealsItsCardAndAReopenStartsAtTheRune) {
    MailEnv m;
    // Kept to show that the reveal is worked out on the client: the path has to be the same
    // afterwards.
    const std::string path = kvNetworkSender::Instance()->getPath();
    m.rowOf(9106)->ViewMailDetail();
    auto* detail = dynamic_cast<kvMailDetailPopupLayer*>(popup());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getRuneLayer(), nullptr);
    EXPECT_EQ(detail->getRuneLayer()->getCardIndex(), 3);
    EXPECT_EQ(detail->getRuneLayer()->getLevelLabel()->getString(), "Lv.12");
    EXPECT_EQ(detail->getCardLevelLabel()->getString(), "Lv.12");
    detail->pressedRuneIcon(nullptr);
    // Both buttons go off at the first press, so a tap on either cannot start the change twice.
    EXPECT_FALSE(detail->getRuneButton()->isEnabled());
    EXPECT_FALSE(detail->getRevealButton()->isEnabled());
    EXPECT_STREQ(detail->getRuneLayer()->getAnimationManager()->getRunningSequenceName(), "ANI_CHANGE_ON");
    // The change runs in two sequences. Half a second in, ON has given way to OFF with the summon
    // group still showing; after another half second the card group and the reward group have
    // replaced it.
    m.s.harness.advance(0.5);
    EXPECT_STREQ(detail->getRuneLayer()->getAnimationManager()->getRunningSequenceName(), "ANI_CHANGE_OFF");
    EXPECT_TRUE(detail->getGroup("GROUP_SUMMON")->isVisible());
    m.s.harness.advance(0.5);
    EXPECT_FALSE(detail->getGroup("GROUP_SUMMON")->isVisible());
    EXPECT_TRUE(detail->getGroup("GROUP_CARD")->isVisible());
    EXPECT_TRUE(detail->getCardButton()->isEnabled());
    EXPECT_FALSE(detail->getGroup("GROUP_BTN_CARD")->isVisible());
    EXPECT_TRUE(detail->getGroup("GROUP_BTN_REWARD")->isVisible());
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), path); // nothing sent

    kvPopUpMgr::instance()->cleanupPopup();
    m.rowOf(9106)->ViewMailDetail();
    auto* again = dynamic_cast<kvMailDetailPopupLayer*>(popup());
    EXPECT_TRUE(again->getGroup("GROUP_SUMMON")->isVisible());
    EXPECT_FALSE(again->getGroup("GROUP_CARD")->isVisible());
}

TEST(MailTab, CardGiftsReloadTheCardsBeforeTheMailGoes) {
    MailEnv m;
    ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
    const std::size_t before = kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size();
    for (int id : {9105, 9106}) {
        m.rowOf(id)->ViewMailDetail();
        auto* detail = dynamic_cast<kvMailDetailPopupLayer*>(popup());
        detail->pressedSubBtn(nullptr);
        m.s.harness.advance(0.3);
        ASSERT_EQ(title(), L("LAB_REWARD_SUCCESS_TITLE")) << id;
        // Receiving adds no card by itself; the reload at OK does. With before at n, the count is
        // n after receiving 9105, n + 1 after its OK and still n + 1 after receiving 9106, and n +
        // 2 at the end.
        EXPECT_EQ(kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size(),
                  before + (id == 9105 ? 0 : 1))
            << id;
        m.s.harness.tapNode(popup()->getYesButton());
        m.s.harness.advance(0.3);
        EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/card/carddeck_multi.php") << id;
        EXPECT_FALSE(has(id));
    }
    EXPECT_EQ(kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size(), before + 2);
}

// 9102 and 9103 both come from sender 5001, so accepting one removes both, while 9104 from 5002
// stays.
TEST(MailTab, AcceptAddsTheFriendAndDropsEveryRequestOfThatSender) {
    MailEnv m;
    const int friends = kvUserFriendsMgr::Instance()->getFriendCount();
    kvMailBtn* row = m.rowOf(9103);
    row->pressedAcceptBtn(row->getAcceptButton());
    // Off at once, before any answer, so a second tap cannot send the request twice.
    EXPECT_FALSE(row->getAcceptButton()->isEnabled());
    m.s.harness.advance(0.3);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/friend/acceptfriendrequest.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "SenderID=5001&ReceiverID=1001&MessageID=9103");
    ASSERT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), friends + 1);
    const GAME_USER_INFO* added = kvUserFriendsMgr::Instance()->getFriendAt(friends);
    EXPECT_EQ(added->uniqueId, "5001");
    EXPECT_EQ(added->nickName, "Aria");
    EXPECT_FALSE(added->lastLogin.empty());
    EXPECT_FALSE(has(9102));
    EXPECT_FALSE(has(9103));
    EXPECT_TRUE(has(9104));
    EXPECT_FALSE(s_IsPopup());
    EXPECT_EQ(m.rows().size(), 9u); // the table was rebuilt

    kvMailBtn* bram = m.rowOf(9104);
    bram->pressedRejectBtn(bram->getRejectButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/message/remove.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&MessageID=9104");
    EXPECT_FALSE(has(9104));
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), friends + 1);
}

// The friend made from an accepted request carries the request's sender and leader card, and the
// date the server answers with as its last login.
TEST(MailTab, AcceptedFriendTakesTheRequestersLeaderAndTheAnswersDate) {
    // The answer carries a date of its own, 09:15, which differs from the request's 08:00, so the
    // last check can tell the two apart.
    MailEnv m(Answers{{"/friend/acceptfriendrequest.php",
                       R"({"ServerResult": "1", "ResponseData": ["2026-12-27 09:15:00"]})"}});
    const int friends = kvUserFriendsMgr::Instance()->getFriendCount();
    kvMailBtn* row = m.rowOf(9102);
    row->pressedAcceptBtn(row->getAcceptButton());
    m.s.harness.advance(0.3);
    ASSERT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), friends + 1);
    const GAME_USER_INFO* added = kvUserFriendsMgr::Instance()->getFriendAt(friends);
    EXPECT_EQ(added->uniqueId, "5001");
    EXPECT_EQ(added->nickName, "Aria");
    // From here the values are those of 9102 in the mailbox, in order: level 14, card 1, level 30,
    // skill level 2, then 400 HP, 320 attack and 150 heal.
    EXPECT_EQ(added->rank, 14);
    EXPECT_EQ(added->cardIndex, 1);
    EXPECT_EQ(added->cardLevel, 30);
    EXPECT_EQ(added->skillLevel, 2);
    EXPECT_EQ(added->hp, 400);
    EXPECT_EQ(added->attack, 320);
    EXPECT_EQ(added->heal, 150);
    EXPECT_EQ(added->lastLogin, "2026-12-27 09:15:00");
}

// Accept and reject act on friend requests only: on any other mail the pressed button goes off and
// nothing is sent.
TEST(MailTab, AcceptAndRejectOfOtherMailSendNothing) {
    MailEnv m;
    for (int id : {9101, 9107}) {
        SCOPED_TRACE(id);
        const std::string path = kvNetworkSender::Instance()->getPath();
        kvMailBtn* row = m.rowOf(id);
        ASSERT_NE(row, nullptr);
        // The buttons exist on these rows too, which is why their handlers must check the kind of
        // mail.
        ASSERT_NE(row->getAcceptButton(), nullptr);
        row->pressedAcceptBtn(row->getAcceptButton());
        row->pressedRejectBtn(row->getRejectButton());
        // Checked before time advances, so a progress display that a quick answer would close
        // again is still caught.
        EXPECT_FALSE(isProgressShown());
        m.s.harness.advance(0.3);
        EXPECT_EQ(kvNetworkSender::Instance()->getPath(), path);
        EXPECT_FALSE(row->getAcceptButton()->isEnabled());
        EXPECT_FALSE(row->getRejectButton()->isEnabled());
        EXPECT_TRUE(has(id));
        EXPECT_FALSE(s_IsPopup());
    }
}

TEST(MailTab, AcceptWithAFullFriendListSendsNothing) {
    MailEnv m;
    // Fills up from the fixture's friends to the capacity. The current count is part of the first
    // argument, so each added friend gets a different one.
    while (kvUserFriendsMgr::Instance()->getFriendCount() < kvUserFriendsMgr::friendCapacity())
        addFriend("F" + std::to_string(kvUserFriendsMgr::Instance()->getFriendCount()),
                  "2026-12-27 08:00:00");
    const std::string path = kvNetworkSender::Instance()->getPath();
    kvMailBtn* row = m.rowOf(9102);
    row->pressedAcceptBtn(row->getAcceptButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_FRIENDNUM_MAX_DESC"));
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), path);
    EXPECT_TRUE(has(9102));
    // Unlike an accept that was sent, this one leaves the button on for another try.
    EXPECT_TRUE(row->getAcceptButton()->isEnabled());
}

// Failures: each ends in its popup, with the mailbox and the player's values as they were.
TEST(MailTabErrors, ServerCodesKeepTheMail) {
    // Each endpoint refuses with its own code, and what a code means depends on the endpoint: 8
    // gives the full friend list text for an accept but the reward limit text for a receipt.
    MailEnv m({{"/message/read.php", R"({"ServerResult": "6", "ResponseData": ""})"},
               {"/friend/acceptfriendrequest.php", R"({"ServerResult": "8", "ResponseData": ""})"},
               {"/message/remove.php", R"({"ServerResult": "4", "ResponseData": ""})"},
               {"/message/read_and_receive.php", R"({"ServerResult": "8", "ResponseData": ""})"}});
    const USER_INFO before = user();
    m.view(9101);
    EXPECT_EQ(contents(), L("LAB_ERROR_TO_REQUEST"));
    EXPECT_EQ(title(), L("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(kvUserMessagesMgr::Instance()->getMessage(9101)->readFlag, 0);
    EXPECT_TRUE(m.rowOf(9101)->getNewMark()->isVisible());
    // Yes sends again; no only closes.
    m.s.harness.advance(0.3);
    // The resend gets the same code 6 and ends in the same popup, this time answered with no.
    m.s.harness.tapNode(popup()->getYesButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_ERROR_TO_REQUEST"));
    m.s.harness.tapNode(popup()->getNoButton());
    m.s.harness.advance(0.3);
    EXPECT_FALSE(s_IsPopup());

    kvMailBtn* row = m.rowOf(9102);
    row->pressedAcceptBtn(row->getAcceptButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_FRIENDNUM_MAXED_DESC"));
    kvMailBtn* bram = m.rowOf(9104);
    bram->pressedRejectBtn(bram->getRejectButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_MORE_MESSAGE_DESC"));
    kvPopUpMgr::instance()->cleanupPopup();

    m.rowOf(9107)->ViewMailDetail();
    dynamic_cast<kvMailDetailPopupLayer*>(popup())->pressedSubBtn(nullptr);
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_REWARD_LIMIT"));
    EXPECT_EQ(title(), L("LAB_REWARD_FAIL_TITLE"));
    m.s.harness.tapNode(popup()->getYesButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(ids().size(), 11u);
    EXPECT_EQ(user().gold, before.gold);
    EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11);
}

TEST(MailTabErrors, ReceivedAlreadyRemovesTheMailAndCreditsNothing) {
    MailEnv m(Answers{{"/message/read_and_receive.php", R"({"ServerResult": "5", "ResponseData": ""})"}});
    const USER_INFO before = user();
    m.rowOf(9107)->ViewMailDetail();
    dynamic_cast<kvMailDetailPopupLayer*>(popup())->pressedSubBtn(nullptr);
    m.s.harness.advance(0.3);
    // Code 5 fails the receipt, yet the OK of its popup removes the mail as it does after a
    // success. The unchanged gold shows that no gift was credited.
    EXPECT_EQ(contents(), L("LAB_REWARD_FAIL"));
    EXPECT_TRUE(has(9107));
    m.s.harness.tapNode(popup()->getYesButton());
    m.s.harness.advance(0.3);
    EXPECT_FALSE(has(9107));
    EXPECT_EQ(user().gold, before.gold);
}

TEST(MailTabErrors, StoppedServer) {
    MailEnv m;
    const USER_INFO before = user();
    m.s.env.server.reset(); // nobody answers
    m.view(9101);
    EXPECT_EQ(contents(), L("LAB_ERROR_TO_REQUEST"));
    kvPopUpMgr::instance()->cleanupPopup();
    m.rowOf(9108)->ViewMailDetail();
    dynamic_cast<kvMailDetailPopupLayer*>(popup())->pressedSubBtn(nullptr);
    m.s.harness.advance(0.3);
    // With no answer the receipt shows the network failure text, while the read above shows the
    // same request error as it does for a server code.
    EXPECT_EQ(contents(), L("LAB_NETWORK_FAIL_DESC"));
    EXPECT_TRUE(has(9108));
    EXPECT_EQ(user().friendPoint, before.friendPoint);
    EXPECT_EQ(kvUserMessagesMgr::Instance()->getMessage(9101)->readFlag, 0);
}

TEST(MailTab, ReceiptCreditsOnlyWhatTheClientCanAdd) {
    MailEnv m;
    kvUserStatus* status = kvUserStatus::Instance();
    status->AddVoz(99995 - user().voz); // Voz stays under "MAX_VOZ_POINT"
    struct Case {
        int id;
        int voz, gold, points, slots, stamina;
    };
    // Voz now stands at 99995, so the gift of 10 in 9101 can credit only 4 before the limit of
    // 99999.
    const USER_INFO start = user();
    // The columns after the id are the expected changes in Voz, gold, friend points, slots and
    // stamina. 9110 is a stamina gift of 30, but the client adds nothing for it, so its row is all
    // zeros.
    const Case cases[] = {
        {9101, 4, 0, 0, 0, 0}, {9107, 0, 500, 0, 0, 0}, {9108, 0, 0, 15, 0, 0},
        {9109, 0, 0, 0, 5, 0}, {9110, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const USER_INFO before = user();
        m.rowOf(c.id)->ViewMailDetail();
        dynamic_cast<kvMailDetailPopupLayer*>(popup())->pressedSubBtn(nullptr);
        m.s.harness.advance(0.3);
        ASSERT_EQ(title(), L("LAB_REWARD_SUCCESS_TITLE")) << c.id;
        const USER_INFO after = user();
        EXPECT_EQ(after.voz - before.voz, c.voz) << c.id;
        EXPECT_EQ(after.gold - before.gold, c.gold) << c.id;
        EXPECT_EQ(after.friendPoint - before.friendPoint, c.points) << c.id;
        EXPECT_EQ(after.cardSlot - before.cardSlot, c.slots) << c.id;
        EXPECT_EQ(after.stamina - before.stamina, c.stamina) << c.id;
        m.s.harness.tapNode(popup()->getYesButton());
        m.s.harness.advance(0.3);
        EXPECT_FALSE(has(c.id)) << c.id;
    }
    // The totals catch a credit made at an OK, which the differences inside the loop do not see,
    // as they are taken before it.
    EXPECT_EQ(user().voz, 99999);
    EXPECT_EQ(user().gold, start.gold + 500);
}

TEST(MailTabErrors, AcceptCodesShowTheirPopupsAndKeepTheRequest) {
    // Pairs of server code and label key. Codes 5 and 4 have texts of their own; 7 ends in the
    // general request error.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "LAB_MORE_FRIEND_DESC"}, {"4", "LAB_MORE_MESSAGE_DESC"}, {"7", "LAB_ERROR_TO_REQUEST"}};
    for (const auto& [code, text] : cases) {
        MailEnv m(Answers{{"/friend/acceptfriendrequest.php",
                           std::string(R"({"ServerResult": ")") + code + R"(", "ResponseData": ""})"}});
        kvMailBtn* row = m.rowOf(9102);
        row->pressedAcceptBtn(row->getAcceptButton());
        m.s.harness.advance(0.3);
        EXPECT_EQ(contents(), L(text)) << code;
        EXPECT_TRUE(has(9102)) << code;
        EXPECT_EQ(kvUserFriendsMgr::Instance()->getFriendCount(), 11) << code;
    }
}

TEST(MailTab, ReviewMailShowsItsGroupWhichItsButtonHides) {
    MailEnv m;
    // Put into the box by hand, because the review mail in the fixture is left out while the
    // guest-login function is off.
    MessageInfo review;
    review.messageId = 9200;
    review.kind = 4;
    review.texts = {"Review", "0", "Tell us what you think", "2026-12-27 06:20:00"};
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    // The count given to begin matches the single update that follows.
    box->onMessageInfoBegin(1);
    box->onMessageInfoUpdate(&review);
    box->onMessageInfoEnd();
    // Filling the box does not draw a row; the table has to be rebuilt before rowOf() can find
    // 9200.
    kvFriendListLayer::currentInstance()->reloadData();
    m.s.harness.advance(0.1);
    const std::string path = kvNetworkSender::Instance()->getPath();
    m.rowOf(9200)->ViewMailDetail();
    auto* detail = dynamic_cast<kvMailDetailPopupLayer*>(popup());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->getGroup("GROUP_BTN_REVIEW")->isVisible());
    // Only the group changes: no request goes out and the popup stays open.
    detail->pressedOpenReview(nullptr);
    EXPECT_FALSE(detail->getGroup("GROUP_BTN_REVIEW")->isVisible());
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), path);
    EXPECT_TRUE(s_IsPopup());
}

TEST(MailTabErrors, AFailedCardReloadAsksAgainAndKeepsTheMail) {
    MailEnv m(Answers{{"/card/cardlist.php", R"({"ServerResult": "6", "ResponseData": ""})"}});
    // cardlist.php is refused from the start, so this load fails too, and the card count only has
    // to stay what it is.
    ASSERT_FALSE(kvUserStatus::Instance()->initCardFromNetwork());
    const std::size_t before = kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size();
    m.rowOf(9105)->ViewMailDetail();
    dynamic_cast<kvMailDetailPopupLayer*>(popup())->pressedSubBtn(nullptr);
    m.s.harness.advance(0.3);
    // The receipt itself succeeded, as only the card list is refused. This OK starts the card
    // reload, whose failure keeps the mail although the gift has been received.
    m.s.harness.tapNode(popup()->getYesButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_NETWORK_RELOGIN_DESC"));
    EXPECT_TRUE(has(9105));
    // Yes reloads again; no keeps the mail and the cards as they were.
    m.s.harness.tapNode(popup()->getYesButton());
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_NETWORK_RELOGIN_DESC"));
    m.s.harness.tapNode(popup()->getNoButton());
    m.s.harness.advance(0.3);
    EXPECT_FALSE(s_IsPopup());
    EXPECT_TRUE(has(9105));
    EXPECT_EQ(kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size(), before);

    m.s.env.server.reset(); // no answer at all
    // Calls the reload step directly, without a receipt before it. A missing answer shows the
    // network failure text instead of the question asked after a server code.
    m.rowOf(9105)->TryToUpdateCardInfo();
    m.s.harness.advance(0.3);
    EXPECT_EQ(contents(), L("LAB_NETWORK_FAIL_DESC"));
    EXPECT_TRUE(has(9105));
}
