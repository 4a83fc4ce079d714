/*
 * Checks the conversions that hand back a narrower number, or nothing when the value does not fit.
 * The cases sit on both sides of each limit, with NaN and the infinities among the refused. The
 * last test covers seconds turned into nanoseconds, which clamp instead of refusing: negative and
 * NaN input gives 0, and too large a value gives the longest time.
 */
#include "eng/base/CheckedNumber.h"
#include "eng/time/Duration.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace eng;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(CheckedNumber, SecondsAreZeroToTheLongestTimeKept) {
    const struct {
        double seconds;
        bool fits;
    } cases[] = {{0, true},   {0.25, true}, {2147483648.0, true}, {2147483648.5, false}, {1e101, false},
                 {-1, false}, {-0.0, true}, {kInf, false},        {kNaN, false},         {-kInf, false}};
    for (const auto& c : cases) {
        auto got = checkedSeconds(c.seconds);
        ASSERT_EQ(got.has_value(), c.fits) << c.seconds;
        // -1 can stand for "no value" because a negative number of seconds is itself refused.
        EXPECT_EQ(got.value_or(-1), c.fits ? static_cast<float>(c.seconds) : -1) << c.seconds;
    }
}

TEST(CheckedNumber, FloatsAreFiniteNumbersAFloatHolds) {
    const double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(checkedFloat(largest), std::numeric_limits<float>::max());
    EXPECT_EQ(checkedFloat(-largest), -std::numeric_limits<float>::max());
    EXPECT_EQ(checkedFloat(0.1), 0.1f);
    // The next double above the largest float would round back to that float in a plain cast, yet
    // it is refused: the limit is tested on the double.
    EXPECT_FALSE(checkedFloat(std::nextafter(largest, kInf)));
    EXPECT_FALSE(checkedFloat(-1e39));
    EXPECT_FALSE(checkedFloat(kInf));
    EXPECT_FALSE(checkedFloat(kNaN));
}

TEST(CheckedNumber, IntegersAreTruncatedWhenTheyFitTheirType) {
    EXPECT_EQ(checkedInteger<int>(2147483647.0), 2147483647);
    // The fraction is dropped before the range counts, so 2147483647.9 fits as 2147483647 while
    // 2147483648.0 does not.
    EXPECT_EQ(checkedInteger<int>(2147483647.9), 2147483647);
    EXPECT_FALSE(checkedInteger<int>(2147483648.0));
    EXPECT_EQ(checkedInteger<int>(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(checkedInteger<int>(-2147483648.9), -2147483647 - 1);
    EXPECT_FALSE(checkedInteger<int>(-2147483649.0));
    EXPECT_EQ(checkedInteger<int>(-2.7), -2);
    EXPECT_FALSE(checkedInteger<int>(kNaN));
    EXPECT_FALSE(checkedInteger<int>(kInf));
    EXPECT_EQ(checkedInteger<std::uint8_t>(255.5), 255);
    EXPECT_FALSE(checkedInteger<std::uint8_t>(256.0));
    // -0.5 truncates to 0, which an unsigned type holds; -1.0 has no such way out.
    EXPECT_EQ(checkedInteger<std::uint8_t>(-0.5), 0);
    EXPECT_FALSE(checkedInteger<std::uint8_t>(-1.0));
    // The largest int64 has no exact double, and the nearest one is 2^63, already one too many.
    // The lower limit, -2^63, is exact and accepted.
    EXPECT_FALSE(checkedInteger<std::int64_t>(9223372036854775808.0)); // 2^63
    EXPECT_EQ(checkedInteger<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(checkedInteger<std::int64_t>(1e18), 1000000000000000000);

    EXPECT_EQ(checkedInteger<int>(2147483647LL), 2147483647);
    EXPECT_FALSE(checkedInteger<int>(2147483648LL));
    EXPECT_FALSE(checkedInteger<int>(-2147483649LL));
    // A plain conversion would wrap -1 round to the largest unsigned value.
    EXPECT_FALSE(checkedInteger<unsigned>(-1));
}

TEST(Duration, NanosecondsOfAnyNumberOfSeconds) {
    // 2^31 seconds is about 2.1e18 ns, which still fits in 64 signed bits; the LL suffixes keep
    // the product from overflowing an int.
    const std::int64_t longest = 2147483648LL * 1000000000LL;
    // Widened to double, 0.1f is about 0.1000000015 and would truncate to 100000001 ns; the round
    // figure is required.
    EXPECT_EQ(nanosFromSeconds(0.1f), 100000000);
    EXPECT_EQ(nanosFromSeconds(1.5), 1500000000);
    EXPECT_EQ(nanosFromSeconds(-1), 0);
    EXPECT_EQ(nanosFromSeconds(kNaN), 0);
    EXPECT_EQ(nanosFromSeconds(2147483647.0), 2147483647LL * 1000000000LL);
    EXPECT_EQ(nanosFromSeconds(2147483648.0), longest);
    EXPECT_EQ(nanosFromSeconds(1e101), longest);
    EXPECT_EQ(nanosFromSeconds(kInf), longest);
    EXPECT_EQ(kMaxNanos, longest);
}
