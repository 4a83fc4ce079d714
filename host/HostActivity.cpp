/*
 * Plays the Java side of the app for the native code. install() defines on the fake JVM the static
 * methods that native code calls, most of which note their call and its arguments in the one
 * instance instead of acting. The remaining methods go the other way and call exported native
 * functions by symbol, all through call(), with activity_ as the receiver. install() must come
 * first, since it makes that object and clears the earlier records. Videos and web views join both
 * directions: native code opens them, and their end is reported back to it.
 */
#include "HostActivity.h"

#include "JValue.h"

#include "eng/director/Director.h"
#include "eng/storage/FileUtils.h"

#include <filesystem>

namespace host {

using eng::FakeCall;
using eng::FakeJvm;

namespace {

// The class names in JNI form. The symbols used further down carry the same names with
// underscores, so the two have to change together.
constexpr const char* kActivity = "jp/zelt/orvanthe/orvanthe";
constexpr const char* kVideo = "jp/zelt/orvanthe/qrzvideo";

// Looks the symbol up on each call and reports a missing one under the name of the error Java
// would raise. The caller's lambda casts the bare pointer, and nothing checks that its signature
// fits the native function.
template <class F> void call(const std::string& symbol, F&& invoke) {
    void* fn = FakeJvm::findNative(symbol);
    if (!fn)
        FakeJvm::fatal("UnsatisfiedLinkError: " + symbol);
    auto& jvm = FakeJvm::instance();
    // Must be open before invoke runs, so that local references made during the call, such as the
    // strings of buySuccess, belong to this frame.
    FakeJvm::LocalFrame frame(jvm);
    invoke(fn, jvm.env());
}

// True when path lies inside root (both made absolute and normal); never for an empty root.
bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    if (root.empty())
        return false;
    std::error_code ec;
    // Resolves links and ".." even when the end of the path does not exist, so a path that climbs
    // out of root is judged by where it really leads. An error counts as outside.
    const auto p = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    const auto r = std::filesystem::weakly_canonical(root, ec);
    if (ec)
        return false;
    // Compares whole components, so "/data/files2" is not inside "/data/files", though the text
    // begins alike. Root itself counts as inside, since the loop then ends without a difference.
    auto pi = p.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        // "/data/files/" ends in an empty component that "/data/files/a" does not have at that
        // place; without this break the two would differ there.
        if (ri->empty() && std::next(ri) == r.end())
            break; // trailing separator
        if (pi == p.end() || *pi != *ri)
            return false;
    }
    return true;
}

} // namespace

// The handlers defined in install() capture this, so the instance has to stay at one address for
// as long as the JVM may call them.
HostActivity& HostActivity::instance() {
    static HostActivity a;
    return a;
}

// Gives only the lengths, so a caller can check the credentials without seeing them.
std::array<std::size_t, 4> HostActivity::credentialLengths() const {
    return {credentials_[0].size(), credentials_[1].size(), credentials_[2].size(), credentials_[3].size()};
}

// The assignment resets the instance in place, at the same address. Settings such as nullActivity,
// freeBytes or videoEndsAfterFrames therefore have to be set after this call; earlier values are
// lost.
void HostActivity::install(FakeJvm& jvm) {
    *this = HostActivity();
    jvm.defineClass(kActivity);
    jvm.defineClass(kVideo);
    // A global reference outlives the local frames of the single calls, so the same object can be
    // the receiver in all of them.
    activity_ = jvm.newGlobalRef(jvm.newObject(kActivity));

    // Makes a handler that does nothing but log. It keeps the bare pointer to the name, so the
    // name has to be a literal or live as long.
    auto logged = [this](const char* name) {
        return [this, name](FakeCall&) {
            log.push_back(name);
            return JValue::none();
        };
    };
    // Gives a new object at each call, not activity_; nullActivity makes it answer null.
    jvm.defineStaticMethod(kActivity, "callback_getActivity", "()Ljava/lang/Object;", [this](FakeCall& c) {
        log.push_back("callback_getActivity");
        return JValue::obj(nullActivity ? nullptr : c.jvm.newObject(kActivity));
    });
    jvm.defineStaticMethod(kActivity, "callback_test", "()V", logged("callback_test"));
    jvm.defineStaticMethod(kActivity, "callback_testReturnString", "()Ljava/lang/String;",
                           [](FakeCall& c) { return JValue::obj(c.jvm.newString("")); });
    jvm.defineStaticMethod(kActivity, "callback_testWithArguments", "(Ljava/lang/String;I)V",
                           logged("callback_testWithArguments"));
    jvm.defineStaticMethod(kActivity, "callback_LocalizationSetLanguage", "(Ljava/lang/String;)V",
                           logged("callback_LocalizationSetLanguage"));
    // The key comes back as its own translation, and a null key as an empty string.
    jvm.defineStaticMethod(kActivity, "callback_getLocalizedString", "(Ljava/lang/String;)Ljava/lang/String;",
                           [](FakeCall& c) { return JValue::obj(c.jvm.newString(c.str(0).value_or(""))); });
    jvm.defineStaticMethod(kActivity, "callback_showProgress", "(Ljava/lang/String;)V", [this](FakeCall& c) {
        log.push_back("callback_showProgress");
        progressShown = true;
        // Stays an optional, so a null text can be told from an empty one.
        progressText = c.str(0);
        // Counts the shows and is not lowered on hiding, so an overlay that came and went between
        // two looks still leaves a trace.
        ++progressShowCount;
        return JValue::none();
    });
    jvm.defineStaticMethod(kActivity, "callback_hideProgress", "()V", [this](FakeCall&) {
        log.push_back("callback_hideProgress");
        progressShown = false;
        progressText.reset();
        return JValue::none();
    });
    jvm.defineStaticMethod(kActivity, "callback_startVideo", "(Ljava/lang/String;ZZ)V", [this](FakeCall& c) {
        log.push_back("callback_startVideo");
        videoFile = c.str(0);
        videoFlags[0] = c.z(1) == JNI_TRUE;
        videoFlags[1] = c.z(2) == JNI_TRUE;
        videoPlaying = true;
        // With 0 or less the video keeps playing until endVideo() is called from outside.
        if (videoEndsAfterFrames > 0)
            countDownVideo(videoEndsAfterFrames);
        return JValue::none();
    });
    jvm.defineStaticMethod(kActivity, "callback_showWebView", "(Ljava/lang/String;)V",
                           logged("callback_showWebView"));
    jvm.defineStaticMethod(kActivity, "callback_showWebView2", "(Ljava/lang/String;)V",
                           logged("callback_showWebView2"));
    jvm.defineStaticMethod(
        kActivity, "callback_showWebViewWithFrame",
        "(Ljava/lang/String;FFFFILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;)V",
        [this](FakeCall& c) {
            log.push_back("callback_showWebViewWithFrame");
            WebView v;
            v.url = c.str(0).value_or("");
            v.x = c.f(1);
            v.y = c.f(2);
            v.w = c.f(3);
            v.h = c.f(4);
            v.tag = c.i(5);
            // Arguments 0 to 5 are the address, the four floats and the tag, so the six strings
            // are 6 to 11. A null one stays distinct from an empty one.
            for (size_t i = 0; i < 6; ++i)
                v.params[i] = c.str(6 + i);
            webViews.push_back(v);
            return JValue::none();
        });
    jvm.defineStaticMethod(kActivity, "callback_removeViewWithTag", "(I)V", [this](FakeCall& c) {
        log.push_back("callback_removeViewWithTag");
        // The entry stays in the list as a record and is only marked closed. Unlike
        // closeWebView(), this tells native code nothing, as the closing came from there, and it
        // covers all views with the tag.
        for (auto& v : webViews)
            if (v.tag == c.i(0))
                v.open = false;
        return JValue::none();
    });
    jvm.defineStaticMethod(kActivity, "callback_showReview", "()V", logged("callback_showReview"));
    jvm.defineStaticMethod(kActivity, "callback_getInternalMemorySize", "()J", [this](FakeCall&) {
        jvalue v{};
        v.j = freeBytes;
        return v;
    });
    // The one handler that changes real files, so the folder must lie inside a permitted root
    // before anything is removed.
    jvm.defineStaticMethod(kActivity, "callback_deleteFiles", "(Ljava/lang/String;)V", [this](FakeCall& c) {
        log.push_back("callback_deleteFiles");
        namespace fs = std::filesystem;
        const std::string folder = c.str(0).value_or("");
        bool allowed = !folder.empty();
        if (allowed) {
            allowed = false;
            std::vector<std::string> roots = deletableRoots_;
            // Without roots of its own the instance permits the writable and the cache path, asked
            // for at the time of the call.
            if (roots.empty()) {
                auto* files = eng::FileUtils::getInstance();
                roots = {files->getWritablePath(), files->getCachePath()};
            }
            // Lying inside one root is enough.
            for (const auto& root : roots)
                allowed = allowed || inside(folder, root);
        }
        // The refusal is recorded and native code gets no sign of it, as the method returns
        // nothing.
        if (!allowed) {
            refusedDeletions.push_back(folder);
            return JValue::none();
        }
        // With an error code a folder that cannot be opened gives an empty loop instead of an
        // exception. The folder itself stays; only its contents go.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            fs::remove_all(entry.path(), ec);
        deletedFolders.push_back(folder);
        return JValue::none();
    });
    // Reports a connection at every call, so native code never takes its offline way because of
    // this answer.
    jvm.defineStaticMethod(kActivity, "getUseInternet", "()Z", [](FakeCall&) {
        jvalue v{};
        v.z = JNI_TRUE;
        return v;
    });
    jvm.defineStaticMethod(
        kActivity, "callback_share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        [this](FakeCall& c) {
            log.push_back("callback_share");
            shares.push_back({c.str(0).value_or(""), c.str(1).value_or(""), c.str(2).value_or("")});
            return JValue::none();
        });
    jvm.defineStaticMethod(kActivity, "callback_showAchievements", "()V", [this](FakeCall&) {
        log.push_back("callback_showAchievements");
        ++achievementScreens;
        return JValue::none();
    });
    jvm.defineStaticMethod(kActivity, "callback_unlockAchievement", "(Ljava/lang/String;)V",
                           [this](FakeCall& c) {
                               log.push_back("callback_unlockAchievement");
                               achievements.insert(c.str(0).value_or(""));
                               return JValue::none();
                           });
    // The address is only recorded; nothing is opened.
    jvm.defineStaticMethod(kActivity, "callback_open_url", "(Ljava/lang/String;)V", [this](FakeCall& c) {
        log.push_back("callback_open_url");
        openedUrls.push_back(c.str(0).value_or(""));
        return JValue::none();
    });
    jvm.defineStaticMethod(
        kActivity, "callback_setAlarm", "(Ljava/lang/String;IIIIII)V", [this](FakeCall& c) {
            log.push_back("callback_setAlarm");
            alarms.push_back({c.str(0).value_or(""), c.i(1), c.i(2), c.i(3), c.i(4), c.i(5), c.i(6)});
            return JValue::none();
        });
    jvm.defineStaticMethod(kActivity, "callback_get_device_model", "()Ljava/lang/String;",
                           [this](FakeCall& c) { return JValue::obj(c.jvm.newString(deviceModel)); });
    jvm.defineStaticMethod(kActivity, "callback_getVersionName", "()Ljava/lang/String;",
                           [this](FakeCall& c) { return JValue::obj(c.jvm.newString(versionName)); });
    jvm.defineStaticMethod(kActivity, "callback_partytrackEvent", "(I)V", [this](FakeCall& c) {
        log.push_back("callback_partytrackEvent");
        partytrackEvents.push_back(c.i(0));
        return JValue::none();
    });
    jvm.defineStaticMethod(
        kActivity, "callback_partytrackPayment", "(Ljava/lang/String;FLjava/lang/String;I)V",
        [this](FakeCall& c) {
            log.push_back("callback_partytrackPayment");
            partytrackPayments.push_back({c.str(0).value_or(""), c.f(1), c.str(2).value_or(""), c.i(3)});
            return JValue::none();
        });
    jvm.defineStaticMethod(
        kActivity, "callback_zeltInit",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", [this](FakeCall& c) {
            for (size_t i = 0; i < 4; ++i)
                credentials_[i] = c.str(i).value_or("");
            // The log gets lengths instead of values: credentials of 8, 0, 16 and 4 characters
            // read "lengths 8,0,16,4". A null argument is stored as empty and shows as 0.
            const auto n = credentialLengths();
            log.push_back("callback_zeltInit(lengths " + std::to_string(n[0]) + "," + std::to_string(n[1]) +
                          "," + std::to_string(n[2]) + "," + std::to_string(n[3]) + ")");
            serviceInitialised = true;
            return JValue::none();
        });
}

// Each step queues the next with one frame less. From 3 the events carry 3, 2 and 1, and the third
// one ends the video.
void HostActivity::countDownVideo(int frames) {
    // Events queued while the queue is delivered wait for the next frame: one step a frame.
    eng::Director::instance()->queueEvent([this, frames] {
        // The video may have been ended by endVideo() in the meantime; stopping here keeps native
        // code from being told twice.
        if (!videoPlaying)
            return;
        if (frames <= 1)
            endVideo();
        else
            countDownVideo(frames - 1);
    });
}

void HostActivity::endVideo() {
    // Cleared before the call, because the native callback may start another video, whose flag
    // would be wiped if this came afterwards.
    videoPlaying = false;
    call("Java_jp_zelt_orvanthe_qrzvideo_nativeVideoCallback",
         [this](void* fn, JNIEnv* env) { reinterpret_cast<void (*)(JNIEnv*, jobject)>(fn)(env, activity_); });
}

// Closes the first open view with the tag and tells native code; false when there is none, and
// then nothing is called.
bool HostActivity::closeWebView(int tag) {
    for (auto& v : webViews) {
        if (v.open && v.tag == tag) {
            // Marked before the call, so native code that looks during it finds the view closed.
            // The callback may add a view and so move the list's entries, which is why v is not
            // used afterwards and the loop is left at once.
            v.open = false;
            call("Java_jp_zelt_orvanthe_orvanthe_nativeOnWebViewClose", [this](void* fn, JNIEnv* env) {
                reinterpret_cast<void (*)(JNIEnv*, jobject)>(fn)(env, activity_);
            });
            return true;
        }
    }
    return false;
}

void HostActivity::buySuccess(const char* code, const char* data, const char* info) {
    call("Java_jp_zelt_orvanthe_orvanthe_nativeBuySuccess", [&](void* fn, JNIEnv* env) {
        // A null pointer becomes a null jstring rather than an empty string, so a purchase answer
        // with missing parts can be played.
        auto s = [env](const char* t) { return t ? env->NewStringUTF(t) : nullptr; };
        reinterpret_cast<void (*)(JNIEnv*, jobject, jstring, jstring, jstring)>(fn)(env, activity_, s(code),
                                                                                    s(data), s(info));
    });
}

void HostActivity::buyFail(int code) {
    call("Java_jp_zelt_orvanthe_orvanthe_nativeBuyFail", [&](void* fn, JNIEnv* env) {
        reinterpret_cast<void (*)(JNIEnv*, jobject, jint)>(fn)(env, activity_, code);
    });
}

bool HostActivity::isBattle() {
    // Stays false unless the native function answers; the comparison below turns the JNI value
    // into a bool. isPopup() works the same way.
    jboolean r = JNI_FALSE;
    call("Java_jp_zelt_orvanthe_orvanthe_nativeIsBattle", [&](void* fn, JNIEnv* env) {
        r = reinterpret_cast<jboolean (*)(JNIEnv*, jobject)>(fn)(env, activity_);
    });
    return r == JNI_TRUE;
}

bool HostActivity::isPopup() {
    jboolean r = JNI_FALSE;
    call("Java_jp_zelt_orvanthe_orvanthe_nativeIsPopup", [&](void* fn, JNIEnv* env) {
        r = reinterpret_cast<jboolean (*)(JNIEnv*, jobject)>(fn)(env, activity_);
    });
    return r == JNI_TRUE;
}

// Defines a method for a native function that takes no arguments beyond the receiver and returns
// nothing. Functions with arguments or a result need their own cast and are written out above.
#define HOST_PLAIN_NATIVE(method, symbol)                                                                    \
    void HostActivity::method() {                                                                            \
        call(symbol, [this](void* fn, JNIEnv* env) {                                                         \
            reinterpret_cast<void (*)(JNIEnv*, jobject)>(fn)(env, activity_);                                \
        });                                                                                                  \
    }

// The symbols are plain text looked up when the method runs, so a name that matches no native
// function still compiles and fails only at the call.
HOST_PLAIN_NATIVE(closePopup, "Java_jp_zelt_orvanthe_orvanthe_nativeClosePopup")
HOST_PLAIN_NATIVE(pause, "Java_jp_zelt_orvanthe_orvanthe_nativePause")
HOST_PLAIN_NATIVE(resume, "Java_jp_zelt_orvanthe_orvanthe_nativeResume")
HOST_PLAIN_NATIVE(lowMemory, "Java_jp_zelt_orvanthe_orvanthe_nativeLowMemeory")

} // namespace host
