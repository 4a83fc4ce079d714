/*
 * Pins down how JSON values of each kind are read as signed and unsigned integers. Each test runs
 * a table of accepted values first and then the values that must throw, comparing the exact
 * message. Text is read leniently and clamped when too large, while numbers out of range throw.
 */
#include "framework/JsonInteger.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <stdexcept>

namespace {

// Returns the message of a std::runtime_error, or an empty text if nothing was thrown. Other
// exception types pass through and fail the test.
std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(JsonIntegerTest, SignedReadings) {
    struct Case {
        Json::Value value;
        int expected;
    };
    // Text skips leading spaces, takes a sign and stops at the first character that is not a
    // digit, so "  -17xyz" gives -17 and "abc" gives 0. Reals are cut towards zero: -3.99 gives
    // -3.
    const Case cases[] = {
        {Json::Value("42"), 42},
        {Json::Value("  -17xyz"), -17},
        {Json::Value("abc"), 0},
        {Json::Value(""), 0},
        {Json::Value("+8"), 8},
        {Json::Value("3000000000"), 2147483647},
        {Json::Value("-3000000000"), -2147483647 - 1},
        {Json::Value("123456789012345678901234567890"), 2147483647},
        {Json::Value(Json::nullValue), 0},
        {Json::Value(true), 1},
        {Json::Value(false), 0},
        {Json::Value(-5), -5},
        {Json::Value(Json::UInt(2147483646)), 2147483646},
        {Json::Value(3.99), 3},
        {Json::Value(-3.99), -3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonAsInt(c.value), c.expected) << c.value.toStyledString();
    }
    EXPECT_EQ(failure([] { JsonAsInt(Json::Value(Json::arrayValue)); }),
              "json: Type is not convertible to int");
    EXPECT_EQ(failure([] { JsonAsInt(Json::Value(Json::objectValue)); }),
              "json: Type is not convertible to int");
    // The limit itself is refused for an unsigned value: 2147483646 is accepted in the table
    // above, 2147483647 throws.
    EXPECT_EQ(failure([] { JsonAsInt(Json::Value(Json::UInt(2147483647))); }),
              "integer out of signed integer range");
    EXPECT_EQ(failure([] { JsonAsInt(Json::Value(Json::Int64(1) << 40)); }),
              "integer out of signed integer range");
    EXPECT_EQ(failure([] { JsonAsInt(Json::Value(3e10)); }), "Real out of signed integer range");
}

TEST(JsonIntegerTest, UnsignedReadings) {
    struct Case {
        Json::Value value;
        unsigned expected;
    };
    // "-1" wraps round to 4294967295, the same result that "99999999999" reaches by clamping. " 12
    // 34" stops at the inner space and gives 12.
    const Case cases[] = {
        {Json::Value("42"), 42u},
        {Json::Value("3000000000"), 3000000000u},
        {Json::Value("99999999999"), 4294967295u},
        {Json::Value("-1"), 4294967295u},
        {Json::Value(" 12 34"), 12u},
        {Json::Value(Json::nullValue), 0u},
        {Json::Value(true), 1u},
        {Json::Value(7), 7u},
        {Json::Value(Json::UInt(4000000000u)), 4000000000u},
        {Json::Value(2.5), 2u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonAsUInt(c.value), c.expected) << c.value.toStyledString();
    }
    EXPECT_EQ(failure([] { JsonAsUInt(Json::Value(Json::arrayValue)); }), "Type is not convertible to uint");
    // The number -1 throws, unlike the text "-1" in the table.
    EXPECT_EQ(failure([] { JsonAsUInt(Json::Value(-1)); }),
              "Negative integer can not be converted to unsigned integer");
    // The sign is checked before the fraction is cut off, so -0.5 throws and does not become 0.
    EXPECT_EQ(failure([] { JsonAsUInt(Json::Value(-0.5)); }), "Real out of unsigned integer range");
    EXPECT_EQ(failure([] { JsonAsUInt(Json::Value(5e9)); }), "Real out of unsigned integer range");
}
