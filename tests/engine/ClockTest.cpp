/*
 * Checks that the virtual clock moves only by the nanoseconds handed to it, with its wall,
 * monotonic and processor readings in step, and that date text in another form parses to -1.
 */
#include "eng/time/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualTimeAdvancesOnlyWhenDriven) {
    const std::time_t start = eng::Clock::parseLocal("2014-03-01 09:00:00");
    ASSERT_NE(start, -1);
    eng::Clock::useVirtual(start);
    EXPECT_EQ(eng::Clock::wallSeconds(), start);
    eng::Clock::advance(1500000000);
    // Half of the 1.5 s is cut from whole seconds and shows up as microseconds instead.
    EXPECT_EQ(eng::Clock::wallSeconds(), start + 1);
    EXPECT_EQ(eng::Clock::timeOfDay().tv_usec, 500000);
    EXPECT_EQ(eng::Clock::monotonicMilliseconds(), 1500);
    EXPECT_DOUBLE_EQ(eng::Clock::processorSeconds(), 1.5);
    // A negative step is ignored, so time does not run backwards.
    eng::Clock::advance(-5);
    EXPECT_EQ(eng::Clock::elapsedNanos(), 1500000000);
}

TEST(Clock, ParseLocalRejectsMalformedText) {
    for (const char* bad : {"", "2014-03-01", "2014-03-01 09:00:00x", "now"})
        EXPECT_EQ(eng::Clock::parseLocal(bad), -1) << bad;
}
