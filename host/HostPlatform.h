#pragma once

namespace host {

// Starts the desktop platform as the phone would: a fresh in-process VM with the activity, the
// service library's Java side and the analytics SDK, then the game library's load entry
// (JNI_OnLoad, found by name) with that VM.
class HostPlatform {
public:
    // The version JNI_OnLoad answered; 0 when the library has none.
    static int boot();
};

} // namespace host
