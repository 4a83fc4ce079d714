#pragma once

#include <map>
#include <string>

// The paks already unpacked (kept in "pakDownloadList.plist" under the cache folder, name to
// checksum) and the paks the current update has decided to fetch.
class kvPakFileMgr {
public:
    // Reads the completed record; true when a list file was read.
    bool Load();
    // True when the pak was completed with exactly this checksum; otherwise it becomes pending.
    bool CheckFile(const std::string& name, const std::string& checksum);
    // Moves the pak from pending to completed (an empty checksum when it was not pending) and
    // writes the list file.
    void ProcessComplete(const std::string& name);
    // Writes the completed record to the cache folder's list file.
    bool Write() const;

    const std::map<std::string, std::string>& completed() const { return m_completed; }
    const std::map<std::string, std::string>& pending() const { return m_pending; }

    static const char* const kListFile;

private:
    std::map<std::string, std::string> m_completed;
    std::map<std::string, std::string> m_pending;
};
