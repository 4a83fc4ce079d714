#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {
class FlushQueue;
}

// The data layer's file access: the engine's file utilities, plus the private folder it creates.
class GameFiles {
public:
    // The cache folder, ending with "/".
    static std::string cachePath();
    // The name resolved through the resource search order; unchanged when no file is found.
    static std::string fullPathForFilename(const std::string& name);
    static bool isFileExist(const std::string& path);
    static bool isDirectoryExist(const std::string& path);
    static bool readFile(const std::string& path, std::vector<unsigned char>& out);
    // With a queue the bytes are flushed and renamed on its worker; the queue reports a failure there.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes,
                                    eng::FlushQueue* queue = nullptr);
    // Removes one file; a file that is not there counts as removed.
    static bool removeFile(const std::string& path);
    // Renames the file to a free name beside it (path + ".bad-N"), never replacing a file; the new
    // name, or empty when it could not be moved.
    static std::string moveAside(const std::string& path);
    // Writes the bytes to a free name beside the file, as moveAside names it; the file itself is
    // left alone. The new name, or empty when nothing was kept.
    static std::string keepAside(const std::string& path, const std::string& bytes);
    // Creates one folder readable by this user only; an existing folder of ours counts as success, a
    // link (even to a folder) never does. Every folder under the cache is made or checked here.
    static bool makePrivateDirectory(const std::string& path);
    // A name that stays inside the folder it is joined to: 1 to maxBytes bytes, no "/", "\" or NUL,
    // not "." or "..". The longest name a folder entry takes is the default.
    static bool isPlainFileName(const std::string& name, std::size_t maxBytes = kMaxFileName);

    static constexpr std::size_t kMaxFileName = 255;
};
