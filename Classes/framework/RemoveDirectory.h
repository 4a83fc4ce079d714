#pragma once

#include <string>

// Deletes the directory and everything below it; 0 on success, else -1 or the failing call's result.
// Symbolic links inside are removed themselves, never followed, so nothing outside the folder goes.
int remove_directory(const std::string& path);
