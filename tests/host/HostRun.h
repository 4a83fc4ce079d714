#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Runs the host program with the given device folder and returns what it printed (stdout and
// stderr); status is the shell's exit status, -1 when the program could not be started.
std::string runHost(const std::string& device, int& status, const std::string& options = "");

// The default play (no options), run 1 or 2, each on a fresh device. Each is played once per build
// and shared by every test that asks for it, in this process and in the others (every test runs in
// a process of its own): the first to ask plays it under a lock while the others wait, then all
// read what it printed. A rebuilt program, library, fixture or resource plays it again.
std::string hostPlay(int run, int& status);

// Fails the test unless every line appears in out, each after the one before it.
void expectInOrderOf(const std::string& out, const char* const* lines, std::size_t count);
template <std::size_t N> void expectInOrder(const std::string& out, const char* const (&lines)[N]) {
    expectInOrderOf(out, lines, N);
}

// How much of a printed line "[t] channel: text" channelLines keeps.
enum class LinePart { Text, FromChannel, Whole };
// The lines one channel printed, in order, each cut to the part asked for.
std::vector<std::string> channelLines(const std::string& out, const std::string& channel,
                                      LinePart part = LinePart::Text);

// A printed line with its virtual time.
struct TimedLine {
    double at;
    std::string text;
};
// Every line of out that starts with a virtual time, in order.
std::vector<TimedLine> timedLines(const std::string& out);
