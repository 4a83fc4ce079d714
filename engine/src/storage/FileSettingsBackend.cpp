/*
 * Stores settings as one flat JSON object whose values are strings. load checks the whole document
 * before reporting success and hands back either all entries or none. save rewrites the whole file
 * through an atomic replacement, so a reader sees the old or the new content.
 */
#include "eng/storage/FileSettingsBackend.h"

#include "eng/base/JsonParse.h"
#include "eng/storage/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <json/json.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace eng {

// A path without a leading slash is placed in the writable folder as it stands now; later changes
// to that folder do not move the store.
FileSettingsBackend::FileSettingsBackend(const std::string& path)
    : path_(!path.empty() && path.front() == '/' ? path
                                                 : FileUtils::getInstance()->getWritablePath() + path) {}

bool FileSettingsBackend::load(Values& out) {
    out.clear();
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT)
        return true; // never written yet: an empty store, not a failure
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    in.close();

    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    const std::string doc = text.str();
    Json::Value root;
    std::string errors;
    bool ok = parseJson(builder, doc, root, &errors) && root.isObject();
    if (ok) {
        for (const auto& key : root.getMemberNames()) {
            const Json::Value& v = root[key];
            // One value of another type rejects the whole document, including entries already
            // copied.
            if (!v.isString()) {
                ok = false;
                break;
            }
            out[key] = v.asString();
        }
    }
    if (!ok) {
        out.clear();
        // Moves the bad file aside so that the next save does not overwrite it. If the rename
        // succeeds, the next load finds no file and starts empty.
        std::rename(path_.c_str(), (path_ + ".corrupt").c_str());
    }
    return ok;
}

bool FileSettingsBackend::save(const Values& values) {
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : values)
        root[key] = value;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["emitUTF8"] = true;
    return FileUtils::getInstance()->writeFileAtomically(path_, Json::writeString(builder, root) + "\n");
}

} // namespace eng
