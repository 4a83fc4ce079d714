#pragma once

#include "GameService.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gamesrv {

struct HttpRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string body;
};

// The game protocol without sockets: checks method, path, the three signed headers and the form
// body of each request, runs the endpoint and wraps its result as {"ServerResult", "ResponseData"}
// with numbers as texts. A refused request still gets that envelope (result 99).
class GameServerRouter {
public:
    struct Options {
        std::string signingKey;
        std::string gameBasePath = "/Vostrel"; // the game-server base's path
        std::string purchaseBasePath;          // the purchase base's path ("/Purchase_aos.php" below it)
        std::int64_t maxClockSkewSeconds = 300;
        std::size_t maxBodyBytes = 64 * 1024;
    };

    GameServerRouter(Options options, GameService& service, std::function<std::time_t()> now);

    HttpResponse handle(const HttpRequest& request);

    // One line per request: method, path, decoded fields (secrets redacted) and the result.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // The endpoint paths this server answers (below their base).
    static std::vector<std::string> endpointPaths();

private:
    enum class FieldType { Text, Number };
    struct Field {
        const char* name;
        FieldType type;
    };
    struct Endpoint {
        const char* path;
        bool purchase;           // on the purchase base rather than the game-server base
        bool unsignedFirstStart; // may be signed with the empty key of a fresh start
        std::vector<Field> fields;
        int cardIdFields; // up to this many trailing "CardID<n>" number fields
        Answer (GameService::*run)(const FormFields&);
    };

    static const std::vector<Endpoint>& endpoints();
    const Endpoint* route(std::string_view path) const;
    HttpResponse refuse(int status, const std::string& why, const HttpRequest& request);
    std::string describe(const FormFields& form) const;

    Options options_;
    GameService& service_;
    std::function<std::time_t()> now_;
    std::function<void(const std::string&)> log_;
};

} // namespace gamesrv
