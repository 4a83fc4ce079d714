#include "framework/RemoveDirectory.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(RemoveDirectoryTest, RemovesATreeButNeverFollowsLinks) {
    Sandbox box;
    const std::string outside = box.root() + "outside/";
    const std::string story = box.root() + "story/";
    Sandbox::writeFile(outside + "keep.txt", "precious");
    Sandbox::writeFile(outside + "deep/keep2.txt", "precious too");
    Sandbox::writeFile(story + "a.ccbi", "a");
    Sandbox::writeFile(story + "sub/b.png", "b");
    Sandbox::writeFile(story + "sub/deeper/c.png", "c");
    fs::create_directory_symlink(outside, story + "link_dir");
    fs::create_directory_symlink(outside, story + "sub/link_dir2");
    fs::create_symlink(outside + "keep.txt", story + "link_file");

    // The quest map's call: the folder path ends in "/".
    EXPECT_EQ(remove_directory(story), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(story)));
    EXPECT_EQ(Sandbox::readFile(outside + "keep.txt"), "precious");
    EXPECT_EQ(Sandbox::readFile(outside + "deep/keep2.txt"), "precious too");

    // A link given as the folder itself is not followed either, with or without the "/".
    const std::string link = box.root() + "link_to_outside";
    fs::create_directory_symlink(outside, link);
    for (const std::string& path : {link, link + "/", link + "//"}) {
        EXPECT_EQ(remove_directory(path), -1) << path;
        EXPECT_EQ(Sandbox::readFile(outside + "keep.txt"), "precious");
        EXPECT_EQ(Sandbox::readFile(outside + "deep/keep2.txt"), "precious too");
    }
    EXPECT_EQ(remove_directory(box.root() + "missing"), -1);
}

// A removal that fails (made to fail through the entry call, since permissions do not bind root):
// the failing call's result comes back and what went before it stays gone.
int refuseNamed(int dirfd, const char* name, int flags) {
    if (std::strcmp(name, "stuck") == 0) {
        errno = EACCES;
        return -7;
    }
    return ::unlinkat(dirfd, name, flags);
}

TEST(RemoveDirectoryTest, StopsAtTheFirstFailure) {
    Sandbox box;
    removeDirectoryEntryCall() = refuseNamed;
    // A file that cannot be removed: the folders above it stay.
    const std::string dir = box.root() + "locked/";
    Sandbox::writeFile(dir + "inner/stuck", "x");
    EXPECT_EQ(remove_directory(dir), -7);
    EXPECT_TRUE(fs::exists(dir + "inner/stuck"));
    // A folder that cannot be removed: its contents went before it was tried.
    const std::string other = box.root() + "other/";
    Sandbox::writeFile(other + "stuck/a.png", "a");
    Sandbox::writeFile(other + "stuck/deep/b.png", "b");
    EXPECT_EQ(remove_directory(other), -7);
    EXPECT_TRUE(fs::exists(other + "stuck"));
    EXPECT_TRUE(fs::is_empty(other + "stuck"));
    removeDirectoryEntryCall() = ::unlinkat;
    EXPECT_EQ(remove_directory(dir), 0);
    EXPECT_EQ(remove_directory(other), 0);
    EXPECT_FALSE(fs::exists(box.root() + "locked"));
}
