#include "data/GameFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string& cacheFolder() {
    static std::string path = "./";
    return path;
}

std::vector<std::string>& searchRoots() {
    static std::vector<std::string> roots;
    return roots;
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

} // namespace

std::string GameFiles::cachePath() {
    return cacheFolder();
}

void GameFiles::setCachePath(const std::string& path) {
    cacheFolder() = withSlash(path);
}

void GameFiles::setSearchPaths(const std::vector<std::string>& roots) {
    searchRoots().clear();
    for (const auto& root : roots) {
        searchRoots().push_back(withSlash(root));
    }
}

std::string GameFiles::fullPathForFilename(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    for (const auto& root : searchRoots()) {
        const std::string candidate = root + name;
        if (isFileExist(candidate)) {
            return candidate;
        }
    }
    return name;
}

bool GameFiles::isFileExist(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GameFiles::isDirectoryExist(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool GameFiles::readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return false;
    }
    out.swap(bytes);
    return true;
}

bool GameFiles::writeFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".part";
    {
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        if (!outFile) {
            return false;
        }
        outFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        outFile.flush();
        if (!outFile) {
            outFile.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool GameFiles::makePrivateDirectory(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}
