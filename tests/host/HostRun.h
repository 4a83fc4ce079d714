#pragma once

#include <cstddef>
#include <string>

// Runs the host program with the given device folder and returns what it printed (stdout and
// stderr); status is the shell's exit status, -1 when the program could not be started.
std::string runHost(const std::string& device, int& status, const std::string& options = "");

// Fails the test unless every line appears in out, each after the one before it.
void expectInOrderOf(const std::string& out, const char* const* lines, std::size_t count);
template <std::size_t N> void expectInOrder(const std::string& out, const char* const (&lines)[N]) {
    expectInOrderOf(out, lines, N);
}
