/*
 * Deletes a directory tree depth first, working through open directory descriptors instead of
 * joined paths. remove_directory opens the top folder, removeEntries empties each level and
 * recurses into subfolders, and the emptied top folder goes last. The first failure stops the
 * walk, and entries removed by then stay removed.
 */
#include "framework/RemoveDirectory.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RemoveEntryCall& removeDirectoryEntryCall() {
    static RemoveEntryCall call = ::unlinkat;
    return call;
}

namespace {

// Empties the directory open at fd, then closes it.
int removeEntries(int fd) {
    // On success the stream owns fd, and closedir closes it; only when this fails must fd be
    // closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return -1;
    }
    int result = 0;
    while (result == 0) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        struct stat st {};
        // Examines a link itself rather than its target, so a link to a directory is unlinked like
        // a file.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            result = -1;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The child must be emptied first, because AT_REMOVEDIR removes only empty
            // directories.
            result = child < 0 ? -1 : removeEntries(child);
            if (result == 0) {
                result = removeDirectoryEntryCall()(fd, entry->d_name, AT_REMOVEDIR);
            }
        } else {
            result = removeDirectoryEntryCall()(fd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
    return result;
}

} // namespace

int remove_directory(const std::string& path) {
    // "story/" would let the open resolve a link named "story"; without the slash O_NOFOLLOW refuses it.
    std::string folder = path;
    // The size check keeps "/" from becoming an empty path.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int result = removeEntries(fd);
    return result != 0 ? result : ::rmdir(folder.c_str());
}
