/*
 * Tests reading pak archives and keeping the list of downloaded ones. PakWriter builds archives in
 * memory, sound or broken on purpose, and kvPakFile must either open them and serve entries by
 * index or name, or refuse the whole archive. The last test follows kvPakFileMgr as a checksum
 * goes from pending to completed, into the list file and back into a new manager. That test works
 * with the shared file utilities, so it resets them at its start and end.
 */
#include "data/kvPakFile.h"
#include "data/kvPakFileMgr.h"
#include "support/PakWriter.h"
#include "support/Sandbox.h"

#include <eng/base/AutoreleasePool.h>
#include <eng/base/Dictionary.h>
#include <eng/base/String.h>
#include <eng/storage/FileUtils.h>
#include <eng/storage/Plist.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

std::unique_ptr<kvPakFile> open(const PakWriter& writer) {
    // The factory hands over a raw pointer that the caller owns, null when the bytes are refused;
    // tests must check it before use.
    return std::unique_ptr<kvPakFile>(kvPakFile::CreateFromBytes(writer.buildBytes()));
}

std::string content(const kvPakFile& pak, int index) {
    std::uint32_t length = 7;
    std::unique_ptr<unsigned char[]> data(pak.GetContentDataByIndex(index, length));
    return data ? std::string(reinterpret_cast<char*>(data.get()), length) : std::string("<none>");
}

PakWriter threeFiles() {
    PakWriter w;
    // Added out of order on purpose. The tests expect them sorted by lower-cased name: '_' is 95
    // and 'a' is 97, so "_first.txt" comes first. With upper-cased names 'A' is 65 and
    // "A_IMAGE.PNG" would lead.
    w.add("b_story.ccbi", "story bytes").add("A_IMAGE.PNG", "png").add("_first.txt", "").add("c.wav", "wave");
    return w;
}

} // namespace

TEST(PakTest, ReadsEntriesAndContentsByIndex) {
    Sandbox box;
    const std::string path = box.root() + "test.pak";
    PakWriter writer = threeFiles();
    writer.payloadOffset = 48; // sections place their payload after their own header
    Sandbox::writeFile(path, writer.build());
    std::unique_ptr<kvPakFile> pak(kvPakFile::CreateFromFile(path));
    ASSERT_TRUE(pak);
    ASSERT_EQ(pak->Size(), 4);
    const char* names[] = {"_first.txt", "A_IMAGE.PNG", "b_story.ccbi", "c.wav"};
    const char* contents[] = {"", "png", "story bytes", "wave"};
    for (int i = 0; i < 4; ++i) {
        kvPakFile::CONTENT_INFO info;
        ASSERT_TRUE(pak->GetContentInfo(i, info));
        EXPECT_EQ(info.name, names[i]);
        EXPECT_EQ(info.size, std::string(contents[i]).size());
        EXPECT_EQ(pak->GetContentSize(i), info.size);
        EXPECT_EQ(content(*pak, i), contents[i]);
        // A second method, differing only in the case of its first letter, fills the raw record;
        // both must agree on the name.
        PAK_FILEINFO raw;
        ASSERT_TRUE(pak->getContentInfo(i, raw));
        EXPECT_STREQ(raw.name, names[i]);
    }
    EXPECT_EQ(content(*pak, 4), "<none>");
    EXPECT_EQ(content(*pak, -1), "<none>");
    kvPakFile::CONTENT_INFO none;
    EXPECT_FALSE(pak->GetContentInfo(4, none));
    EXPECT_EQ(kvPakFile::CreateFromFile(box.root() + "missing.pak"), nullptr);
}

TEST(PakTest, LookupByNameFoldsLetterCase) {
    const auto pak = open(threeFiles());
    ASSERT_TRUE(pak);
    EXPECT_EQ(pak->getContentIndex("_first.txt"), 0);
    EXPECT_EQ(pak->getContentIndex("a_image.png"), 1);
    EXPECT_EQ(pak->getContentIndex("B_STORY.CCBI"), 2);
    EXPECT_EQ(pak->getContentIndex("c.wav"), 3);
    EXPECT_EQ(pak->getContentIndex("d.wav"), -1);
    EXPECT_EQ(pak->getContentIndex(""), -1);
    // One character more than a name can hold; the lookup must answer -1 and not match a shortened
    // name.
    EXPECT_EQ(pak->getContentIndex(std::string(64, 'a')), -1);
    std::uint32_t length = 5;
    std::unique_ptr<unsigned char[]> data(pak->GetContentData("C.WAV", length));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), length), "wave");
    // A failed lookup returns null and leaves the caller's length alone, so the pointer has to be
    // tested, not the length.
    std::uint32_t untouched = 5;
    EXPECT_EQ(pak->GetContentData("missing", untouched), nullptr);
    EXPECT_EQ(untouched, 5u);
    EXPECT_EQ(pak->GetContentSize(std::string("B_story.ccbi")), 11u);
    EXPECT_EQ(pak->GetContentSize(std::string("missing")), 0u);

    // With a single entry the search begins and ends on the same index, an easy place for an error
    // at the bounds.
    PakWriter single;
    single.add("only.png", "x");
    const auto one = open(single);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->getContentIndex("ONLY.png"), 0);
    EXPECT_EQ(one->getContentIndex("other.png"), -1);

    // Names of 63 characters are the longest a pak can hold.
    PakWriter longest;
    longest.add(std::string(63, 'z'), "long");
    const auto l = open(longest);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentIndex(std::string(63, 'Z')), 0);
}

TEST(PakTest, EmptyPaksHaveNoEntries) {
    PakWriter none;
    const auto empty = open(none);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Size(), 0);
    EXPECT_EQ(empty->getContentIndex("a"), -1);
    PakWriter negative = threeFiles();
    // A negative count opens as an empty pak, while a count too large for the file is refused in
    // the next test.
    negative.countOverride = -3;
    const auto neg = open(negative);
    ASSERT_TRUE(neg);
    EXPECT_EQ(neg->Size(), 0);
}

TEST(PakTest, BrokenPaksAreNotOpened) {
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    // Each case builds its own bytes, so just one thing is wrong at a time. The cuts follow the
    // layout: 63 is one byte short of the 64-byte header, and 64 + 32 + 80 * 2 = 256 ends after
    // two of the four 80-byte entries.
    const Case cases[] = {
        {"empty file", [] { return std::string(); }},
        {"short header", [] { return threeFiles().build().substr(0, 63); }},
        {"truncated entry table", [] { return threeFiles().build().substr(0, 64 + 32 + 80 * 2); }},
        {"truncated content",
         [] {
             const std::string b = threeFiles().build();
             return b.substr(0, b.size() - 1);
         }},
        {"count beyond the file",
         [] {
             PakWriter w = threeFiles();
             w.countOverride = 1000000;
             return w.build();
         }},
        {"oversized count",
         [] {
             PakWriter w = threeFiles();
             // Multiplied by the 80 bytes of an entry, this count no longer fits in 32 bits, so a
             // size check done in 32 bits could wrap round and pass.
             w.countOverride = 0x7fffffff;
             return w.build();
         }},
        {"offset beyond the content",
         [] {
             PakWriter w = threeFiles();
             w.entries()[0].offset = 0xfffffff0u;
             return w.build();
         }},
        {"size beyond the content",
         [] {
             PakWriter w = threeFiles();
             // Added to an offset in 32 bits this wraps: 10 + 0xffffffff gives 9, which would look
             // like an end inside the content.
             w.entries()[3].size = 0xffffffffu;
             return w.build();
         }},
        {"section outside the file",
         [] {
             std::string b = threeFiles().build();
             b[16] = '\xff';
             b[17] = '\xff';
             b[18] = '\xff';
             return b;
         }},
        {"payload offset outside the file",
         [] {
             std::string b = threeFiles().build();
             // Byte 75 is the highest byte of the little-endian field that starts 8 bytes into the
             // section, so the offset becomes at least 0x7f000000, far past the end.
             b[64 + 8 + 3] = '\x7f';
             return b;
         }},
    };
    for (const auto& c : cases) {
        const std::string b = c.bytes();
        std::unique_ptr<kvPakFile> pak(
            kvPakFile::CreateFromBytes(std::vector<unsigned char>(b.begin(), b.end())));
        EXPECT_FALSE(pak) << c.what;
    }
}

TEST(PakTest, EntryNamesMustBePlainFileNames) {
    const std::string bad[] = {
        "../escape.png", "/etc/passwd", "dir/file.png", "dir\\file.png", ".", "..", "", std::string(64, 'n')};
    for (const auto& name : bad) {
        PakWriter w = threeFiles();
        // The bad name joins three good ones: a single such entry makes the whole pak unreadable,
        // it is not just skipped.
        w.add(name, "evil");
        EXPECT_FALSE(open(w)) << name;
    }
    EXPECT_TRUE(kvPakFile::isPlainEntryName("se_ok.wav"));
    EXPECT_TRUE(kvPakFile::isPlainEntryName("..hidden"));
    EXPECT_TRUE(kvPakFile::isPlainEntryName(std::string(63, 'n')));
    // A NUL inside the field ends the name: "a" followed by hidden bytes is the plain name "a".
    PakWriter tail;
    // The length 7 is needed because a string made from the literal alone would end at the NUL and
    // drop the hidden bytes.
    tail.add(std::string("a\0/../x", 7), "ok");
    const auto pak = open(tail);
    ASSERT_TRUE(pak);
    kvPakFile::CONTENT_INFO info;
    ASSERT_TRUE(pak->GetContentInfo(0, info));
    EXPECT_EQ(info.name, "a");
}

TEST(PakTest, ManagerRecordsCompletedPaksInTheListFile) {
    Sandbox box;
    eng::FileUtils::resetInstance();
    box.installFileUtils();
    eng::PoolScope pool;
    {
        kvPakFileMgr mgr;
        EXPECT_FALSE(mgr.Load());
        // CheckFile returns true only when this checksum is already recorded as completed.
        // Otherwise it notes the checksum as pending, and ProcessComplete later moves it to the
        // completed list.
        EXPECT_FALSE(mgr.CheckFile("story.pak", "abc"));
        EXPECT_EQ(mgr.pending().at("story.pak"), "abc");
        EXPECT_FALSE(mgr.CheckFile("story.pak", "def")); // replaces the pending checksum
        mgr.ProcessComplete("story.pak");
        EXPECT_TRUE(mgr.pending().empty());
        EXPECT_TRUE(mgr.CheckFile("story.pak", "def"));
        // A pak that was never pending is recorded with an empty checksum, so a later check
        // against a real one still fails.
        mgr.ProcessComplete("never-pending.pak");
    }
    // The first manager is gone by now, so what is checked from here on comes from the file and
    // not from its memory.
    eng::Dictionary* written = eng::Plist::readDictionary(box.cache() + "pakDownloadList.plist");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->count(), 2u);
    EXPECT_EQ(dynamic_cast<eng::String*>(written->objectForKey("story.pak"))->getString(), "def");
    EXPECT_EQ(dynamic_cast<eng::String*>(written->objectForKey("never-pending.pak"))->getString(), "");

    kvPakFileMgr next;
    EXPECT_TRUE(next.Load());
    EXPECT_TRUE(next.CheckFile("story.pak", "def"));
    EXPECT_FALSE(next.CheckFile("story.pak", "DEF")); // checksums compare exactly
    EXPECT_FALSE(next.CheckFile("never-pending.pak", "123"));
    EXPECT_EQ(next.pending().at("never-pending.pak"), "123");

    // A list in the writable folder (found through the search order) is read when the cache has none.
    std::remove((box.cache() + "pakDownloadList.plist").c_str());
    eng::Dictionary* shipped = eng::Dictionary::create();
    shipped->setObject(eng::String::create("aa"), "base.pak");
    ASSERT_TRUE(eng::Plist::writeDictionary(shipped, box.writable() + "pakDownloadList.plist"));
    eng::FileUtils::getInstance()->setSearchPaths({box.writable()});
    kvPakFileMgr fromSearch;
    EXPECT_TRUE(fromSearch.Load());
    EXPECT_TRUE(fromSearch.CheckFile("base.pak", "aa"));

    // The good list in the writable folder is still there: a damaged list in the cache makes Load
    // fail and is not replaced by the other.
    Sandbox::writeFile(box.cache() + "pakDownloadList.plist", "<plist><dict><key>x");
    kvPakFileMgr broken;
    EXPECT_FALSE(broken.Load());
    EXPECT_TRUE(broken.completed().empty());
    // Drops the search path set above, which would otherwise stay in the shared instance for later
    // tests.
    eng::FileUtils::resetInstance();
}
