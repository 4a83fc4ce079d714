/*
 * Checks two things: SecureInt, which stores an int as a masked word and a key word whose XOR is
 * the value, and the kvJsonText readers, which turn JSON values into text or numbers. The key side
 * rests on the process-wide generator behind srand48 and lrand48, so a test that predicts keys
 * seeds it, records the draws, then seeds it again before making a SecureInt. The JSON side runs
 * tables of values against targets preset to a marker, which tells a reader that wrote 0 from one
 * that wrote nothing.
 */
#include "data/SecureType.h"
#include "data/kvJsonText.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// The key as the C library computes it: FNV-0 over the upper-cased l64a text of the draw.
int referenceKey(long draw) {
    // The hash starts at 0, so an empty text gives key 0. It is unsigned because the
    // multiplication below is meant to wrap modulo 2^32, which a signed int may not do.
    std::uint32_t hash = 0;
    // l64a writes base-64 digits with the lowest one first, so a draw of 64 reads "./" and 1 reads
    // "/". The text sits in a buffer that the next l64a call may overwrite, so it is used up here
    // and not kept.
    for (const char* p = ::l64a(draw); *p != '\0'; ++p) {
        hash = hash * 16777619u;
        // The cast to unsigned char comes before toupper because toupper is undefined for negative
        // values other than EOF.
        hash ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return static_cast<int>(hash);
}

} // namespace

TEST(SecureTypeTest, KeyDrawsMatchTheCLibrary) {
    // 63 is the last draw with a one-digit text and 64 the first with two; 4095 is the last with
    // two, and 2147483647 is the largest value lrand48 can return.
    const long draws[] = {1, 2, 12, 38, 63, 64, 4095, 123456789, 2147483647};
    for (long r : draws) {
        EXPECT_EQ(SecureTypeKeyFromDraw(r), referenceKey(r)) << r;
    }
    // l64a gives an empty text for 0, so no hash round runs.
    EXPECT_EQ(SecureTypeKeyFromDraw(0), 0);
    EXPECT_EQ(SecureTypeKeyFromDraw(1), '/'); // one character: 0 * prime ^ '/'
    // 12 is "A" and 38 is "a": texts differing in letter case give one key.
    EXPECT_EQ(SecureTypeKeyFromDraw(12), SecureTypeKeyFromDraw(38));
}

TEST(SecureTypeTest, EveryStoreTakesTheNextDrawAsItsKey) {
    ::srand48(42);
    // Draws are recorded first, and seeding with 42 again replays the same three. Any other
    // lrand48 call between the second seeding and the checks would shift the keys.
    std::vector<long> draws;
    for (int i = 0; i < 3; ++i) {
        draws.push_back(::lrand48());
    }
    ::srand48(42);
    SecureInt gold(1000);
    EXPECT_EQ(gold.keyWord(), SecureTypeKeyFromDraw(draws[0]));
    EXPECT_EQ(gold.maskedWord(), 1000 ^ gold.keyWord());
    gold = 1000; // the same value again: a fresh pair
    EXPECT_EQ(gold.keyWord(), SecureTypeKeyFromDraw(draws[1]));
    // Reading takes no draw: the += after this read still finds draws[2] as its key.
    EXPECT_EQ(static_cast<int>(gold), 1000);
    // The read, the addition and the store together use up one draw, not two.
    gold += 250;
    EXPECT_EQ(gold.keyWord(), SecureTypeKeyFromDraw(draws[2]));
    EXPECT_EQ(gold.get(), 1250);
}

TEST(SecureTypeTest, PairsHoldTheXorInvariant) {
    ::srand48(1);
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int before the minus sign is applied.
    const int values[] = {0, 1, -1, 12345, -2147483647 - 1, 2147483647};
    for (int v : values) {
        SecureInt s(v);
        EXPECT_EQ(s.maskedWord() ^ s.keyWord(), v);
        EXPECT_EQ(s.get(), v);
        // A copy takes both words over as they are, unlike an assignment from a plain int, which
        // draws a new key.
        const SecureInt copy = s; // copies keep the pair
        EXPECT_EQ(copy.keyWord(), s.keyWord());
        EXPECT_EQ(copy.maskedWord(), s.maskedWord());
    }
    SecureInt a(7), b(5);
    EXPECT_LT(b, a);
    EXPECT_EQ(a + b, 12);
    --a;
    EXPECT_EQ(a.get(), 6);
    std::ostringstream out;
    out << a;
    EXPECT_EQ(out.str(), "6");
    EXPECT_EQ(SecureInt().get(), 0);
}

// Changes of a masked value wrap as 32-bit two's complement (the sanitizer build runs these too).
TEST(SecureTypeTest, ArithmeticWrapsAtThe32BitEdges) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The lambdas in the rows capture nothing, so they convert to plain function pointers. Wanted
    // values follow from wrapping: kMax - 50 + 100 is 50 past the top, and as the first step past
    // it lands on kMin, the result is kMin + 49. 65536 * 65536 is 2^32, which leaves 0.
    const struct {
        const char* name;
        int start;
        void (*change)(SecureInt&);
        int want;
    } cases[] = {
        {"add past the top", kMax - 50, [](SecureInt& s) { s += 100; }, kMin + 49},
        {"add a negative past the bottom", kMin + 1, [](SecureInt& s) { s += -2; }, kMax},
        {"subtract past the bottom", kMin, [](SecureInt& s) { s -= 1; }, kMax},
        {"multiply past the top", 65536, [](SecureInt& s) { s *= 65536; }, 0},
        {"increment the top", kMax, [](SecureInt& s) { ++s; }, kMin},
        {"decrement the bottom", kMin, [](SecureInt& s) { s--; }, kMax},
        {"plain add", 1000, [](SecureInt& s) { s += 250; }, 1250},
        {"divide the bottom by minus one", kMin, [](SecureInt& s) { s /= -1; }, kMin},
        {"divide by minus one", 7, [](SecureInt& s) { s /= -1; }, -7},
        {"divide truncating toward zero", -7, [](SecureInt& s) { s /= 2; }, -3},
    };
    for (const auto& c : cases) {
        SecureInt value(c.start);
        // Dividing kMin by -1 would give 2^31, which no int holds; plain int division is undefined
        // there, so the row expects the wrapped result, kMin again.
        c.change(value);
        EXPECT_EQ(value.get(), c.want) << c.name;
        // The pair is checked besides get(), so a change that left the two words out of step would
        // show here.
        EXPECT_EQ(value.maskedWord() ^ value.keyWord(), c.want) << c.name;
    }
}

TEST(SecureTypeTest, JsonTextReaders) {
    // One input and what the five readers make of it. They differ once a number leaves the 32-bit
    // range, so the columns cannot be merged.
    struct Case {
        Json::Value value;
        int asInt;
        short asShort;
        std::int32_t asLong;
        std::uint32_t asUInt32;
        std::uint32_t asULong;
    };
    const int keep = 99;
    // Reading stops at the first character that is not part of the number. The int reader clamps,
    // and the short reader keeps the low 16 bits of the clamped value: "70000" gives 70000 - 65536
    // = 4464, and "3000000000" clamps to 0x7FFFFFFF, whose low half is -1. The unsigned long
    // reader negates modulo 2^32, so "-3000000000" gives 4294967296 - 3000000000 = 1294967296,
    // while a magnitude beyond 32 bits gives 4294967295.
    const Case cases[] = {
        {Json::Value("12abc"), 12, 12, 12, 12, 12},
        {Json::Value(" -7"), -7, -7, -7, static_cast<std::uint32_t>(-7), static_cast<std::uint32_t>(-7)},
        {Json::Value("abc"), 0, 0, 0, 0, 0},
        {Json::Value("70000"), 70000, 4464, 70000, 70000, 70000},
        {Json::Value("3000000000"), 2147483647, -1, 2147483647, 2147483647u, 3000000000u},
        {Json::Value("-3000000000"), -2147483647 - 1, 0, -2147483647 - 1, 2147483648u, 1294967296u},
        {Json::Value("-5000000000"), -2147483647 - 1, 0, -2147483647 - 1, 2147483648u, 4294967295u},
        {Json::Value("99999999999999999999"), 2147483647, -1, 2147483647, 2147483647u, 4294967295u},
        {Json::Value(Json::nullValue), 0, 0, 0, 0, 0},
        {Json::Value(true), 0, 0, 0, 0, 0},
        // No text form: the target keeps its value.
        {Json::Value(5), keep, keep, keep, keep, keep},
        {Json::Value(Json::arrayValue), keep, keep, keep, keep, keep},
        {Json::Value(Json::objectValue), keep, keep, keep, keep, keep},
    };
    for (const auto& c : cases) {
        // Fresh targets for this row: a value left by the row before would hide a reader that
        // failed to write.
        int i = keep;
        short s = keep;
        std::int32_t l = keep;
        std::uint32_t u = keep, ul = keep;
        kvJsonText::JSONStringToInt(&c.value, &i);
        kvJsonText::JSONStringToShort(&c.value, &s);
        kvJsonText::JSONStringToLong(&c.value, &l);
        kvJsonText::JSONStringToUInt32(&c.value, &u);
        kvJsonText::JSONStringToULong(&c.value, &ul);
        const std::string what = c.value.toStyledString();
        EXPECT_EQ(i, c.asInt) << what;
        EXPECT_EQ(s, c.asShort) << what;
        EXPECT_EQ(l, c.asLong) << what;
        EXPECT_EQ(u, c.asUInt32) << what;
        EXPECT_EQ(ul, c.asULong) << what;
    }
    int untouched = keep;
    // A null pointer counts as having no text form, so the target stays as it was, unlike a JSON
    // null, which writes 0.
    kvJsonText::JSONStringToInt(nullptr, &untouched);
    EXPECT_EQ(untouched, keep);
}

// Positional answers: an element past the end, or of a value that is not an array, reads as null.
TEST(SecureTypeTest, PositionalItemsOfAnyValue) {
    Json::Value list(Json::arrayValue);
    list.append("7");
    Json::Value object(Json::objectValue);
    object["0"] = "7";
    EXPECT_EQ(kvJsonText::toInt(kvJsonText::item(list, 0)), 7);
    EXPECT_TRUE(kvJsonText::item(list, 1).isNull());
    EXPECT_TRUE(kvJsonText::item(object, 0).isNull()); // indexing an object would throw
    EXPECT_TRUE(kvJsonText::item(Json::Value("7"), 0).isNull());
    // The second argument is the answer for values without a text form, such as this array.
    EXPECT_EQ(kvJsonText::toInt(Json::Value(Json::arrayValue), 5), 5);
    // The short wraps here as well: 70000 & 0xFFFF is 4464.
    EXPECT_EQ(kvJsonText::toShort(Json::Value("70000")), static_cast<short>(70000 & 0xFFFF));
}

// The text form every answer reader uses: a string's own text, "" for null, "true"/"false";
// numbers, arrays and objects have none.
TEST(SecureTypeTest, TextFormOfAnswerValues) {
    const struct {
        Json::Value value;
        bool hasText;
        const char* text;
    } cases[] = {
        {Json::Value("Tester"), true, "Tester"},
        {Json::Value(""), true, ""},
        {Json::Value(Json::nullValue), true, ""},
        {Json::Value(true), true, "true"},
        {Json::Value(false), true, "false"},
        {Json::Value(12), false, "kept"},
        {Json::Value(1.5), false, "kept"},
        {Json::Value(Json::arrayValue), false, "kept"},
        {Json::Value(Json::objectValue), false, "kept"},
    };
    for (const auto& c : cases) {
        std::string text = "kept";
        EXPECT_EQ(kvJsonText::textForm(&c.value, text), c.hasText) << c.value.toStyledString();
        EXPECT_EQ(text, c.text) << c.value.toStyledString();
        // toText cannot report a missing text form: it gives "" for a number just as it does for a
        // JSON null, so callers that must tell them apart need textForm.
        EXPECT_EQ(kvJsonText::toText(c.value), c.hasText ? c.text : "") << c.value.toStyledString();
    }
    std::string text = "kept";
    EXPECT_FALSE(kvJsonText::textForm(nullptr, text));
    EXPECT_EQ(text, "kept");
}
