/*
 * Checks how configuration text becomes numbers. The first test feeds texts straight to the two
 * converters. The second goes by key through the sandboxed game data, where text that is no number
 * and a missing key both end up as zero.
 */
#include "data/ConfigNumber.h"
#include "support/GameDataSandbox.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigNumberTest, TextsReadAsTheirLeadingNumberOrZero) {
    struct Case {
        const char* text;
        float asFloat;
        int asInt;
    } cases[] = {
        {"3", 3.0f, 3},
        {"0.05", 0.05f, 0},
        {"-2.5", -2.5f, -2},
        {" 7", 7.0f, 7},
        {"12px", 12.0f, 12},
        {"", 0.0f, 0},
        {"abc", 0.0f, 0},
        {"inf", 0.0f, 0},
        {"nan", 0.0f, 0},
        {"1e99", 0.0f, 1},
        {"99999999999", 99999997952.0f, 0},
        {"-99999999999999999999", -1e20f, 0},
    };
    // The two readings are independent: "1e99" is too large for a float and gives 0, while the
    // integer reading stops at the e and gives 1.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ConfigNumber::toFloat(c.text), c.asFloat) << c.text;
        EXPECT_EQ(ConfigNumber::toInt(c.text), c.asInt) << c.text;
    }
}

TEST(ConfigNumberTest, ConfigurationValuesByKey) {
    GameDataSandbox box;
    EXPECT_FLOAT_EQ(ConfigNumber::readFloat("BLOCK_CHANGE_DELAY"), 0.05f);
    EXPECT_EQ(ConfigNumber::readInt("TURNSTART_BLOCKMATCH_ON"), 1);
    // A font name and a missing key are no numbers.
    EXPECT_EQ(ConfigNumber::readInt("BOLD_FONT"), 0);
    EXPECT_FLOAT_EQ(ConfigNumber::readFloat("NO_SUCH_KEY"), 0.0f);
}

} // namespace
