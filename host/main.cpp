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
#include "HostTouch.h"
#include "LoopbackServers.h"
#include "LostBattleRoad.h"
#include "MailRoad.h"
#include "NewDeviceRoad.h"
#include "PurchaseRoad.h"
#include "QuestMapRoad.h"
#include "ResultRoad.h"
#include "ReviewRoad.h"
#include "ServerRoad.h"
#include "ShopRoad.h"
#include "StartupGateRoad.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

extern "C" void eng_renderer_init(JNIEnv* env, jobject renderer, jint width, jint height);

namespace {

// Prints what is heard as it happens (preloads and volume changes are left out).
class HeardBackend : public eng::RecordingAudioBackend {
public:
    // The event goes to the base class before the filter, so an operation left out of the printed
    // lines still reaches the recording.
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

// Reads the dispatcher's flag at the moment of the call; widgets calls it around a scene change to
// show when touches are accepted again.
void touchState() {
    bool on = eng::Director::instance()->getTouchDispatcher()->isDispatchEvents();
    eng::Log::emit("host", std::string("touch ") + (on ? "on" : "off"));
}

// Target of the popup's two callbacks. It derives from eng::Ref because the popup is given an
// object together with member selectors, and it prints which of them ran.
class Answer : public eng::Ref {
public:
    void yes() { eng::Log::emit("host", "callback: yes"); }
    void no() { eng::Log::emit("host", "callback: no"); }
};

// The loop ends one short of argc so that argv[i + 1] is there to return. An option given last,
// without a value, therefore gets the fallback, and of a repeated option the first wins: "--seed 5
// --seed 9" gives 5.
std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return fallback;
}

// Where a road is played on the way: what runs around it.
enum class Where {
    Starting, // after the logo's routing, while the start-up's servers still answer
    Offline,  // after the start-up, before the server road
    Stage,    // between the server road's stage start and its end
    Online,   // after the server road's login, while its servers answer
    Late,     // after the server road
};

// Declared ahead because the two types refer to each other: a Road's function takes a Play, and a
// Play holds pointers to Roads.
struct Play;

// One named part of the scripted play. The whole play is every road in table order; a road picked
// alone is played with the roads it needs, after the set-up its place asks for (the servers, the
// start-up, the login, the stage).
struct Road {
    // Compared as text with the value of --road and with the entries of needs, so it must be
    // unique in the table; findRoad stops at the first match.
    const char* name;
    Where where;
    // Decides something of its own only for a place outside the server road: cardlist is Late and
    // sets it so that main logs in first, while maintenance leaves it false and skips the login
    // when picked alone.
    bool login;                     // needs the server road's login (implied by Stage and Online)
    // Names are followed through their own needs. They do not set the order: a needed road must
    // stand earlier in the table and in the same or an earlier place, as battle does for result.
    std::vector<const char*> needs; // the roads played before it when it is picked alone
    const char* about;
    // A plain function pointer, so the table's lambdas cannot capture and take what they use from
    // Play. False stops the run.
    bool (*play)(Play&);
};

struct Play {
    // Points into kRoads, which lives for the whole program, so the pointers stay valid in the
    // callbacks.
    std::vector<const Road*> chosen;
    HostInput input;
    std::string device;
    std::string resources;
    std::string fixtures;
    BattleRoad::Options battle;
    // Handed to the server road only when a Stage road is chosen; main overwrites the default from
    // --stage.
    short stage = 1104;

    // True when at least one chosen road passes the test. main uses it to skip set-up that no
    // chosen road asks for.
    template <class If> bool wants(If test) const {
        return std::any_of(chosen.begin(), chosen.end(), [&test](const Road* r) { return test(*r); });
    }
};

// The demos run on the extras screen: the home screen's popup chain belongs to a signed-in player.
bool widgets(Play& play) {
    // The three touch reports fall at 0, 0.1 and 0.25 seconds after this call, so the last comes
    // after the 0.2 passed here has run out.
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, 0.2f, false);
    touchState();
    frames(0.1);
    touchState();
    frames(0.15);
    touchState();

    // The release gives up the reference that came with new and leaves the RefPtr's. The object
    // has to live past the tap below, because the popup calls back into it.
    eng::RefPtr<Answer> answer(new Answer());
    answer->release();
    s_ShowPopup("Leave this screen?", "Question", answer.get(), eng_callfunc_selector(Answer::yes),
                eng_callfunc_selector(Answer::no));
    frames(0.3);
    // With no current popup the tap is skipped, but the line about the popup being open is still
    // printed, so the output shows the difference.
    if (kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup()) {
        eng::MenuItem* yes = popup->getYesButton();
        eng::Log::emit("host",
                       std::string("tap YES (enabled: ") + (yes && yes->isEnabled() ? "yes" : "no") + ")");
        HostTouch(play.input).tap(yes, "the popup's YES");
    }
    eng::Log::emit("host", std::string("popup open: ") + (s_IsPopup() ? "yes" : "no"));
    frames(0.1);
    WidgetDemoRoad(play.input).play();
    return true;
}

// Effects switched off, music on: coming back resumes the music only. Then the Java side's
// low-memory callback purges the caches and runs the memory-warning hook.
bool lifecycle(Play&) {
    kvSoundMgr::instance()->SetEfSoundOpt(false);
    eng::Log::emit("host", "effects switched off");
    eng::Application* app = eng::Application::instance();
    app->applicationDidEnterBackground();
    // Half a second of frames runs while the game is in the background, so whatever it still plays
    // or prints there shows up before the return.
    frames(0.5);
    app->applicationWillEnterForeground();
    frame();
    // The native is looked up by its exact symbol text, so the spelling here must match the
    // exported one. When nothing is found the step is left out and the road still succeeds.
    if (void* lowMemory = eng::FakeJvm::findNative("Java_jp_zelt_orvanthe_orvanthe_nativeLowMemeory"))
        reinterpret_cast<void (*)(JNIEnv*, jobject)>(lowMemory)(eng::FakeJvm::instance().env(), nullptr);
    frame();
    return true;
}

// clang-format off
const Road kRoads[] = {
    {"startup", Where::Starting, false, {},
     "the logo's start-up chain on a fresh settings store (every road starts with it)",
     [](Play&) { return true; }},
    {"newdevice", Where::Starting, false, {},
     "a new device: story 1, registration, the starter choice, the tutorial's battles, cards and summon",
     [](Play&) { HostInput hands; return NewDeviceRoad(hands).play(); }},
    {"widgets", Where::Offline, false, {},
     "a faded scene change, a yes/no popup and the shared widgets on a demo screen",
     widgets},
    {"battle", Where::Stage, true, {},
     "the login's stage as a whole battle (--seed, --stage, --policy), killed and resumed",
     [](Play& p) { return BattleRoad(p.input, p.battle).play(); }},
    {"result", Where::Stage, true, {"battle"},
     "the result screen after the battle: rank-up, rewards, the helper's friend request",
     [](Play& p) { return ResultRoad(p.input).play(); }},
    {"friends", Where::Online, true, {},
     "the friend screen, the friend request popup and the quest map's helper picker",
     [](Play& p) { return FriendsRoad(p.input).play(); }},
    {"mail", Where::Online, true, {},
     "the mail tab with its gifts, the invite reward popup and the postcards",
     [](Play& p) { return MailRoad(p.input).play(); }},
    {"update", Where::Online, true, {},
     "a start that finds newer resources: the data update downloads and installs them",
     [](Play& p) { return UpdateRoad(p.input).play(); }},
    {"title", Where::Online, true, {},
     "a returning player's title, sign-in and login to the home screen",
     [](Play& p) { return TitleRoad(p.input).play(); }},
    {"home", Where::Online, true, {"title"},
     "the home screen and its popup chain: banners, notice, friend points, attendance, new mail",
     [](Play& p) { return HomeRoad(p.input).play(); }},
    {"options", Where::Online, true, {},
     "the extras and option screens: sound switches, FAQ, coupon, share",
     [](Play& p) { return TransferRoad(p.input).playOptions(); }},
    {"transfer", Where::Online, true, {"title", "options"},
     "the account's export, a purchase's age check and a second device's import",
     [](Play& p) { return TransferRoad(p.input).playTransfer(); }},
    {"purchase", Where::Online, true, {},
     "Voz purchases: the product list, a receipt credited once, a refused receipt set aside",
     [](Play&) { return PurchaseRoad().play(); }},
    {"shop", Where::Online, true, {"purchase"},
     "the item shop, and a lost battle whose continue opens the battle shop",
     [](Play& p) { return ShopRoad(p.input).play(); }},
    {"cards", Where::Online, true, {},
     "the card menu: deck organisation with the recommended deck, the sale, the card book",
     [](Play& p) { return CardMenuRoad(p.input).play(); }},
    {"summon", Where::Online, true, {},
     "the summon menu, a premium and a friend-point summon",
     [](Play& p) { return SummonRoad(p.input).play(); }},
    {"questmap", Where::Online, true, {},
     "the quest map: an area, a stage, a helper, a deck, the stamina paid and the battle start",
     [](Play& p) { return QuestMapRoad(p.input).play(); }},
    {"story", Where::Online, true, {"questmap"},
     "the story before the quest map's stage, fetched from the content server",
     [](Play& p) { return StoryRoad(p.input).play(); }},
    {"cardbook", Where::Online, true, {},
     "the card book with its card detail popups",
     [](Play& p) { CardDetailRoad(p.input).playBook(); return true; }},
    {"consolidation", Where::Online, true, {},
     "consolidation and evolution of the login's cards",
     [](Play& p) { return ConsolidationRoad(p.input).play(); }},
    {"cardlist", Where::Late, true, {},
     "deck organisation's card list: carousel, order, a drag the system cancels",
     [](Play& p) {
         // The two parts run on separate road objects, one after the other, and the entry returns
         // true whatever they print, so this road does not stop the run.
         CardListRoad(p.input).play();
         CardDetailRoad(p.input).playCancelledDrag();
         return true;
     }},
    {"review", Where::Late, true, {},
     "the story and tutorial review lists from the extras screen",
     [](Play& p) { return ReviewRoad(p.input, p.device).play(); }},
    {"lostbattle", Where::Late, true, {},
     "a battle the party loses: the continue refused, the game over and its links",
     [](Play& p) { return LostBattleRoad(p.input, p.fixtures).play(); }},
    {"maintenance", Where::Late, false, {},
     "a start whose configuration says the servers are down: popup 24 and the social page",
     [](Play& p) {
         // The deployment path is asked for when the road is played, not when the table is built;
         // by then main has set it from --deployment.
         return StartupGateRoad(p.input, StartupGateRoad::Gate::Maintenance, p.device,
                                kvDeploymentConfig::getFilePath()).play();
     }},
    {"clientupdate", Where::Late, false, {},
     "a start whose configuration names a newer client: popup 37 and the store page",
     [](Play& p) {
         return StartupGateRoad(p.input, StartupGateRoad::Gate::ClientUpdate, p.device,
                                kvDeploymentConfig::getFilePath()).play();
     }},
    {"lifecycle", Where::Late, false, {},
     "background, foreground and a low-memory warning",
     lifecycle},
};
// clang-format on

const Road* findRoad(const std::string& name) {
    // Comparing a std::string with the table's const char* compares the text, not the pointers. An
    // unknown name gives null, which main turns into exit code 2 and chosenRoads passes over.
    for (const Road& road : kRoads)
        if (name == road.name)
            return &road;
    return nullptr;
}

// The road picked and every road it needs, in table order; all of them when none is picked.
std::vector<const Road*> chosenRoads(const Road* picked) {
    // Also marks the roads already followed: insert reports false for a known one, so a road
    // needed twice is expanded once and a circle of needs would still end.
    std::set<const Road*> wanted;
    // Roads still to be followed. With nothing picked it holds one null, which the loop's test on
    // picked keeps from being used.
    std::vector<const Road*> open = {picked};
    while (picked && !open.empty()) {
        const Road* road = open.back();
        open.pop_back();
        if (wanted.insert(road).second)
            for (const char* need : road->needs)
                if (const Road* r = findRoad(need))
                    open.push_back(r);
    }
    std::vector<const Road*> out;
    // Going through the table again restores its order whatever order the needs were found in:
    // transfer reaches options before title, yet the result is title, options, transfer.
    for (const Road& road : kRoads)
        if (!picked || wanted.count(&road))
            out.push_back(&road);
    return out;
}

// The chosen roads of one place, in order; false (after saying which) at the first that fails.
bool playAll(Play& play, Where where) {
    for (const Road* road : play.chosen) {
        // The order of the test matters: a road of another place stops at the first half and is
        // not played. Only a road of this place that returned false gets past the continue.
        if (road->where != where || road->play(play))
            continue;
        eng::Log::emit("host", std::string("the ") + road->name + " road failed");
        return false;
    }
    // Also the answer when no chosen road belongs to this place, so main can ask for every place
    // without checking first.
    return true;
}

std::string roadList() {
    std::string out;
    for (const Road& road : kRoads) {
        std::string line = road.name;
        // Pads the name to 15 columns but keeps at least one space after it: "startup" grows from
        // 7 to 15, while a name of 15 letters would get 16.
        line.resize(std::max<size_t>(line.size() + 1, 15), ' ');
        line += road.about;
        // The first need opens the bracket and the line's end closes it, so transfer ends in "
        // (after title, options)" and a road without needs gets no bracket.
        for (size_t i = 0; i < road.needs.size(); ++i)
            line += std::string(i == 0 ? " (after " : ", ") + road.needs[i];
        out += "  " + line + (road.needs.empty() ? "\n" : ")\n");
    }
    return out;
}

// The road list is built from the table on each call, so a new road shows up by itself. The
// defaults are plain text here and must be changed together with those in main.
std::string help() {
    return "Usage: orvhost [OPTION]...\n"
           "Plays the game headless on a virtual clock and prints what a player sees and hears.\n"
           "\n"
           "  --road NAME          play one road (with the set-up and the roads it needs) instead of\n"
           "                       the whole play\n"
           "  --seed N             the battle board's deal (default 1102)\n"
           "  --stage S            the fixture stage of the battle (default 1104)\n"
           "  --policy P           the battle's player: first-run, or a file of drags, one\n"
           "                       \"seconds column row toColumn toRow\" per line (default first-run)\n"
           "  --width W            the screen's width in pixels (default 1080)\n"
           "  --height H           the screen's height in pixels (default 2340)\n"
           "  --device DIR         the device's writable folder (default build/host-device/)\n"
           "  --resources DIR      the packaged resources (default the source's Resources/)\n"
           "  --deployment FILE    the deployment file (default RESOURCES/deployment.json)\n"
           "  --server-fixtures DIR  the stand-in game server's data\n"
           "  --help               print this and exit\n"
           "\n"
           "Roads, in the order of the whole play:\n" +
           roadList();
}

} // namespace

// Exit codes: 0 for a finished play or --help, 1 when the set-up or a road fails, 2 for an unknown
// road name.
int main(int argc, char** argv) {
    const Road* picked = nullptr; // the whole play when none
    // Only --help and --road are handled here, before anything is created or booted; the other
    // options are read later by argument(). Of several --road options the last wins.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(help().c_str(), stdout);
            return 0;
        }
        if (option != "--road")
            continue;
        // A --road at the very end has no value and ends up in the same error as an unknown name,
        // printed with an empty name.
        const Road* road = i + 1 < argc ? findRoad(argv[i + 1]) : nullptr;
        if (!road) {
            std::fprintf(stderr, "orvhost: unknown road \"%s\"; the roads are:\n%s",
                         i + 1 < argc ? argv[i + 1] : "", roadList().c_str());
            return 2;
        }
        picked = road;
        // Steps over the road's name so that it is not looked at as an option.
        ++i;
    }

    // Set before the logging, the audio and the boot, so that whatever asks for the time sees the
    // same start on each run.
    eng::Clock::useVirtual(eng::Clock::parseLocal(kHostClockStart));
    eng::Log::addSink([](const eng::Log::Record& r) { std::puts(eng::Log::format(r).c_str()); });
    // Static because the audio engine is given its address; the object then outlives main's own
    // locals.
    static HeardBackend heard;
    eng::AudioEngine::setBackend(&heard);

    Play play;
    play.chosen = chosenRoads(picked);
    const int width = std::atoi(argument(argc, argv, "--width", "1080").c_str());
    const int height = std::atoi(argument(argc, argv, "--height", "2340").c_str());
    // The macros must be string literals, since they are joined to the rest by the compiler. The
    // folder is later joined to "data/" by plain concatenation, so a value given with --resources
    // needs its closing slash.
    play.resources = argument(argc, argv, "--resources", ORV_SOURCE_DIR "/Resources/");
    play.device = argument(argc, argv, "--device", ORV_BINARY_DIR "/host-device/");
    // The default is built from play.resources, so this has to come after the --resources option
    // is read. It also has to precede the boot, where the renderer entry loads the configuration.
    kvDeploymentConfig::setFilePath(
        argument(argc, argv, "--deployment", play.resources + kvDeploymentConfig::kDefaultFileName));
    play.battle.seed = std::strtol(argument(argc, argv, "--seed", "1102").c_str(), nullptr, 10);
    play.battle.policy = argument(argc, argv, "--policy", "first-run");
    // Narrowed to short, so a stage number has to fit that type (1104 does; the usual limit is
    // 32767).
    play.stage =
        static_cast<short>(std::strtol(argument(argc, argv, "--stage", "1104").c_str(), nullptr, 10));

    // The device folder holds the shipped database like an installed package; the game's cached
    // copy from an earlier run is dropped so that every run starts the same way.
    std::error_code failed;
    // The error_code overloads report through failed instead of throwing, and a folder that
    // already exists is no error. Each later step runs only while failed is clear, so the message
    // below belongs to the first step that went wrong.
    std::filesystem::create_directories(play.device, failed);
    if (!failed)
        std::filesystem::copy_file(ORV_BINARY_DIR "/Resources/gamedata.sqlite",
                                   play.device + "/gamedata.sqlite",
                                   std::filesystem::copy_options::overwrite_existing, failed);
    if (!failed)
        std::filesystem::remove_all(play.device + "/DATA", failed);
    if (failed) {
        std::fprintf(stderr, "orvhost: the device folder %s cannot be set up: %s\n", play.device.c_str(),
                     failed.message().c_str());
        return 1;
    }
    // Both paths are set before the servers are prepared and the game boots, so the boot already
    // finds this run's folders.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath(play.device);
    files->setPackageRoot(play.resources);

    play.fixtures = argument(argc, argv, "--server-fixtures", ORV_SOURCE_DIR "/tools/gameserver/fixtures");
    const std::string& fixtures = play.fixtures;
    // The servers run before the boot; the game starts on the logo and routes.
    StartupRoad startup(play.device, kvDeploymentConfig::getFilePath(), fixtures);
    // Nothing of the game has started yet, so failing here leaves no half-booted play behind.
    if (!startup.prepare())
        return 1;

    // The Java side (activity, service library, analytics) and the library's load entry.
    host::HostPlatform::boot();
    // The entry the Java renderer calls. With no view yet it sets the frame size, loads the
    // deployment file and runs the app; a second call would only restore the graphics resources.
    // The deployment path and the fake Java side must be ready before it.
    eng_renderer_init(eng::FakeJvm::instance().env(), nullptr, width, height);
    // The Starting roads are handed in as a callback because they belong inside the start-up,
    // while its servers still answer.
    if (!startup.play([&play] { return playAll(play, Where::Starting); }))
        return 1;
    kvSoundMgr::instance()->playBGM("BGM_MAIN_THEME.mp3", true);
    if (!playAll(play, Where::Offline))
        return 1;

    // The place is tested beside the login flag, so a Stage or Online road gets the server even if
    // its entry leaves the flag false. Picking widgets or lifecycle alone skips the whole block.
    if (play.wants(
            [](const Road& r) { return r.login || r.where == Where::Stage || r.where == Where::Online; })) {
        // The login road against the stand-in game server; the play fails when the server does.
        ServerRoad road(play.device, kvDeploymentConfig::getFilePath(), fixtures, [&play] {
            // The whole play reaches home at the new device's end; a road picked alone starts there.
            if (!play.wants([](const Road& r) { return std::string(r.name) == "newdevice"; })) {
                // Within this block newdevice is chosen only in the whole play, since alone it
                // asks for no login. So this set-up runs just for a road picked by name.
                eng::Log::emit("host", "set-up: the home screen");
                kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
                // Longer than the 0.2 passed to the scene change, so the change has had its time
                // when the first Online road starts.
                frames(0.5);
            }
            return playAll(play, Where::Online);
        });
        // True for battle and result only. The other roads need the login but no stage, and get
        // the server road without one.
        if (play.wants([](const Road& r) { return r.where == Where::Stage; })) {
            road.setStage(play.stage);
            road.setBeforeStage([] { ResultRoad::chooseHelper(); });
            // The Stage roads run inside the server road, between its stage start and stage end;
            // their result goes back to it.
            road.setBattle([&play] { return playAll(play, Where::Stage); });
        } else {
            road.setNoStage();
        }
        // Puts the story's files and then the update's under the root it is given, both taken from
        // the packaged data. If the first fails, the second is not tried.
        road.setContent([&play](const std::string& root) {
            return StoryRoad::publish(root, play.resources + "data/") &&
                   UpdateRoad::publish(root, play.resources + "data/");
        });
        // The callbacks set above hold play by reference, which is fine as play is declared
        // earlier in main and outlives the server road.
        if (!road.play()) {
            eng::Log::emit("host", "the server road failed");
            return 1;
        }
        // The battle handed over to the result scene.
        frames(0.5);
    }
    // The server road object is gone by now, as its block has closed; Late roads run without it.
    if (!playAll(play, Where::Late))
        return 1;
    // Printed only when no step failed, so its absence at the end of the output marks a run that
    // stopped early.
    eng::Log::emit("host", "done");
    return 0;
}
