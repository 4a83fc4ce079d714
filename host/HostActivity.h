#pragma once

#include "eng/jni/FakeJvm.h"

#include <jni.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace host {

// The game's Java activity "jp/zelt/orvanthe/orvanthe" and its video class on the desktop. Its
// static methods return at once and record what they were asked, for tests to read; the
// platform's callbacks into the game (video ended, web view closed, back key, pause, resume,
// low memory, purchases) are the methods below, which call the exported natives by name.
class HostActivity {
public:
    struct WebView {
        std::string url;
        float x = 0, y = 0, w = 0, h = 0;
        int tag = 0;
        std::array<std::optional<std::string>, 6> params; // key 1, value 1, ... ; nullopt for null
        bool open = true;
    };
    struct Alarm {
        std::string message;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    struct Share {
        std::string a, b, c;
    };
    struct PartytrackPayment {
        std::string item;
        float price = 0;
        std::string currency;
        int count = 0;
    };

    static HostActivity& instance();

    // Defines the classes in the VM and clears state and configuration.
    void install(eng::FakeJvm& jvm);
    // Folders inside which callback_deleteFiles may delete; by default the file utilities'
    // writable and cache folders at the time of the call.
    void setDeletableRoots(std::vector<std::string> roots) { deletableRoots_ = std::move(roots); }

    // Configuration.
    std::string versionName = "2.6.0";
    std::string deviceModel = "DESKTOP";
    std::int64_t freeBytes = 8LL * 1024 * 1024 * 1024;
    bool nullActivity = false;

    // Recorded state.
    bool progressShown = false;
    std::optional<std::string> progressText;
    int progressShowCount = 0;
    std::vector<WebView> webViews;
    std::vector<Share> shares;
    std::vector<Alarm> alarms;
    std::set<std::string> achievements;
    int achievementScreens = 0;
    std::vector<std::string> openedUrls;
    std::vector<std::string> deletedFolders;
    std::vector<std::string> refusedDeletions;
    std::vector<int> partytrackEvents;
    std::vector<PartytrackPayment> partytrackPayments;
    std::optional<std::string> videoFile;
    bool videoFlags[2] = {false, false};
    bool videoPlaying = false;
    // When above 0, a started video ends by itself after this many frames (the director is paused
    // while it plays, so the count runs on the frame loop's platform-event step).
    int videoEndsAfterFrames = 0;
    bool serviceInitialised = false;
    // Only the lengths of the credentials given to callback_zeltInit; the texts stay private.
    std::array<std::size_t, 4> credentialLengths() const;
    // Every call by method name, secrets redacted.
    std::vector<std::string> log;

    // The platform's side.
    void endVideo();
    bool closeWebView(int tag); // false when no open view has that tag
    void buySuccess(const char* code, const char* data, const char* info);
    void buyFail(int code);
    bool isBattle();
    bool isPopup();
    void closePopup();
    void pause();
    void resume();
    void lowMemory();

    jobject activity() const { return activity_; }

private:
    HostActivity() = default;
    void countDownVideo(int frames);
    template <class R, class... A> R callActivity(const char* method, A... args);

    jobject activity_ = nullptr;
    std::array<std::string, 4> credentials_; // memory only
    std::vector<std::string> deletableRoots_;
};

} // namespace host
