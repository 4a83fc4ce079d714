/*
 * Pins down how form bodies are split and percent-decoded into ordered name and value pairs, which
 * bodies are refused as a whole, and that encodeComponent and parse are inverse for all 256 byte
 * values.
 */
#include "FormFields.h"

#include <gtest/gtest.h>

using gamesrv::FormFields;

TEST(FormFields, DecodesFieldsInOrder) {
    struct Case {
        const char* body;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    const Case cases[] = {
        {"", {}},
        {"AccountID=1001", {{"AccountID", "1001"}}},
        {"a=1&b=&c=3", {{"a", "1"}, {"b", ""}, {"c", "3"}}},
        {"NickName=a%26AccountID%3D1", {{"NickName", "a&AccountID=1"}}},
        {"Billdata=ab%2Bc%2Fd%3D%3D&x=a+b", {{"Billdata", "ab+c/d=="}, {"x", "a b"}}},
        {"Name=%E3%81%82%e3%81%84", {{"Name", "\xE3\x81\x82\xE3\x81\x84"}}},
        {"k=v=w", {{"k", "v=w"}}},
    };
    // Splitting comes before decoding: %26 and %3D stay inside the NickName value, and k=v=w is
    // cut at its first equals sign.
    for (const Case& c : cases) {
        auto form = FormFields::parse(c.body);
        ASSERT_TRUE(form) << c.body;
        EXPECT_EQ(form->entries(), c.fields) << c.body;
    }
}

TEST(FormFields, RefusesMalformedBodies) {
    // Names are compared after decoding, so %41 and A count as the same field twice.
    for (const char* body : {"a", "=1", "a=1&", "&a=1", "a=1&&b=2", "a=%", "a=%4", "a=%zz", "a%=1", "a=1&a=2",
                             "AccountID=1&AccountID=2", "%41=1&A=2"})
        EXPECT_FALSE(FormFields::parse(body)) << body;
}

TEST(FormFields, EncodingRoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    std::string encoded = FormFields::encodeComponent(all);
    // A bare separator, plus or space would split or alter the value when it is parsed back.
    EXPECT_EQ(encoded.find_first_of("&=+ "), std::string::npos);
    auto form = FormFields::parse("v=" + encoded);
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->find("v"), all);
}
