#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FlushQueue;

// Resource lookup and file access. Relative names (which may come from data) are resolved only
// inside the search roots and never with a ".." component; an absolute path is used as given.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Back to the defaults (current directory for every folder); for tests.
    static void resetInstance();

    std::string getWritablePath() const; // ends with "/"
    std::string getCachePath() const;    // ends with "/"; same as writable unless set
    void setWritablePath(const std::string& path);
    void setCachePath(const std::string& path);
    // Setting the root resets the search paths to the root alone.
    void setPackageRoot(const std::string& path);
    std::string getPackageRoot() const; // ends with "/"
    // Appends the package root + sub-folder (e.g. "images/") to the search paths.
    void addPackageSubfolder(const std::string& subfolder);

    // Relative entries are taken inside the package root.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    const std::vector<std::string>& getSearchResolutionsOrder() const;

    // The first existing file among search path × resolution + name; the name unchanged when none.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;
    bool getFileData(const std::string& path, std::vector<unsigned char>& out) const; // false on failure
    std::vector<unsigned char> getFileData(const std::string& path) const;            // empty on failure
    // Writes through a temporary file in the same folder and a rename, so readers see the old or
    // the new content, never a part. Relative paths are taken inside the writable folder. The bytes
    // reach the disk before the rename, and here the folder (so the rename) after it: false when
    // either fails. With a queue, its worker writes, flushes and renames while the caller goes on,
    // and the queue's finish() flushes the folders (a failure there is reported by the queue).
    bool writeFileAtomically(const std::string& path, std::string_view bytes,
                             FlushQueue* queue = nullptr) const;
    // Off only where a benchmark measures what the flushes to the disk cost: files are then renamed
    // in place unflushed.
    void setDiskFlush(bool on) { diskFlush_ = on; }
    void purgeCachedEntries();

    // Writes bytes to a new temporary file beside target, named in tmp: its open, unflushed
    // descriptor, or -1 with nothing left behind.
    static int writeTemporary(const std::string& target, std::string_view bytes, std::string& tmp);
    // Flushes a folder's entries, so that a file renamed into it stays after a power cut.
    static bool syncFolder(const std::string& folder);
    // The folder that holds a path ("." for a bare name).
    static std::string folderOf(const std::string& path);
    // A relative name that may be looked up: not empty, no ".." component.
    static bool isSafeRelativeName(const std::string& name);

private:
    FileUtils();
    // The resolved path, or "" when the name is not found or not allowed.
    std::string resolve(const std::string& name) const;
    std::string inPackage(const std::string& path) const;

    std::string writablePath_;
    std::string cachePath_; // empty: same as writable
    std::string packageRoot_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutions_;
    // Found names only: a miss is searched again next time.
    mutable std::map<std::string, std::string> found_;
    bool diskFlush_ = true;
};

} // namespace eng
