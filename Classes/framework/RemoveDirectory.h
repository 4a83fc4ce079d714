#pragma once

#include <string>

// Deletes the directory and everything below it; 0 on success, else -1 or the failing call's result.
// Symbolic links inside are removed themselves, never followed, so nothing outside the folder goes;
// a path that is itself a link (with or without a trailing "/") is refused.
int remove_directory(const std::string& path);

// The call that removes one entry (unlinkat), replaceable so that a test can make a removal fail
// where permissions do not bind (as root).
using RemoveEntryCall = int (*)(int dirfd, const char* name, int flags);
RemoveEntryCall& removeDirectoryEntryCall();
