/*
 * Defines the storage of the static routes, std::function objects that start empty, so a route
 * counts as unwired until something is assigned to it. They are shared by the whole process and
 * have no lock, so wiring and reset must not overlap a call through them.
 */
#include "platform/kvPlatformRoutes.h"

std::function<void(bool)> kvPlatformRoutes::setTouchEnabled;
std::function<void()> kvPlatformRoutes::pauseDirector;
std::function<void()> kvPlatformRoutes::resumeDirector;
std::function<void()> kvPlatformRoutes::removeAllTextures;
std::function<void()> kvPlatformRoutes::removeAllSpriteFrames;
std::function<void()> kvPlatformRoutes::purgeDirectorCache;
std::function<void()> kvPlatformRoutes::memoryWarning;
// Calling an empty std::function throws std::bad_function_call, so a caller has to test the route
// first.
std::function<int()> kvPlatformRoutes::currentSceneType;
std::function<bool()> kvPlatformRoutes::isPopup;
std::function<void()> kvPlatformRoutes::cleanupPopup;
std::function<void()> kvPlatformRoutes::pauseBGM;
std::function<void()> kvPlatformRoutes::resumeBGM;
std::function<int(const std::string&)> kvPlatformRoutes::iapItemFromCode;
std::function<void(int, const std::string&, const std::string&, const std::string&)>
    kvPlatformRoutes::iapAddReceipt;
std::function<void()> kvPlatformRoutes::iapProcessReceipt;
std::function<void(int)> kvPlatformRoutes::iapSetResultState;
std::function<void()> kvPlatformRoutes::iapCallBuyResult;

// Assigning nullptr also destroys the callable a route held, with its captures. A new route needs
// its own line here, or it would survive a reset.
void kvPlatformRoutes::reset() {
    setTouchEnabled = nullptr;
    pauseDirector = nullptr;
    resumeDirector = nullptr;
    removeAllTextures = nullptr;
    removeAllSpriteFrames = nullptr;
    purgeDirectorCache = nullptr;
    memoryWarning = nullptr;
    currentSceneType = nullptr;
    isPopup = nullptr;
    cleanupPopup = nullptr;
    pauseBGM = nullptr;
    resumeBGM = nullptr;
    iapItemFromCode = nullptr;
    iapAddReceipt = nullptr;
    iapProcessReceipt = nullptr;
    iapSetResultState = nullptr;
    iapCallBuyResult = nullptr;
}
