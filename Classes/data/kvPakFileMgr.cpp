/*
 * Remembers which paks are finished so that an update can skip them. Load() restores the finished
 * names and checksums, CheckFile() compares against them and queues a mismatch, and
 * ProcessComplete() records the queued checksum and saves the list. Load() has to come before the
 * checks, or finished paks would be queued again.
 */
#include "data/kvPakFileMgr.h"

#include "data/GameFiles.h"

#include <eng/base/AutoreleasePool.h>
#include <eng/base/Dictionary.h>
#include <eng/base/String.h>
#include <eng/storage/Plist.h>

const char* const kvPakFileMgr::kListFile = "pakDownloadList.plist";

bool kvPakFileMgr::Load() {
    eng::PoolScope pool;
    // Cleared before the file is looked for, so a failed load leaves an empty record rather than a
    // stale one.
    m_completed.clear();
    // The list is written to the cache folder; read it from there first, then through the search
    // order (a host whose cache folder is not the writable one would otherwise never find it).
    std::string path = GameFiles::cachePath() + kListFile;
    if (!GameFiles::isFileExist(path)) {
        path = GameFiles::fullPathForFilename(kListFile);
        if (!GameFiles::isFileExist(path)) {
            return false;
        }
    }
    eng::Dictionary* dict = eng::Plist::readDictionary(path);
    if (dict == nullptr) {
        return false;
    }
    for (const auto& [key, object] : *dict) {
        if (const auto* text = dynamic_cast<const eng::String*>(object)) {
            m_completed[key] = text->getString();
        }
    }
    return true;
}

bool kvPakFileMgr::CheckFile(const std::string& name, const std::string& checksum) {
    const auto it = m_completed.find(name);
    if (it != m_completed.end() && it->second == checksum) {
        return true;
    }
    // A repeated check replaces the pending checksum, while the completed entry keeps its old one
    // until ProcessComplete().
    m_pending[name] = checksum;
    return false;
}

void kvPakFileMgr::ProcessComplete(const std::string& name) {
    const auto it = m_pending.find(name);
    m_completed[name] = it == m_pending.end() ? std::string() : it->second;
    Write();
    // Write() leaves m_pending alone, so the iterator found above is still valid here.
    if (it != m_pending.end()) {
        m_pending.erase(it);
    }
}

bool kvPakFileMgr::Write() const {
    eng::PoolScope pool;
    eng::Dictionary* dict = eng::Dictionary::create();
    for (const auto& [name, checksum] : m_completed) {
        dict->setObject(eng::String::create(checksum), name);
    }
    return eng::Plist::writeDictionary(dict, GameFiles::cachePath() + kListFile);
}
