#pragma once

#include <functional>
#include <string>

// Where the Java bridge hands work to the engine and to the framework and shop singletons. Each
// route is one small function; the application wires them at start, and an unwired route does
// nothing (queries answer false / 0 / -1), so the bridge never reaches into a missing object.
class kvPlatformRoutes {
public:
    // Engine.
    static std::function<void(bool)> setTouchEnabled;
    static std::function<void()> pauseDirector;
    static std::function<void()> resumeDirector;
    static std::function<void()> removeAllTextures;
    static std::function<void()> removeAllSpriteFrames;
    static std::function<void()> purgeDirectorCache;
    static std::function<void()> memoryWarning; // the application's hook

    // Scene switcher, popup manager, sound manager.
    static std::function<int()> currentSceneType;
    static std::function<bool()> isPopup;
    static std::function<void()> cleanupPopup;
    static std::function<void()> pauseBGM;
    static std::function<void()> resumeBGM;

    // Purchase manager.
    static std::function<int(const std::string&)> iapItemFromCode;
    static std::function<void(int, const std::string&, const std::string&, const std::string&)> iapAddReceipt;
    static std::function<void()> iapProcessReceipt;
    static std::function<void(int)> iapSetResultState;
    static std::function<void()> iapCallBuyResult;

    // Every route back to "unwired".
    static void reset();
};
