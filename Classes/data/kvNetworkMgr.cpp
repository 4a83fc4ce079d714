/*
 * Sends one signed POST at a time and keeps the outcome for its callers to read. A request first
 * resets the transfer state, then takes its answer from the installed answer source or from
 * libcurl, strips the newlines and parses the text into the server result and the response data. A
 * false return covers a failed transfer as well as unreadable text, and lastTransferFailed tells
 * them apart. The state belongs to the single instance, so the next request replaces it.
 */
#include "data/kvNetworkMgr.h"

#include "data/kvUserStatus.h"
#include "eng/base/JsonParse.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "framework/JsonInteger.h"
#include "platform/tessel/Payment.h"

#include <curl/curl.h>
#include <json/reader.h>

#include <algorithm>
#include <memory>
#include <mutex>

kvNetworkMgr* kvNetworkMgr::m_Instance = nullptr;

namespace {

// Owns the header list until the end of the scope. libcurl does not copy the list, so it has to
// outlive the transfer.
struct CurlSlist {
    curl_slist* list = nullptr;
    ~CurlSlist() { curl_slist_free_all(list); }
    bool append(const std::string& line) {
        // A null return leaves the old list intact, so it is replaced only after the check and the
        // destructor can still free it.
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (!next)
            return false;
        list = next;
        return true;
    }
};

struct CurlEasy {
    CURL* handle = nullptr;
    CurlEasy() : handle(curl_easy_init()) {}
    ~CurlEasy() {
        if (handle)
            curl_easy_cleanup(handle);
    }
};

// Zero or a negative setting falls back to 10, because libcurl takes 0 for the whole transfer as
// no limit.
long timeoutSetting(const char* key) {
    int seconds = eng::Settings::getInstance()->getIntegerForKey(key, 10);
    return seconds > 0 ? seconds : 10;
}

// Overwrites a text that held a secret before its memory is given back.
void wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

kvNetworkMgr::AnswerSource& answerSource() {
    static kvNetworkMgr::AnswerSource source;
    return source;
}

} // namespace

void kvNetworkMgr::setAnswerSource(AnswerSource source) {
    answerSource() = std::move(source);
}

kvNetworkMgr* kvNetworkMgr::Instance() {
    static std::once_flag once;
    // libcurl's global set-up has to come before the first easy handle. Tying it to the creation
    // of the instance runs both once, even when threads make the first call together.
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Instance = new kvNetworkMgr();
    });
    return m_Instance;
}

std::size_t kvNetworkMgr::WriteCallback(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto* out = static_cast<std::string*>(userdata);
    const std::size_t n = size * count;
    // The sum is tested before anything is appended. With 524,000 bytes held, a block of 288 still
    // fits the cap of 524,288, and one of 289 stops the transfer.
    if (out->size() + n > kMaxAnswerBytes)
        return 0; // the transfer ends with a write error
    out->append(data, n);
    return n;
}

bool kvNetworkMgr::RequestToServer(const std::string& path, const std::string& body, EPacketType kind,
                                   EServerType server) {
    m_httpStatus = 0;
    m_lastPath = path;
    m_lastBody = body;
    m_lastKind = kind;
    m_responseText.clear();
    // Counts as failed until the transfer is known to be complete, so the early returns below
    // leave the right state. The server result and response data are not reset and keep the
    // previous answer's values after a failure.
    m_transferFailed = true;

    if (answerSource()) {
        std::optional<std::string> answer = answerSource()(path, body);
        if (!answer || answer->size() > kMaxAnswerBytes)
            return false;
        m_responseText = std::move(*answer);
        m_responseText.erase(std::remove(m_responseText.begin(), m_responseText.end(), '\n'),
                             m_responseText.end());
        m_httpStatus = 200;
        m_transferFailed = false;
        return ParseResponseString();
    }

    CurlEasy curl;
    if (!curl.handle)
        return false;

    kvUserStatus* user = kvUserStatus::Instance();
    std::string base;
    if (server == EServerType_GAME)
        base = user->getGameServerBase();
    else if (server == EServerType_PURCHASE)
        base = user->getPurchaseBase();
    // Signed requests, the device id and receipts never travel in clear text.
    if (!kvUserStatus::isHttpsBase(base))
        return false;
    const std::string url = base + path;

    CURL* h = curl.handle;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed; its own body and status are taken as the answer.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer, so the body must stay alive until the transfer ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &kvNetworkMgr::WriteCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &m_responseText);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = eng::Settings::getInstance()->getStringForKey(kCaFileKey);
    if (!caFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeoutSetting(kConnectTimeoutKey));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, timeoutSetting(kTimeoutKey));

    // One time stamp goes into both the signed text and the header below; reading the clock twice
    // could make them differ across a second boundary.
    const std::string timeStamp = std::to_string(static_cast<long long>(eng::Clock::wallSeconds()));
    std::string signingText = body + "&SecretKey=" + user->getSigningKey() + "&TimeStamp=" + timeStamp;
    tessel::Payment* payment = tessel::Payment::getInstance();
    std::string hash;
    payment->sign(signingText, hash);
    wipe(signingText);

    CurlSlist headers;
    if (!headers.append("TimeStamp:" + timeStamp) || !headers.append("Hash:" + hash) ||
        !headers.append("Uuid:" + payment->uuid()))
        return false;
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);

    const CURLcode code = curl_easy_perform(h);
    m_responseText.erase(std::remove(m_responseText.begin(), m_responseText.end(), '\n'),
                         m_responseText.end());
    // Read before the transfer code is checked, so a transfer cut short still leaves the status
    // that had arrived; 0 means that none did.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    m_httpStatus = static_cast<int>(status);

    if (code != CURLE_OK)
        return false;
    m_transferFailed = false;
    return ParseResponseString();
}

bool kvNetworkMgr::ParseResponseString() {
    return ParseResponse(m_responseText, m_serverResult, m_responseData);
}

bool kvNetworkMgr::ParseResponse(const std::string& text, int& result, Json::Value& data) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    Json::Value root;
    if (!eng::parseJson(builder, text, root) || !root.isObject())
        return false;
    try {
        // A result of a type that does not convert throws.
        const Json::Value& constRoot = root;
        const int parsedResult = root.isMember("ServerResult") ? JsonAsInt(constRoot["ServerResult"]) : 1;
        // The answer's data is moved out of the parsed tree, not copied: login answers are large.
        Json::Value parsedData("");
        if (root.isMember("ResponseData"))
            parsedData.swap(root["ResponseData"]);
        // Both outputs change only here, after the steps that can throw, which is what keeps the
        // old pair together on failure.
        result = parsedResult;
        data.swap(parsedData);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
