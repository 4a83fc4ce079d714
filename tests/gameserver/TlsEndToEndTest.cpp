/*
 * Starts the real server process and talks to it through libcurl over loopback TLS, covering what
 * the in-process router tests cannot: certificates, connection reuse, start-up failures, shutdown
 * and the log file. Each test creates a sandbox, a test CA inside it and a configuration, and then
 * constructs the server. post() signs and sends one request and returns the transport result, HTTP
 * status and parsed body together. The same key goes into the server's configuration and the
 * client's signatures, so a request signed with another key is refused.
 */
#include "GameServerProcess.h"
#include "RequestSignature.h"
#include "TestCa.h"
#include "support/Sandbox.h"

#include <curl/curl.h>
#include <json/json.h>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

const std::string kKey = "00112233445566778899aabb";

// code tells whether the transfer worked at all; status stays 0 when no HTTP response arrived, so
// check code before relying on the other fields.
struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    Json::Value json;
};

// libcurl may deliver a body in several pieces without a terminating zero, hence the append with
// an explicit length. Returning any other count than the one received would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A signed POST the way the game sends it, with peer and host verification on.
Reply post(CURL* curl, const std::string& url, const std::string& body, const std::string& key,
           const std::string& caFile) {
    Reply r;
    // Taken from the real clock; the same text goes into the hash and the TimeStamp header,
    // because the server computes the hash from the header it receives.
    std::string stamp = std::to_string(std::time(nullptr));
    std::string hash = gamesrv::RequestSignature::sign(body, key, stamp);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("TimeStamp:" + stamp).c_str());
    headers = curl_slist_append(headers, ("Hash:" + hash).c_str());
    headers = curl_slist_append(headers, "Uuid:e2e-device");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the data, so body has to live until the transfer
    // is done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    // The handle still points at r, body and headers after this function returns. That is harmless
    // on reuse because each call sets all of these options again before performing.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate matches the host name in the URL.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    r.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // The list may be freed only after the transfer, since the handle refers to it until then.
    curl_slist_free_all(headers);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The parse result is not examined: after a failed transfer the body is empty, and callers
    // look at code instead.
    reader->parse(r.body.data(), r.body.data() + r.body.size(), &r.json, &errors);
    return r;
}

// Owns one curl handle together with its open connections. Posts through the same object can reuse
// a connection, while a new object has to connect and shake hands again.
struct CurlHandle {
    CURL* h = curl_easy_init();
    ~CurlHandle() { curl_easy_cleanup(h); }
};

// The server on the test CA's certificate, signing with the test key, logging into the sandbox.
GameServerConfig serverConfig(Sandbox& sandbox, const TestCaFiles& ca) {
    // Sets what both the TLS and the signing side need; tests add their own options before
    // constructing the server.
    GameServerConfig config;
    config.certFile = ca.serverCert;
    config.keyFile = ca.serverKey;
    config.signingKey = kKey;
    config.logFile = sandbox.root() + "server.log";
    return config;
}

} // namespace

TEST(GameServerTls, ServesSignedRequestsOverLoopbackTls) {
    // Declared first and therefore destroyed last, after the server that uses its files.
    Sandbox sandbox;
    TestCaFiles ca = createTestCa(sandbox.root());
    GameServerConfig config = serverConfig(sandbox, ca);
    config.cdnAddress = "https://127.0.0.1:9/content";
    config.fixturesDir = GameServerProcess::fixturesWithAnswers(
        sandbox.root() + "fixtures",
        {{"/card/premiumsummon.php", R"({"ServerResult": "4", "ResponseData": ""})"}});
    GameServerProcess server(config);

    CurlHandle curl;
    // A fresh start: the configuration check is signed with the empty key and names the server.
    Reply config1 = post(curl.h, server.gameBase() + "/account/version_check_new.php",
                         "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN", "", ca.caCert);
    ASSERT_EQ(config1.code, CURLE_OK) << curl_easy_strerror(config1.code);
    EXPECT_EQ(config1.status, 200);
    EXPECT_EQ(config1.json["ServerResult"].asString(), "1");
    EXPECT_EQ(config1.json["ResponseData"]["Domain"].asString(), server.gameBase());
    // The configured address has no trailing slash, and the server adds one in its answer.
    EXPECT_EQ(config1.json["ResponseData"]["CDN_ADDRESS"].asString(), "https://127.0.0.1:9/content/");

    // Later requests go to the named base, signed with the key, on the same connection.
    const std::string base = config1.json["ResponseData"]["Domain"].asString();
    Reply login = post(curl.h, base + "/account/login.php",
                       "AccountID=1001&CharacterID=2001&ClientOS=2&DeviceModel=Desk%20top", kKey, ca.caCert);
    ASSERT_EQ(login.code, CURLE_OK);
    EXPECT_EQ(login.json["ServerResult"].asString(), "1");
    EXPECT_EQ(login.json["ResponseData"]["Account"].size(), 43u);
    // Starts at -1 so that a 0 can only come from libcurl. It counts the connections opened for
    // the last transfer, so 0 means that the login reused the first one.
    long connects = -1;
    curl_easy_getinfo(curl.h, CURLINFO_NUM_CONNECTS, &connects);
    EXPECT_EQ(connects, 0); // kept alive

    // The long run of r makes the receipt easy to find in the log later. Billdata is encoded by
    // hand here and decodes to c2ln+/==.
    Reply paid = post(curl.h, server.purchaseBase() + "/Purchase_aos.php",
                      "AccountID=1001&BillInfo=" + std::string(3000, 'r') +
                          "&Billdata=c2ln%2B%2F%3D%3D&ItemCode=voz_10&PurchaseResultCode=1",
                      kKey, ca.caCert);
    ASSERT_EQ(paid.code, CURLE_OK);
    EXPECT_EQ(paid.json["ServerResult"].asString(), "1");

    Reply summon =
        post(curl.h, base + "/card/premiumsummon.php", "AccountID=1001&CharacterID=2001", kKey, ca.caCert);
    // 4 is the prepared answer placed in the fixtures above.
    EXPECT_EQ(summon.json["ServerResult"].asString(), "4");

    Reply forged = post(curl.h, base + "/account/login.php",
                        "AccountID=1001&CharacterID=2001&ClientOS=2&DeviceModel=x", "guess", ca.caCert);
    // The transfer itself succeeds; a wrong key is refused by the protocol with 403, not by TLS.
    ASSERT_EQ(forged.code, CURLE_OK);
    EXPECT_EQ(forged.status, 403);
    EXPECT_EQ(forged.json["ServerResult"].asString(), "99");

    // A client that does not trust the test CA never reaches the protocol.
    CurlHandle stranger;
    Reply untrusted = post(stranger.h, base + "/account/login.php",
                           "AccountID=1001&CharacterID=2001&ClientOS=2&DeviceModel=x", kKey, ca.otherCaCert);
    EXPECT_NE(untrusted.code, CURLE_OK);

    // Closing its standard input stops it; then nothing listens on the port.
    EXPECT_EQ(server.stop(), 0);
    // A new handle again, so that the result shows whether the port accepts connections and not
    // the state of an old one.
    CurlHandle late;
    Reply refused = post(late.h, base + "/account/login.php", "AccountID=1001", kKey, ca.caCert);
    EXPECT_EQ(refused.code, CURLE_COULDNT_CONNECT);

    // One log line per request, with decoded fields; receipts and keys never appear.
    std::string log = Sandbox::readFile(config.logFile);
    EXPECT_NE(
        log.find(
            "POST /account/login.php AccountID=1001 CharacterID=2001 ClientOS=2 DeviceModel=Desk top -> 1"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("refused (403): bad Hash"), std::string::npos) << log;
    // Four letters are enough to catch even a shortened copy of the receipt.
    EXPECT_EQ(log.find("rrrr"), std::string::npos);
    EXPECT_EQ(log.find(kKey), std::string::npos);
}

TEST(GameServerTls, RefusesToStartWithoutItsSettings) {
    Sandbox sandbox;
    TestCaFiles ca = createTestCa(sandbox.root());
    GameServerConfig missingKey;
    missingKey.certFile = ca.serverCert;
    // The certificate is valid and just the key file is absent, so the failure can be traced to
    // it.
    missingKey.keyFile = sandbox.root() + "no-such-key.pem";
    missingKey.signingKey = kKey;
    // Braces are needed: with parentheses the statement would declare a variable named missingKey
    // instead of starting a server.
    EXPECT_THROW(GameServerProcess{missingKey}, std::runtime_error);
    GameServerConfig noFixtures;
    noFixtures.certFile = ca.serverCert;
    noFixtures.keyFile = ca.serverKey;
    noFixtures.signingKey = kKey;
    // Certificate and key are good this time, leaving the absent fixture directory as the reason
    // to fail.
    noFixtures.fixturesDir = sandbox.root() + "nothing";
    EXPECT_THROW(GameServerProcess{noFixtures}, std::runtime_error);
}

// A client on a virtual clock that starts at the service time never sees the game's stamps ahead of
// it: the stage start stamps stamina there, whatever the real date.
TEST(GameServerTls, AServiceTimeHoldsTheGamesStampsWhileSignaturesUseTheRealClock) {
    Sandbox sandbox;
    TestCaFiles ca = createTestCa(sandbox.root());
    GameServerConfig config = serverConfig(sandbox, ca);
    config.serviceTime = "2014-03-01 09:00:00";
    GameServerProcess server(config);

    CurlHandle curl;
    const std::string ac = "AccountID=1001&CharacterID=2001";
    // post() stamps the request with today's time, years away from the service time and far beyond
    // the allowed skew. Its acceptance shows that signatures are not checked against the service
    // time.
    Reply start = post(curl.h, server.gameBase() + "/stage/stage_new.php",
                       ac + "&SArea=1102&SelectHelperID=0&UseDeckNo=1", kKey, ca.caCert);
    ASSERT_EQ(start.code, CURLE_OK);
    ASSERT_EQ(start.json["ServerResult"].asString(), "1");
    const Json::Value& d = start.json["ResponseData"];
    // Guards the index below: size() is unsigned, so subtracting 1 from an empty array would wrap
    // to a huge position.
    ASSERT_TRUE(d.isArray() && d.size() > 0);
    // The match is exact, so the service time must not move on between the server's start and this
    // request.
    EXPECT_EQ(d[d.size() - 1].asString(), "2014-03-01 09:00:00");
    Reply login = post(curl.h, server.gameBase() + "/account/login.php", ac + "&ClientOS=2&DeviceModel=x",
                       kKey, ca.caCert);
    ASSERT_EQ(login.json["ServerResult"].asString(), "1");
    // The login returns the stamp that the stage start stored on the account.
    EXPECT_EQ(login.json["ResponseData"]["Account"][19].asString(), "2014-03-01 09:00:00");

    // A copy of the working configuration with just the time changed, so the malformed time is
    // what stops the start.
    GameServerConfig bad = config;
    bad.serviceTime = "2014-03-01 9 o'clock";
    EXPECT_THROW(GameServerProcess{bad}, std::runtime_error);
}
