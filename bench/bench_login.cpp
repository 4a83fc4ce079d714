// The login answers into the player state: a full-login answer and a card list of 300 owned cards,
// parsed and routed into the record, the owned cards and the models, measured beside a bare JsonCpp
// parse of the same two texts (the floor) in the same run. The "ratio" counter is the median of ours
// over the median of the floor; "limit" is what it may reach, and a ratio over it is named in the
// benchmark's label and on standard error.
#include "BenchRatio.h"
#include "BenchSandbox.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The empty indentation makes JsonCpp write everything on one line, so both sides parse compact
// text without layout whitespace.
std::string text(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, v);
}

// Builds the login answer as text, with every value a string, numbers included. The account is an
// array read by position, the lists hold five entries each, and the whole sits under ResponseData,
// the part handed to applyFullLogin.
std::string fullLoginText() {
    Json::Value a(Json::arrayValue);
    // Each of the 43 slots first holds its own index as text, then a few are overwritten: slot 20
    // goes from "20" to "5". The fill has to come first, because append adds at the end.
    for (int i = 0; i < 43; ++i)
        a.append(std::to_string(i));
    a[0] = "1001";
    a[2] = "Tester";
    a[19] = "2026-12-27 09:00:00";
    a[20] = "5";
    a[41] = "2026-12-01 00:00:00";
    Json::Value d;
    d["Account"] = a;
    for (int i = 0; i < 5; ++i) {
        Json::Value n;
        n["ID"] = std::to_string(i);
        n["Notice_Title"] = "Title";
        n["Notice_Main"] = "Main text of the notice";
        d["Notice"].append(n);
        Json::Value b;
        b["BannerUrl"] = "https://127.0.0.1/banner.html";
        d["Banner"].append(b);
        Json::Value e;
        for (const char* k : {"AreaID", "Type", "StartDay", "EndDay", "StartHour", "EndHour"})
            e[k] = std::to_string(i + 1);
        d["AreaEvent"].append(e);
        // The append above stored a copy of e, so Target reaches the SpecialAreaEvent entry only
        // and the AreaEvent entry stays without it.
        e["Target"] = "1";
        d["SpecialAreaEvent"].append(e);
        Json::Value s;
        for (const char* k : {"StartDay", "EndDay", "StartHour", "EndHour"})
            s[k] = "1";
        s["Notice_Main"] = "Summon";
        s["PSummonCSV"] = "summon_1_list.csv";
        d["SummonEvent"].append(s);
        Json::Value v;
        v["idx"] = std::to_string(i);
        v["aos_code"] = "voz_" + std::to_string(i);
        d["VozItem"].append(v);
        Json::Value r;
        r["idx"] = std::to_string(i);
        r["day"] = std::to_string(i + 1);
        d["AttendReward"].append(r);
        Json::Value k;
        k["idx"] = std::to_string(i);
        k["person"] = "3";
        k["type"] = "1";
        k["value"] = "50";
        d["KakaoInviteEventReward"].append(k);
        // UsedList is an object keyed "2000" to "2004", unlike the neighbouring lists, which
        // become arrays on their first append.
        d["UsedList"][std::to_string(2000 + i)] = "2026-12-27 08:05:07";
    }
    d["CollectCollaboPoint"] = "12";
    d["KakaoInviteReward"].append("2");
    d["KakaoInviteReward"].append("100");
    Json::Value answer;
    answer["ServerResult"] = "1";
    answer["ResponseData"] = d;
    return text(answer);
}

// Each card is a row of eleven strings. The first value is unique and the second cycles through 1
// to 5: for i = 7 the row starts "1007", "3".
std::string cardListText(int cards) {
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < cards; ++i) {
        Json::Value c(Json::arrayValue);
        for (int v : {1000 + i, 1 + i % 5, 0, 0, 0, 5, 400, 320, 150, 60, 1})
            c.append(std::to_string(v));
        list.append(c);
    }
    Json::Value answer;
    answer["ServerResult"] = "1";
    answer["ResponseData"] = list;
    return text(answer);
}

void BM_FullLoginWith300Cards(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the sandbox is made once, before the database manager is first asked for.
    static BenchSandbox sandbox(BenchSandbox::Resources::Built);
    kvSqlite3Mgr::sharedInstance();
    const std::string login = fullLoginText();
    const std::string cards = cardListText(300);
    kvUserStatus* user = kvUserStatus::Instance();
    kvUserCardMgr* cardMgr = kvUserCardMgr::Instance();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // One reader serves both sides, so its settings and the cost of making it cannot shift the
    // ratio.
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::vector<double> ours, floor;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            // The inner braces destroy both trees before the clock is read, so each side also pays
            // for freeing what it parsed.
            Json::Value a, b;
            reader->parse(login.data(), login.data() + login.size(), &a, nullptr);
            reader->parse(cards.data(), cards.data() + cards.size(), &b, nullptr);
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
        }
        const auto t1 = Clock::now();
        {
            Json::Value a, b;
            reader->parse(login.data(), login.data() + login.size(), &a, nullptr);
            // The player state outlives the iteration, so from the second pass on this applies the
            // answer over values already there.
            benchmark::DoNotOptimize(user->applyFullLogin(a["ResponseData"]));
            reader->parse(cards.data(), cards.data() + cards.size(), &b, nullptr);
            cardMgr->readCardList(b["ResponseData"]);
        }
        const auto t2 = Clock::now();
        floor.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    // Every iteration reads the same 300 cards, so this count also shows that repeated reads did
    // not pile up.
    if (cardMgr->getCardCount() != 300)
        state.SkipWithError("the card list was not stored");
    // With a limit of 1.5, a floor median of 2 ms allows ours 3 ms.
    BenchRatio::report(state, "bench_login", "", ours, floor, 1.5);
}
BENCHMARK(BM_FullLoginWith300Cards);

} // namespace

BENCHMARK_MAIN();
