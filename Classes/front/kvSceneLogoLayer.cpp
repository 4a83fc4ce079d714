/*
 * Takes the game from the logo to its first real scene. When the logo timeline ends, an overlay
 * goes up and SetGameConfig reads the game configuration, stops for maintenance or a client
 * update, reads the version file and then routes to the tutorial, the resource update or the
 * title. configStep records the progress (0 configuration, 2 version file, 3 routing), so a retry
 * resumes at the step that failed. The version file step passes its verdict to route through the
 * "gotoUpdate" setting.
 */
#include "front/kvSceneLogoLayer.h"

#include "data/InstalledVersion.h"
#include "data/VersionCheck.h"
#include "data/kvException.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "data/kvVersionFile.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvSoundMgr.h"
#include "framework/kvUpdateScene.h"
#include "front/kvMaintenanceLayer.h"
#include "platform/kvJavaBridge.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/base/Log.h"
#include "eng/storage/Settings.h"

#include <exception>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

void trace(const std::string& text) {
    eng::Log::emit("startup", text);
}

} // namespace

kvSceneLogoLayer* kvSceneLogoLayer::create() {
    auto* layer = new kvSceneLogoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvSceneLogoLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(false);
}

// The name is only logged: the end of any timeline starts the configuration step.
void kvSceneLogoLayer::completedAnimationSequenceNamed(const char* name) {
    trace(std::string("timeline \"") + (name ? name : "") + "\" ended");
    TryToSetGameConfig();
}

void kvSceneLogoLayer::TryToSetGameConfig() {
    const std::string text = label("LAB_CONNECT_SERVER");
    trace("overlay \"" + text + "\", touch off");
    showProgress(text.c_str());
    setTouchEnabled(false);
    // SetGameConfig reads from the network within the call, so it runs a moment later to let the
    // overlay be drawn first.
    scheduleOnce(eng_schedule_selector(kvSceneLogoLayer::SetGameConfig), 0.1f);
}

void kvSceneLogoLayer::SetGameConfig(float) {
    try {
        if (configStep == 0) {
            kvUserStatus* user = kvUserStatus::Instance();
            const bool read = user->processGameConfig();
            hideProgress();
            // A refused answer skips both gates.
            if (read) {
                // Maintenance is tested before the client version, so it wins when both apply.
                // Both gates return with configStep still 0, and another attempt therefore reads
                // the configuration again.
                if (user->getSystemCheck() == 1) {
                    trace("maintenance");
                    showMaintenancePopup();
                    return;
                }
                if (UpdateVersionCheck(getCurrentClientVersion(), user->getLatestVersion())) {
                    trace("client update due");
                    showClientUpdatePopup();
                    return;
                }
            }
            // From here on a retry no longer reads the configuration or passes the two gates.
            configStep = 2;
        }
        if (configStep == 2) {
            if (!network_checkVersion()) {
                setTouchEnabled(true);
                hideProgress();
                // The player is not left on the logo: OK reads the version file again.
                showRetryPopup(label("LAB_ERROR_TO_REQUEST"));
                return;
            }
            configStep = 3;
        }
        if (configStep == 3)
            route();
    } catch (kvException e) {
        // configStep is left as it was, so the retry repeats the step that threw. A network
        // failure gets the request error text, any other kvException the relogin text.
        setTouchEnabled(true);
        hideProgress();
        showRetryPopup(
            label(e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC"));
    }
}

// The callback is TryToSetGameConfig, not SetGameConfig, so the overlay comes back before the next
// attempt.
void kvSceneLogoLayer::showRetryPopup(const std::string& contents) {
    s_ShowPopup(contents.c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvSceneLogoLayer::TryToSetGameConfig), nullptr);
}

// True means that a verdict was stored, not that an update is due. No answer, an unreadable
// version or a std::exception gives false; other exception types pass on to SetGameConfig.
bool kvSceneLogoLayer::network_checkVersion() {
    try {
        const std::string url = kvPlayerStateLink::contentBase() + kvVersionFile::kFileName;
        const std::string body = kvVersionFile::fetch(url);
        if (body.empty()) {
            trace("version file: no answer");
            return false;
        }
        std::string server;
        std::string errors;
        // A version with a part that is no number decides nothing ("2.x.1" is not "2.1").
        if (!kvVersionFile::readServerVersion(body, server, errors) || !VersionTextReadable(server)) {
            trace("version file: unreadable");
            return false;
        }
        eng::Settings* settings = eng::Settings::getInstance();
        const std::string local = InstalledVersion::read();
        const bool due = VersionCheck(local, server);
        // Written in both cases, so a 1 left from an earlier start is reset once the versions
        // agree.
        settings->setIntegerForKey("gotoUpdate", due ? 1 : 0);
        settings->flush();
        trace("version file: " + server + " against " + local + ", gotoUpdate " + (due ? "1" : "0"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void kvSceneLogoLayer::route() {
    eng::Settings* settings = eng::Settings::getInstance();
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    // The account test comes first: a device without an id goes to the tutorial even when a
    // resource update is due.
    if (settings->getStringForKey("UniqueID", "0") == "0") {
        trace("no account on this device: the tutorial story 1");
        scenes->changeScene(SCENE_TUTORIAL, kvSceneLoads::intParam(1), true, 0.2f, false);
        return;
    }
    if (settings->getIntegerForKey("gotoUpdate", 0) != 0) {
        trace("resource update due");
        // The update is started only if changeScene returned a kvUpdateScene; a null or other
        // scene fails the cast.
        if (auto* update =
                dynamic_cast<kvUpdateScene*>(scenes->changeScene(SCENE_UPDATE, nullptr, true, 0.2f, false)))
            update->setUpdateStart(true);
        return;
    }
    scenes->startTitleScene();
}

// The float lets the web popup call this as its close callback. Closing the social page thus
// brings the maintenance popup back, with its owner set anew.
void kvSceneLogoLayer::showMaintenancePopup(float) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_MAINTENANCE_OK);
    if (auto* popup = dynamic_cast<kvMaintenanceLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

// Startup halts behind this popup, since SetGameConfig returns right after showing it.
void kvSceneLogoLayer::showClientUpdatePopup() {
    kvPopUpMgr::instance()->showPopUp(POPUP_CLIENT_UPDATE);
}

void kvSceneLogoLayer::showTwitterPopup() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvUserStatus* user = kvUserStatus::Instance();
    // Address and link kind must be in kvUserStatus before the web popup is opened.
    user->webPageAddress = kvDeploymentConfig::instance()->getSocialPage();
    user->setWebViewToLink(kvWebviewPopupLayer::LINK_SOCIAL);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_WEB_VIEW);
    if (auto* popup = dynamic_cast<kvWebviewPopupLayer*>(popups->getCurrentPopup()))
        popup->setClosePopupCallBack(this, eng_schedule_selector(kvSceneLogoLayer::showMaintenancePopup));
}
