#pragma once

#include <string>
#include <vector>

// The numeric fields of a dotted version text; empty and non-numeric pieces are skipped.
std::vector<int> VersionFields(const std::string& text);
// True when every piece between the dots is a 32-bit decimal number (empty pieces aside).
bool VersionTextReadable(const std::string& text);
// True when the local data version is older than the remote one (more fields count as newer).
bool VersionCheck(std::string local, std::string remote);
// True when the installed application must be updated: its second field is below the demanded one.
bool UpdateVersionCheck(std::string installed, std::string demanded);
