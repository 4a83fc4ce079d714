/*
 * Checks that JSON text either parses into a value or is refused with a message, under the default
 * and the strict settings.
 */
#include "eng/base/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonParse, TextOfTheSettingsOrNot) {
    Json::Value v;
    std::string errors;
    EXPECT_TRUE(eng::parseJson(R"({"a": [1, 2]})", v, &errors));
    EXPECT_EQ(v["a"][1].asInt(), 2);

    // Strict mode turns down comments, so the trailing note alone makes this text fail.
    Json::CharReaderBuilder strict;
    Json::CharReaderBuilder::strictMode(&strict.settings_);
    EXPECT_FALSE(eng::parseJson(strict, "[1] // note", v, &errors));
    EXPECT_FALSE(errors.empty());

    // Deeper than the reader's limit: refused, not thrown, with nothing half-read kept.
    for (const std::string& deep : {std::string(5000, '['), "{\"a\":" + std::string(5000, '{')}) {
        // A leftover value, so that the null check shows the failed parse cleared it.
        v = Json::Value("before");
        errors.clear();
        EXPECT_FALSE(eng::parseJson(deep, v, &errors));
        EXPECT_FALSE(errors.empty());
        EXPECT_TRUE(v.isNull());
        EXPECT_FALSE(eng::parseJson(strict, deep, v));
    }
}

} // namespace
