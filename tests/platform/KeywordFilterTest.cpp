/*
 * Runs the keyword filter against the scripted desktop Java side and checks its verdicts, its
 * failures and its synchronous calls. A nickname check is a chain of requests in which a success
 * callback starts the next step, so the tests step frames to let the answers arrive and then
 * compare the collected strings. Scripts and removed Java classes must be in place before the call
 * they affect.
 */
#include "PlatformFixture.h"

#include "platform/tessel/KeywordFilter.h"

using host::HostTessel;
using tessel::KeywordFilter;

namespace {

class FilterTest : public PlatformTest {
protected:
    std::vector<std::string> answers;

    // The title screen's nickname check: reset, authorize, update the list, then filter.
    void check(const std::string& nickname) {
        auto* filter = KeywordFilter::getInstance();
        filter->resetAuthorization();
        auto fail = [this](int code, const std::string& m) {
            answers.push_back("fail " + std::to_string(code) + " " + m);
        };
        // The nickname and the failure lambda are captured by value, because check returns before
        // the answers arrive in later frames. A failed step ends the chain, since the next request
        // is made in the success callback.
        filter->authorize(
            "token",
            [this, nickname, fail] {
                KeywordFilter::getInstance()->updateKeywordList(
                    [this, nickname] {
                        KeywordFilter::getInstance()->filter(nickname, [this](tessel::ResultType r) {
                            answers.push_back(r == tessel::kAccepted ? "accepted"
                                                                     : "refused " + std::to_string(r));
                        });
                    },
                    fail);
            },
            fail);
    }
};

} // namespace

TEST_F(FilterTest, NicknameVerdicts) {
    check("Hero");
    // Three requests in a row wait for an answer, one frame for each: authorize, list update,
    // filter.
    frames(3);
    check("my badword name");
    frames(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"accepted", "refused 1"}));
    EXPECT_EQ(tessel.requests(),
              (std::vector<std::string>{"moderation.resetAuthorization", "moderation.authorize",
                                        "moderation.queryKeywordList", "moderation.filter",
                                        "moderation.resetAuthorization", "moderation.authorize",
                                        "moderation.queryKeywordList", "moderation.filter"}));
    EXPECT_TRUE(KeywordFilter::getInstance()->isAuthorized());
}

TEST_F(FilterTest, OnlyVerdictTwoAccepts) {
    for (int verdict : {0, 1, 2, 3}) {
        // The script hands the raw verdict to the listener; 2 comes back as accepted, while 0, 1
        // and 3 are refused with their number.
        tessel.script("moderation.filter", HostTessel::Outcome::custom([verdict](JNIEnv* env, jobject l) {
                          HostTessel::callNative(env, l, "nativeOnCompleted", static_cast<jint>(verdict));
                      }));
        check("Hero");
        frames(3);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"refused 0", "refused 1", "accepted", "refused 3"}));
}

TEST_F(FilterTest, FailuresAndMissingListener) {
    tessel.script("moderation.authorize", HostTessel::Outcome::custom([](JNIEnv* env, jobject l) {
                      HostTessel::callNative(env, l, "nativeOnFailure", static_cast<jint>(9),
                                             static_cast<jstring>(nullptr));
                  }));
    check("Hero");
    frames(1);
    // The null message becomes empty text, which leaves the trailing space. One frame is enough
    // because the list update is not started.
    EXPECT_EQ(answers, std::vector<std::string>{"fail 9 "});

    jvm.removeClass("net/zelt/tessel/moderation/enginebridge/FilterListener");
    int completed = 0;
    // filter takes no failure callback, so the missing listener is reported through the completion
    // as a result code.
    KeywordFilter::getInstance()->filter("Hero", [&](tessel::ResultType r) { completed = r; });
    frames(7);
    EXPECT_EQ(completed, tessel::kServiceUnavailableCode);
}

TEST_F(FilterTest, InstanceLifecycleAndSynchronousCalls) {
    EXPECT_EQ(KeywordFilter::version(), "1.0.2");
    KeywordFilter* first = KeywordFilter::getInstance();
    EXPECT_EQ(KeywordFilter::getInstance(), first);
    first->enableCache(false);
    EXPECT_FALSE(tessel.cacheEnabled());
    EXPECT_EQ(first->uuid(), tessel.uuid());
    std::string out;
    first->sign("abc", out);
    EXPECT_EQ(out, HostTessel::sha256Hex("abc"));
    KeywordFilter::dispose();
    KeywordFilter* second = KeywordFilter::getInstance();
    EXPECT_NE(second, nullptr);

    // Two filters before the first answer: both completions reach the second callback.
    std::vector<std::string> got;
    second->filter("a", [&](tessel::ResultType) { got.push_back("first"); });
    second->filter("b", [&](tessel::ResultType) { got.push_back("second"); });
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"second", "second"}));

    jvm.removeClass("net/zelt/tessel/moderation/KeywordFilter");
    // Without the Java class the synchronous getters fall back to an empty string and false.
    EXPECT_EQ(second->uuid(), "");
    EXPECT_FALSE(second->isAuthorized());
}
