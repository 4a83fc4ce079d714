/*
 * Exercises the HTTPS layer beneath the sender: size cap, status and parse failures, signing
 * headers, form encoding, certificate checks and time-outs. Requests start at kvNetworkSender and
 * pass through kvNetworkMgr, whose singleton keeps the last status, body and parsed data that the
 * tests inspect. A CannedServer returns fixed answers and records what arrived, while the
 * environment's game server shows how a real form reader sees the same fields. An environment has
 * to exist first, since it supplies the certificates and the addresses the client uses.
 */
#include "NetClientEnv.h"

#include "FormFields.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested condition because a preprocessor without __has_feature
// could not parse it on the same line as the defined() check.
#define ORV_HAS_ASAN 1
#endif
#endif
#ifndef ORV_HAS_ASAN
#define ORV_HAS_ASAN 0
#endif

namespace {

// The "/V" is the path part of the base address and the rest is the operation's own path, so the
// canned answer is found only while both agree.
constexpr const char* kPath = "/V/account/tutorial_skip.php";

// A canned server on "https://localhost:<port>/V" that the client trusts.
struct CannedServer {
    // Sets two bases on one port, "/V" for game requests and "/P" for purchases, so that a
    // recorded path tells which base was used. EXPECT is needed here because ASSERT returns from
    // the function, which a constructor does not allow.
    explicit CannedServer(NetClientEnv& env) : server(env.ca.serverCert, env.ca.serverKey) {
        EXPECT_TRUE(server.start());
        env.pointAt(server.baseUrl() + "/V", server.baseUrl() + "/P");
    }
    TlsTestServer server;
};

// The outcome of one rule-one request: its answer or the thrown code.
struct Outcome {
    std::optional<int> thrown;
    bool ok = false;
};

Outcome skipTutorial() {
    Outcome o;
    try {
        o.ok = kvNetworkSender::Instance()->SendSkipTutorial("1001");
    } catch (kvException e) {
        o.thrown = static_cast<int>(e);
    }
    return o;
}

// An answer of exactly the given size made of the elements that cost the parser the most memory
// per byte ("[[0]]"); returns the element count.
std::string costlyAnswer(std::size_t size, std::size_t& elements) {
    // The head up to the open bracket is 39 characters, so size must be at least 41; below that
    // the padding length would wrap around.
    const std::string head = R"({"ServerResult": "1", "ResponseData": [)";
    std::string text = head;
    elements = 0;
    // Reserves 6 characters for ",[[0]]" and 2 for the closing "]}". For size 60 the text grows
    // 39, 44, 50, 56 with three elements, and a fourth would need 64.
    while (text.size() + 6 + 2 <= size) {
        text += elements == 0 ? "[[0]]" : ",[[0]]";
        ++elements;
    }
    text += "]";
    // Fills up with spaces, which JSON ignores, and leaves one character for the brace: in the
    // size 60 example, 57 characters plus 2 spaces plus "}" make 60.
    text.append(size - text.size() - 1, ' ');
    return text + "}";
}

// Peak resident memory (bytes) of parsing the text, measured in a child process so that nothing
// else of this test program counts.
[[maybe_unused]] long parsePeakBytes(const std::string& text) {
    // The child sends its one number back through this pipe. A result of -1 stands for any
    // failure: no pipe, an unparsed text or a child that died.
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // The second field of statm is the resident size in pages. It is read before parsing so
        // that memory inherited from the parent can be subtracted.
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        const long before = resident * ::sysconf(_SC_PAGESIZE);
        int result = 0;
        Json::Value data;
        const bool ok = kvNetworkMgr::ParseResponse(text, result, data);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // Linux reports ru_maxrss in kilobytes, hence the factor 1024. The child then leaves
        // through _exit, which skips the exit handlers and buffered output copied from the parent.
        const long peak = ok ? usage.ru_maxrss * 1024 - before : -1;
        (void)!::write(fds[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(fds[1]);
    // With the parent's write end closed above, the read sees the end of the pipe if the child
    // dies without writing, instead of waiting forever.
    long peak = -1;
    if (::read(fds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(fds[0]);
    // Collects the child so that no zombie process stays behind; its exit status is not used.
    int status = 0;
    ::waitpid(child, &status, 0);
    return peak;
}

} // namespace

// An answer of the cap's size is read; one byte more ends the transfer (33). The cap keeps the
// costliest answer it lets through within 64 MB of parsing.
TEST(NetClientTransport, AnswersAreReadUpToTheirSizeCap) {
    NetClientEnv env;
    CannedServer canned(env);
    std::size_t elements = 0;
    const std::string atCap = costlyAnswer(kvNetworkMgr::kMaxAnswerBytes, elements);
    // The test only means something if the text hits the cap exactly, so this stops it otherwise.
    ASSERT_EQ(atCap.size(), kvNetworkMgr::kMaxAnswerBytes);
    canned.server.setResponse(kPath, {200, atCap, 0});
    Outcome o = skipTutorial();
    EXPECT_FALSE(o.thrown.has_value());
    EXPECT_TRUE(o.ok);
    // The element count shows that the answer was parsed to its end and not cut at the cap.
    EXPECT_EQ(kvNetworkMgr::Instance()->getResponseData().size(), elements);

    // A trailing space is still valid JSON, so the size is the only reason to refuse this answer.
    canned.server.setResponse(kPath, {200, atCap + " ", 0});
    o = skipTutorial();
    EXPECT_EQ(o.thrown, std::optional<int>(33));

    // The sanitizers' own bookkeeping would be measured too.
#if !defined(__SANITIZE_ADDRESS__) && !ORV_HAS_ASAN
    const long peak = parsePeakBytes(atCap);
    // Rejects the -1 of a failed measurement, which would otherwise pass the upper limit below.
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 64L << 20) << "parsing an answer at the cap took " << (peak >> 20) << " MB";
#endif
}

TEST(NetClientTransport, AnswersParseWhateverTheStatusAndFailuresMapTo32Or33) {
    NetClientEnv env;
    CannedServer canned(env);
    struct Case {
        const char* name;
        int status;
        std::string body;
        // An answer that arrived but cannot be read gives 32 with status 200 and 33 with status
        // 500; a transfer cut at the size cap gives 33 even with 200.
        std::optional<int> thrown;
        int result;          // last result code when nothing was thrown
        std::string element; // response item 0 when not empty
    };
    // In the joined case the line break inside the text is a real one, and the item reads "ab", so
    // line breaks are removed before parsing. A missing ServerResult counts as 1.
    const std::vector<Case> cases = {
        {"text result", 200, R"({"ServerResult": "1", "ResponseData": ["5"]})", {}, 1, "5"},
        {"number result", 200, R"({"ServerResult": 1, "ResponseData": ["5"]})", {}, 1, "5"},
        {"lines joined", 200, "{\n\"ServerResult\":\n\"1\",\n\"ResponseData\": [\"a\nb\"]\n}\n", {}, 1, "ab"},
        {"no result is success", 200, R"({"ResponseData": ["7"]})", {}, 1, "7"},
        {"other result", 200, R"({"ServerResult": "3"})", {}, 3, ""},
        {"JSON with 500", 500, R"({"ServerResult": "4"})", {}, 4, ""},
        {"empty with 200", 200, "", 32, 0, ""},
        {"not JSON with 200", 200, "<html>busy</html>", 32, 0, ""},
        {"not JSON with 500", 500, "<html>busy</html>", 33, 0, ""},
        {"unreadable result", 200, R"({"ServerResult": ["1"]})", 32, 0, ""},
        {"not an object", 200, R"(["1"])", 32, 0, ""},
        {"over the size cap", 200, std::string(kvNetworkMgr::kMaxAnswerBytes + 1, ' '), 33, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canned.server.setResponse(kPath, {c.status, c.body, 0});
        const Outcome o = skipTutorial();
        EXPECT_EQ(o.thrown, c.thrown);
        // The status is kept even when the call throws, including for the transfer that breaks off
        // at the cap.
        EXPECT_EQ(kvNetworkMgr::Instance()->getHttpStatus(), c.status);
        if (c.thrown)
            continue;
        EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), c.result);
        // This operation accepts result 1 alone; the other codes in the table give false without
        // an exception.
        EXPECT_EQ(o.ok, c.result == 1);
        // Item 0 is read only where the case names one, because the other answers carry no list.
        if (!c.element.empty()) {
            EXPECT_EQ(kvNetworkMgr::Instance()->getResponseData()[0].asString(), c.element);
        }
    }
}

TEST(NetClientTransport, UnparsedAnswersKeepThePreviousResultAndData) {
    // Recognisable starting values: a failed parse must leave both outputs exactly as they are.
    int result = 7;
    Json::Value data("kept");
    EXPECT_FALSE(kvNetworkMgr::ParseResponse("{\"ServerResult\": ", result, data));
    EXPECT_FALSE(
        kvNetworkMgr::ParseResponse(R"({"ServerResult": {"a": 1}, "ResponseData": [1]})", result, data));
    // Nesting deeper than the reader allows is refused, not thrown.
    EXPECT_FALSE(kvNetworkMgr::ParseResponse("{\"ResponseData\": " + std::string(5000, '['), result, data));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(data.asString(), "kept");
    // Success replaces both outputs. This answer has no data, so "kept" must give way to an empty
    // value and not linger from the earlier answer.
    ASSERT_TRUE(kvNetworkMgr::ParseResponse(R"({"ServerResult": "12"})", result, data));
    EXPECT_EQ(result, 12);
    EXPECT_EQ(data.asString(), "");
}

// Headers in order, name and value with no blank; the signing text of a fresh start has an
// empty key; the body is posted as it was signed.
TEST(NetClientTransport, SignsTheBodyAndSendsTheThreeHeaders) {
    NetClientEnv env;
    CannedServer canned(env);
    canned.server.setResponse("/V/account/version_check_new.php", {200, R"({"ServerResult": "1"})", 0});
    // The two clock readings enclose the request, so the stamp can be checked without knowing the
    // exact second.
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
    const std::time_t after = std::time(nullptr);

    const auto requests = canned.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const TlsTestServer::Request& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/V/account/version_check_new.php");
    EXPECT_EQ(r.body, "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN");
    // Collects the three headers in the order they arrived and passes over those the HTTP library
    // adds itself. The match includes the colon, so a blank before it would not count.
    std::vector<std::string> ours;
    for (const std::string& h : r.headers)
        for (const char* name : {"TimeStamp:", "Hash:", "Uuid:"})
            if (h.rfind(name, 0) == 0)
                ours.push_back(h);
    // Stops the test here if a header is missing or doubled, since the lines below index the list.
    ASSERT_EQ(ours.size(), 3u);
    // "TimeStamp:" is ten characters long, so a blank after the colon would end up in the stamp
    // and spoil the hash comparison.
    const std::string stamp = ours[0].substr(10);
    ASSERT_EQ(ours[0].rfind("TimeStamp:", 0), 0u);
    EXPECT_GE(std::atoll(stamp.c_str()), before);
    EXPECT_LE(std::atoll(stamp.c_str()), after);
    // The hash is computed again from the body as received. It covers the body, the key and the
    // stamp, so a change to the body after signing would show up.
    EXPECT_EQ(ours[1], "Hash:" + host::HostTessel::sha256Hex(r.body + "&SecretKey=&TimeStamp=" + stamp));
    EXPECT_EQ(ours[2], "Uuid:" + env.tessel.uuid());
    EXPECT_FALSE(env.tessel.uuid().empty());
}

TEST(NetClientTransport, HostileFieldValuesArriveIntact) {
    NetClientEnv env;
    CannedServer canned(env);
    canned.server.setResponse("/V/account/register.php", {200, R"({"ServerResult": "1"})", 0});
    canned.server.setResponse("/P/Purchase_aos.php", {200, R"({"ServerResult": "1"})", 0});
    // Sent unescaped, the & would split this into a nickname "a" and a second AccountID field.
    const std::string nick = "a&AccountID=1";
    // The "%41" must not turn into "A" nor the final plus into a space, and the UTF-8 bytes must
    // survive as they are.
    const std::string model = "x=y %41 \xe6\x97\xa5+";
    ASSERT_TRUE(kvNetworkSender::Instance()->SendRegister("dev", nick, "dev", model));
    ASSERT_TRUE(kvNetworkSender::Instance()->SendSendReceipt_AOS("1001", "{\"o\":1}", "c2ln+/==", "voz_10"));

    const auto requests = canned.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    auto form = gamesrv::FormFields::parse(requests[0].body);
    ASSERT_TRUE(form);
    // Four fields were sent; a fifth would mean that the nickname had been split.
    EXPECT_EQ(form->entries().size(), 4u);
    EXPECT_EQ(*form->find("NickName"), nick);
    EXPECT_EQ(*form->find("DeviceModel"), model);
    EXPECT_EQ(requests[1].path, "/P/Purchase_aos.php");
    auto receipt = gamesrv::FormFields::parse(requests[1].body);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(*receipt->find("BillInfo"), "{\"o\":1}");
    // Base64 text uses +, / and =, which have meanings of their own in forms or addresses, so they
    // need escaping as well.
    EXPECT_EQ(*receipt->find("Billdata"), "c2ln+/==");
    EXPECT_EQ(*receipt->find("PurchaseResultCode"), "1");

    // The stand-in reads the same fields: a new account under that very nickname.
    env.startServer();
    env.configure();
    ASSERT_TRUE(kvNetworkSender::Instance()->SendRegister("dev-h", nick, "dev-h", model));
    // The log shows the decoded values, and the match ends just before the non-ASCII bytes, so it
    // does not depend on how the log prints them.
    EXPECT_NE(env.serverLog().find("POST /account/register.php KakaoID=dev-h NickName=a&AccountID=1 "
                                   "PlayerKey=<redacted> DeviceModel=x=y %41 "),
              std::string::npos)
        << env.serverLog();
}

TEST(NetClientTransport, TransferFailuresThrow33AndQuietOperationsAnswerFalse) {
    NetClientEnv env;
    GameServerProcess& server = env.startServer();
    // The environment still points at the port that was just released, so connecting fails and no
    // answer arrives.
    server.stop(); // nothing listens on the port any more

    kvNetworkSender& sender = *kvNetworkSender::Instance();
    EXPECT_EQ(skipTutorial().thrown, 33);
    // Status 0 marks a request that got no HTTP answer at all.
    EXPECT_EQ(kvNetworkMgr::Instance()->getHttpStatus(), 0);
    try {
        sender.SendRegister("dev", "nick", "dev", "model");
        ADD_FAILURE() << "no exception";
    } catch (kvException e) {
        EXPECT_EQ(e, kvException_NETWORK_FAIL);
    }
    // Quiet operations and the event schedules turn the failure into false with the code 0.
    EXPECT_FALSE(sender.SendGetCardList("1001"));
    EXPECT_EQ(sender.getLastResultCode(), 0);
    EXPECT_FALSE(sender.SendLogin("1001", "2001"));
    EXPECT_FALSE(sender.SendAreaEvent("1001"));
    EXPECT_FALSE(sender.SendSummonEvent("1001"));
    EXPECT_EQ(sender.getLastResultCode(), 0);
}

TEST(NetClientTransport, OnlyVerifiedHttpsIsSpoken) {
    NetClientEnv env;
    // A certificate for another host name, signed by the trusted CA, fails verification.
    env.startServer({}, env.ca.wrongHostCert);
    // The CA is trusted and the host name alone is wrong, so this fails only if the name is
    // checked too.
    EXPECT_EQ(skipTutorial().thrown, 33);
    EXPECT_TRUE(kvNetworkMgr::Instance()->lastTransferFailed());

    // A base of another scheme is never contacted.
    CannedServer canned(env);
    // Uses the port of a live server, so an attempt to connect would be noticed there.
    env.pointAt("http://localhost:" + std::to_string(canned.server.port()) + "/V", "");
    EXPECT_EQ(skipTutorial().thrown, 33);
    EXPECT_TRUE(canned.server.requests().empty());
    // Plain HTTP on this port would be counted as a failed handshake, so 0 shows that no
    // connection was tried.
    EXPECT_EQ(canned.server.handshakeFailures(), 0);
    // The purchase base is empty until a setting names it.
    EXPECT_THROW(kvNetworkSender::Instance()->SendSendReceipt_AOS("1001", "i", "d", "voz_10"), kvException);
}

TEST(NetClientTransport, ATimeOutThrows33) {
    NetClientEnv env;
    CannedServer canned(env);
    // The timeout is read from the settings, so it is set before the request goes out.
    eng::Settings::getInstance()->setIntegerForKey(kvNetworkMgr::kTimeoutKey, 1);
    // The third value, 0 in the other tests, holds the answer back for longer than the timeout.
    // The answer itself is good, so the delay is the only cause of failure.
    canned.server.setResponse(kPath, {200, R"({"ServerResult": "1"})", 3000});
    EXPECT_EQ(skipTutorial().thrown, 33);
    EXPECT_TRUE(kvNetworkMgr::Instance()->lastTransferFailed());
}

TEST(NetClientTransport, TheSigningKeyStaysOutOfTheKeptRequest) {
    NetClientEnv env;
    env.startServer();
    env.configure();
    ASSERT_TRUE(kvNetworkSender::Instance()->SendGetCardList("1001"));
    // The kept body ends with the form fields; the key and stamp that are appended for hashing
    // must not be stored with it.
    EXPECT_EQ(kvNetworkMgr::Instance()->getLastBody(), "AccountID=1001");
    // The kept answer text is searched as well, so the key cannot come back by way of the server's
    // reply.
    EXPECT_EQ(kvNetworkMgr::Instance()->getResponseText().find(NetClientEnv::kKey), std::string::npos);
}
