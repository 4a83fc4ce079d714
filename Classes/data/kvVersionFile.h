#pragma once

#include <string>

// The content server's "version.json", as the start-up and the updater read it: the blocking GET
// (verified https only) and the server's resource version in it.
class kvVersionFile {
public:
    static constexpr const char* kFileName = "version.json";
    static constexpr int kAttempts = 3;

    // One blocking GET: the body of a 200 answer over verified https (10 s connect and total
    // time-outs) of at most kvNetworkMgr::kMaxAnswerBytes, else "".
    static std::string getHTTPData(const std::string& url);
    // Up to kAttempts GETs in a row; the first non-empty body, else "".
    static std::string fetch(const std::string& url);
    // The text of "aos_version" ("0" when missing or not a text) of a JSON object; false with
    // errors set when the body is not JSON or not an object.
    static bool readServerVersion(const std::string& body, std::string& server, std::string& errors);
};
