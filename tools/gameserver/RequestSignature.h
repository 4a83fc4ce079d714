#pragma once

#include <string>
#include <string_view>

namespace gamesrv {

// How a request is signed: "Hash:" carries the lower-case hex SHA-256 of
// body + "&SecretKey=" + key + "&TimeStamp=" + time stamp, over the body exactly as sent.
class RequestSignature {
public:
    static std::string signingText(std::string_view body, std::string_view key, std::string_view timeStamp);
    static std::string digest(std::string_view text);
    static std::string sign(std::string_view body, std::string_view key, std::string_view timeStamp);
    // Constant-time comparison of the received hash with the expected one.
    static bool verify(std::string_view hash, std::string_view body, std::string_view key,
                       std::string_view timeStamp);
};

} // namespace gamesrv
