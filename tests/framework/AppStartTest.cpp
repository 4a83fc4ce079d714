/*
 * Boots the game through its native entry points against a fake JVM and checks what the start,
 * suspend, resume and low-memory hooks leave behind. A test builds Boot, calls start() to load the
 * library, create the surface and step once, then reads the director, file, audio and settings
 * singletons. Results also come from a log capture, which has to be opened before the action it
 * records. The low-memory tests put a battle scene in place of the first scene, and the stored
 * stage key then decides whether a second save happens.
 */
#include "battle/kvBattleLayer.h"
#include "data/kvUserStatus.h"
#include "framework/kvAppDelegate.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "framework/kvSoundMgr.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Log.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/director/NotificationCenter.h"
#include "eng/director/View.h"
#include "eng/jni/FakeJvm.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include "FrameworkFixture.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cmath>
#include <string>
#include <vector>

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" void eng_renderer_init(JNIEnv* env, jobject renderer, jint width, jint height);

namespace {

using Texts = std::vector<std::string>;

// Holds the harness for one app start. The fixture member is constructed before the constructor
// body runs, so the body replaces the view and package root that the fixture has already set up.
struct Boot {
    explicit Boot(int width = 640, int height = 1136) : fixture(config(width, height)) {
        // The game brings its own view; the start hook gives it to the director.
        eng::Director::instance()->setOpenGLView(nullptr);
        // The package alone; the start hook builds the search order (the database is found in
        // the writable folder).
        eng::FileUtils::getInstance()->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    }
    static HarnessConfig config(int width, int height) {
        HarnessConfig c;
        c.frameWidth = width;
        c.frameHeight = height;
        return c;
    }
    // Follows the platform's order: the library is loaded first, then the renderer reports its
    // surface size. The single step afterwards lets the first scene become the running one, which
    // the tests rely on when they read getRunningScene().
    void start(int width, int height) {
        EXPECT_EQ(JNI_OnLoad(eng::FakeJvm::instance().vm(), nullptr), JNI_VERSION_1_6);
        eng_renderer_init(eng::FakeJvm::instance().env(), nullptr, width, height);
        fixture.harness.step();
    }
    FrameworkFixture fixture;
};

// The width decides the scale here: 1080/640 = 1.6875, and 2340/1.6875 is about 1386.7, cut to
// 1386. That is 250 more than the standard 1136, so half of it, 125, is the top and bottom margin.
// The expected texts also fix the order of the start steps, because the whole vector is compared.
TEST(AppStart, StepsRunInOrderForATallScreen) {
    Boot boot(1080, 2340);
    eng::Log::Capture log;
    boot.start(1080, 2340);
    EXPECT_EQ(log.texts("app"),
              (Texts{"alarm and push switches read", "search paths set",
                     "design box fitted: frame 1080x2340, standard 640x1386, margin (0, 125), "
                     "design 640x1386",
                     "frame interval 1/60 s", "sound set up, effects preloaded",
                     "loaders registered, first scene started"}));
    eng::Director* director = eng::Director::instance();
    EXPECT_EQ(director->getOpenGLView(), kvAppDelegate::sharedView());
    EXPECT_EQ(director->getDrawTranslation(), eng::Point(0, 125));
    EXPECT_EQ(kvAppDelegate::sharedView()->getDesignResolutionSize(), eng::Size(640, 1386));
    EXPECT_NEAR(director->getAnimationInterval(), 1.0 / 60, 1e-9);
    EXPECT_NE(dynamic_cast<kvSceneLogoScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_LOGO);

    // The comparison covers order as well as content: the writable folder and its "story/" come
    // ahead of the package root and its sub-folders.
    const std::string w = eng::FileUtils::getInstance()->getWritablePath();
    const std::string root = std::string(ORV_SOURCE_DIR) + "/Resources/";
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{w + "story/", w, root, root + "images/", root + "data/"}));
}

// One screen: the frame size in pixels, then the expected design size and margin in design units.
// In each row the design size is 640x1136 plus twice the margin.
struct Fit {
    int width, height;
    float designWidth, designHeight, marginX, marginY;
};

class AppStartFit : public ::testing::TestWithParam<Fit> {};

TEST_P(AppStartFit, DesignSizeAndTranslationFollowTheMargin) {
    const Fit& f = GetParam();
    Boot boot(f.width, f.height);
    boot.start(f.width, f.height);
    EXPECT_EQ(kvAppDelegate::sharedView()->getDesignResolutionSize(),
              eng::Size(f.designWidth, f.designHeight));
    EXPECT_EQ(eng::Director::instance()->getDrawTranslation(), eng::Point(f.marginX, f.marginY));
}

// The rows cover a near fit, a wide screen, a tall screen and an exact double. For 1536x2048 the
// height decides: 2048/1136 is about 1.803, 1536 divided by that is 852, and (852 - 640) / 2 =
// 106. For 720x1280 the scaled height is about 1137.8, yet the expected margin is 0 and the design
// height stays 1136.
INSTANTIATE_TEST_SUITE_P(Screens, AppStartFit,
                         ::testing::Values(Fit{720, 1280, 640, 1136, 0, 0},
                                           Fit{1536, 2048, 852, 1136, 106, 0},
                                           Fit{1080, 2340, 640, 1386, 0, 125},
                                           Fit{1280, 2272, 640, 1136, 0, 0}));

// A second surface for a living process must not start the game again, so the application and the
// running scene have to be the same objects as before. The capture opens after start(), which
// keeps the first start's lines out of the comparison.
TEST(AppStart, SecondSurfaceOnlyRestoresTheGraphicsState) {
    Boot boot;
    boot.start(640, 1136);
    eng::Application* app = eng::Application::instance();
    eng::Scene* scene = eng::Director::instance()->getRunningScene();
    eng::Log::Capture log;
    eng_renderer_init(eng::FakeJvm::instance().env(), nullptr, 640, 1136);
    EXPECT_EQ(eng::Application::instance(), app);
    EXPECT_EQ(eng::Director::instance()->getRunningScene(), scene);
    EXPECT_EQ(log.texts("app"), (Texts{"graphics context restored"}));
    // Only the last four graphics calls are compared, so earlier ones do not matter, but the order
    // of these four does.
    const auto& calls = eng::Director::instance()->getGraphicsCalls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"invalidateStateCache", "reloadDefaultShaders",
                                        "reinitDrawPrimitives", "setGLDefaultValues"}));
    const auto& posted = eng::NotificationCenter::instance()->getPosted();
    // Stops the test here when nothing was posted, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), "event_come_to_foreground");
}

struct Switches {
    bool music, effects;
};

class AppForeground : public ::testing::TestWithParam<Switches> {};

// Music and an effect are started before the switches are set, so both have been requested
// whatever the parameters say. Going to the background must pause the music in all four cases; the
// switches only make a difference on the way back.
TEST_P(AppForeground, ResumesOnlyWhatIsSwitchedOn) {
    Boot boot;
    boot.start(640, 1136);
    kvSoundMgr* sound = kvSoundMgr::instance();
    sound->playBGM("BGM_MAIN_THEME.mp3", true);
    sound->playSE(SE_OK, false);
    sound->SetBgSoundOpt(GetParam().music);
    sound->SetEfSoundOpt(GetParam().effects);
    eng::Application* app = eng::Application::instance();
    auto& audio = eng::AudioEngine::recorder();
    app->applicationDidEnterBackground();
    EXPECT_TRUE(eng::Director::instance()->isPaused());
    EXPECT_FALSE(eng::Director::instance()->isAnimating());
    EXPECT_EQ(audio.musicState(), eng::RecordingAudioBackend::MusicState::Paused);
    // Taken after the background step, so that the count below sees only the events caused by
    // returning to the foreground.
    size_t mark = audio.mark();
    app->applicationWillEnterForeground();
    EXPECT_FALSE(eng::Director::instance()->isPaused());
    EXPECT_TRUE(eng::Director::instance()->isAnimating());
    // Compares two truth values: the music must be playing exactly when its switch is on, so a
    // wrong resume fails as well as a missing one.
    EXPECT_EQ(audio.musicState() == eng::RecordingAudioBackend::MusicState::Playing, GetParam().music);
    int resumed = 0;
    for (size_t i = mark; i < audio.events().size(); ++i)
        resumed += audio.events()[i].op == eng::AudioOp::ResumeAllEffects;
    EXPECT_EQ(resumed > 0, GetParam().effects);
}

// All four combinations, so that one switch acting on the other's sound would show up.
INSTANTIATE_TEST_SUITE_P(Switches, AppForeground,
                         ::testing::Values(Switches{true, true}, Switches{false, true}, Switches{true, false},
                                           Switches{false, false}));

// A battle scene whose battle layer is loaded.
class LoadedBattle : public kvBattleScene {
public:
    void load(kvBattleLayer* layer) { mainLayer_ = layer; }
};

// Works through the conditions for a save one at a time: a battle scene, a loaded battle layer, a
// stage other than 0 and no stage stored yet. Only when all of them hold does the save hook run.
TEST(AppLowMemory, SavesARunningBattleOnlyOnce) {
    Boot boot;
    boot.start(640, 1136);
    // Starts at a valid stage, so the first two warnings are silent because of the scene and the
    // layer, not because of the stage.
    int currentStage = 7;
    std::vector<int> saved;
    // The first hook supplies the current stage and the second does the saving. The second has to
    // write "SaveBattleStage" itself, as that key is what keeps the next warning from saving
    // again.
    kvAppDelegate::setBattleSaveHooks({[&] { return currentStage; },
                                       [&](int stage) {
                                           saved.push_back(stage);
                                           eng::Settings::getInstance()->setIntegerForKey("SaveBattleStage",
                                                                                          stage);
                                       }});
    eng::Application* app = eng::Application::instance();
    app->applicationDidReceiveMemoryWarning(); // the logo scene: nothing
    EXPECT_TRUE(saved.empty());

    auto* battle = new LoadedBattle();
    battle->init();
    battle->autorelease();
    // The replacement is only requested here; the step that follows lets the director make the
    // switch before the next warning arrives.
    eng::Director::instance()->replaceScene(battle);
    boot.fixture.harness.step();
    app->applicationDidReceiveMemoryWarning(); // no battle layer yet
    EXPECT_TRUE(saved.empty());

    eng::RefPtr<kvBattleLayer> layer(kvBattleLayer::create());
    battle->load(layer.get());
    currentStage = 0;
    app->applicationDidReceiveMemoryWarning(); // no stage
    EXPECT_TRUE(saved.empty());
    currentStage = 7;
    app->applicationDidReceiveMemoryWarning();
    app->applicationDidReceiveMemoryWarning(); // now stored under "SaveBattleStage"
    EXPECT_EQ(saved, (std::vector<int>{7}));
    // Takes the layer out of the scene before the local reference goes: locals are destroyed in
    // reverse order, so the layer reference is released before boot.
    battle->load(nullptr);
}

// With empty hooks the app takes its own save path, so the stage has to come from the player's
// status and end up in the settings.
TEST(AppLowMemory, DefaultPathSavesThePlayersCurrentStage) {
    Boot boot;
    boot.start(640, 1136);
    kvAppDelegate::setBattleSaveHooks({});
    kvUserStatus::DeleteInstance();
    // 12 differs from the fallback 0 of the read below, so a save that never happened cannot pass.
    kvUserStatus::Instance()->currentSArea = 12;
    auto* battle = new LoadedBattle();
    battle->init();
    battle->autorelease();
    eng::Director::instance()->replaceScene(battle);
    boot.fixture.harness.step();
    eng::RefPtr<kvBattleLayer> layer(kvBattleLayer::create());
    battle->load(layer.get());
    eng::Application::instance()->applicationDidReceiveMemoryWarning();
    // The stage record manager's save names the stage as saved.
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0), 12);
    battle->load(nullptr);
    // Drops the status object so that stage 12 does not carry over into later tests.
    kvUserStatus::DeleteInstance();
}

} // namespace
