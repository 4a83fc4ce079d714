/*
 * Starts the game and carries platform events into the engine. The constructor fills the
 * platform's route table, so platform code can reach the director, caches, sound, popups and
 * purchases without naming them. Launch then runs in a fixed order: switches, search paths, view
 * and design box, frame interval, sound, and last the first scene, which relies on all of these.
 * Going to the background and coming back are mirrored pairs of calls. A memory warning, whether
 * from the engine or through a route, ends in lowMemoryTask, which reads the hooks that
 * setBattleSaveHooks stores.
 */
#include "framework/kvAppDelegate.h"

#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvAlarmMgr.h"
#include "platform/kvPlatformRoutes.h"
#include "platform/kvPushMgr.h"
#include "shop/kvIapMgr.h"

#include "eng/audio/AudioEngine.h"
#include "eng/base/Log.h"
#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/director/View.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/TextureCache.h"

#include <cstdio>

namespace {
// The hooks live in a function-local static, built on first use, so they can be set or read at any
// moment of start-up. Until something is set both members are empty and lowMemoryTask uses the
// real player state.
kvAppDelegate::BattleSaveHooks& saveHooks() {
    static kvAppDelegate::BattleSaveHooks hooks;
    return hooks;
}

void trace(const char* text) {
    eng::Log::emit("app", text);
}

} // namespace

// The view is created on the first call and shared afterwards. A pointer taken from here must not
// be kept across an engine reset, because the reset hook deletes the view and the next call builds
// another.
eng::View* kvAppDelegate::sharedView() {
    static eng::View* view = nullptr;
    if (!view) {
        view = new eng::View();
        // An engine reset (a fresh process, as the tests make one) brings a fresh surface view too:
        // the design box is fitted to the frame of a view without a design size.
        eng::addResetHook([] {
            delete view;
            view = nullptr;
        });
    }
    return view;
}

// Most routes capture nothing and look their singleton up when called, so building the delegate
// does not create the managers before launch has prepared them.
kvAppDelegate::kvAppDelegate() {
    using Routes = kvPlatformRoutes;
    Routes::setTouchEnabled = [](bool on) {
        eng::Director::instance()->getTouchDispatcher()->setDispatchEvents(on);
    };
    Routes::pauseDirector = [] { eng::Director::instance()->pause(); };
    Routes::resumeDirector = [] { eng::Director::instance()->resume(); };
    Routes::removeAllTextures = [] { eng::TextureCache::getInstance()->removeAllTextures(); };
    Routes::removeAllSpriteFrames = [] { eng::SpriteFrameCache::getInstance()->removeSpriteFrames(); };
    Routes::purgeDirectorCache = [] { eng::Director::instance()->purgeCachedData(); };
    // This route captures the object itself, so it may be called only while the delegate is alive.
    Routes::memoryWarning = [this] { applicationDidReceiveMemoryWarning(); };
    Routes::currentSceneType = [] { return kvSceneChangeMgr::instance()->getCurrentSceneType(); };
    Routes::isPopup = [] { return kvPopUpMgr::instance()->isPopup(); };
    Routes::cleanupPopup = [] { kvPopUpMgr::instance()->cleanupPopup(); };
    Routes::pauseBGM = [] { kvSoundMgr::instance()->pauseBGM(); };
    Routes::resumeBGM = [] { kvSoundMgr::instance()->resumeBGM(); };
    Routes::iapItemFromCode = [](const std::string& code) {
        return kvIapMgr::Instance()->getItemFromCode(code);
    };
    Routes::iapAddReceipt = [](int item, const std::string& code, const std::string& data,
                               const std::string& info) {
        kvIapMgr::Instance()->AddReceipt(item, code, data, info);
    };
    Routes::iapProcessReceipt = [] { kvIapMgr::Instance()->ProcessReceipt(); };
    Routes::iapSetResultState = [](int code) { kvIapMgr::Instance()->setFailureResult(code); };
    Routes::iapCallBuyResult = [] { kvIapMgr::Instance()->CallBuyResult(); };
}

// Replaces both hooks together. Passing a default-constructed value brings the real stage and the
// real save back.
void kvAppDelegate::setBattleSaveHooks(BattleSaveHooks hooks) {
    saveHooks() = std::move(hooks);
}

bool kvAppDelegate::applicationDidFinishLaunching() {
    kvAlarmMgr::Instance()->Init();
    kvPushMgr::Instance()->Init();
    trace("alarm and push switches read");

    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    files->addSearchPath(writable, true);
    // The subfolder is joined without a separator, so the writable path has to end with a slash.
    files->addSearchPath(writable + "story/", true);
    files->addPackageSubfolder("images/");
    files->addPackageSubfolder("data/");
    trace("search paths set");

    eng::Director* director = eng::Director::instance();
    director->setOpenGLView(sharedView());
    // The order matters here: the director needs the view before it can fit the box, and the
    // standard size and margin read below are results of that fit. The view gets its design size
    // only afterwards.
    director->fitDesignBox(kDesignWidth, kDesignHeight);
    const eng::Size standard = director->getStandardSize();
    const eng::Point margin = director->getCenterMargin();
    // Only one side of the design grows beyond 640x1136. A margin of (0, 40) keeps the width at
    // 640 and takes the standard height; a margin of (40, 0) or (0, 0) takes the standard width
    // and keeps the height at 1136.
    eng::Size design =
        margin.y > 0 ? eng::Size(kDesignWidth, standard.height) : eng::Size(standard.width, kDesignHeight);
    sharedView()->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::ShowAll);
    // Shifts drawing by the margin, so content laid out for 640x1136 sits centred in the larger
    // design area.
    director->translateDraw(margin.x, margin.y);
    char line[160];
    std::snprintf(line, sizeof line,
                  "design box fitted: frame %gx%g, standard %gx%g, margin (%g, %g), design %gx%g",
                  sharedView()->getFrameSize().width, sharedView()->getFrameSize().height, standard.width,
                  standard.height, margin.x, margin.y, design.width, design.height);
    trace(line);

    director->setAnimationInterval(1.0 / 60);
    trace("frame interval 1/60 s");

    kvSoundMgr::instance()->initSoundMgr();
    trace("sound set up, effects preloaded");

    kvSceneChangeMgr::instance()->startFirstScene();
    trace("loaders registered, first scene started");
    return true;
}

// Music and effects are paused whatever the sound options say; the options count only on the way
// back.
void kvAppDelegate::applicationDidEnterBackground() {
    trace("background");
    eng::Director* director = eng::Director::instance();
    director->pause();
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
    kvSoundMgr::instance()->pauseAllSE();
    director->stopAnimation();
}

// Undoes the background steps in reverse for the director: the animation loop starts first, then
// the director resumes. Sound that the player has switched off stays paused.
void kvAppDelegate::applicationWillEnterForeground() {
    trace("foreground");
    eng::Director* director = eng::Director::instance();
    director->startAnimation();
    director->resume();
    kvSoundMgr* sound = kvSoundMgr::instance();
    if (sound->GetBgSoundOpt())
        eng::AudioEngine::getInstance()->resumeBackgroundMusic();
    if (sound->GetEfSoundOpt())
        sound->resumeAllSE();
}

void kvAppDelegate::applicationDidReceiveMemoryWarning() {
    trace("memory warning");
    lowMemoryTask();
}

void kvAppDelegate::lowMemoryTask() {
    // The cast yields null for another scene type and for no running scene at all. The layer check
    // covers a battle whose layout failed to load.
    auto* battle = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
    if (!battle || !battle->getBattleLayer())
        return;
    const BattleSaveHooks& hooks = saveHooks();
    // Each hook is replaced separately: a set currentStageId can be combined with the real save,
    // and the other way round. Stage 0 means that there is nothing to save.
    const int stage = hooks.currentStageId ? hooks.currentStageId() : kvUserStatus::Instance()->currentSArea;
    if (stage == 0)
        return;
    // The setting names the stage already saved. With stage 12 running and 12 stored the save is
    // skipped; with 11 stored, or nothing, it goes ahead. The default 0 cannot match, since stage
    // 0 has returned above.
    if (eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0) == stage)
        return;
    if (hooks.saveAreaInfo)
        hooks.saveAreaInfo(stage);
    else
        kvUserStatus::Instance()->GetNetworkStageInfoMgr()->saveSAreaInfo(static_cast<short>(stage));
}
