/*
 * Tests of the HTTP client's contract with game code: answers come through a callback on the game
 * thread, in a frame after the send. get() builds a request aimed at a Receiver, which copies what
 * it is told into a list, and frame() plays the main loop so that the client can deliver. One
 * group runs on a scripted transport and counts exact frames; the other makes real TLS transfers
 * to a loopback server and has to let real time pass. The client is a singleton, so both fixtures
 * destroy it after a test. Receivers start autoreleased: reading one after a frame() needs a
 * retain, or a pending request that still holds it.
 */
#include "eng/net/HttpClient.h"
#include "TestCa.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/FrameHooks.h"
#include "eng/net/FakeHttpTransport.h"
#include "eng/net/HttpRequest.h"
#include "eng/net/HttpResponse.h"
#include "eng/time/Clock.h"
#include "support/Sandbox.h"
#include "support/TlsTestServer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace eng;

namespace {

// What one callback saw, copied inside the callback so that tests can read it after the response
// and request are released.
struct Answer {
    std::string tag;
    bool ok;
    int code;
    std::string body;
    std::string error;
    int frame;
    std::thread::id thread;
};

// The number of the running frame: 0 until the first frame() of a test, so a request sent before
// it and answered at once is stamped 1.
int g_frame = 0;

class Receiver : public Ref {
public:
    static Receiver* create() {
        auto* r = new Receiver();
        r->autorelease();
        return r;
    }
    void onResponse(HttpClient*, HttpResponse* res) {
        const auto* data = res->getResponseData();
        // The body is built from the vector's range, not from a C string, so zero bytes inside it
        // survive.
        answers.push_back({res->getHttpRequest()->getTag(), res->isSucceed(), res->getResponseCode(),
                           std::string(data->begin(), data->end()), res->getErrorBuffer(), g_frame,
                           std::this_thread::get_id()});
        // Runs after the push, so the hook already finds the current answer in the list.
        if (onAnswer)
            onAnswer(this);
    }
    std::vector<Answer> answers;
    // A plain function pointer: only lambdas without captures fit, which is why the tests pass
    // state through the receiver or a static.
    void (*onAnswer)(Receiver*) = nullptr;
};

// The request is autoreleased like the receiver, so it has to be sent before the next frame()
// drains the pool. An empty tag becomes the URL, which lets a test tell answers apart without
// naming them.
HttpRequest* get(const std::string& url, Receiver* to, const std::string& tag = "") {
    HttpRequest* r = HttpRequest::create();
    r->setUrl(url);
    r->setRequestType(HttpRequest::Type::Get);
    r->setTag(tag.empty() ? url : tag);
    r->setResponseCallback(to, eng_httpresponse_selector(Receiver::onResponse));
    return r;
}

// One frame as the director runs it: time moves, the scheduler step runs its hooks, the pool drains.
void frame() {
    // Counted up before the hooks run, so answers delivered in this step carry this frame's
    // number. The pool drains last, after the callbacks are done.
    ++g_frame;
    Clock::advance(16666667);
    runSchedulerStepHooks();
    AutoreleasePool::current().clear();
}

struct FakeFixture : ::testing::Test {
    // Owned by the client once SetUp has moved it there; it is valid only until destroyInstance().
    FakeHttpTransport* fake = nullptr;
    void SetUp() override {
        Clock::useVirtual(0);
        g_frame = 0;
        auto t = std::make_unique<FakeHttpTransport>();
        fake = t.get();
        HttpClient::getInstance()->setTransport(std::move(t));
    }
    // The next test's getInstance() then starts without this test's transport or pending requests.
    // A test may already have destroyed the client itself, so a second call has to be harmless.
    void TearDown() override { HttpClient::destroyInstance(); }
};

} // namespace

TEST_F(FakeFixture, DeliveredInALaterFrameInCompletionOrder) {
    // The last argument is the delay in frames: with 0 the answer comes in frame 1, with 2 in
    // frame 3. So "a" is sent first and answered last.
    fake->route("http://h/a", "AAA", 200, 2);
    fake->route("http://h/b", "BBB", 200, 0);
    fake->route("http://h/404", "nope", 404);
    Receiver* rx = Receiver::create();
    rx->retain();
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(10);
    client->send(get("http://h/a", rx, "a.PAK/5f2b"));
    client->send(get("http://h/b", rx));
    client->send(get("http://h/404", rx));
    client->send(get("http://h/unrouted", rx));
    EXPECT_TRUE(rx->answers.empty()); // never inside send
    // Runs the hooks without frame(), so the frame number and the clock stand still. This extra
    // step doesn't use up any delay either: "a" still arrives in frame 3.
    runSchedulerStepHooks();          // the same frame's step: still nothing
    EXPECT_TRUE(rx->answers.empty());
    for (int i = 0; i < 4; ++i)
        frame();
    ASSERT_EQ(rx->answers.size(), 4u);
    EXPECT_EQ(rx->answers[0].tag, "http://h/b");
    EXPECT_TRUE(rx->answers[0].ok);
    EXPECT_EQ(rx->answers[0].body, "BBB");
    EXPECT_EQ(rx->answers[0].frame, 1);
    EXPECT_EQ(rx->answers[1].tag, "http://h/404"); // an answer, but not a success
    EXPECT_FALSE(rx->answers[1].ok);
    EXPECT_EQ(rx->answers[1].code, 404);
    EXPECT_EQ(rx->answers[1].body, "nope");
    EXPECT_FALSE(rx->answers[2].ok); // no route: a transport failure
    EXPECT_EQ(rx->answers[2].code, 0);
    EXPECT_NE(rx->answers[2].error, "");
    EXPECT_EQ(rx->answers[3].tag, "a.PAK/5f2b");
    EXPECT_EQ(rx->answers[3].frame, 3);
    EXPECT_EQ(client->pendingCount(), 0u);
    rx->release();
}

TEST_F(FakeFixture, TargetAndRequestLiveUntilDelivery) {
    // Taken before the receiver and request exist, so an equal count at the end means that neither
    // leaked.
    const long before = Ref::liveCount();
    fake->route("http://h/a", "x", 200, 1);
    Receiver* rx = Receiver::create();
    HttpClient::getInstance()->send(get("http://h/a", rx));
    frame(); // the pool drained: only the client keeps them
    // The creator's reference went with the pool, so the one left is the client's.
    EXPECT_EQ(rx->retainCount(), 1u);
    EXPECT_TRUE(rx->answers.empty());
    static Receiver* seen = nullptr;
    rx->onAnswer = [](Receiver* r) { seen = r; };
    frame();
    // Compares addresses only: the receiver is already gone by now, released after its callback.
    EXPECT_EQ(seen, rx);
    EXPECT_EQ(Ref::liveCount(), before); // both released after the callback
}

TEST_F(FakeFixture, SendingFromInsideACallbackIsAnsweredNextFrame) {
    fake->route("http://h/1", "1");
    fake->route("http://h/2", "2");
    Receiver* rx = Receiver::create();
    rx->retain();
    rx->onAnswer = [](Receiver* r) {
        // Only the first answer sends again; without this check the second answer would send a
        // third request, and so on.
        if (r->answers.size() == 1)
            HttpClient::getInstance()->send(get("http://h/2", r));
    };
    HttpClient::getInstance()->send(get("http://h/1", rx));
    frame();
    ASSERT_EQ(rx->answers.size(), 1u);
    frame();
    ASSERT_EQ(rx->answers.size(), 2u);
    EXPECT_EQ(rx->answers[1].frame, 2);
    EXPECT_EQ(fake->requests().size(), 2u);
    rx->release();
}

TEST_F(FakeFixture, NeverAnsweredRequestsAreDroppedAtShutdown) {
    const long before = Ref::liveCount();
    fake->neverAnswer("http://h/slow");
    fake->fail("http://h/down", 1);
    Receiver* rx = Receiver::create();
    HttpClient::getInstance()->send(get("http://h/slow", rx));
    HttpClient::getInstance()->send(get("http://h/down", rx));
    for (int i = 0; i < 30; ++i)
        frame();
    // The receiver was never retained here, yet it can be read after 30 frames because the
    // unanswered "slow" request still holds it.
    ASSERT_EQ(rx->answers.size(), 1u);
    EXPECT_EQ(rx->answers[0].tag, "http://h/down");
    EXPECT_FALSE(rx->answers[0].ok);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);
    HttpClient::destroyInstance();
    // Steps once more with the client gone: its hooks must not fire into a destroyed object, and
    // the dropped request must have let go of the receiver.
    frame();
    EXPECT_EQ(Ref::liveCount(), before);
}

namespace {

// The libcurl transport against a loopback HTTPS server with certificates of a test CA.
struct TlsFixture : ::testing::Test {
    Sandbox box;
    TestCaFiles ca;
    // The proxy exceptions make libcurl connect to the loopback server directly even on a machine
    // with a proxy configured. No transport is set, so the client uses its own.
    void SetUp() override {
        ::setenv("NO_PROXY", "localhost,127.0.0.1", 1);
        ::setenv("no_proxy", "localhost,127.0.0.1", 1);
        Clock::useVirtual(0);
        g_frame = 0;
        ca = createTestCa(box.root());
    }
    void TearDown() override { HttpClient::destroyInstance(); }

    // Frames until the receiver has n answers (real time passes for the worker), at most ~10 s.
    static void waitFor(Receiver* rx, size_t n) {
        for (int i = 0; i < 1000 && rx->answers.size() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            frame();
        }
    }
};

} // namespace

TEST_F(TlsFixture, TrustedCertificatePassesGetAndPost) {
    TlsTestServer server(ca.serverCert, ca.serverKey);
    // The explicit length 7 keeps the zero byte and what follows it; a plain literal would stop at
    // "bin".
    server.setResponse("/files/a.bin", {200, std::string("bin\0ary", 7), 0});
    server.setResponse("/api", {200, "{\"r\":1}", 0});
    server.setResponse("/gone", {500, "oops", 0});
    ASSERT_TRUE(server.start());
    HttpClient* client = HttpClient::getInstance();
    client->setCaFile(ca.caCert);
    Receiver* rx = Receiver::create();
    rx->retain();
    client->send(get(server.baseUrl() + "/files/a.bin", rx, "a"));
    HttpRequest* post = get("https://127.0.0.1:" + std::to_string(server.port()) + "/api", rx, "post");
    post->setRequestType(HttpRequest::Type::Post);
    post->setRequestData("k=v&x=1", 7);
    client->send(post);
    client->send(get(server.baseUrl() + "/gone", rx, "gone"));
    waitFor(rx, 3);
    // The indexes below, here and in the server's list, count on the requests being carried out in
    // the order they were sent.
    ASSERT_EQ(rx->answers.size(), 3u);
    EXPECT_TRUE(rx->answers[0].ok) << rx->answers[0].error;
    EXPECT_EQ(rx->answers[0].body, std::string("bin\0ary", 7));
    EXPECT_TRUE(rx->answers[1].ok) << rx->answers[1].error;
    EXPECT_EQ(rx->answers[1].body, "{\"r\":1}");
    EXPECT_FALSE(rx->answers[2].ok);
    EXPECT_EQ(rx->answers[2].code, 500);
    for (const auto& a : rx->answers)
        EXPECT_EQ(a.thread, std::this_thread::get_id()); // the game thread, not the worker
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[1].method, "POST");
    EXPECT_EQ(reqs[1].body, "k=v&x=1");
    rx->release();
}

TEST_F(TlsFixture, WrongHostOrUnknownIssuerFails) {
    // Each case breaks one check only: the first has a trusted issuer but the wrong name, the
    // second the good certificate but another CA as the trusted one. Both certificates go with the
    // same server key.
    struct Case {
        const char* what;
        std::string cert;
        std::string trusted;
    } cases[] = {{"wrong host name", ca.wrongHostCert, ca.caCert},
                 {"unknown issuer", ca.serverCert, ca.otherCaCert}};
    for (const auto& c : cases) {
        TlsTestServer server(c.cert, ca.serverKey);
        server.setResponse("/x", {200, "secret", 0});
        ASSERT_TRUE(server.start());
        HttpClient::getInstance()->setCaFile(c.trusted);
        Receiver* rx = Receiver::create();
        rx->retain();
        HttpClient::getInstance()->send(get(server.baseUrl() + "/x", rx));
        waitFor(rx, 1);
        ASSERT_EQ(rx->answers.size(), 1u) << c.what;
        EXPECT_FALSE(rx->answers[0].ok) << c.what;
        // Code 0 means that no HTTP status was ever received, unlike the 500 above, which is an
        // answer that counts as a failure.
        EXPECT_EQ(rx->answers[0].code, 0) << c.what;
        EXPECT_EQ(rx->answers[0].body, "") << c.what;
        EXPECT_NE(rx->answers[0].error.find("SSL"), std::string::npos) << rx->answers[0].error;
        EXPECT_TRUE(server.requests().empty()) << c.what; // nothing was sent over the bad channel
        rx->release();
        // Gives the next case a new client, so neither the CA file nor a connection carries over.
        HttpClient::destroyInstance();
    }
}

TEST_F(TlsFixture, ShutdownJoinsTheWorkerDuringATransfer) {
    TlsTestServer server(ca.serverCert, ca.serverKey);
    server.setResponse("/slow", {200, "late", 20000});
    ASSERT_TRUE(server.start());
    HttpClient::getInstance()->setCaFile(ca.caCert);
    const long before = Ref::liveCount();
    Receiver* rx = Receiver::create();
    HttpClient::getInstance()->send(get(server.baseUrl() + "/slow", rx));
    // Waits up to about a second for the request to reach the server, so that the shutdown hits a
    // transfer under way and not one still queued.
    for (int i = 0; i < 100 && server.requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Real time, since Clock is virtual here and moves only in frame().
    const auto t0 = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    // The first frame of this test: it drains the pool's references to the receiver and request,
    // without which the count could not be back at its start.
    frame();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(TlsFixture, OnlyHttpSchemesAreSpokenAndRefusalsFail) {
    // A port that was just free: nothing listens there.
    TlsTestServer probe(ca.serverCert, ca.serverKey);
    ASSERT_TRUE(probe.start());
    const std::string closed = "https://localhost:" + std::to_string(probe.port()) + "/x";
    probe.stop();
    // The file really exists, so the failure below comes from the refused scheme and not from a
    // missing file; the empty body shows that nothing of it was read.
    Sandbox::writeFile(box.root() + "local.txt", "local file");
    Receiver* rx = Receiver::create();
    rx->retain();
    HttpClient::getInstance()->send(get("file://" + box.root() + "local.txt", rx, "file"));
    HttpClient::getInstance()->send(get(closed, rx, "closed"));
    waitFor(rx, 2);
    ASSERT_EQ(rx->answers.size(), 2u);
    for (const auto& a : rx->answers) {
        EXPECT_FALSE(a.ok) << a.tag;
        EXPECT_EQ(a.code, 0) << a.tag;
        EXPECT_EQ(a.body, "") << a.tag;
    }
    rx->release();
}
