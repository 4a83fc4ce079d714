/*
 * Gives the data layer its file operations: lookups, reads and writes go to the engine's
 * FileUtils, while removing, setting aside and creating folders use POSIX calls directly.
 * moveAside and keepAside share linkToFreeName, which picks the ".bad-N" name. Failures come back
 * as false or an empty string.
 */
#include "data/GameFiles.h"

#include <eng/storage/FileUtils.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::string GameFiles::cachePath() {
    return eng::FileUtils::getInstance()->getCachePath();
}

std::string GameFiles::fullPathForFilename(const std::string& name) {
    return eng::FileUtils::getInstance()->fullPathForFilename(name);
}

bool GameFiles::isFileExist(const std::string& path) {
    return eng::FileUtils::getInstance()->isFileExist(path);
}

bool GameFiles::isDirectoryExist(const std::string& path) {
    return eng::FileUtils::getInstance()->isDirectoryExist(path);
}

bool GameFiles::readFile(const std::string& path, std::vector<unsigned char>& out) {
    return eng::FileUtils::getInstance()->getFileData(path, out);
}

bool GameFiles::writeFileAtomically(const std::string& path, const std::string& bytes,
                                    eng::FlushQueue* queue) {
    return eng::FileUtils::getInstance()->writeFileAtomically(path, bytes, queue);
}

bool GameFiles::removeFile(const std::string& path) {
    // errno is looked at only when unlink failed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

namespace {

// Links source to the first free name path + ".bad-N"; link() fails on an existing name, so
// nothing is overwritten. The new name, or empty.
std::string linkToFreeName(const std::string& source, const std::string& path) {
    // Tries ".bad-1" to ".bad-999" and gives up with an empty name when all are taken.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".bad-" + std::to_string(n);
        if (::link(source.c_str(), aside.c_str()) == 0)
            return aside;
        // Only a taken name is worth another try; other errors would not go away with a different
        // number.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

std::string GameFiles::moveAside(const std::string& path) {
    const std::string aside = linkToFreeName(path, path);
    // The old name goes only after the new one exists, so the content has a name at every moment.
    if (!aside.empty())
        ::unlink(path.c_str());
    return aside;
}

std::string GameFiles::keepAside(const std::string& path, const std::string& bytes) {
    const std::string written = path + ".aside";
    // No queue is passed, so the file is in place before it is linked below.
    if (!writeFileAtomically(written, bytes))
        return {};
    // On success the bytes have two names for a moment. The ".aside" name is then removed whether
    // or not the link worked.
    const std::string aside = linkToFreeName(written, path);
    ::unlink(written.c_str());
    return aside;
}

bool GameFiles::makePrivateDirectory(const std::string& path) {
    std::string folder = path;
    // With a trailing slash lstat would follow a link to its folder, and the check below would
    // miss the link. The size test keeps "/" itself intact.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // 0700 without touching the process's umask; an existing folder must be a real one of ours.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat st {};
    // lstat describes the link itself, so S_ISDIR fails for a link to a folder. The owner must
    // also be the effective user.
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool GameFiles::isPlainFileName(const std::string& name, std::size_t maxBytes) {
    if (name.empty() || name.size() > maxBytes || name == "." || name == "..")
        return false;
    // The length 3 is given explicitly, because a plain C string would end at the NUL and leave it
    // out of the search.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
