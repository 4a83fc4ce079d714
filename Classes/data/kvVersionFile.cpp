/*
 * Downloads a small JSON document with blocking libcurl calls and picks the version text out of
 * it. The retry loop repeats the single GET, which turns every failure into an empty string, so
 * emptiness is the only error signal there. The body then goes to the parser, which reports
 * failure through its return value and an error text.
 */
#include "data/kvVersionFile.h"

#include "data/kvNetworkMgr.h"

#include "eng/base/JsonParse.h"
#include "eng/net/HttpClient.h"

#include <curl/curl.h>
#include <json/reader.h>
#include <json/value.h>

#include <memory>

namespace {

bool isHttps(const std::string& url) {
    return url.rfind("https://", 0) == 0;
}

} // namespace

std::string kvVersionFile::getHTTPData(const std::string& url) {
    // The version file and the file list decide what is installed: only over verified TLS.
    if (!isHttps(url))
        return std::string();
    CURL* curl = curl_easy_init();
    if (!curl)
        return std::string();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Capped like the game server's answers: a larger body ends the transfer with a write error.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, kvNetworkMgr::WriteCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& ca = eng::HttpClient::getInstance()->getCaFile();
    if (!ca.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    long status = 0;
    // A completed transfer is CURLE_OK even for a 404, so the status is checked too. Redirects are
    // not followed, so a 301 also gives "".
    const bool ok = curl_easy_perform(curl) == CURLE_OK &&
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    curl_easy_cleanup(curl);
    return ok ? body : std::string();
}

std::string kvVersionFile::fetch(const std::string& url) {
    std::string body;
    // There is no pause between attempts. A 200 answer with an empty body is retried as well, and
    // three time-outs block the caller for about 30 s.
    for (int attempt = 0; attempt < kAttempts && body.empty(); ++attempt)
        body = getHTTPData(url);
    return body;
}

bool kvVersionFile::readServerVersion(const std::string& body, std::string& server, std::string& errors) {
    Json::Value root;
    errors.clear();
    if (!eng::parseJson(body, root, &errors))
        return false;
    // The lookup by name below needs an object. On failure server keeps its old value.
    if (!root.isObject()) {
        errors = "not an object";
        return false;
    }
    const Json::Value& version = root["aos_version"];
    server = version.isString() ? version.asString() : "0";
    return true;
}
