#pragma once

#include <string>

// Runs the host program with the given device folder and returns what it printed (stdout and
// stderr); status is the shell's exit status, -1 when the program could not be started.
std::string runHost(const std::string& device, int& status, const std::string& options = "");
