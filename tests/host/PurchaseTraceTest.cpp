/*
 * Checks the purchase channel of a scripted host run: one purchase is credited, the same receipt
 * comes again, and a receipt for an unsold code is set aside. The popup's delay is measured on the
 * whole output, because the popup logs under another channel. A second run must then give the same
 * purchase lines.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

TEST(PurchaseTrace, ThePurchaseTheRepeatedReceiptAndTheRefusalSetAsidePlayTheSameEveryRun) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    const std::vector<std::string> lines = channelLines(first, "purchase");
    // The balance tells which receipt counted: 110 + 55 = 165 after answer 1, and still 165 after
    // answers 5 and 6.
    const std::vector<std::string> expected = {
        "buy \"55 Voz\" (Price JPY 600), Voz 110",
        "receipt reported by the Java side; purchase server answered 1; Voz 165",
        "result 1 handed over",
        "payment library: payment.verifyAge, shop.queryOrder, shop.submit",
        "the Java side reports the same receipt again",
        "purchase server answered 5; nothing credited, Voz read back: 165",
        "the Java side reports a receipt for a code the purchase server does not sell",
        "purchase server answered 6; queue file mode 0600, 0 receipt(s) kept; 1 set aside; Voz 165",
        "login",
        "after the login: queue file mode 0600, 0 receipt(s) kept",
        "popup shown to the player: no",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // The success popup comes 0.1 s after the receipt's answer.
    auto timeOf = [&](const std::string& text) {
        // The text starts at the stamp's closing bracket, so rfind walks back to that line's
        // opening one; stod skips the padding and stops at the bracket, making "[   2.017] "
        // 2.017. Missing text yields -1.
        const std::size_t at = first.find(text);
        const std::size_t open = first.rfind('[', at);
        return at == std::string::npos ? -1.0 : std::stod(first.substr(open + 1));
    };
    const double answered = timeOf("] purchase: receipt reported");
    ASSERT_GT(answered, 0);
    EXPECT_NEAR(timeOf("] popup: title \"Purchase complete\"") - answered, 0.1, 0.001);
    // No receipt or bill text in the trace.
    for (const char* secret : {"rc+", "trial+receipt", "TRIAL-0001", "PURCHASE-"})
        EXPECT_EQ(first.find(secret), std::string::npos) << secret;

    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(second, "purchase"), lines);
}
