/*
 * Checks how delivered MessageInfo records become MESSAGE_INFO entries in the message box, and how
 * reading and deleting change them. The helpers build records, push them through one begin,
 * update, end sequence and list the ids that remain. The box is a singleton that outlives a test,
 * so each test starts with a delivery, which replaces the list left by the one before.
 */
#include "data/kvMessageInfoDelegate.h"
#include "social/kvUserMessagesMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MessageInfo mail(int id, int kind, const std::string& sender = "S", short read = 0, short giftKind = 0,
                 const std::string& gift = "") {
    MessageInfo m;
    m.messageId = id;
    m.kind = kind;
    // The position decides the meaning: these come back as senderName, senderId, message and date.
    m.texts = {"name", sender, "text", "2026-12-01 10:00:00"};
    m.value1 = read;
    m.giftKind = giftKind;
    m.giftText = gift;
    // Also read by position: senderLevel 12, leader card 1203 at level 15, skill level 2, then hp,
    // attack and heal.
    m.values = {12, 1203, 15, 2, 800, 700, 500};
    return m;
}

// The count goes first, even when it is 0, and the end call closes the delivery. The pointers
// handed over lead into the caller's list, which lives only until this call is done.
void deliver(const std::vector<MessageInfo>& list) {
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    box->onMessageInfoBegin(static_cast<int>(list.size()));
    for (const MessageInfo& m : list)
        box->onMessageInfoUpdate(&m);
    box->onMessageInfoEnd();
}

std::vector<int> ids() {
    std::vector<int> out;
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    for (int i = 0; i < box->getMessageCount(); ++i)
        out.push_back(box->getMessageAt(i)->messageId);
    return out;
}

} // namespace

// Kind 5 takes the level after the last dot, so 12.3.4 gives level 4. Kind 6 needs two dots:
// 1203.15 keeps level 1, while 1203.15.4 gives level 15 and row 4. Kind 1 ignores what follows the
// dot. A number is an optional sign and digits up to the first other character, 0 without digits,
// and is held within the int range, so 99999999999 becomes 2147483647. A missing piece leaves
// level 1 or row 0.
TEST(MessageModel, GiftTextReadByGiftKind) {
    struct Case {
        short giftKind;
        const char* text;
        int value, level, row;
    };
    const Case cases[] = {
        {5, "1203", 1203, 1, 0},
        {5, "1203.15", 1203, 15, 0},
        {5, "1203.", 1203, 1, 0},
        {5, "12.3.4", 12, 4, 0},
        {6, "1203", 1203, 1, 0},
        {6, "1203.15", 1203, 1, 0},
        {6, "1203.15.4", 1203, 15, 4},
        {6, "1203..4", 1203, 1, 4},
        {6, "1203.15.", 1203, 15, 0},
        {1, "250.7", 250, 1, 0},
        {1, "abc", 0, 1, 0},
        {5, "7x.9y", 7, 9, 0},
        {3, "", 0, 1, 0},
        {2, "99999999999", 2147483647, 1, 0},
        {1, "-5", -5, 1, 0},
        {2, "+7", 7, 1, 0},
        {5, "-12.-3", -12, -3, 0},
        {6, "1203.-1.-2", 1203, -1, -2},
        {1, "-99999999999", -2147483647 - 1, 1, 0},
        {1, "-2147483647", -2147483647, 1, 0},
        {1, "-", 0, 1, 0},
    };
    for (const Case& c : cases) {
        deliver({mail(1, 0, "S", 0, c.giftKind, c.text)});
        const MESSAGE_INFO* m = kvUserMessagesMgr::Instance()->getMessageAt(0);
        EXPECT_EQ(m->giftValue, c.value) << c.giftKind << " " << c.text;
        EXPECT_EQ(m->giftLevel, c.level) << c.giftKind << " " << c.text;
        EXPECT_EQ(m->giftRow, c.row) << c.giftKind << " " << c.text;
    }
}

TEST(MessageModel, RecordFieldsAndCounts) {
    MessageInfo first = mail(7, 1, "friend-1", -1);
    first.value2 = -3;
    deliver({first, mail(8, 2), mail(9, 0, "sys")});
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    ASSERT_EQ(box->getMessageCount(), 2); // kind 2 is never kept
    // Only a readFlag of 0 counts as unread: mail 9 does, mail 7 with -1 does not.
    EXPECT_EQ(box->getUnreadMessageCount(), 1);
    const MESSAGE_INFO* m = box->getMessage(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->senderName, "name");
    EXPECT_EQ(m->senderId, "friend-1");
    EXPECT_EQ(m->message, "text");
    EXPECT_EQ(m->date, "2026-12-01 10:00:00");
    EXPECT_EQ(m->readFlag, -1);
    EXPECT_EQ(m->extra, -3);
    EXPECT_EQ(m->senderLevel, 12);
    EXPECT_EQ(m->leaderCardIndex, 1203);
    EXPECT_EQ(m->leaderCardLevel, 15);
    EXPECT_EQ(m->leaderSkillLevel, 2);
    EXPECT_EQ(m->leaderHp, 800);
    EXPECT_EQ(m->leaderAttack, 700);
    EXPECT_EQ(m->leaderHeal, 500);
    EXPECT_EQ(box->getMessage(8), nullptr);

    deliver({});
    EXPECT_EQ(box->getMessageCount(), 0);
    EXPECT_EQ(box->getUnreadMessageCount(), 0);
}

TEST(MessageModel, SameIdActsOnTheFirstOnly) {
    deliver({mail(5, 0, "a"), mail(5, 0, "b"), mail(6, 0)});
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    // Taken before the deletion, to compare the address once this record has moved from index 2 to
    // index 1.
    const MESSAGE_INFO* kept = box->getMessageAt(2);
    box->SetReadUnreadMessage(5);
    EXPECT_EQ(box->getMessageAt(0)->readFlag, 1);
    EXPECT_EQ(box->getMessageAt(1)->readFlag, 0);
    EXPECT_EQ(box->getMessage(5)->senderId, "a");
    // An unknown id changes nothing: the second mail 5 and mail 6 are still unread.
    box->SetReadUnreadMessage(404);
    EXPECT_EQ(box->getUnreadMessageCount(), 2);
    EXPECT_TRUE(box->deleteMessage(5));
    EXPECT_EQ(box->getMessage(5)->senderId, "b");
    EXPECT_FALSE(box->deleteMessage(404));
    EXPECT_EQ(ids(), (std::vector<int>{5, 6}));
    EXPECT_EQ(box->getMessageAt(1), kept); // the other records stay where they were
}

// Kind and sender must both match, and the sender as a whole: mail 3 stays because its kind is 0,
// mail 6 because pp is not p. The result tells whether anything was removed, so the same call
// returns false the second time.
TEST(MessageModel, DeleteBySenderRemovesEveryRequestOfThatSender) {
    deliver({mail(1, 1, "p"), mail(2, 1, "p"), mail(3, 0, "p"), mail(4, 1, "q"), mail(5, 1, "p"),
             mail(6, 1, "pp")});
    kvUserMessagesMgr* box = kvUserMessagesMgr::Instance();
    EXPECT_TRUE(box->deleteMessage(1, "p"));
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 6}));
    EXPECT_FALSE(box->deleteMessage(1, "p"));
    EXPECT_FALSE(box->deleteMessage(1, "P"));
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 6}));
}
