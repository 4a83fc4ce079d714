// One signed request to the stand-in game server through kvNetworkMgr, measured beside the same
// request made with bare libcurl and the same options (the floor), both over loopback TLS with a
// fresh connection each. The "ratio" counter is the median of ours over the median of the floor.
#include "BenchRatio.h"
#include "GameServerProcess.h"
#include "HostPlatform.h"
#include "HostTessel.h"
#include "TestCa.h"
#include "data/kvNetworkMgr.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "framework/kvDeploymentConfig.h"
#include "platform/tessel/Payment.h"
#include "support/Sandbox.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The server, the deployment file's credential sets and the bare request all take this one key;
// they must agree for both sides' signatures to match.
constexpr const char* kKey = "bench-signing-key";
constexpr const char* kPath = "/card/cardlist.php";
constexpr const char* kBody = "AccountID=1001";

// The constructor's order matters: the server needs the certificate files, the deployment file
// needs the address of the running server, and the player state is recreated and given its
// configuration only once the deployment is loaded.
struct BenchSetup {
    BenchSetup() {
        ca = createTestCa(sandbox.root() + "ca");
        GameServerConfig config;
        config.certFile = ca.serverCert;
        config.keyFile = ca.serverKey;
        config.signingKey = kKey;
        config.quiet = true;
        server = std::make_unique<GameServerProcess>(config);
        eng::Settings* settings = eng::Settings::getInstance();
        // This is the same CA file that bareRequest passes to libcurl.
        settings->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
        writeDeployment(sandbox.root() + "deployment.json", server->gameBase());
        host::HostPlatform::boot();
        host::HostTessel::instance().setDeviceFolder(sandbox.writable());
        kvUserStatus::DeleteInstance();
        Json::Value config2;
        config2["Domain"] = server->gameBase();
        config2["TS_Type"] = "ORIGIN";
        kvUserStatus::Instance()->processGameConfig(config2);
    }
    // Declared first, so it exists before the constructor body writes into it and is destroyed
    // last, after the server that was given files inside it.
    Sandbox sandbox;
    TestCaFiles ca;
    std::unique_ptr<GameServerProcess> server;

    // Writes each credential set as an array of four strings with the signing key second. All
    // three types get the same values, so the choice of type does not change the key. The file
    // must be written and its path set before load.
    static void writeDeployment(const std::string& file, const std::string& base) {
        Json::Value root;
        root["serverBase"] = base;
        for (const char* type : {"ORIGIN", "QA", "DEV"})
            for (const char* value : {"id", kKey, "c", "d"})
                root["credentialSets"][type].append(value);
        for (int i = 0; i < 2; ++i) {
            root["servicePairs"][i]["id"] = "id";
            root["servicePairs"][i]["key"] = "key";
        }
        Sandbox::writeFile(file, Json::writeString(Json::StreamWriterBuilder(), root));
        kvDeploymentConfig::setFilePath(file);
        kvDeploymentConfig::instance()->load();
    }
};

BenchSetup& setup() {
    static BenchSetup s;
    return s;
}

// libcurl may deliver the answer in several pieces, so each is appended. Returning any other
// number than size * count would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The same transfer with libcurl alone.
bool bareRequest(const std::string& url, const std::string& caFile) {
    // A new handle for every call means no connection is kept for reuse, so each request pays for
    // a full TLS handshake.
    CURL* h = curl_easy_init();
    if (!h)
        return false;
    std::string answer;
    // libcurl keeps only a pointer to the post data, so this string must live until the transfer
    // is done.
    const std::string body = kBody;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    // curl_easy_setopt is variadic and converts nothing, so the argument must have the exact type
    // the option expects: curl_off_t here, long for the options written with an L suffix.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 10L);
    const std::string stamp = std::to_string(std::time(nullptr));
    // Signed and identified through the same platform calls, so that the ratio is the transport's.
    tessel::Payment* payment = tessel::Payment::getInstance();
    std::string hash;
    // The signed text is the body, then the key, then the stamp. The same stamp string goes out in
    // the TimeStamp header, since a hash over another second would not match it.
    payment->sign(body + "&SecretKey=" + kKey + "&TimeStamp=" + stamp, hash);
    curl_slist* headers = nullptr;
    // curl_slist_append copies the text, so the temporaries may go, but the list itself must stay
    // until after curl_easy_perform.
    headers = curl_slist_append(headers, ("TimeStamp:" + stamp).c_str());
    headers = curl_slist_append(headers, ("Hash:" + hash).c_str());
    headers = curl_slist_append(headers, ("Uuid:" + payment->uuid()).c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(h);
    // libcurl reports CURLE_OK for an HTTP error page too, so the status is checked separately,
    // and an empty answer counts as a failure.
    return code == CURLE_OK && status == 200 && !answer.empty();
}

void BM_SignedRequest(benchmark::State& state) {
    BenchSetup& s = setup();
    kvNetworkMgr* mgr = kvNetworkMgr::Instance();
    const std::string url = s.server->gameBase() + kPath;
    std::vector<double> ours, floor;
    bool failed = false;
    bool oursFirst = false;
    for (auto _ : state) {
        // Alternate the order so that neither side always runs on a warmer server.
        for (int side = 0; side < 2; ++side) {
            const auto t0 = Clock::now();
            // With oursFirst false, side 0 gives true == false and runs the bare request, then
            // side 1 gives false == false and runs ours; the next iteration swaps them. The server
            // result is read only if the request itself succeeded.
            bool ok = (side == 0) == oursFirst
                          ? mgr->RequestToServer(kPath, kBody, EPacketType{6}, EServerType_GAME) &&
                                mgr->getServerResult() == 1
                          : bareRequest(url, s.ca.caCert);
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            ((side == 0) == oursFirst ? ours : floor).push_back(ns);
            // A failure is remembered rather than ending the loop, and the run is marked once
            // after it.
            failed = failed || !ok;
        }
        oursFirst = !oursFirst;
    }
    if (failed)
        state.SkipWithError("a request failed");
    // Medians keep a few slow handshakes from moving the ratio. With a limit of 1.15, a floor of 2
    // ms allows ours 2.3 ms.
    const double o = BenchRatio::median(ours);
    const double f = BenchRatio::median(floor);
    state.counters["ours_ns"] = o;
    state.counters["floor_ns"] = f;
    state.counters["ratio"] = f > 0 ? o / f : 0;
    state.counters["limit"] = 1.15;
}
// The even count gives each order 100 turns. The unit changes only the library's own time columns;
// the counters stay in nanoseconds.
BENCHMARK(BM_SignedRequest)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
