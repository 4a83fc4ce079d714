/*
 * Checks the friend list's sort orders: the sequence they give, stepping between them, the text a
 * row shows, and loading and saving the choice. The first test builds three fresh records per
 * case, sorts pointers to them and compares the names; the others call the functions directly.
 * Orders 1 to 9 are valid, and 0 and 10 stand for the values just outside.
 */
#include "social/SortUser.h"

#include "support/GameDataSandbox.h"

#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Two records that differ in one key and a third that ties with the first; each case gives the
// expected order of the input "first, second, tie".
struct Case {
    int order;
    // Applied to both the first record and the tie, so these two differ in nothing but the name.
    std::function<void(GAME_USER_INFO&)> first;
    std::function<void(GAME_USER_INFO&)> second;
    std::vector<std::string> expected;
};

GAME_USER_INFO base(const char* name) {
    GAME_USER_INFO r;
    r.uniqueId = "5";
    r.nickName = name;
    r.cardIndex = 1;
    r.cardLevel = 10;
    r.hp = 100;
    r.attack = 100;
    r.heal = 100;
    r.lastLogin = "2024-01-01 00:00:00";
    return r;
}

} // namespace

TEST(SortUser, EachOrderByItsOwnKey) {
    GameDataSandbox box;
    const std::vector<std::string> moved = {"second", "first", "tie"};
    const std::vector<std::string> kept = {"first", "tie", "second"};
    // Order 1 compares ids as text: "10" goes before "9", and "1" before "10". A numeric sort
    // would fail one of the two cases, whichever way it ran.
    const Case cases[] = {
        {1, [](GAME_USER_INFO& r) { r.uniqueId = "9"; }, [](GAME_USER_INFO& r) { r.uniqueId = "10"; }, moved},
        {1, [](GAME_USER_INFO& r) { r.uniqueId = "1"; }, [](GAME_USER_INFO& r) { r.uniqueId = "10"; }, kept},
        {2, [](GAME_USER_INFO& r) { r.cardIndex = 2; }, [](GAME_USER_INFO& r) { r.cardIndex = 1; }, moved},
        {3, [](GAME_USER_INFO& r) { r.attack = 1; }, [](GAME_USER_INFO& r) { r.attack = 2; }, moved},
        {4, [](GAME_USER_INFO& r) { r.hp = -1; }, [](GAME_USER_INFO& r) { r.hp = 0; }, moved},
        {5, [](GAME_USER_INFO& r) { r.heal = 1; }, [](GAME_USER_INFO& r) { r.heal = 2; }, moved},
        {6, [](GAME_USER_INFO& r) { r.cardLevel = 1; }, [](GAME_USER_INFO& r) { r.cardLevel = 2; }, moved},
        {7, [](GAME_USER_INFO& r) { r.cardIndex = 2; }, [](GAME_USER_INFO& r) { r.cardIndex = 3; }, moved},
        {8, [](GAME_USER_INFO& r) { r.lastLogin = "0000-00-00 00:00:00"; },
         [](GAME_USER_INFO& r) { r.lastLogin = "1999-01-01 00:00:00"; }, moved},
        // The login order alone: card 4 comes before card 2 by type, and must not here.
        {8,
         [](GAME_USER_INFO& r) {
             r.lastLogin = "1999-01-01 00:00:00";
             r.cardIndex = 4;
         },
         [](GAME_USER_INFO& r) {
             r.lastLogin = "2000-01-01 00:00:00";
             r.cardIndex = 2;
         },
         moved},
        {9, [](GAME_USER_INFO& r) { r.cardIndex = 2; }, [](GAME_USER_INFO& r) { r.cardIndex = 4; }, moved},
        {0, [](GAME_USER_INFO& r) { r.attack = 1; }, [](GAME_USER_INFO& r) { r.attack = 2; }, kept},
        {10, [](GAME_USER_INFO& r) { r.attack = 1; }, [](GAME_USER_INFO& r) { r.attack = 2; }, kept},
    };
    for (const Case& c : cases) {
        GAME_USER_INFO first = base("first");
        GAME_USER_INFO second = base("second");
        GAME_USER_INFO tie = base("tie");
        c.first(first);
        c.first(tie);
        c.second(second);
        // Cases that expect no move start in the expected order. The others start with second
        // between first and tie, so they also show that equal records keep their input order.
        std::vector<GAME_USER_INFO*> list = {&first, &tie, &second};
        if (c.expected == moved)
            list = {&first, &second, &tie};
        SortUser(list, c.order);
        std::vector<std::string> names;
        for (const GAME_USER_INFO* r : list)
            names.push_back(r->nickName);
        EXPECT_EQ(names, c.expected) << "order " << c.order;
    }
}

TEST(SortUser, SteppingNamesAndRowTexts) {
    GameDataSandbox box;
    // The orders form a ring: 9 comes before 1, and 1 follows 9.
    EXPECT_EQ(previousUserSort(1), 9);
    EXPECT_EQ(previousUserSort(2), 1);
    EXPECT_EQ(nextUserSort(8), 9);
    EXPECT_EQ(previousUserSort(5), 4);
    EXPECT_EQ(nextUserSort(9), 1);
    EXPECT_EQ(nextUserSort(3), 4);
    EXPECT_EQ(userSortName(2), "By attribute");
    EXPECT_STREQ(userSortMenuKey(1), "LAB_REG_SORT");
    EXPECT_STREQ(userSortMenuKey(9), "LAB_TYPE_SORT");
    EXPECT_STREQ(userSortMenuKey(0), "");
    EXPECT_STREQ(userSortMenuKey(10), "");

    GAME_USER_INFO atMax = base("max");
    atMax.cardLevel = 30; // card 1's maximum
    atMax.attack = 321;
    atMax.hp = 654;
    atMax.heal = 87;
    GAME_USER_INFO below = atMax;
    below.cardLevel = 29;
    // Indexed by order, 0 to 10. Orders 3, 4 and 5 show attack, hp and heal; the two ends are no
    // orders and give an empty text.
    const char* expected[] = {"",       "Lv.MAX", "Lv.MAX", "321",    "654", "87",
                              "Lv.MAX", "5",      "Lv.MAX", "Lv.MAX", ""};
    for (int order = 0; order <= 10; ++order)
        EXPECT_EQ(userSortCardInfoText(atMax, order), expected[order]) << order;
    // One level below the maximum, the number replaces MAX.
    EXPECT_EQ(userSortCardInfoText(below, 6), "Lv.29");
    EXPECT_EQ(userSortCardInfoText(below, 3), "321");
}

TEST(SortUser, StoredChoiceIsHeldToTheNineOrders) {
    eng::Settings::resetInstance();
    EXPECT_EQ(loadFriendSort(), 1);
    // These values are stored directly, past saveFriendSort. Each loads as 1, not as the nearest
    // valid order, which for 10 would be 9.
    for (int stored : {0, 10, -3}) {
        eng::Settings::getInstance()->setIntegerForKey("friendSort", stored);
        EXPECT_EQ(loadFriendSort(), 1) << stored;
    }
    // Reading back the upper limit also shows that saving replaces the -3 left by the loop.
    saveFriendSort(9);
    EXPECT_EQ(loadFriendSort(), 9);
    eng::Settings::resetInstance();
}
