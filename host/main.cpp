// The host plays the phone: it boots the game headless on a virtual clock and prints what a
// player would see and hear.
#include "BattleRoad.h"
#include "CardDetailRoad.h"
#include "CardListRoad.h"
#include "CardMenuRoad.h"
#include "ConsolidationRoad.h"
#include "FriendsRoad.h"
#include "HomeRoad.h"
#include "HostInput.h"
#include "HostPlatform.h"
#include "LostBattleRoad.h"
#include "MailRoad.h"
#include "NewDeviceRoad.h"
#include "PurchaseRoad.h"
#include "QuestMapRoad.h"
#include "ResultRoad.h"
#include "ReviewRoad.h"
#include "ServerRoad.h"
#include "ShopRoad.h"
#include "StartupRoad.h"
#include "StoryRoad.h"
#include "SummonRoad.h"
#include "TitleRoad.h"
#include "TransferRoad.h"
#include "UpdateRoad.h"
#include "WidgetDemoRoad.h"

#include "framework/kvAppDelegate.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Log.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/director/View.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/jni/FakeJvm.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/FileUtils.h"
#include "eng/time/Clock.h"

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" void eng_renderer_init(JNIEnv* env, jobject renderer, jint width, jint height);

namespace {

// Prints what is heard as it happens (preloads and volume changes are left out).
class HeardBackend : public eng::RecordingAudioBackend {
public:
    void record(const eng::AudioEvent& e) override {
        eng::RecordingAudioBackend::record(e);
        if (e.op != eng::AudioOp::PreloadEffect && e.op != eng::AudioOp::SetEffectsVolume &&
            e.op != eng::AudioOp::SetMusicVolume)
            eng::Log::emit("sound", describe(e));
    }
};

void frame() {
    HostInput::frame();
}

void frames(double seconds) {
    HostInput::frames(seconds);
}

void touchState() {
    bool on = eng::Director::instance()->getTouchDispatcher()->isDispatchEvents();
    eng::Log::emit("host", std::string("touch ") + (on ? "on" : "off"));
}

class Answer : public eng::Ref {
public:
    void yes() { eng::Log::emit("host", "callback: yes"); }
    void no() { eng::Log::emit("host", "callback: no"); }
};

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-03-01 09:00:00"));
    eng::Log::addSink([](const eng::Log::Record& r) { std::puts(eng::Log::format(r).c_str()); });
    static HeardBackend heard;
    eng::AudioEngine::setBackend(&heard);

    const int width = std::atoi(argument(argc, argv, "--width", "1080").c_str());
    const int height = std::atoi(argument(argc, argv, "--height", "2340").c_str());
    const std::string resources = argument(argc, argv, "--resources", ORV_SOURCE_DIR "/Resources/");
    const std::string device = argument(argc, argv, "--device", ORV_BINARY_DIR "/host-device/");
    kvDeploymentConfig::setFilePath(
        argument(argc, argv, "--deployment", resources + kvDeploymentConfig::kDefaultFileName));

    // The device folder holds the shipped database like an installed package; the game's cached
    // copy from an earlier run is dropped so that every run starts the same way.
    std::filesystem::create_directories(device);
    std::filesystem::copy_file(ORV_BINARY_DIR "/Resources/gamedata.sqlite", device + "/gamedata.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(device + "/DATA");
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath(device);
    files->setPackageRoot(resources);

    const std::string fixtures =
        argument(argc, argv, "--server-fixtures", ORV_SOURCE_DIR "/tools/gameserver/fixtures");
    // The servers run before the boot; the game starts on the logo and routes.
    StartupRoad startup(device, kvDeploymentConfig::getFilePath(), fixtures);
    if (!startup.prepare())
        return 1;

    // The Java side (activity, service library, analytics) and the library's load entry.
    host::HostPlatform::boot();
    eng_renderer_init(eng::FakeJvm::instance().env(), nullptr, width, height);
    if (!startup.play([] {
            HostInput hands;
            return NewDeviceRoad(hands).play();
        }))
        return 1;

    // The demos run on the extras screen: the home screen's popup chain belongs to a signed-in player.
    kvSoundMgr::instance()->playBGM("BGM_MAIN_THEME.mp3", true);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, 0.2f, false);
    touchState();
    frames(0.1);
    touchState();
    frames(0.15);
    touchState();

    HostInput input;
    eng::RefPtr<Answer> answer(new Answer());
    answer->release();
    s_ShowPopup("Leave this screen?", "Question", answer.get(), eng_callfunc_selector(Answer::yes),
                eng_callfunc_selector(Answer::no));
    frames(0.3);
    if (kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup()) {
        eng::MenuItem* yes = popup->getYesButton();
        eng::Log::emit("host",
                       std::string("tap YES (enabled: ") + (yes && yes->isEnabled() ? "yes" : "no") + ")");
        if (yes)
            input.tap(yes->convertToWorldSpaceAR(eng::Point(0, 0)));
    }
    eng::Log::emit("host", std::string("popup open: ") + (s_IsPopup() ? "yes" : "no"));
    frames(0.1);

    WidgetDemoRoad(input).play();

    // The login road against the stand-in game server; the play fails when the server does.
    ServerRoad road(device, kvDeploymentConfig::getFilePath(), fixtures, [&input] {
        return FriendsRoad(input).play() && MailRoad(input).play() && UpdateRoad(input).play() &&
               TitleRoad(input).play() && HomeRoad(input).play() && TransferRoad(input).play();
    });
    BattleRoad::Options battle;
    battle.seed = std::strtol(argument(argc, argv, "--seed", "1102").c_str(), nullptr, 10);
    battle.policy = argument(argc, argv, "--policy", "first-run");
    road.setStage(
        static_cast<short>(std::strtol(argument(argc, argv, "--stage", "1104").c_str(), nullptr, 10)));
    road.setBeforeStage([] { ResultRoad::chooseHelper(); });
    road.setBattle([&input, battle] { return BattleRoad(input, battle).play() && ResultRoad(input).play(); });
    road.setPurchases([&input] {
        return PurchaseRoad().play() && ShopRoad(input).play() && CardMenuRoad(input).play() &&
               SummonRoad(input).play();
    });
    road.setOnlineRoad([&input] {
        CardDetailRoad(input).playBook();
        ConsolidationRoad(input).play();
    });
    road.setContent([&resources](const std::string& root) {
        return StoryRoad::publish(root, resources + "data/") &&
               UpdateRoad::publish(root, resources + "data/");
    });
    road.setQuestMap([&input] { return QuestMapRoad().play() && StoryRoad(input).play(); });
    if (!road.play()) {
        eng::Log::emit("host", "the server road failed");
        return 1;
    }
    // The battle handed over to the result scene.
    frames(0.5);

    // Deck organisation with the login's cards.
    CardListRoad(input).play();
    CardDetailRoad(input).playCancelledDrag();
    // The story and tutorial review lists from the extras screen.
    ReviewRoad(input, device).play();
    if (!LostBattleRoad(input, fixtures).play())
        return 1;

    // Effects switched off, music on: coming back resumes the music only.
    kvSoundMgr::instance()->SetEfSoundOpt(false);
    eng::Log::emit("host", "effects switched off");
    eng::Application* app = eng::Application::instance();
    app->applicationDidEnterBackground();
    frames(0.5);
    app->applicationWillEnterForeground();
    frame();
    // The Java side's low-memory callback purges the caches, then runs the memory-warning hook.
    if (void* lowMemory = eng::FakeJvm::findNative("Java_jp_zelt_orvanthe_orvanthe_nativeLowMemeory"))
        reinterpret_cast<void (*)(JNIEnv*, jobject)>(lowMemory)(eng::FakeJvm::instance().env(), nullptr);
    frame();
    eng::Log::emit("host", "done");
    return 0;
}
