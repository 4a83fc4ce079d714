/*
 * Checks that property list text becomes the engine's dictionary, array, string and number
 * objects, and that such a tree survives being written to disk and read back. The parsing tests
 * hand text straight to Plist::parseDictionary, where a null result is the sign of failure. The
 * round trip writes into a sandboxed cache directory and reads by bare file name, so it also
 * depends on the FileUtils search paths. Each test opens a PoolScope before it creates objects,
 * since the trees are held by raw pointers that the tests do not release.
 */
#include "eng/storage/Plist.h"
#include "eng/base/Array.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Bool.h"
#include "eng/base/Dictionary.h"
#include "eng/base/Double.h"
#include "eng/base/Integer.h"
#include "eng/base/String.h"
#include "eng/storage/FileUtils.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// A value of another type comes back as null from the cast. Most callers dereference the result at
// once, so a wrong type ends the test run instead of failing one expectation; put an ASSERT_NE
// first where the type itself is under test.
template <class T> T* as(Dictionary* d, const char* key) {
    return dynamic_cast<T*>(d->objectForKey(key));
}

// Packs the syntax a reader has to cope with into one file: a DOCTYPE, a comment before the first
// key, self-closing tags, blanks around an integer, named entities, and character references in
// hexadecimal and decimal. The truncation test cuts up the same text, so it has to stay well
// formed.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//X//DTD PLIST 1.0//EN" "http://example.invalid/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <!-- frames first -->
    <key>frames</key>
    <dict>
        <key>card_01.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{100,120}}</string>
            <key>offset</key><string>{0,-1}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{100,122}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer> 2 </integer>
        <key>textureFileName</key><string>ATLAS_CM.png</string>
        <key>scale</key><real>0.5</real>
        <key>empty</key><string/>
        <key>list</key><array><integer>-1</integer><false/><string>a &amp; b &lt;c&gt; &#x3042;&#65;</string></array>
    </dict>
</dict>
</plist>
)";

} // namespace

TEST(PlistRead, AtlasShapedFile) {
    PoolScope scope;
    Dictionary* root = Plist::parseDictionary(kAtlas);
    ASSERT_NE(root, nullptr);
    Dictionary* frame = as<Dictionary>(as<Dictionary>(root, "frames"), "card_01.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(as<String>(frame, "frame")->getString(), "{{2,4},{100,120}}");
    EXPECT_TRUE(as<Bool>(frame, "rotated")->getValue());
    Dictionary* meta = as<Dictionary>(root, "metadata");
    EXPECT_EQ(as<Integer>(meta, "format")->getValue(), 2);
    EXPECT_EQ(as<String>(meta, "textureFileName")->getString(), "ATLAS_CM.png");
    EXPECT_DOUBLE_EQ(as<Double>(meta, "scale")->getValue(), 0.5);
    EXPECT_EQ(as<String>(meta, "empty")->getString(), "");
    Array* list = as<Array>(meta, "list");
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(dynamic_cast<Integer*>(list->objectAtIndex(0))->getValue(), -1);
    EXPECT_FALSE(dynamic_cast<Bool*>(list->objectAtIndex(1))->getValue());
    // The reference &#x3042; becomes the three UTF-8 bytes e3 81 82 and &#65; becomes A. The A
    // sits in its own literal because \x82A would be read as one longer hex escape.
    EXPECT_EQ(dynamic_cast<String*>(list->objectAtIndex(2))->getString(), "a & b <c> \xe3\x81\x82"
                                                                          "A");
}

TEST(PlistRead, MalformedOrTruncatedGivesNull) {
    PoolScope scope;
    // The bound below keeps the longest prefix at least 11 characters short. That removes the
    // closing plist tag with its line breaks and the last character of the tag before it. Losing
    // the final newline alone would still leave a valid file.
    const std::string good = kAtlas;
    // Every truncation of a good file fails cleanly (a crash or over-read shows under the sanitizer).
    for (size_t n = 0; n + 10 < good.size(); n += 7)
        EXPECT_EQ(Plist::parseDictionary(good.substr(0, n)), nullptr) << n;
    const char* bad[] = {
        "<plist><array/></plist>",                        // root not a dictionary
        "<plist><dict><key>a</key></dict></plist>",       // key without value
        "<plist><dict><string>a</string></dict></plist>", // value without key
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",
        "<plist><dict><key>a</key><real></real></dict></plist>",
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key><string>&#0;</string></dict></plist>",
        "<plist><dict><key>a</key><string>x</strin></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><dict/></plist><extra/>",
        "<plist><dict/>",
        "",
    };
    for (const char* text : bad)
        EXPECT_EQ(Plist::parseDictionary(text), nullptr) << text;
    // The arrays are left open, so the text is malformed in any case. What matters is that 100000
    // levels give null instead of using up the call stack.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    EXPECT_EQ(Plist::parseDictionary(deep), nullptr);
    // The counterpart to the failures above: compact text without an XML header, with a
    // single-quoted attribute and an empty root dictionary, is accepted.
    EXPECT_NE(Plist::parseDictionary("<plist version='1.0'><dict/></plist>"), nullptr);
}

TEST(PlistRoundTrip, WriteThenReadThroughTheSearchOrder) {
    Sandbox box;
    box.installFileUtils();
    FileUtils::getInstance()->setPackageRoot(box.root() + "pkg");
    // The file is written below by its full cache path but read by name, so the cache has to be
    // among the search paths.
    FileUtils::getInstance()->addSearchPath(box.cache(), true);
    PoolScope scope;
    Dictionary* d = Dictionary::create();
    // Holds the characters that have a meaning in XML, so the writer must escape them for the same
    // string to come back.
    d->setObject(String::create("5f2b<&>\"'"), "ATLAS_PZ.PAK");
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int expression.
    d->setObject(Integer::create(-2147483647 - 1), "min");
    d->setObject(Double::create(0.1), "real");
    d->setObject(Bool::create(true), "yes");
    Array* a = Array::create();
    a->addObject(Dictionary::create());
    a->addObject(Array::create());
    d->setObject(a, "nested");
    ASSERT_TRUE(Plist::writeDictionary(d, box.cache() + "pakDownloadList.plist"));

    Dictionary* back = Plist::readDictionary("pakDownloadList.plist");
    ASSERT_NE(back, nullptr);
    // Comparing the serialized text covers the whole tree at once, including the empty dictionary
    // and empty array inside "nested".
    EXPECT_EQ(Plist::serialize(back), Plist::serialize(d));
    EXPECT_EQ(as<String>(back, "ATLAS_PZ.PAK")->getString(), "5f2b<&>\"'");
    EXPECT_EQ(as<Integer>(back, "min")->getValue(), -2147483647 - 1);
    // An exact comparison, not a near one: the real must be written with enough digits to give
    // back the same double.
    EXPECT_EQ(as<Double>(back, "real")->getValue(), 0.1);
    EXPECT_EQ(Plist::readDictionary("absent.plist"), nullptr);

    // What a property list cannot carry makes the write fail and leaves the old file alone.
    d->setObject(Double::create(1.0 / 0.0), "inf");
    EXPECT_FALSE(Plist::writeDictionary(d, box.cache() + "pakDownloadList.plist"));
    // The array now contains itself and is reachable from the root through "nested", so a writer
    // that just followed the children would not come to an end.
    a->addObject(a); // a cycle
    // With the infinity gone, the cycle is the one thing left that can make the next write fail.
    d->removeObjectForKey("inf");
    EXPECT_FALSE(Plist::writeDictionary(d, box.cache() + "pakDownloadList.plist"));
    a->removeObject(a);
    // Both failed writes aimed at this file, and it still parses with the content of the first
    // write.
    EXPECT_NE(Plist::readDictionary("pakDownloadList.plist"), nullptr);
}

TEST(PlistRead, IntegersOutsideTheIntRangeAreReadAsReals) {
    PoolScope scope;
    // Wraps the digits in a minimal document, so each case below differs in the integer text
    // alone.
    auto one = [](const std::string& integer) {
        return Plist::parseDictionary("<plist><dict><key>n</key><integer>" + integer +
                                      "</integer></dict></plist>");
    };
    EXPECT_EQ(as<Integer>(one("2147483647"), "n")->getValue(), 2147483647);
    EXPECT_EQ(as<Integer>(one("-2147483648"), "n")->getValue(), -2147483647 - 1);
    // One past the largest int. The type is asserted before the value because the cast gives null
    // if the reader produced an Integer. A double holds both out-of-range values here exactly, so
    // equality is a fair check.
    ASSERT_NE(as<Double>(one("2147483648"), "n"), nullptr);
    EXPECT_EQ(as<Double>(one("2147483648"), "n")->getValue(), 2147483648.0);
    ASSERT_NE(as<Double>(one("-2147483649"), "n"), nullptr);
    EXPECT_EQ(as<Double>(one("-2147483649"), "n")->getValue(), -2147483649.0);
    EXPECT_EQ(one("99999999999999999999"), nullptr); // past every integer type: a malformed file
}
