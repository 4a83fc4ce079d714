// Database texts with one number: the one placeholder takes it; anything else is shown as it is.
#include "framework/TextUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, OnePlaceholderTakesTheNumberOtherTextsStayAsTheyAre) {
    const struct {
        const char* text;
        long long number;
        const char* shown;
    } cases[] = {
        {"Continue for %d Voz?", 5, "Continue for 5 Voz?"},
        {"%d%% off", 20, "20% off"},
        {"no placeholder", 5, "no placeholder"},
        {"%s and %n", 5, "5 and "},      // "%n" takes no argument and writes nothing
        {"%d then %d", 5, "%d then %d"}, // more than the one argument
        {"broken %", 5, "broken %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumberText(c.text, c.number), c.shown) << c.text;
}

} // namespace
