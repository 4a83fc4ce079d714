/*
 * Compares the full output of the scripted play with a stored trace and reports the first place
 * where they part. The play is run twice and must agree with itself before the stored file is
 * consulted or rewritten. The helpers split texts into lines and build the short report, which has
 * a test of its own.
 */
#include "HostRun.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole play's trace as approved; ORV_UPDATE_GOLDEN=1 rewrites it from the play.
const char* const kGolden = ORV_SOURCE_DIR "/tests/host/golden/whole-play.trace";

// A final newline yields no extra empty line, so "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "" when equal; otherwise where the two first part, with a few lines of each from there.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual)
        return "";
    const std::vector<std::string> a = linesOf(expected), b = linesOf(actual);
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::ostringstream out;
    out << "first difference at line " << at + 1 << " (" << a.size() << " lines expected, " << b.size()
        << " played)\n";
    // Reached when only the final newline differs, as with "a" against "a\n": the texts are
    // unequal but all their lines match.
    if (at == a.size() && at == b.size()) {
        out << "(the lines agree; the texts differ in the end of the last line)\n";
        return out.str();
    }
    // Up to two matching lines are shown as context. The index is unsigned, so subtracting 2 from
    // 0 or 1 would wrap around to a huge number.
    const size_t from = at >= 2 ? at - 2 : 0;
    for (size_t i = from; i < at; ++i)
        out << "    " << a[i] << '\n';
    // Prints at most five lines from the difference on, or "(end)" for the text that has run out.
    const auto show = [&out, at](const char* sign, const std::vector<std::string>& lines) {
        for (size_t i = at; i < std::min(lines.size(), at + 5); ++i)
            out << sign << lines[i] << '\n';
        if (at >= lines.size())
            out << sign << "(end)\n";
    };
    show("  - ", a);
    show("  + ", b);
    return out.str();
}

} // namespace

TEST(GoldenTrace, FirstDifferencePointsAtTheLine) {
    EXPECT_EQ(firstDifference("a\nb\n", "a\nb\n"), "");
    const std::string changed = firstDifference("a\nb\nc\nd\n", "a\nb\nX\nd\n");
    EXPECT_NE(changed.find("first difference at line 3"), std::string::npos) << changed;
    EXPECT_NE(changed.find("  - c\n"), std::string::npos) << changed;
    EXPECT_NE(changed.find("  + X\n"), std::string::npos) << changed;
    const std::string shorter = firstDifference("a\nb\n", "a\n");
    EXPECT_NE(shorter.find("line 2"), std::string::npos) << shorter;
    EXPECT_NE(shorter.find("  + (end)"), std::string::npos) << shorter;
}

// Both default plays print the same trace, and it is the approved one: a change to what the player
// sees or hears shows here, and is approved by rewriting the file (ORV_UPDATE_GOLDEN=1).
TEST(GoldenTrace, WholePlayMatchesTheApprovedTrace) {
    int status1 = 0, status2 = 0;
    const std::string first = hostPlay(1, status1);
    const std::string second = hostPlay(2, status2);
    ASSERT_EQ(status1, 0) << first;
    ASSERT_EQ(status2, 0) << second;
    const std::string plays = firstDifference(first, second);
    // This stands before the update branch so that a trace that varies between plays is never
    // stored as the approved one.
    ASSERT_TRUE(plays.empty()) << "the two plays differ: " << plays;

    const char* update = std::getenv("ORV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the next line reads it back. Binary mode keeps the newlines as they were printed.
        std::ofstream(kGolden, std::ios::binary | std::ios::trunc) << first;
        ASSERT_EQ(Sandbox::readFile(kGolden), first) << "could not write " << kGolden;
        std::cout << "ORV_UPDATE_GOLDEN=1: rewrote " << kGolden << " (" << linesOf(first).size()
                  << " lines)\n";
        return;
    }
    const std::string golden = firstDifference(Sandbox::readFile(kGolden), first);
    EXPECT_TRUE(golden.empty()) << "the play differs from " << kGolden
                                << " (approve a wanted change with ORV_UPDATE_GOLDEN=1): " << golden;
}
