/*
 * Shared base for the router tests: it builds a service and a router from a fixture directory and
 * offers helpers that sign, send and parse requests. A test normally goes through call(), which
 * passes a path and body to post(), signs them with the default key and time, and hands the
 * response to parse(). Service, router and signing share one fixed time, so results do not depend
 * on the real clock.
 */
#pragma once

#include "FormFields.h"
#include "GameFixtures.h"
#include "GameServerRouter.h"
#include "GameService.h"
#include "RequestSignature.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A router over the shipped fixtures with a fixed clock, and signed requests to it.
class RouterFixture : public ::testing::Test {
protected:
    static constexpr std::time_t kNow = 1800000000;
    inline static const std::string kKey = "00112233445566778899aabb";
    inline static const std::string kFixtures = ORV_SOURCE_DIR "/tools/gameserver/fixtures";

    void SetUp() override { restart(); }

    // Drops all state from earlier requests. The fixtures are loaded first, so if loading throws,
    // the previous service and router stay in place.
    void restart(const std::string& dir = kFixtures) {
        gamesrv::GameFixtures fixtures = gamesrv::GameFixtures::load(dir);
        // Answer files are loaded separately from load(), and this has to happen before the
        // fixtures are moved into the service.
        for (const std::string& path : gamesrv::GameServerRouter::endpointPaths())
            fixtures.loadAnswer(dir, path);
        // The router was built on the old service, so it must go before that service is replaced.
        router.reset();
        gamesrv::GameService::Settings settings;
        settings.domain = "https://127.0.0.1:4443/Vostrel";
        service = std::make_unique<gamesrv::GameService>(std::move(fixtures), settings, [] { return kNow; });
        gamesrv::GameServerRouter::Options options;
        options.signingKey = kKey;
        router = std::make_unique<gamesrv::GameServerRouter>(options, *service, [] { return kNow; });
        log.clear();
        // The callback holds this, so lines land in the log member of the running test.
        router->setLog([this](const std::string& line) { log.push_back(line); });
    }

    static std::string form(const std::vector<std::pair<std::string, std::string>>& fields) {
        std::string body;
        for (const auto& [name, value] : fields) {
            if (!body.empty())
                body += '&';
            // Values are encoded but names are written as given, so names must not contain
            // separators.
            body += name + "=" + gamesrv::FormFields::encodeComponent(value);
        }
        return body;
    }

    // Pass another key or ts to get a request whose signature or time differs from what the router
    // is set up with.
    static gamesrv::HttpRequest signedRequest(const std::string& target, const std::string& body,
                                              const std::string& key = kKey, std::time_t ts = kNow) {
        gamesrv::HttpRequest r;
        r.method = "POST";
        r.target = target;
        r.body = body;
        // The same text is signed and sent as the header. The body must not be changed after
        // signing, or the hash no longer matches.
        std::string stamp = std::to_string(ts);
        r.headers["timestamp"] = stamp;
        r.headers["hash"] = gamesrv::RequestSignature::sign(body, key, stamp);
        r.headers["uuid"] = "test-device";
        return r;
    }

    // The purchase path stands at the root; other paths get the prefix that also ends
    // settings.domain.
    static std::string target(const std::string& path) {
        return path == "/Purchase_aos.php" ? path : "/Vostrel" + path;
    }

    gamesrv::HttpResponse post(const std::string& path, const std::string& body) {
        return router->handle(signedRequest(target(path), body));
    }

    static Json::Value parse(const std::string& text) {
        Json::Value root;
        std::string errors;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        // A parse error is recorded without stopping the test, so callers may still receive an
        // incomplete root.
        EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << text;
        return root;
    }

    // Posts and returns the answer's root, checking the envelope: status 200 and a text result.
    Json::Value call(const std::string& path, const std::string& body) {
        gamesrv::HttpResponse r = post(path, body);
        EXPECT_EQ(r.status, 200) << path << " " << r.body;
        Json::Value root = parse(r.body);
        EXPECT_TRUE(root["ServerResult"].isString()) << r.body;
        // isMember is needed because indexing a non-const value would add the missing key as null.
        EXPECT_TRUE(root.isMember("ResponseData")) << r.body;
        return root;
    }

    static std::string result(const Json::Value& root) { return root["ServerResult"].asString(); }

    // Members are destroyed in reverse order, so the router, declared after the service, goes
    // first.
    std::unique_ptr<gamesrv::GameService> service;
    std::unique_ptr<gamesrv::GameServerRouter> router;
    std::vector<std::string> log;
};
