#include "eng/storage/FileUtils.h"
#include "support/Sandbox.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

using eng::FileUtils;

namespace {

// The folders flushed while a test watches, and whether their flush is to fail.
std::atomic<bool> g_watchFolderSyncs{false};
std::atomic<bool> g_failFolderSyncs{false};
std::mutex g_syncedMutex;
std::vector<std::pair<dev_t, ino_t>> g_syncedFolders;

std::pair<dev_t, ino_t> idOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_dev, st.st_ino};
}

} // namespace

// Every flush of this test program passes here on its way to the C library's.
extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (g_watchFolderSyncs && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        {
            std::lock_guard<std::mutex> lock(g_syncedMutex);
            g_syncedFolders.emplace_back(st.st_dev, st.st_ino);
        }
        if (g_failFolderSyncs) {
            errno = EIO;
            return -1;
        }
    }
    return next(fd);
}

namespace {

// The package and writable folders of a sandbox, with the start-up search order:
// W + "story/", W, the package root, the package's "images/", the package's "data/".
struct SearchFixture : ::testing::Test {
    Sandbox box;
    std::string pkg = box.root() + "package/";
    FileUtils* fu = FileUtils::getInstance();

    void SetUp() override {
        std::filesystem::create_directories(pkg);
        box.installFileUtils();
        fu->setPackageRoot(pkg);
        fu->addSearchPath(box.writable(), true);
        fu->addSearchPath(box.writable() + "story/", true);
        fu->addPackageSubfolder("images/");
        fu->addPackageSubfolder("data/");
    }
};

} // namespace

TEST_F(SearchFixture, FiveEntryOrderIsSearchedFirstToLast) {
    const std::string W = box.writable();
    EXPECT_EQ(fu->getSearchPaths(),
              (std::vector<std::string>{W + "story/", W, pkg, pkg + "images/", pkg + "data/"}));
    EXPECT_EQ(fu->getSearchResolutionsOrder(), std::vector<std::string>{""});

    // Each file exists in the folder named and in every later one; the earliest wins.
    const std::vector<std::string> dirs = fu->getSearchPaths();
    for (size_t i = 0; i < dirs.size(); ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        for (size_t j = i; j < dirs.size(); ++j)
            Sandbox::writeFile(dirs[j] + name, "x");
        EXPECT_EQ(fu->fullPathForFilename(name), dirs[i] + name);
    }
    EXPECT_EQ(fu->fullPathForFilename("nowhere.png"), "nowhere.png");
    EXPECT_FALSE(fu->isFileExist("nowhere.png"));
}

TEST_F(SearchFixture, StoryFilesAppearingOrDisappearingAreSeen) {
    const std::string story = box.writable() + "story/";
    Sandbox::writeFile(pkg + "data/s1.ccbi", "old");

    // A miss is not remembered: a download shows up at once.
    EXPECT_EQ(fu->fullPathForFilename("new.ccbi"), "new.ccbi");
    Sandbox::writeFile(story + "new.ccbi", "n");
    EXPECT_EQ(fu->fullPathForFilename("new.ccbi"), story + "new.ccbi");

    // A hit is kept until a purge, but never handed out once its file is gone.
    EXPECT_EQ(fu->fullPathForFilename("s1.ccbi"), pkg + "data/s1.ccbi");
    Sandbox::writeFile(story + "s1.ccbi", "new");
    EXPECT_EQ(fu->fullPathForFilename("s1.ccbi"), pkg + "data/s1.ccbi");
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("s1.ccbi"), story + "s1.ccbi");
    std::filesystem::remove_all(story);
    EXPECT_EQ(fu->fullPathForFilename("s1.ccbi"), pkg + "data/s1.ccbi");
    EXPECT_EQ(fu->fullPathForFilename("new.ccbi"), "new.ccbi");

    // Changing the search paths drops the remembered hits.
    Sandbox::writeFile(story + "s1.ccbi", "again");
    fu->setSearchPaths({"data/"});
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{pkg + "data/"});
    EXPECT_EQ(fu->fullPathForFilename("s1.ccbi"), pkg + "data/s1.ccbi");
}

TEST_F(SearchFixture, NamesFromDataStayInsideTheSearchRoots) {
    Sandbox::writeFile(box.root() + "secret.txt", "s");
    Sandbox::writeFile(pkg + "images/a.png", "png");
    Sandbox::writeFile(pkg + "dots..name", "ok");
    for (const char* bad : {"../secret.txt", "images/../../secret.txt", "..", "a/..", ""}) {
        EXPECT_EQ(fu->fullPathForFilename(bad), bad);
        EXPECT_FALSE(fu->isFileExist(bad)) << bad;
        EXPECT_TRUE(fu->getFileData(bad).empty()) << bad;
    }
    EXPECT_TRUE(fu->isFileExist("dots..name"));
    EXPECT_TRUE(fu->isFileExist("images/a.png"));
    EXPECT_TRUE(fu->isDirectoryExist("images"));
    EXPECT_FALSE(fu->isDirectoryExist("../package"));
    // An absolute path from the caller is used as given.
    EXPECT_EQ(fu->fullPathForFilename(box.root() + "secret.txt"), box.root() + "secret.txt");
    EXPECT_EQ(fu->getFileData(box.root() + "secret.txt"), (std::vector<unsigned char>{'s'}));
    EXPECT_TRUE(fu->isDirectoryExist(box.writable()));
    EXPECT_TRUE(fu->isAbsolutePath("/x"));
    EXPECT_FALSE(fu->isAbsolutePath("x/"));
}

TEST_F(SearchFixture, ResolutionOrderIsTriedPerSearchPath) {
    Sandbox::writeFile(pkg + "hd/a.png", "hd");
    Sandbox::writeFile(pkg + "a.png", "sd");
    fu->setSearchResolutionsOrder({"hd", ""});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), pkg + "hd/a.png");
    fu->setSearchResolutionsOrder({});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), pkg + "a.png");
}

TEST(FileUtilsPaths, WritableAndCacheFolders) {
    Sandbox box;
    // The defaults, whatever an earlier test in this process set.
    FileUtils::resetInstance();
    FileUtils* fu = FileUtils::getInstance();
    fu->setWritablePath(box.root() + "w");
    EXPECT_EQ(fu->getWritablePath(), box.root() + "w/");
    EXPECT_EQ(fu->getCachePath(), box.root() + "w/"); // same folder until set, as on the device
    fu->setCachePath(box.cache());
    EXPECT_EQ(fu->getCachePath(), box.cache());
    fu->setPackageRoot(box.root() + "pkg");
    EXPECT_EQ(fu->getPackageRoot(), box.root() + "pkg/");
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{box.root() + "pkg/"});
}

TEST(FileUtilsWrite, AtomicWriteReplacesAndFailsCleanly) {
    Sandbox box;
    box.installFileUtils();
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = box.cache() + "pakDownloadList.plist";
    ASSERT_TRUE(fu->writeFileAtomically(path, "first"));
    ASSERT_TRUE(fu->writeFileAtomically(path, std::string("se\0cond", 7)));
    std::vector<unsigned char> out{1, 2};
    ASSERT_TRUE(fu->getFileData(path, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string("se\0cond", 7));
    // Relative names land in the writable folder; ".." is refused.
    EXPECT_TRUE(fu->writeFileAtomically("rel.txt", "r"));
    EXPECT_EQ(Sandbox::readFile(box.writable() + "rel.txt"), "r");
    EXPECT_FALSE(fu->writeFileAtomically("../escape.txt", "e"));
    // A missing folder fails, leaving nothing behind.
    EXPECT_FALSE(fu->writeFileAtomically(box.cache() + "no/such/file", "x"));
    EXPECT_FALSE(fu->writeFileAtomically(box.cache(), "x"));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(box.cache()))
        entries += e.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(fu->getFileData(box.cache() + "missing", out));
    EXPECT_TRUE(out.empty());
}

// The rename is durable only once the folder holding it is flushed: a failed folder flush fails the
// write (the new content is in place all the same).
TEST(FileUtilsWrite, AtomicWriteFlushesTheFolderAfterTheRename) {
    Sandbox box;
    box.installFileUtils();
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = box.cache() + "purchase_queue.dat";
    struct Case {
        const char* name;
        bool diskFlush;
        bool folderFlushFails;
        bool written;
        size_t folderSyncs;
    };
    const Case cases[] = {
        {"flushed", true, false, true, 1},
        {"the folder flush fails", true, true, false, 1},
        {"flushes off (benchmarks)", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fu->setDiskFlush(c.diskFlush);
        g_syncedFolders.clear();
        g_failFolderSyncs = c.folderFlushFails;
        g_watchFolderSyncs = true;
        const bool written = fu->writeFileAtomically(path, c.name);
        g_watchFolderSyncs = false;
        g_failFolderSyncs = false;
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(Sandbox::readFile(path), c.name);
        ASSERT_EQ(g_syncedFolders.size(), c.folderSyncs);
        if (c.folderSyncs) {
            EXPECT_EQ(g_syncedFolders[0], idOf(box.cache()));
        }
    }
    fu->setDiskFlush(true);
}
