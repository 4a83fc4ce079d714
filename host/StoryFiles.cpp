/*
 * Lays out folders for a content server to offer and makes downloads land on predictable frames.
 * publish() only builds a story's path; publishFiles() copies the files and writes the list with
 * their checksums. The transport wraps the curl one, counts what it has started and holds
 * collect() back until that count is down to zero.
 */
#include "StoryFiles.h"

#include "data/kvUpdateLayer.h"

#include "eng/net/CurlTransport.h"
#include "eng/net/HttpTransport.h"

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A file that cannot be opened reads as an empty string, which publishFiles() takes as a failure.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SettledTransport : public eng::HttpTransport {
public:
    void start(eng::HttpTransfer transfer) override {
        ++inFlight_;
        inner_.start(std::move(transfer));
    }
    // Polls the inner transport until nothing is outstanding. With three transfers started, a pass
    // that brings two leaves one, so it sleeps a millisecond and asks again.
    void collect(std::vector<eng::HttpResult>& done) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (true) {
            std::vector<eng::HttpResult> got;
            inner_.collect(got);
            inFlight_ -= static_cast<int>(got.size());
            done.insert(done.end(), got.begin(), got.end());
            // With nothing in flight this returns after one pass. Transfers still missing after
            // ten seconds stay counted, and the next collect() waits for them again.
            if (inFlight_ <= 0 || std::chrono::steady_clock::now() > until)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void shutdown() override { inner_.shutdown(); }

private:
    eng::CurlTransport inner_;
    int inFlight_ = 0;
};

} // namespace

bool StoryFiles::publish(const std::string& docRoot, int story, const std::vector<std::string>& files,
                         const std::string& data) {
    return publishFiles(docRoot + "story/" + std::to_string(story) + "/", files, data);
}

// Stops at the first missing or empty file; the ones before it are already copied by then, but the
// list is not written.
bool StoryFiles::publishFiles(const std::string& folder, const std::vector<std::string>& files,
                              const std::string& data) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    Json::Value list;
    list["FILE_LIST"] = Json::Value(Json::arrayValue);
    for (const std::string& file : files) {
        const std::string bytes = readAll(data + file);
        if (bytes.empty())
            return false;
        std::ofstream(folder + file, std::ios::binary) << bytes;
        Json::Value item;
        item["FILENAME"] = file;
        // Taken from the bytes just copied, with the game's own checksum function, so that list
        // and file agree.
        item["MD5CHECKSUM"] = kvUpdateLayer::str2md5(bytes.data(), bytes.size());
        list["FILE_LIST"].append(item);
    }
    std::ofstream(folder + "file_list.json") << Json::writeString(Json::StreamWriterBuilder(), list);
    return true;
}

std::unique_ptr<eng::HttpTransport> StoryFiles::settledTransport() {
    return std::make_unique<SettledTransport>();
}
