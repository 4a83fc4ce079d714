// The stand-in game server: loopback HTTPS speaking the game protocol from fixture data.
//   gameserver --cert FILE --key FILE --fixtures DIR --signing-key-fd FD
//              [--port N] [--lifetime SECONDS] [--cdn-address URL] [--ts-type TYPE]
//              [--public-host HOST] [--max-skew SECONDS] [--purchase-answer-delay-ms MS]
//              [--service-time "YYYY-MM-DD HH:MM:SS"] [--no-stdin] [--quiet]
// The signing key is read (one line) from the inherited descriptor FD, which is closed before the
// server listens: a secret never stands on a command line, where every process can read it.
// Prints the bound port on stdout, logs one line per request on stderr, and stops on SIGTERM,
// SIGINT, the end of standard input (unless --no-stdin) or after the lifetime. With a purchase answer
// delay, a receipt's answer leaves that long after the decision was recorded: a client can be stopped
// between the two, as a crash would. With a service time, the game's own stamps (stamina, stage
// start, pass ends) stand still at that local moment, so a client on a virtual clock that starts
// there never sees a stamp ahead of its own time; request signatures are still checked on the real
// clock.
#include "GameFixtures.h"
#include "GameServerRouter.h"
#include "GameService.h"
#include "TlsListener.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

int usage(const std::string& why) {
    std::cerr << "gameserver: " << why << "\n"
              << "usage: gameserver --cert FILE --key FILE --fixtures DIR --signing-key-fd FD [--port N] "
                 "[--lifetime S] [--cdn-address URL] [--ts-type T] [--public-host H] [--max-skew S] "
                 "[--purchase-answer-delay-ms MS] [--service-time T] [--no-stdin] [--quiet]\n";
    return 2;
}

bool toInt(const std::string& text, long min, long max, long& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < min || v > max)
        return false;
    out = v;
    return true;
}

// One line from the descriptor, which is closed afterwards.
bool readKey(int fd, std::string& key) {
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > 4096) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    key = text.substr(0, text.find('\n'));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    bool watchStdin = true;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-stdin") {
            watchStdin = false;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
            opt[a.substr(2)] = argv[++i];
        } else {
            return usage("unknown or incomplete option " + a);
        }
    }
    static const char* known[] = {"cert",
                                  "key",
                                  "fixtures",
                                  "signing-key-fd",
                                  "port",
                                  "lifetime",
                                  "cdn-address",
                                  "ts-type",
                                  "public-host",
                                  "max-skew",
                                  "purchase-answer-delay-ms",
                                  "service-time"};
    for (const auto& [name, value] : opt) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || name == k;
        if (!ok)
            return usage("unknown option --" + name);
    }
    for (const char* required : {"cert", "key", "fixtures", "signing-key-fd"})
        if (!opt.count(required))
            return usage(std::string("--") + required + " is required");

    // The key comes from the deployment, never from the program.
    long keyFd = -1;
    if (!toInt(opt["signing-key-fd"], 0, 1 << 20, keyFd))
        return usage("bad --signing-key-fd");
    std::string signingKey;
    if (!readKey(static_cast<int>(keyFd), signingKey))
        return usage("cannot read the signing key from its descriptor");

    long port = 0, lifetime = 0, skew = 300;
    if (opt.count("port") && !toInt(opt["port"], 0, 65535, port))
        return usage("bad --port");
    if (opt.count("lifetime") && !toInt(opt["lifetime"], 0, 86400 * 7, lifetime))
        return usage("bad --lifetime");
    if (opt.count("max-skew") && !toInt(opt["max-skew"], 0, 1L << 40, skew))
        return usage("bad --max-skew");
    long purchaseDelayMs = 0;
    if (opt.count("purchase-answer-delay-ms") &&
        !toInt(opt["purchase-answer-delay-ms"], 0, 60000, purchaseDelayMs))
        return usage("bad --purchase-answer-delay-ms");
    std::time_t serviceTime = 0;
    if (opt.count("service-time")) {
        std::tm tm{};
        const char* end = strptime(opt["service-time"].c_str(), "%Y-%m-%d %H:%M:%S", &tm);
        tm.tm_isdst = -1;
        serviceTime = end && *end == '\0' ? std::mktime(&tm) : -1;
        if (serviceTime <= 0)
            return usage("bad --service-time");
    }

    try {
        gamesrv::GameFixtures fixtures = gamesrv::GameFixtures::load(opt["fixtures"]);
        for (const std::string& path : gamesrv::GameServerRouter::endpointPaths())
            fixtures.loadAnswer(opt["fixtures"], path);

        gamesrv::TlsListener::Options listen;
        listen.certFile = opt["cert"];
        listen.keyFile = opt["key"];
        listen.port = static_cast<unsigned short>(port);
        listen.lifetimeSeconds = static_cast<int>(lifetime);
        listen.watchStdin = watchStdin;

        gamesrv::GameServerRouter::Options routing;
        routing.signingKey = signingKey;
        routing.maxClockSkewSeconds = skew;
        listen.maxBodyBytes = routing.maxBodyBytes;

        // The listener is bound before the service exists so that "Domain" can name the real port.
        std::unique_ptr<gamesrv::GameService> service;
        std::unique_ptr<gamesrv::GameServerRouter> router;
        gamesrv::TlsListener listener(listen, [&](const gamesrv::HttpRequest& r) {
            gamesrv::HttpResponse answer = router->handle(r);
            static const std::string purchasePath = "/Purchase_aos.php";
            if (purchaseDelayMs > 0 && r.target.size() >= purchasePath.size() &&
                r.target.compare(r.target.size() - purchasePath.size(), purchasePath.size(), purchasePath) ==
                    0)
                std::this_thread::sleep_for(std::chrono::milliseconds(purchaseDelayMs));
            return answer;
        });
        unsigned short bound = listener.open();

        gamesrv::GameService::Settings settings;
        std::string host = opt.count("public-host") ? opt["public-host"] : "127.0.0.1";
        settings.domain = "https://" + host + ":" + std::to_string(bound) + routing.gameBasePath;
        settings.cdnAddress = opt.count("cdn-address") ? opt["cdn-address"] : "";
        if (!settings.cdnAddress.empty() && settings.cdnAddress.back() != '/')
            settings.cdnAddress += '/';
        settings.tsType = opt.count("ts-type") ? opt["ts-type"] : "";
        auto now = [] { return std::time(nullptr); };
        auto serviceNow = [serviceTime] { return serviceTime > 0 ? serviceTime : std::time(nullptr); };
        service = std::make_unique<gamesrv::GameService>(std::move(fixtures), settings, serviceNow);
        router = std::make_unique<gamesrv::GameServerRouter>(routing, *service, now);
        if (!quiet) {
            auto log = [](const std::string& line) { std::cerr << "gameserver: " << line << std::endl; };
            router->setLog(log);
            service->setRecord(log);
        }

        std::cout << bound << std::endl;
        listener.run();
    } catch (const std::exception& e) {
        std::cerr << "gameserver: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
