#pragma once

#include "eng/base/Ref.h"

#include <json/value.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Which base a request path is appended to.
enum EServerType : int {
    EServerType_GAME = 0,
    EServerType_PURCHASE = 1,
};

// The request-kind number every operation passes with its request; kept, never sent.
enum EPacketType : int {};

// The client platform number sent as ClientOS.
enum EClientOS : int {
    EClientOS_ANDROID = 2,
};

// The blocking transport: one signed, form-encoded HTTPS POST per request and the parse of the
// JSON answer {"ServerResult", "ResponseData"}. The CA file and the time-outs are settings
// ("ServerCaFile", "ServerConnectTimeout", "ServerTimeout", in seconds, 10 when absent).
class kvNetworkMgr : public eng::Ref {
public:
    static kvNetworkMgr* Instance();

    // Stands in for the transfer (fuzzing): given the path and body, the answer text with status
    // 200, or nothing for a failed transfer. An empty function restores the network.
    using AnswerSource =
        std::function<std::optional<std::string>(const std::string& path, const std::string& body)>;
    static void setAnswerSource(AnswerSource source);

    // True when the transfer completed and the answer parsed (whatever the HTTP status).
    bool RequestToServer(const std::string& path, const std::string& body, EPacketType kind,
                         EServerType server);
    // Parses the response text into the server result and response data; both stay as they were
    // when it fails.
    bool ParseResponseString();
    // The parse on its own: a missing "ServerResult" reads as 1, a missing "ResponseData" as "".
    static bool ParseResponse(const std::string& text, int& result, Json::Value& data);
    // Appends the bytes to the std::string given as user data; refuses answers over the cap.
    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count, void* userdata);

    const std::string& getResponseText() const { return m_responseText; }
    int getServerResult() const { return m_serverResult; }
    const Json::Value& getResponseData() const { return m_responseData; }
    const std::string& getLastPath() const { return m_lastPath; }
    const std::string& getLastBody() const { return m_lastBody; }
    EPacketType getLastKind() const { return m_lastKind; }
    int getHttpStatus() const { return m_httpStatus; }
    // True when the last transfer itself failed (not started, refused, timed out, cut short).
    bool lastTransferFailed() const { return m_transferFailed; }

    // Only answers up to this size are read. The largest answer of the game, the card list of
    // 1,000 owned cards, is about 76 KB; parsing costs up to about 70 bytes per byte of answer
    // (small nested arrays), so an answer at the cap stays near 35 MB.
    static constexpr std::size_t kMaxAnswerBytes = 512u << 10;

    // The three settings keys.
    static constexpr const char* kCaFileKey = "ServerCaFile";
    static constexpr const char* kConnectTimeoutKey = "ServerConnectTimeout";
    static constexpr const char* kTimeoutKey = "ServerTimeout";

private:
    kvNetworkMgr() = default;

    static kvNetworkMgr* m_Instance;

    std::string m_responseText;
    int m_serverResult = 0;
    Json::Value m_responseData;
    std::string m_lastPath;
    std::string m_lastBody;
    EPacketType m_lastKind{};
    int m_httpStatus = 0;
    bool m_transferFailed = false;
};
