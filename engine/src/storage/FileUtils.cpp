/*
 * Finds, reads and writes files for the rest of the engine. Reading goes through resolve, which
 * tries a relative name against every search path and resolution folder and remembers hits in
 * found_; changes to the search settings clear that cache. Folders are stored with a trailing
 * slash, so paths are built by plain appending. Writing goes to a temporary file that is then
 * renamed over the target, with syncing to disk controlled by diskFlush_. Relative names that
 * contain a ".." segment are refused for both.
 */
#include "eng/storage/FileUtils.h"

#include "eng/storage/FlushQueue.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> p;
    return p;
}

// An empty path stays empty, so that an empty resolution folder adds nothing and an empty cache
// path can still be recognised.
std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/')
        return path;
    return path + "/";
}

std::string currentDirectory() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf))
        return "./";
    return withSlash(buf);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// write may take only part of the data or be interrupted by a signal, so it is repeated from where
// it stopped until all bytes are out.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    auto& p = instance();
    if (!p)
        p.reset(new FileUtils());
    return p.get();
}

// Destroys the object, so pointers from an earlier getInstance become invalid; the next call
// builds one with default settings.
void FileUtils::resetInstance() {
    instance().reset();
}

// searchPaths_ is built from packageRoot_, so packageRoot_ must be declared before it in the
// class.
FileUtils::FileUtils()
    : writablePath_(currentDirectory()),
      packageRoot_(currentDirectory()), searchPaths_{packageRoot_}, resolutions_{""} {}

std::string FileUtils::getWritablePath() const {
    return writablePath_;
}

std::string FileUtils::getCachePath() const {
    return cachePath_.empty() ? writablePath_ : cachePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path.empty() ? currentDirectory() : withSlash(path);
    purgeCachedEntries();
}

void FileUtils::setCachePath(const std::string& path) {
    cachePath_ = withSlash(path);
}

void FileUtils::setPackageRoot(const std::string& path) {
    packageRoot_ = path.empty() ? currentDirectory() : withSlash(path);
    // Replaces the whole list, so search paths and subfolders must be added after the root is set.
    searchPaths_ = {packageRoot_};
    purgeCachedEntries();
}

std::string FileUtils::getPackageRoot() const {
    return packageRoot_;
}

void FileUtils::addPackageSubfolder(const std::string& subfolder) {
    searchPaths_.push_back(withSlash(packageRoot_ + subfolder));
    purgeCachedEntries();
}

std::string FileUtils::inPackage(const std::string& path) const {
    if (isAbsolutePath(path))
        return withSlash(path);
    return withSlash(packageRoot_ + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // Relative entries are joined to the package root now. An empty list leaves no place to look,
    // so relative names then stop resolving.
    searchPaths_.clear();
    for (const auto& p : paths)
        searchPaths_.push_back(inPackage(p));
    purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string full = inPackage(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), full);
    else
        searchPaths_.push_back(full);
    purgeCachedEntries();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    resolutions_.clear();
    for (const auto& r : order)
        resolutions_.push_back(withSlash(r));
    // resolve loops over this list inside the folder loop, so an empty list would mean that
    // nothing is ever tried.
    if (resolutions_.empty())
        resolutions_.push_back("");
    purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const {
    return resolutions_;
}

// Accepts a relative name without a ".." segment. Whole segments are compared: "a/../b" is
// refused, while "a..b" passes.
bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Returns the path of an existing regular file, or an empty string. With folders A/ and B/ and
// resolutions hd/ and an empty one, the order is A/hd/, A/, B/hd/, B/, so the folder outranks the
// resolution.
std::string FileUtils::resolve(const std::string& name) const {
    if (isAbsolutePath(name))
        return isRegularFile(name) ? name : std::string();
    if (!isSafeRelativeName(name))
        return {};
    // A hit skips the search, so a file that later appears in an earlier folder is not noticed
    // until the cache is purged. Misses are not remembered.
    auto hit = found_.find(name);
    if (hit != found_.end()) {
        // A cached file that was deleted since must not be handed out.
        if (isRegularFile(hit->second))
            return hit->second;
        found_.erase(hit);
    }
    for (const auto& dir : searchPaths_) {
        for (const auto& res : resolutions_) {
            std::string candidate = dir;
            candidate.append(res).append(name);
            if (isRegularFile(candidate)) {
                found_[name] = candidate;
                return candidate;
            }
        }
    }
    return {};
}

// Gives the name back unchanged when nothing is found, so the result does not prove that a file
// exists. Absolute paths are not checked at all.
std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (isAbsolutePath(name))
        return name;
    std::string full = resolve(name);
    return full.empty() ? name : full;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !resolve(path).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    auto isDir = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    if (isAbsolutePath(path))
        return isDir(path);
    if (!isSafeRelativeName(path))
        return false;
    for (const auto& dir : searchPaths_)
        for (const auto& res : resolutions_)
            if (isDir(std::string(dir).append(res).append(path)))
                return true;
    return false;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path.front() == '/';
}

// On failure out is left empty, because data is collected separately and swapped in only after the
// end of the file is reached. An empty file succeeds with no bytes.
bool FileUtils::getFileData(const std::string& path, std::vector<unsigned char>& out) const {
    out.clear();
    const std::string full = resolve(path);
    if (full.empty())
        return false;
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    out.swap(data);
    return true;
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& path) const {
    std::vector<unsigned char> out;
    // The status is dropped, so an empty result may mean an empty file or a failed read.
    getFileData(path, out);
    return out;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes,
                                    FlushQueue* queue) const {
    std::string target;
    if (isAbsolutePath(path))
        target = path;
    else if (isSafeRelativeName(path))
        target = writablePath_ + path;
    else
        return false;
    // An empty path has been refused above, so back() has a character to read. A trailing slash
    // names a folder, not a file.
    if (target.back() == '/')
        return false;
    // The queue gets its own copy of the bytes, since the view may not outlive this call. True
    // then means accepted, not yet written.
    if (queue && diskFlush_) {
        queue->add(std::move(target), std::string(bytes));
        return true;
    }
    std::string tmp;
    const int fd = writeTemporary(target, bytes, tmp);
    if (fd < 0)
        return false;
    // The data is synced before the rename, so that after a crash the new name does not point at
    // incomplete content.
    bool ok = !diskFlush_ || ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even when the sync has failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), target.c_str()) == 0)
        return !diskFlush_ || syncFolder(folderOf(target));
    ::unlink(tmp.c_str());
    return false;
}

bool FileUtils::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// "/a/b" gives "/a", "/a" gives "/" and a bare name gives ".".
std::string FileUtils::folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Returns an open descriptor that the caller must close, or -1 with no file left behind. The
// temporary file sits beside the target because rename cannot cross file systems.
int FileUtils::writeTemporary(const std::string& target, std::string_view bytes, std::string& tmp) {
    tmp = target + ".tmp-XXXXXX";
    // Replaces the X characters in place, so tmp holds the real name afterwards. The file is
    // readable and writable by its owner only, and keeps that mode after the rename.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return -1;
    if (!writeAll(fd, bytes)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return -1;
    }
    return fd;
}

void FileUtils::purgeCachedEntries() {
    found_.clear();
}

} // namespace eng
