/*
 * Connects the game to the Android activity in both directions. Outgoing functions look up a
 * static Java method, make the call and release the local references through done(); when the
 * lookup fails they return quietly, with an empty text or 0 where a value is expected. Incoming
 * native callbacks forward to the functions in kvPlatformRoutes, and those not installed are
 * skipped. The progress flag is the state both sides share: showProgress and hideProgress use it
 * to pair the overlay with touch input, and a failed purchase clears it from the Java side.
 */
#include "platform/kvJavaBridge.h"

#include "framework/kvDateTime.h"
#include "platform/kvJniHelper.h"
#include "platform/kvPlatformRoutes.h"

#include <array>
#include <vector>

namespace {

// A flag, not a counter: after several showProgress calls a single hideProgress closes the
// overlay.
bool g_progressShown = false;

struct StartupMethod {
    kvJniMethodInfo info;
    const char* name;
    const char* signature;
};

// The array size must follow the number of rows, and row order matters: showWebViewWithFrame takes
// its signature from index 10, so a row inserted before it would give that lookup the wrong
// signature. The ids stored here serve the count in resolvedStartupMethodCount; the calls below
// look up their methods again.
std::array<StartupMethod, 22> g_startupTable = {{
    {{}, "callback_test", "()V"},
    {{}, "callback_testReturnString", "()Ljava/lang/String;"},
    {{}, "callback_testWithArguments", "(Ljava/lang/String;I)V"},
    {{}, "callback_LocalizationSetLanguage", "(Ljava/lang/String;)V"},
    {{}, "callback_getLocalizedString", "(Ljava/lang/String;)Ljava/lang/String;"},
    {{}, "callback_showProgress", "(Ljava/lang/String;)V"},
    {{}, "callback_hideProgress", "()V"},
    {{}, "callback_startVideo", "(Ljava/lang/String;ZZ)V"},
    {{}, "callback_showWebView", "(Ljava/lang/String;)V"},
    {{}, "callback_showWebView2", "(Ljava/lang/String;)V"},
    {{},
     "callback_showWebViewWithFrame",
     "(Ljava/lang/String;FFFFILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
     "Ljava/lang/String;Ljava/lang/String;)V"},
    {{}, "callback_removeViewWithTag", "(I)V"},
    {{}, "callback_showReview", "()V"},
    {{}, "callback_getInternalMemorySize", "()J"},
    {{}, "callback_deleteFiles", "(Ljava/lang/String;)V"},
    {{}, "getUseInternet", "()Z"},
    {{}, "callback_share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {{}, "callback_showAchievements", "()V"},
    {{}, "callback_unlockAchievement", "(Ljava/lang/String;)V"},
    {{}, "callback_open_url", "(Ljava/lang/String;)V"},
    {{}, "callback_setAlarm", "(Ljava/lang/String;IIIIII)V"},
    {{}, "callback_get_device_model", "()Ljava/lang/String;"},
}};

bool findStatic(kvJniMethodInfo& info, const char* name, const char* signature) {
    return kvJniHelper::getStaticMethodInfo(info, kActivityClass, name, signature);
}

// Java strings made for one call, deleted together with the class reference afterwards.
class CallStrings {
public:
    explicit CallStrings(JNIEnv* env) : env_(env) {}
    // Local references otherwise stay until native code returns to Java, and the number a thread
    // may hold is limited, so each call removes its own.
    ~CallStrings() {
        for (jstring s : made_)
            kvJniHelper::deleteLocal(env_, s);
    }
    // A copy would hold the same references and delete them a second time.
    CallStrings(const CallStrings&) = delete;
    CallStrings& operator=(const CallStrings&) = delete;
    jstring operator()(const char* text) {
        jstring s = kvJniHelper::newString(env_, text);
        // A null string is handed back but not recorded, as there is nothing to delete.
        if (s)
            made_.push_back(s);
        return s;
    }
    jstring operator()(const std::string& text) { return (*this)(text.c_str()); }

private:
    JNIEnv* env_;
    std::vector<jstring> made_;
};

// Ends every successful lookup. It clears an exception thrown by the Java method, because a
// pending one would make most later JNI calls illegal, and drops the class reference. The info
// must not be used for another call afterwards.
void done(const kvJniMethodInfo& info) {
    kvJniHelper::clearException(info.env);
    kvJniHelper::deleteLocal(info.env, info.classID);
}

void callVoid(const char* name) {
    kvJniMethodInfo info;
    if (!findStatic(info, name, "()V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    done(info);
}

void callVoidText(const char* name, const char* text) {
    kvJniMethodInfo info;
    if (!findStatic(info, name, "(Ljava/lang/String;)V"))
        return;
    {
        // The block ends the life of the strings before done() releases the class.
        CallStrings str(info.env);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str(text));
    }
    done(info);
}

std::string callText(const char* name) {
    kvJniMethodInfo info;
    if (!findStatic(info, name, "()Ljava/lang/String;"))
        return {};
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    // The exception has to go before the result is converted, since reading a Java string with one
    // pending is not allowed.
    kvJniHelper::clearException(info.env);
    std::string text = kvJniHelper::jstring2string(info.env, result);
    kvJniHelper::deleteLocal(info.env, result);
    done(info);
    return text;
}

// Calling an empty std::function throws, which must not happen inside a callback entered from
// Java.
void route(const std::function<void()>& f) {
    if (f)
        f();
}

void setTouch(bool on) {
    if (kvPlatformRoutes::setTouchEnabled)
        kvPlatformRoutes::setTouchEnabled(on);
}

} // namespace

void initJNI(JNIEnv* env) {
    (void)env; // the helper finds the thread's environment itself
    kvJniMethodInfo info;
    // The activity serves only as a check. If the method exists but returns null, the table is
    // left as it was; if the method itself is not found, the table is still filled.
    if (findStatic(info, "callback_getActivity", "()Ljava/lang/Object;")) {
        jobject activity = info.env->CallStaticObjectMethod(info.classID, info.methodID);
        kvJniHelper::clearException(info.env);
        done(info);
        if (!activity)
            return;
        kvJniHelper::deleteLocal(info.env, activity);
    }
    for (auto& row : g_startupTable) {
        kvJniMethodInfo resolved;
        if (findStatic(resolved, row.name, row.signature)) {
            // Only the ids are kept: class references are local to this call.
            kvJniHelper::deleteLocal(resolved.env, resolved.classID);
            // A later use of the deleted class reference would be invalid, so the stored row keeps
            // none. Rows whose lookup fails keep their previous contents.
            resolved.classID = nullptr;
            row.info = resolved;
        }
    }
}

int resolvedStartupMethodCount() {
    int n = 0;
    // A row counts as resolved once it has a method id; its class is null by then.
    for (const auto& row : g_startupTable)
        n += row.info.methodID != nullptr ? 1 : 0;
    return n;
}

void resetJavaBridge() {
    g_progressShown = false;
    for (auto& row : g_startupTable)
        row.info = {};
}

void showProgress(const char* text) {
    // While the overlay is up, a second call changes nothing, so its text is not shown.
    if (g_progressShown)
        return;
    g_progressShown = true;
    // Touch goes off even if the Java method is not found, and hideProgress turns it on again in
    // the same way.
    setTouch(false);
    callVoidText("callback_showProgress", text);
}

void hideProgress() {
    // Without a shown overlay this returns early and leaves touch input alone, so code that
    // disabled touch for another reason must enable it itself.
    if (!g_progressShown)
        return;
    g_progressShown = false;
    callVoid("callback_hideProgress");
    setTouch(true);
}

bool isProgressShown() {
    return g_progressShown;
}

void startVideo(eng::Ref* target, eng::SEL_CallFunc callback, bool first, bool second) {
    (void)target; // the end of the video arrives through the video class's native callback
    (void)callback;
    // The director stays paused until nativeVideoCallback resumes it.
    route(kvPlatformRoutes::pauseDirector);
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_startVideo", "(Ljava/lang/String;ZZ)V"))
        return;
    {
        CallStrings str(info.env);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str("dummy.mp3"),
                                       static_cast<jboolean>(first), static_cast<jboolean>(second));
    }
    done(info);
}

void showShare(const char* a, const char* b, const char* c) {
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    {
        CallStrings str(info.env);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str(a), str(b), str(c));
    }
    done(info);
}

std::string getCurrentClientVersion() {
    return callText("callback_getVersionName");
}

void showAchievements() {
    callVoid("callback_showAchievements");
}

void unlockAchievement(const char* id) {
    callVoidText("callback_unlockAchievement", id);
}

void showWebViewWithFrame(const char* url, float x, float y, float w, float h, int tag,
                          const std::map<std::string, std::string>* params) {
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_showWebViewWithFrame", g_startupTable[10].signature))
        return;
    {
        CallStrings str(info.env);
        // Keys and values alternate here, and unused places stay null, so Java receives null for
        // each missing pair.
        std::array<jstring, 6> pairs{};
        if (params) {
            std::size_t i = 0;
            // Six places hold three pairs. The map is sorted by key, so with keys a, b, c and d
            // the first three are sent and d is left out. Both indexes stay in range because i
            // only takes the values 0, 2 and 4.
            for (auto it = params->begin(); it != params->end() && i < pairs.size(); ++it, i += 2) {
                pairs[i] = str(it->first);
                pairs[i + 1] = str(it->second);
            }
        }
        // Arguments after the method id are variadic and not checked by the compiler. Their
        // number, order and types must match the signature, which is why the numbers are cast to
        // JNI types.
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str(url), static_cast<jfloat>(x),
                                       static_cast<jfloat>(y), static_cast<jfloat>(w), static_cast<jfloat>(h),
                                       static_cast<jint>(tag), pairs[0], pairs[1], pairs[2], pairs[3],
                                       pairs[4], pairs[5]);
    }
    done(info);
}

void removeViewWithTag(int tag) {
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_removeViewWithTag", "(I)V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(tag));
    done(info);
}

void showOpenUrl(const char* url) {
    callVoidText("callback_open_url", url);
}

void registerLocalNotification(const std::string& message, const kvDateTime* when) {
    // A null time sends six zeros.
    std::tm tm{};
    if (when)
        when->getTM(&tm);
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_setAlarm", "(Ljava/lang/String;IIIIII)V"))
        return;
    {
        CallStrings str(info.env);
        // The fields go over as getTM fills them, with nothing added to the year or month. In
        // struct tm's convention March 2024 is year 124 and month 2, so the Java side has to do
        // the conversion.
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str(message),
                                       static_cast<jint>(tm.tm_year), static_cast<jint>(tm.tm_mon),
                                       static_cast<jint>(tm.tm_mday), static_cast<jint>(tm.tm_hour),
                                       static_cast<jint>(tm.tm_min), static_cast<jint>(tm.tm_sec));
    }
    done(info);
}

std::string GetDeviceModel() {
    return callText("callback_get_device_model");
}

std::int64_t getFreeDiskspace() {
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_getInternalMemorySize", "()J"))
        return 0;
    jlong bytes = info.env->CallStaticLongMethod(info.classID, info.methodID);
    // This check must come before done(), which clears the exception. After a throw the returned
    // number means nothing, so 0 is reported, the same as for a missing method.
    if (info.env->ExceptionCheck())
        bytes = 0;
    done(info);
    return bytes;
}

void deleteFolder(const std::string& path) {
    callVoidText("callback_deleteFiles", path.c_str());
}

void partytrackEvent(int id) {
    kvJniMethodInfo info;
    // This method has no row in the startup table, so resolvedStartupMethodCount says nothing
    // about whether it exists.
    if (!findStatic(info, "callback_partytrackEvent", "(I)V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id));
    done(info);
}

void partytrackPayment(const std::string& item, float price, const std::string& currency, int count) {
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_partytrackPayment", "(Ljava/lang/String;FLjava/lang/String;I)V"))
        return;
    {
        CallStrings str(info.env);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str(item), static_cast<jfloat>(price),
                                       str(currency), static_cast<jint>(count));
    }
    done(info);
}

void zeltInit(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    kvJniMethodInfo info;
    if (!findStatic(info, "callback_zeltInit",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    {
        CallStrings str(info.env);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, str(a), str(b), str(c), str(d));
    }
    done(info);
}

// Native callbacks of the activity and its video class. They run on the game thread.

extern "C" {

// The exported names spell out the Java package, class and method. Java finds the functions by
// these names, so renaming either side alone breaks the link.
JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_qrzvideo_nativeVideoCallback(JNIEnv*, jobject) {
    route(kvPlatformRoutes::resumeDirector);
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeBuySuccess(JNIEnv* env, jobject, jstring code,
                                                                       jstring second, jstring third) {
    const std::string c = kvJniHelper::jstring2string(env, code);
    const std::string s = kvJniHelper::jstring2string(env, second);
    const std::string t = kvJniHelper::jstring2string(env, third);
    // An unknown code gives item -1: the receipt still goes to the server, which decides; the
    // purchase manager credits nothing locally for it.
    const int item = kvPlatformRoutes::iapItemFromCode ? kvPlatformRoutes::iapItemFromCode(c) : -1;
    if (kvPlatformRoutes::iapAddReceipt)
        kvPlatformRoutes::iapAddReceipt(item, c, s, t);
    // Processing comes after the receipt has been added, so the new one is already there when it
    // runs.
    route(kvPlatformRoutes::iapProcessReceipt);
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeBuyFail(JNIEnv*, jobject, jint code) {
    // The code is stored before the buy result is called, so that the result step can find it. The
    // overlay is closed last.
    if (kvPlatformRoutes::iapSetResultState)
        kvPlatformRoutes::iapSetResultState(code);
    route(kvPlatformRoutes::iapCallBuyResult);
    hideProgress();
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeResultSendMessage(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeOnWebViewClose(JNIEnv*, jobject) {
    setTouch(true);
}

JNIEXPORT jboolean JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeIsBattle(JNIEnv*, jobject) {
    // Without the route the scene is -1, which answers false, as does every scene other than 6.
    const int scene = kvPlatformRoutes::currentSceneType ? kvPlatformRoutes::currentSceneType() : -1;
    return scene == 6 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeIsPopup(JNIEnv*, jobject) {
    // The route is tested before it is called, so without one the answer is false.
    return kvPlatformRoutes::isPopup && kvPlatformRoutes::isPopup() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeClosePopup(JNIEnv*, jobject) {
    route(kvPlatformRoutes::cleanupPopup);
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeResume(JNIEnv*, jobject) {
    route(kvPlatformRoutes::resumeBGM);
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativePause(JNIEnv*, jobject) {
    route(kvPlatformRoutes::pauseBGM);
}

JNIEXPORT void JNICALL Java_jp_zelt_orvanthe_orvanthe_nativeLowMemeory(JNIEnv*, jobject) {
    // The four steps are independent: a route that is not installed is skipped and the others
    // still run.
    route(kvPlatformRoutes::removeAllTextures);
    route(kvPlatformRoutes::removeAllSpriteFrames);
    route(kvPlatformRoutes::purgeDirectorCache);
    route(kvPlatformRoutes::memoryWarning);
}

} // extern "C"
