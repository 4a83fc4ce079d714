/*
 * Replays a story and a tutorial from the extras screen, going through their review lists as a
 * player would. The road goes home first if needed, opens the extras screen, and runs the story
 * part and then the tutorial part, both of which start from that screen. For the story, a local
 * content server is started and the game's network settings point at it until the replay is over.
 * Screens are recognised by the scene number, and their layers are then searched for in the
 * running scene's node tree.
 */
#include "ReviewRoad.h"

#include "HostInput.h"
#include "HostTouch.h"
#include "LoopbackServers.h"
#include "NginxServer.h"
#include "StoryFiles.h"
#include "TestCa.h"

#include "data/kvPlayerStateLink.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"
#include "front/kvETCLayer.h"
#include "front/kvHomeLayer.h"
#include "front/kvTutorialBtn.h"
#include "front/kvTutorialCardView.h"
#include "front/kvTutorialLayer.h"
#include "front/kvTutorialReviewLayer.h"
#include "world/kvDramaSceneLayer.h"
#include "world/kvScenarioBtn.h"
#include "world/kvScenarioLayer.h"
#include "world/kvScenarioReviewLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/net/HttpClient.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Node.h"
#include "eng/node/Scene.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

void say(const std::string& text) {
    eng::Log::emit("review", text);
}

// Asks the scene manager each time, so loops that use it see a change as soon as a frame has made
// it.
int scene() {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

// Converts the limit to frames at 60 per second, so 2 seconds allow 120 frames. The scene is
// tested before each frame: if it is already the wanted one no frame runs, and a change in the
// last frame still counts.
bool waitScene(int id, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && scene() != id; ++i)
        HostInput::frame();
    return scene() == id;
}

// Searches the running scene depth first, a parent before its children, and returns the first node
// of the type, or null. Once a match is found the remaining visits return at once. The pointer
// belongs to the scene, so it has to be looked up again after a scene change.
template <class T> T* find() {
    T* found = nullptr;
    std::function<void(eng::Node*)> visit = [&](eng::Node* node) {
        if (found || !node)
            return;
        found = dynamic_cast<T*>(node);
        for (eng::Node* child : node->getChildren())
            visit(child);
    };
    visit(eng::Director::instance()->getRunningScene());
    return found;
}

// The content server of the replayed stories, with the game pointed at it while it runs.
class StoryContent {
public:
    // The folder is emptied first, so files from an earlier run cannot be served. The server is
    // started before any game setting is touched: if it throws, the destructor does not run and
    // nothing would put the settings back.
    explicit StoryContent(const std::string& folder) : folder_(folder) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        const TestCaFiles ca = createPrivateTestCa(folder_ + "ca");
        NginxServer::Options options;
        options.certFile = ca.serverCert;
        options.keyFile = ca.serverKey;
        server_ = std::make_unique<NginxServer>(folder_ + "www/", options);
        eng::HttpClient* http = eng::HttpClient::getInstance();
        // The former CA file and content base are kept for the destructor. The new CA is needed
        // because the server's certificate is issued by the private test CA made above.
        savedCa_ = http->getCaFile();
        http->setCaFile(ca.caCert);
        http->setTransport(StoryFiles::settledTransport());
        const std::string base = server_->base();
        savedBase_ = kvPlayerStateLink::contentBase;
        // The lambda holds its own copy of the address, so the game can call it without reaching
        // into this object.
        kvPlayerStateLink::contentBase = [base] { return base; };
    }
    // Undoes the constructor in reverse: the game is turned away from the server first, then the
    // server stops, and its folder is deleted last because it serves from there. The transport is
    // set to null and not to a saved value.
    ~StoryContent() {
        eng::HttpClient* http = eng::HttpClient::getInstance();
        http->setTransport(nullptr);
        http->setCaFile(savedCa_);
        kvPlayerStateLink::contentBase = savedBase_;
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Story n's files as the story update scene fetches them.
    void serve(int story, const std::vector<std::string>& files) {
        StoryFiles::publish(folder_ + "www/", story, files, std::string(ORV_SOURCE_DIR) + "/Resources/data/");
    }

private:
    // Ends in a slash, as "ca" and "www/" are appended to it directly.
    std::string folder_;
    std::string savedCa_;
    std::function<std::string()> savedBase_;
    std::unique_ptr<NginxServer> server_;
};

} // namespace

bool ReviewRoad::play() {
    // Home by the menu bar, then the home screen's extras button.
    HostTouch finger(input_);
    // The home button is tapped only when another scene is showing. On the home scene already,
    // both the tap and the wait are skipped.
    if (scene() != SCENE_HOME && (!finger.tap("BTN_HOME_GCB") || !waitScene(SCENE_HOME, 2)))
        return false;
    HostInput::frames(0.5);
    // The button is found by the handler it calls, so the road does not depend on its name or
    // position.
    if (!finger.tap(HostTouch::findWired(nullptr, eng_menu_selector(kvHomeLayer::pressedETCBtn)),
                    "the home screen's extras button") ||
        !waitScene(SCENE_ETC, 2))
        return false;
    HostInput::frames(0.3);
    say("extras screen: scene " + std::to_string(scene()));
    return storyReview() && tutorialReview();
}

bool ReviewRoad::storyReview() {
    std::unique_ptr<StoryContent> content;
    try {
        // If the constructor throws, content stays null and the road still goes on to show the
        // list. The replay itself needs the server.
        content = std::make_unique<StoryContent>(device_ + "review-content/");
        content->serve(12, {"STORY_0012.ccbi"});
        say("content server on loopback serves story 12");
    } catch (const std::exception& e) {
        say(std::string("the story content server did not start: ") + e.what());
    }
    if (!HostTouch(input_).tap(HostTouch::findWired(nullptr, eng_menu_selector(kvETCLayer::pressedStoryBtn)),
                               "the extras screen's story button") ||
        !waitScene(SCENE_SCENARIO_REVIEW, 2))
        return false;
    HostInput::frames(0.3);
    auto* review = find<kvScenarioReviewLayer>();
    if (!review || !review->getList()) {
        say("the story review list did not open");
        return false;
    }
    // A reference into the list, valid only while this screen lives. It is not used after the
    // replay leaves the screen, and neither is the row chosen from it.
    const std::vector<eng::Node*>& rows = review->getList()->getRows();
    say("story review list: " + std::to_string(rows.size()) + " row(s) unlocked");
    kvScenarioBtn* replayed = nullptr;
    for (eng::Node* node : rows) {
        auto* row = dynamic_cast<kvScenarioBtn*>(node);
        if (!row)
            continue;
        say("row " + row->getNumberLabel()->getString() + " \"" + row->getNameLabel()->getString() +
            "\": story " + std::to_string(row->getStory()) + (row->getTiming() == 1 ? " before" : " after") +
            " stage " + std::to_string(row->getStage()));
        // A row with timing 2, a story after its stage, is chosen for the replay. With several of
        // them the last one wins, since each match replaces the one before.
        if (row->getTiming() == 2)
            replayed = row;
    }
    if (!replayed || !content) {
        say("no story replayed");
        return true;
    }
    say("tap row " + replayed->getNumberLabel()->getString());
    if (!HostTouch(input_).tap(replayed, "row " + replayed->getNumberLabel()->getString()))
        return false;
    HostInput::frame();
    // Logs which story and stage the update scene was given. If the last scene is of another type
    // the line is simply left out.
    if (auto* update = dynamic_cast<kvUpdateScene*>(kvSceneChangeMgr::instance()->getLastScene()))
        say("story update scene: story " + std::to_string(update->storyNumber) + ", stage " +
            std::to_string(update->stageIndex));
    // The limit is 10 s, longer than for other scene changes here, because the story's files are
    // fetched before the player opens. On failure any popup is cleared, so it does not cover what
    // runs next.
    if (!waitScene(SCENE_DRAMA, 10)) {
        say("the replayed story did not start (scene " + std::to_string(scene()) + ")");
        kvPopUpMgr::instance()->cleanupPopup();
        return false;
    }
    HostInput::frames(0.3);
    // Looks for the file published above under the cache path. The answer goes to the trace only
    // and does not decide the result.
    say(std::string("story 12 fetched into the cache: ") +
        (std::filesystem::exists(eng::FileUtils::getInstance()->getCachePath() + "story/STORY_0012.ccbi")
             ? "yes"
             : "no"));
    auto* player = find<kvDramaSceneLayer>();
    if (!player) {
        say("the story player did not open");
        return false;
    }
    HostInput::frames(1.0);
    say(std::string("story step shown; end group ") +
        (player->getEndGroup() && player->getEndGroup()->isVisible() ? "shown" : "hidden"));
    say("tap the screen to go on");
    // The tap goes to a point on the screen and not to a button, as the player goes on at a touch
    // of the screen.
    input_.tap(eng::Point(320, 600));
    if (!waitScene(SCENE_SCENARIO_REVIEW, 2)) {
        say("the story player did not return to the list");
        return false;
    }
    HostInput::frames(0.3);
    say("back on the story review list; replayed stage " +
        std::to_string(kvUserStatus::Instance()->storyScene) + ", timing " +
        std::to_string(kvUserStatus::Instance()->storyPhase));
    // The server and the game's settings are released here, once the story has been played, and
    // not at the end of the method. On the early returns above the unique_ptr does the same.
    content.reset();
    // Back to the extras screen by the list's back button.
    if (!HostTouch(input_).tap(
            HostTouch::findWired(nullptr, eng_menu_selector(kvScenarioReviewLayer::pressedBackBtn)),
            "the story review list's back button") ||
        !waitScene(SCENE_ETC, 2))
        return false;
    HostInput::frames(0.3);
    return true;
}

bool ReviewRoad::tutorialReview() {
    if (!HostTouch(input_).tap(
            HostTouch::findWired(nullptr, eng_menu_selector(kvETCLayer::pressedTutorialReviewBtn)),
            "the extras screen's tutorial button") ||
        !waitScene(SCENE_TUTORIAL_REVIEW, 2))
        return false;
    HostInput::frames(0.3);
    auto* review = find<kvTutorialReviewLayer>();
    if (!review || !review->getList()) {
        say("the tutorial review list did not open");
        return false;
    }
    const std::vector<eng::Node*>& rows = review->getList()->getRows();
    say("tutorial review list: " + std::to_string(rows.size()) + " row(s)");
    kvTutorialBtn* cards = nullptr;
    // The row is picked by its scene type text and not by its position, so a change in the list's
    // order does no harm.
    for (eng::Node* node : rows)
        if (auto* row = dynamic_cast<kvTutorialBtn*>(node);
            row && row->getSceneType() == "SCENE_TYPE_TUTO_CONS")
            cards = row;
    if (!cards) {
        say("no consolidation row");
        return false;
    }
    say("tap row \"" + cards->getNameLabel()->getString() + "\"");
    if (!HostTouch(input_).tap(cards, "the consolidation row"))
        return false;
    if (!waitScene(SCENE_TUTORIAL_CONS, 1)) {
        say("the consolidation pages did not open");
        return false;
    }
    HostInput::frames(0.3);
    auto* pages = find<kvTutorialCardView>();
    if (!pages || !pages->getNextButton()) {
        say("no pages");
        return false;
    }
    // Taps NEXT until the scene changes, four times at most. The scene is tested before the pages
    // are touched again, because the page view belongs to the scene that the last tap closes. If
    // the third tap leaves the scene, for example, the loop stops before a fourth.
    for (int page = 1; scene() == SCENE_TUTORIAL_CONS && page <= 4; ++page) {
        HostInput::frames(page == 1 ? 0.8 : 1.0);
        say("page " + std::to_string(pages->getCurrentPage()) + " shown; NEXT " +
            (pages->getNextButton()->isEnabled() ? "enabled" : "disabled") + "; tap NEXT");
        if (!HostTouch(input_).tap(pages->getNextButton(), "the pages' NEXT"))
            return false;
        // One frame runs after the tap, so that the loop's scene test can see its effect.
        HostInput::frame();
    }
    if (!waitScene(SCENE_TUTORIAL_REVIEW, 1)) {
        say("the pages did not return to the list");
        return false;
    }
    HostInput::frames(0.3);
    say("back on the tutorial review list");
    // The list screen was left and opened again, so the earlier pointer is stale and the layer has
    // to be found anew. The back button is then looked for below this layer.
    review = find<kvTutorialReviewLayer>();
    if (!review || !HostTouch(input_).tap(
                       HostTouch::findWired(review, eng_menu_selector(kvTutorialReviewLayer::pressedBackBtn)),
                       "the tutorial review list's back button"))
        return false;
    if (!waitScene(SCENE_ETC, 1)) {
        say("back did not open the extras screen");
        return false;
    }
    HostInput::frames(0.3);
    say("back on the extras screen");
    return true;
}
