/*
 * Checks a key-value store that keeps values as text, converts them when they are read, and hands
 * them to a backend on flush. The tests work on the Settings singleton, so values set in one place
 * are seen by whatever uses the same instance next. Setters change memory alone; a flush is what
 * reaches the backend, and it can fail without losing the values in memory. Installing a file
 * backend loads the existing file, which is why the restart and damaged-file tests reset the
 * instance before they install one.
 */
#include "eng/storage/Settings.h"
#include "eng/storage/FileSettingsBackend.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "support/Sandbox.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

using eng::Settings;

// Needs a store in which these keys are unset. The next test sets "f" and "d" on the same
// singleton, so the two cannot share an instance in the opposite order.
TEST(SettingsStore, MissingKeysGiveTheDefault) {
    Settings* s = Settings::getInstance();
    EXPECT_TRUE(s->getBoolForKey("EfSound", true));
    EXPECT_EQ(s->getIntegerForKey("cardSort", 1), 1);
    EXPECT_FLOAT_EQ(s->getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_DOUBLE_EQ(s->getDoubleForKey("d", -1.0), -1.0);
    EXPECT_EQ(s->getStringForKey("UniqueID", "none"), "none");
    EXPECT_FALSE(s->hasKey("UniqueID"));
}

TEST(SettingsStore, ValuesAreTextAndReadingConverts) {
    Settings* s = Settings::getInstance();
    // Each row gives a stored text and what the three getters make of it. Numbers use the longest
    // valid prefix, so "12abc" gives 12 and "3.75" read as an integer gives 3. Leading blanks are
    // not skipped, hence 0 for " 4". Integers out of range stop at INT_MAX or INT_MIN, while the
    // double keeps the magnitude. The exact text "true" is the one form that reads as true; "TRUE"
    // and "1" do not.
    struct Case {
        const char* text;
        int asInt;
        double asReal;
        bool asBool;
    } cases[] = {
        {"true", 0, 0, true},
        {"false", 0, 0, false},
        {"TRUE", 0, 0, false},
        {"1", 1, 1, false},
        {"12abc", 12, 12, false},
        {"abc", 0, 0, false},
        {"", 0, 0, false},
        {"-7", -7, -7, false},
        {"+5", 5, 5, false},
        {"+-5", 0, 0, false},
        {"-", 0, 0, false},
        {"3.75", 3, 3.75, false},
        {"99999999999", INT_MAX, 99999999999.0, false},
        {"-99999999999", INT_MIN, -99999999999.0, false},
        {" 4", 0, 0, false},
    };
    // The defaults 42 and true differ from what an unparsable text gives. A result of 0 or false
    // therefore shows that a key which is present is converted and does not fall back to the
    // default.
    for (const auto& c : cases) {
        s->setStringForKey("k", c.text);
        EXPECT_EQ(s->getIntegerForKey("k", 42), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(s->getDoubleForKey("k", 42), c.asReal) << c.text;
        EXPECT_EQ(s->getBoolForKey("k", true), c.asBool) << c.text;
    }
    s->setBoolForKey("b", true);
    s->setIntegerForKey("i", -12);
    s->setFloatForKey("f", 0.1f);
    s->setDoubleForKey("d", 0.1);
    EXPECT_EQ(s->getStringForKey("b"), "true");
    EXPECT_EQ(s->getStringForKey("i"), "-12");
    // The double is stored in its short form, not with the long tail of digits that a fixed high
    // precision would print.
    EXPECT_EQ(s->getStringForKey("d"), "0.1");
    EXPECT_EQ(s->getFloatForKey("f"), 0.1f); // shortest text still reads back exactly
    EXPECT_EQ(s->getDoubleForKey("d"), 0.1);
}

TEST(SettingsStore, MemoryBackendCountsFlushesAndKeepsTheLastSnapshot) {
    auto backend = std::make_unique<eng::MemorySettingsBackend>();
    // Ownership moves to the settings store just below, so this raw pointer is good while that
    // backend stays installed.
    auto* mem = backend.get();
    Settings* s = Settings::getInstance();
    s->setBackend(std::move(backend));
    s->setIntegerForKey("TutorialStep", 3);
    EXPECT_EQ(mem->flushCount(), 0);
    EXPECT_TRUE(mem->snapshot().empty()); // nothing written before a flush
    EXPECT_TRUE(s->flush());
    s->setIntegerForKey("TutorialStep", 4);
    EXPECT_EQ(mem->flushCount(), 1);
    // The value 4 was set after the flush, so the snapshot still shows the 3 that was saved.
    EXPECT_EQ(mem->snapshot().at("TutorialStep"), "3");

    mem->setFailSaves(true);
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->getIntegerForKey("TutorialStep"), 4); // kept in memory after a failed flush
    EXPECT_EQ(mem->snapshot().at("TutorialStep"), "3");
}

TEST(SettingsStore, FileBackendPersistsAcrossARestart) {
    Sandbox box;
    box.installFileUtils();
    const std::string path = box.writable() + "settings.json";
    Settings::getInstance()->setBackend(std::make_unique<eng::FileSettingsBackend>(path));
    Settings::getInstance()->setStringForKey("version", "1.2.3");
    // A quote, a backslash, a line break and a multi-byte character each have to come through the
    // JSON file unchanged.
    Settings::getInstance()->setStringForKey("quote", "a\"b\\c\n\xe3\x81\x82");
    Settings::getInstance()->setBoolForKey("BgSound", false);
    ASSERT_TRUE(Settings::getInstance()->flush());

    // Drops the values held in memory, so what is read below must come from the file.
    Settings::resetInstance();
    Settings::getInstance()->setBackend(std::make_unique<eng::FileSettingsBackend>()); // the default name
    EXPECT_EQ(Settings::getInstance()->getStringForKey("version"), "1.2.3");
    EXPECT_EQ(Settings::getInstance()->getStringForKey("quote"), "a\"b\\c\n\xe3\x81\x82");
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(Settings::getInstance()->getBoolForKey("BgSound", true));
    // Only the settings file remains: the temporary file was renamed over it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(box.writable()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(SettingsStore, FailedFileFlushKeepsTheOldFile) {
    Sandbox box;
    box.installFileUtils();
    const std::string path = box.writable() + "settings.json";
    Sandbox::writeFile(path, "{\"version\": \"1\"}");
    Settings* s = Settings::getInstance();
    s->setBackend(std::make_unique<eng::FileSettingsBackend>(path));
    s->setStringForKey("version", "2");
    // Makes the new content far longer than the 16 bytes allowed below, so the write is certain to
    // hit the limit.
    s->setStringForKey("padding", std::string(100, 'p'));
    // A full disk: writes past 16 bytes fail. Only the soft limit is lowered, so that it can be
    // raised again for the tests that follow in the same process.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write that passes the limit
    // returns an error instead, and the backend can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and checked later, so that the limit and the signal handler are back in
    // place before any expectation tries to write output.
    const bool flushed = s->flush();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(s->getStringForKey("version"), "2");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.writable()), {}), 1); // no temp left
    EXPECT_EQ(Sandbox::readFile(path), "{\"version\": \"1\"}");
}

TEST(SettingsStore, UnreadableFileStartsEmptyAndIsKeptAside) {
    Sandbox box;
    box.installFileUtils();
    const std::string path = box.writable() + "settings.json";
    // Nesting beyond the reader's depth limit, which the reader reports by throwing.
    const std::string deep = "{\"a\":" + std::string(5000, '[');
    // In turn: cut off in the middle, a root that is not an object, a value that is not a string,
    // bytes that are not JSON, text after the end, and the deep nesting. The third is valid JSON,
    // yet it is refused because settings are text.
    for (const char* bad :
         {"{\"version\": ", "[1,2]", "{\"a\": 1}", "\x01\x02", "{\"a\":\"1\"} x", deep.c_str()}) {
        Sandbox::writeFile(path, bad);
        Settings::resetInstance();
        Settings::getInstance()->setBackend(std::make_unique<eng::FileSettingsBackend>(path));
        EXPECT_FALSE(Settings::getInstance()->hasKey("version")) << bad;
        EXPECT_FALSE(Settings::getInstance()->hasKey("a")) << bad;
        // The damaged bytes are kept next to the original name. Every round uses the same name, so
        // a later damaged file must replace the copy from the round before.
        EXPECT_EQ(Sandbox::readFile(path + ".corrupt"), bad);
    }
}
