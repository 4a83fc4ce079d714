#pragma once

#include <string>

// The version of the game data on this device: what the updater stored last, the shipped one
// before any update.
namespace InstalledVersion {

// The setting the updater writes after a finished update.
constexpr const char* kSetting = "version";
constexpr const char* kShipped = "2.6.0";

std::string read();

} // namespace InstalledVersion
