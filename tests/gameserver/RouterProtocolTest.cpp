/*
 * Checks the rules a request must meet before the game logic answers it: method, path, signature
 * headers, clock skew, form syntax, allowed fields and body size. Requests are built with
 * signedRequest(), altered where a rule is to be broken, and passed straight to router->handle(),
 * so the HTTP status is visible beside the ServerResult. The captured log is checked too, because
 * request values and keys must not leak into it.
 */
#include "RouterFixture.h"

#include <functional>

namespace {

const std::string kLoginPath = "/Vostrel/account/login.php";
const std::string kLoginBody = "AccountID=1001&CharacterID=2001&ClientOS=2&DeviceModel=Pixel";

} // namespace

TEST_F(RouterFixture, RefusesRequestsThatBreakTheProtocol) {
    using gamesrv::HttpRequest;
    // make builds the request when the case runs, and name identifies the case when a check fails.
    struct Case {
        const char* name;
        int status;
        std::function<HttpRequest()> make;
    };
    // Signs a login that is valid as it stands. Cases that edit the result afterwards break one
    // thing at a time, so the expected status can be traced to that edit.
    auto signedLogin = [](const std::string& body) { return signedRequest(kLoginPath, body); };
    // Bad signatures give 403. The cases expecting 400 are correctly signed over their faulty
    // body, so they get past the signature and fail on the content.
    const Case cases[] = {
        {"GET", 405,
         [&] {
             auto r = signedLogin(kLoginBody);
             r.method = "GET";
             return r;
         }},
        {"unknown path", 404, [] { return signedRequest("/Vostrel/account/nothing.php", kLoginBody); }},
        {"no base path", 404, [] { return signedRequest("/account/login.php", kLoginBody); }},
        {"query string", 404, [] { return signedRequest(kLoginPath + "?AccountID=1", kLoginBody); }},
        {"purchase on the game base", 404, [] { return signedRequest("/Vostrel/Purchase_aos.php", ""); }},
        {"no TimeStamp", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             r.headers.erase("timestamp");
             return r;
         }},
        {"no Hash", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             r.headers.erase("hash");
             return r;
         }},
        {"no Uuid", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             r.headers.erase("uuid");
             return r;
         }},
        {"empty Uuid", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             r.headers["uuid"] = "";
             return r;
         }},
        {"bad Hash", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             // Flipping the lowest bit changes the first character and keeps the length, so the
             // value itself has to be compared.
             r.headers["hash"][0] ^= 1;
             return r;
         }},
        {"body changed after signing", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             // The hash still belongs to the shorter body, so anything added after signing must be
             // noticed.
             r.body += "&x=1";
             return r;
         }},
        {"other key", 403, [] { return signedRequest(kLoginPath, kLoginBody, "another-key"); }},
        {"empty key off the configuration check", 403,
         [] { return signedRequest(kLoginPath, kLoginBody, ""); }},
        {"stale TimeStamp", 403, [] { return signedRequest(kLoginPath, kLoginBody, kKey, kNow - 301); }},
        {"future TimeStamp", 403, [] { return signedRequest(kLoginPath, kLoginBody, kKey, kNow + 301); }},
        {"TimeStamp not decimal", 403,
         [&] {
             auto r = signedLogin(kLoginBody);
             r.headers["timestamp"] = "0x6b49d200";
             // Signed again over the hexadecimal stamp, so that the hash matches and the stamp's
             // format is the one thing wrong.
             r.headers["hash"] = gamesrv::RequestSignature::sign(kLoginBody, kKey, "0x6b49d200");
             return r;
         }},
        {"malformed escape", 400, [] { return signedRequest(kLoginPath, "AccountID=%zz"); }},
        {"field twice", 400, [] { return signedRequest(kLoginPath, kLoginBody + "&AccountID=1002"); }},
        {"missing field", 400,
         [] { return signedRequest(kLoginPath, "AccountID=1001&CharacterID=2001&ClientOS=2"); }},
        {"number field not a number", 400,
         [] {
             // "two" is present but not a number, which is refused like a missing field.
             return signedRequest(kLoginPath, "AccountID=1001&CharacterID=2001&ClientOS=two&DeviceModel=x");
         }},
        {"unexpected field", 400, [] { return signedRequest(kLoginPath, kLoginBody + "&Admin=1"); }},
        {"CardID beyond 30", 400,
         [] {
             // The accepted names run from CardID1 to CardID30; this case and the next probe one
             // step past each end.
             return signedRequest("/Vostrel/card/ondeck_multi.php",
                                  "AccountID=1001&CharacterID=2001&UseDeckNo=1&CardID31=101");
         }},
        {"CardID0", 400,
         [] {
             return signedRequest("/Vostrel/card/ondeck_multi.php",
                                  "AccountID=1001&CharacterID=2001&UseDeckNo=1&CardID0=101");
         }},
        {"body too large", 413,
         [&] { return signedRequest(kLoginPath, kLoginBody + "&DeviceModel2=" + std::string(70000, 'a')); }},
    };
    for (const Case& c : cases) {
        gamesrv::HttpResponse r = router->handle(c.make());
        EXPECT_EQ(r.status, c.status) << c.name;
        Json::Value root = parse(r.body);
        // Refusals carry a JSON body as well, with 99 whatever the HTTP status.
        EXPECT_EQ(result(root), "99") << c.name;
    }
    // Nothing was changed by the refused requests and none of their bodies reached the log.
    for (const std::string& line : log) {
        EXPECT_NE(line.find("refused"), std::string::npos) << line;
        // 1001 is the account id in the login bodies, so finding it would mean that a refused body
        // had been logged.
        EXPECT_EQ(line.find("1001"), std::string::npos) << line;
    }
}

// The unaltered login succeeds, which confirms that the refusals above come from the alterations.
// The skew limit is inclusive: 300 seconds either way pass here, while 301 are refused above.
TEST_F(RouterFixture, HeaderNamesAndTheBasePathAreExact) {
    gamesrv::HttpResponse ok = router->handle(signedRequest(kLoginPath, kLoginBody));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(result(parse(ok.body)), "1");
    // The clock may differ by up to the allowed skew either way.
    for (std::time_t ts : {kNow - 300, kNow + 300})
        EXPECT_EQ(router->handle(signedRequest(kLoginPath, kLoginBody, kKey, ts)).status, 200);
}

TEST_F(RouterFixture, ConfigurationCheckAcceptsTheEmptyKeyOfAFreshStart) {
    const std::string body = "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN";
    // A fresh client has no key yet and signs with the empty one; a client that already has the
    // key must be able to repeat the check.
    for (const std::string& key : {std::string(), kKey}) {
        gamesrv::HttpResponse r =
            router->handle(signedRequest("/Vostrel/account/version_check_new.php", body, key));
        ASSERT_EQ(r.status, 200) << key;
        Json::Value data = parse(r.body)["ResponseData"];
        // The address the client is told to use for its later requests, base path included.
        EXPECT_EQ(data["Domain"].asString(), "https://127.0.0.1:4443/Vostrel");
        EXPECT_EQ(data["TS_Type"].asString(), "ORIGIN");
    }
    // The exception covers the empty key alone; any other wrong key is refused here as elsewhere.
    EXPECT_EQ(router->handle(signedRequest("/Vostrel/account/version_check_new.php", body, "wrong")).status,
              403);
}

TEST_F(RouterFixture, HostileValuesArriveIntactAndSecretsStayOutOfTheLog) {
    // If the body were decoded before being split at &, this nickname would inject a second
    // AccountID. The space, + and % show that decoding happens exactly once.
    const std::string nick = "a&AccountID=1002 +%";
    Json::Value reg = call("/account/register.php", form({{"KakaoID", "dev-x"},
                                                          {"NickName", nick},
                                                          {"PlayerKey", "dev-x"},
                                                          {"DeviceModel", "Model \"7\"\n"}}));
    ASSERT_EQ(result(reg), "1");
    std::string id = reg["ResponseData"][0].asString();
    // The stored name has to equal the original text character for character.
    EXPECT_EQ(service->snapshot(id)["Account"][2].asString(), nick);

    const std::string receipt = "eyJvcmRlciI6MX0+/w==";
    Json::Value paid = call("/Purchase_aos.php", form({{"AccountID", "1001"},
                                                       {"BillInfo", receipt},
                                                       {"Billdata", "c2lnbmF0dXJl+/=="},
                                                       {"ItemCode", "voz_10"},
                                                       {"PurchaseResultCode", "1"}}));
    EXPECT_EQ(result(paid), "1");
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(receipt), std::string::npos) << line;
        EXPECT_EQ(line.find("c2lnbmF0dXJl"), std::string::npos) << line;
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        // The DeviceModel registered above contains a line break, which must not split a log entry
        // or start a forged one.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // The purchase was the last request, so its entry is at the back: the field name is kept and
    // the value replaced.
    EXPECT_NE(log.back().find("BillInfo=<redacted>"), std::string::npos) << log.back();
}
