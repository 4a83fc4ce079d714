#pragma once

#include <string>

// Writes a deployment configuration with dummy credentials of the real forms (the given signing key
// as the second credential of every set, when not empty) and loads it. Returns false when it did
// not load.
bool installDeploymentFile(const std::string& path, const std::string& serverBase,
                           const std::string& signingKey = "");
