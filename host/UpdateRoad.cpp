/*
 * Walks one start of the game through a resource update and prints what the update screen shows.
 * publish writes what the content server offers: the version file and the folder with the update's
 * files. play clears the cached copies, starts the first scene and steps frame by frame until the
 * title opens, agreeing to the update's popup on the way. A Screen object follows the texts and
 * keeps the download list, which play then compares with the files found in the cache.
 */
#include "UpdateRoad.h"
#include "HostTouch.h"

#include "HostInput.h"
#include "StoryFiles.h"

#include "data/kvUpdateLayer.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"

#include "eng/base/Log.h"
#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Two atlases of the shipped package, the same bytes again: the update changes nothing the later
// roads show.
const std::vector<std::string>& files() {
    // publish copies these names into the update and play removes the same names from the cache,
    // so both must go on sharing one list.
    static const std::vector<std::string> names = {"ATLAS_CM.plist", "CARD_RARE_MARKS.plist"};
    return names;
}

void say(const std::string& text) {
    eng::Log::emit("update", text);
}

std::string text(kvUpdateLayer* layer, int type) {
    const eng::TextLabel* label = layer->getTextLabel(type);
    return label ? label->getString() : "";
}

// Reads in binary mode so that no line-end conversion changes the bytes. The result is empty when
// the file cannot be opened, which play prints as missing.
std::string checksumOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    return kvUpdateLayer::str2md5(all.data(), all.size());
}

// What the update screen shows, one line each time it changes.
class Screen {
public:
    // Called once a frame while the update scene is current; comparing with the last line keeps
    // unchanged frames silent. The gauge is cut to a whole number, so a step from 41.2 to 41.9
    // prints nothing new.
    void look(kvUpdateLayer* layer) {
        const std::string now = "status \"" + text(layer, UPDATE_TEXT_STATUS) + "\", progress \"" +
                                text(layer, UPDATE_TEXT_PERCENT) + "\", files \"" +
                                text(layer, UPDATE_TEXT_FILE_TOTAL) + "\", gauge " +
                                std::to_string(static_cast<int>(layer->getGaugePercent())) + "%";
        // Taken once, when the file count first rises above zero. It is a copy because play reads
        // it after the title has replaced the update scene.
        if (listed_.empty() && layer->getFileCount() > 0) {
            listed_ = layer->getDownloadList();
            std::string names;
            for (const auto& [name, checksum] : listed_)
                names += (names.empty() ? "" : ", ") + name;
            say("file list of version " + layer->getTargetVersion() + ": " +
                std::to_string(layer->getFileCount()) + " to download (" + names + ")");
        }
        if (now != shown_) {
            shown_ = now;
            say("update screen: " + now);
        }
    }

    const std::vector<std::pair<std::string, std::string>>& listed() const { return listed_; }

private:
    std::string shown_;
    std::vector<std::pair<std::string, std::string>> listed_;
};

} // namespace

bool UpdateRoad::publish(const std::string& docRoot, const std::string& data) {
    {
        // docRoot must end with a separator, as the names are appended directly: "www/" gives
        // "www/version.json" and "www/update/2.6.1/".
        std::ofstream version(docRoot + "version.json");
        version << R"({"aos_version": ")" << kVersion << "\"}\n";
        if (!version)
            return false;
    }
    return StoryFiles::publishFiles(docRoot + "update/" + kVersion + "/", files(), data);
}

bool UpdateRoad::play() {
    // Every run installs the update afresh: what an earlier run installed goes first.
    const std::string cache = eng::FileUtils::getInstance()->getCachePath();
    for (const std::string& name : files()) {
        // With an error code the removal does not throw, so a file that is not there does not stop
        // the road.
        std::error_code ignored;
        std::filesystem::remove(cache + name, ignored);
    }
    eng::Settings* settings = eng::Settings::getInstance();
    say("the game starts again with resource version " + settings->getStringForKey("version", "2.6.0"));
    // The downloads are answered frame by frame, the same on every run.
    eng::HttpClient::getInstance()->setTransport(StoryFiles::settledTransport());
    // The destructor puts the normal transport back on every way out of play, the early returns
    // included.
    struct NormalTransport {
        ~NormalTransport() { eng::HttpClient::getInstance()->setTransport(nullptr); }
    } normal;

    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    scenes->startFirstScene();
    Screen screen;
    bool agreed = false;
    const kvCommonPopupLayer* answered = nullptr;
    bool title = false;
    // The limit of 1800 frames turns a start that hangs into a printed failure.
    for (int frame = 0; frame < 60 * 30 && !title; ++frame) {
        HostInput::frame();
        title = scenes->getCurrentSceneType() == SCENE_TITLE;
        auto* update = dynamic_cast<kvUpdateScene*>(scenes->getLastScene());
        kvUpdateLayer* layer = update ? update->getUpdateLayer() : nullptr;
        if (layer && scenes->getCurrentSceneType() == SCENE_UPDATE)
            screen.look(layer);
        if (!kvPopUpMgr::instance()->isPopup())
            continue;
        // Only the update's own question is answered (once); any other popup ends the road.
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        // The answered popup may stay current for some frames after the tap, so it is passed over
        // by its pointer. A different popup falls through to the stop below.
        if (agreed && popup == answered)
            continue;
        eng::MenuItem* yes = popup ? popup->getYesButton() : nullptr;
        // layer is tested before it is read, since it is null outside an update scene. An offer of
        // a version other than kVersion also stops here, before anything is tapped.
        if (agreed || !layer || layer->getTargetVersion() != kVersion || !yes) {
            say("stopped on a popup");
            return false;
        }
        // The buttons take presses once the popup's opening has ended.
        if (!yes->isEnabled())
            continue;
        agreed = true;
        answered = popup;
        say("tap OK: the update starts");
        if (!HostTouch(input_).tap(yes, "the update popup's OK"))
            return false;
    }
    if (!title) {
        say("the update did not end on the title (scene " + std::to_string(scenes->getCurrentSceneType()) +
            ")");
        return false;
    }
    say("the change to the title with resource version " + settings->getStringForKey("version", "2.6.0"));
    for (const auto& [name, checksum] : screen.listed()) {
        const std::string got = checksumOf(cache + name);
        say("installed " + name +
            (got.empty()       ? ": missing"
             : got == checksum ? ": checksum as listed"
                               : ": differs"));
    }
    HostInput::frames(0.3);
    // Reaching the title without having been asked gives false. Missing or differing files are
    // printed above and do not change the result.
    return agreed;
}
