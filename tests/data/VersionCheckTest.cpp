/*
 * Splits dotted version texts into integer fields and compares them in two ways. VersionCheck
 * decides whether local data is older and looks at the number of fields before their values, while
 * UpdateVersionCheck looks at the second field alone. Both work on fields from which unreadable
 * pieces have been dropped, so VersionTextReadable is the way to notice such pieces.
 */
#include "data/VersionCheck.h"

#include <gtest/gtest.h>

TEST(VersionCheckTest, FieldsSkipEmptyAndNonNumericPieces) {
    EXPECT_EQ(VersionFields("2.6.0"), (std::vector<int>{2, 6, 0}));
    EXPECT_EQ(VersionFields("2..6"), (std::vector<int>{2, 6}));
    EXPECT_EQ(VersionFields(".2.6."), (std::vector<int>{2, 6}));
    EXPECT_EQ(VersionFields("2.a.6"), (std::vector<int>{2, 6}));
    // " 6" is dropped for its leading space and 99999999999 because it does not fit in an int;
    // signs are accepted, so -1 and 3 remain.
    EXPECT_EQ(VersionFields("2. 6.-1.+3.99999999999"), (std::vector<int>{2, -1, 3}));
    EXPECT_TRUE(VersionFields("").empty());
}

TEST(VersionCheckTest, ReadableOnlyWhenEveryPieceIsANumber) {
    // Empty pieces do not make a text unreadable, and so neither does an empty text.
    for (const char* text : {"2.6.0", "2..6", ".2.6.", "", "0", "-1.+3", "2147483647"})
        EXPECT_TRUE(VersionTextReadable(text)) << text;
    for (const char* text : {"2.x.1", "2.6.x1", "2. 6", "2.6.99999999999", "2.6,1", "v2"})
        EXPECT_FALSE(VersionTextReadable(text)) << text;
}

TEST(VersionCheckTest, DataVersionComparesFieldCountThenValues) {
    struct Case {
        const char* local;
        const char* remote;
        bool older;
    };
    // Fewer fields count as older whatever their values, so "2.6" is older than "2.5.9". With
    // equal counts, fields compare as numbers: 10 is above 9. "2.x.0" shrinks to {2, 0}, which has
    // as many fields as {2, 1} and is lower.
    const Case cases[] = {
        {"2.6.0", "2.6.1", true},  {"2.6.1", "2.6.0", false},
        {"2.6.0", "2.6.0", false}, {"2.10.0", "2.9.0", false},
        {"2.9.0", "2.10.0", true}, {"2.6", "2.6.0", true},
        {"2.6.0", "2.6", false},   {"2.6", "2.5.9", true},
        {"", "", false},           {"", "1", true},
        {"2.x.0", "2.1", true},    {"3.0.0", "2.9.9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionCheck(c.local, c.remote), c.older) << c.local << " vs " << c.remote;
    }
}

TEST(VersionCheckTest, ClientUpdateComparesTheSecondFieldOnly) {
    struct Case {
        const char* installed;
        const char* demanded;
        bool update;
    };
    // The first field has no say: 1.5.0 against 2.5.0 asks for no update, while 2.5.9 against
    // 3.6.0 does, because 5 is below 6.
    const Case cases[] = {
        {"1.4.0", "1.5.0", true},
        {"1.5.9", "1.5.0", false},
        {"1.5.0", "2.5.0", false},
        {"2.5.9", "3.6.0", true},
        {"3.6.0", "2.6.1", false},
        // Missing fields read as 0; nothing is read beyond the fields.
        {"1", "1.2", true},
        {"1.2", "1", false},
        {"", "", false},
        {"", "0.1", true},
        {"abc", "x.y", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateVersionCheck(c.installed, c.demanded), c.update)
            << c.installed << " vs " << c.demanded;
    }
}
