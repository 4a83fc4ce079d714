/*
 * Drives the battle result screen from its opening to the next scene, following the branches the
 * result data calls for. The first-clear and level-up popups are expected only when the result
 * asks for them, and the helper panel ends in a friend request or a plain OK. Each stage is
 * awaited by running frames up to a limit, so a screen that stalls ends the road with a logged
 * reason. The helper has to be chosen before the battle, in a separate call, for the panel to have
 * someone to show.
 */
#include "ResultRoad.h"

#include "HostInput.h"
#include "HostTouch.h"

#include "battle/kvFirstClearLayer.h"
#include "battle/kvLevelUpLayer.h"
#include "battle/kvResultLayer.h"
#include "battle/kvResultScene.h"
#include "data/CHAR_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/TextLabel.h"

#include <cstdio>
#include <functional>

namespace {

void say(const std::string& text) {
    eng::Log::emit("play", text);
}

// The cast gives null both for a null node and for a node that is not a text label, so either one
// reads as an empty text.
std::string text(const eng::Node* node) {
    auto* label = dynamic_cast<const eng::TextLabel*>(node);
    return label ? label->getString() : std::string();
}

// Looks the layer up from the running scene each time, which lets it be polled: it is null until
// the result scene is the one running.
kvResultLayer* screen() {
    auto* scene = dynamic_cast<kvResultScene*>(eng::Director::instance()->getRunningScene());
    return scene ? scene->getResultLayer() : nullptr;
}

// A node counts as shown only if it and each of its ancestors are visible. A visible button inside
// a hidden group is therefore not shown, and a null node never is.
bool shown(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return node != nullptr;
}

bool enabled(const eng::Node* node) {
    auto* item = dynamic_cast<const eng::MenuItem*>(node);
    return item && item->isEnabled();
}

} // namespace

// Fetches the list with the account and the hero's current card and level, then picks the helper
// by id. Failure is logged and not returned, so the caller learns of it from the trace alone.
void ResultRoad::chooseHelper() {
    kvUserStatus* user = kvUserStatus::Instance();
    USER_INFO info;
    user->getUserInfo(info);
    CHAR_INFO hero;
    kvCharStatus::Instance()->getCharInfo(hero);
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    // The manager is set up before the request, because it is handed to the sender and its list is
    // read straight afterwards.
    helpers->Init();
    try {
        if (!kvNetworkSender::Instance()->SendGetHelperList(info.accountId, hero.charId, hero.level,
                                                            helpers)) {
            say("helper list refused");
            return;
        }
    } catch (kvException e) {
        // A refused request returns false while a failed one throws, so the two are logged apart.
        // Both leave before the list is read.
        say("helper list failed (error " + std::to_string(static_cast<int>(e)) + ")");
        return;
    }
    for (int i = 0; i < helpers->getHelperCount(); ++i)
        if (helpers->getHelperAt(i)->uniqueId == "3001")
            helpers->setHelper(helpers->getHelperAt(i), true);
    // The choice is read back from the manager, so the log shows what it holds and not what the
    // loop meant to set.
    const GAME_USER_INFO* chosen = helpers->getHelper();
    say(chosen ? "helper chosen: " + chosen->nickName + " (" + chosen->uniqueId + "), rank " +
                     std::to_string(chosen->rank) + ", card " + std::to_string(chosen->cardIndex) +
                     " at level " + std::to_string(chosen->cardLevel)
               : std::string("no helper in the list"));
}

bool ResultRoad::play() {
    HostTouch finger(input_);
    // The scene can exist before its layer runs, so both are awaited before any text is read.
    if (!HostInput::framesUntil([] { return screen() && screen()->isRunning(); }, 1.0)) {
        say("the result screen did not open");
        return false;
    }
    kvResultLayer* layer = screen();
    auto member = [layer](const char* name) { return layer->getMember(name); };
    say("result screen: \"" + text(member("TXT_AREA_NAME_SBR")) + "\" \"" +
        text(member("TXT_SAREA_NAME_SBR")) + "\", gold " + text(member("TXT_GETGOLD_SBR")) + ", experience " +
        text(member("TXT_GETEXP_SBR")) + ", rank " + text(member("TXT_CHA_RANK_SBR")) + ", next rank in " +
        text(member("TXT_REMAIN_EXP_SBR")));
    // The first-clear popup is dealt with before the level-up popup. The wait is entered only when
    // the result announces the popup, so an ordinary result loses no time here.
    if (layer->getResult().firstClear == 1) {
        if (!HostInput::framesUntil([layer] { return layer->getFirstClearPopup() != nullptr; }, 1.0)) {
            say("no first-clear popup");
            return false;
        }
        kvFirstClearLayer* first = layer->getFirstClearPopup();
        HostInput::frames(0.5); // "FIRSTCLEAR"
        say("first-clear popup: \"" + text(first->getRewardLabel()) + "\"");
        say("tap first-clear OK");
        if (!finger.tap(first->getOkButton(), "the first-clear OK"))
            return false;
    }
    kvLevelUpLayer* popup = nullptr;
    if (layer->getResult().rankUp != 0) {
        // Up to 5 s are allowed here, against 1 s for the first-clear popup.
        if (!HostInput::framesUntil([layer] { return layer->getLevelUpPopup() != nullptr; }, 5.0)) {
            say("no level-up popup");
            return false;
        }
        popup = layer->getLevelUpPopup();
        HostInput::frames(0.5); // "ANI_RANKUP_START"
        say("level-up popup: \"" + text(popup->getRewardUpLabel()) + "\" \"" +
            text(popup->getRewardRecentLabel()) + "\" \"" + text(popup->getStaminaLabel()) + "\", rank " +
            text(member("TXT_CHA_RANK_SBR")));
        say("tap level-up OK");
        if (!finger.tap(popup->getOkButton(), "the level-up OK"))
            return false;
    }
    eng::Node* ok = member("BTN_OK_SBR");
    // The button is awaited by its effective visibility, ancestors included, because the node
    // itself exists before it is shown. The long limit leaves room for the screen's animations.
    if (!HostInput::framesUntil([ok] { return shown(ok); }, 20.0)) {
        say("the OK button did not come");
        return false;
    }
    eng::ProgressBar* bar = layer->getGauge() ? layer->getGauge()->getBar() : nullptr;
    char gauge[32];
    // Rounds to a whole percent, so 42.4 prints as "42%". A missing gauge or bar prints as "0%".
    std::snprintf(gauge, sizeof gauge, "%.0f%%", bar ? static_cast<double>(bar->getPercentage()) : 0.0);
    eng::Node* noRune = member("LAB_NORUNE_SBR");
    say(std::string("gauge at ") + gauge + ", next rank in " + text(member("TXT_REMAIN_EXP_SBR")) +
        ", runes " + std::to_string(layer->getRuneIcons().size()) +
        (shown(noRune) ? " (\"" + text(noRune) + "\")" : "") + ", OK shown" +
        (enabled(ok) ? "" : " but disabled"));
    say("tap OK");
    if (!finger.tap(ok, "BTN_OK_SBR"))
        return false;
    eng::Node* panel = member("GROUP_HELPER");
    // The panel's node is part of the layer from the start, so its visibility and not its presence
    // tells that OK led to it.
    if (!HostInput::framesUntil([panel] { return shown(panel); }, 2.0)) {
        say("no helper panel");
        return false;
    }
    HostInput::frames(0.4); // the panel's timeline
    eng::Node* yes = member("BTN_ADDFRIEND_YES_SBR");
    say("helper panel: \"" + text(member("LAB_HELPER_TITLE_SBR")) + "\", " +
        text(member("TXT_HELPER_NICKNAME")) + ", " + text(member("TXT_HELPER_RANK")) + ", " +
        text(member("TXT_CICON_LEVEL_SBR")) + ", " + text(member("TXT_HELPER_LASTTIME")) + ", " +
        text(member("TXT_HELPER_RSHIP")) + ", friend points +" + text(member("TXT_GET_FPOINT_SBR")) +
        ", held " + text(member("TXT_RECENT_FPOINT_SBR")) + (shown(yes) ? ", friend request offered" : ""));
    // A friend request is offered only when its yes button is shown. Without the offer the panel
    // is closed by its own OK button.
    if (!shown(yes)) {
        say("tap OK");
        if (!finger.tap(member("BTN_FPOINT_OK_SBR"), "BTN_FPOINT_OK_SBR"))
            return false;
    } else {
        say("tap yes");
        if (!finger.tap(yes, "BTN_ADDFRIEND_YES_SBR"))
            return false;
        // The request goes out 0.1 s after the tap; the refresh follows it 0.1 s later.
        const auto sent = [] {
            return kvNetworkSender::Instance()->getBody().find("&ReceiverID=") != std::string::npos;
        };
        // Polled frame by frame, since the refresh that follows sends a request of its own and may
        // replace the body. A request that never appears is logged below but does not fail the
        // road.
        const bool requested = HostInput::framesUntil(sent, 0.5);
        const std::string body = kvNetworkSender::Instance()->getBody();
        // The sender's own id stays out of the trace.
        say(requested ? "friend request: " + body.substr(body.find("ReceiverID="))
                      : std::string("no friend request sent"));
    }
    // Leaving the result scene is the sign of success, whichever scene comes next. The layer and
    // the nodes taken from it belong to the scene being left, so nothing after this wait uses
    // them.
    if (!HostInput::framesUntil(
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() != SCENE_RESULT; }, 3.0)) {
        say("the result screen stayed");
        return false;
    }
    HostInput::frames(0.3);
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()) + ", helper " +
        (kvUserHelperMgr::Instance()->getHelper() ? "still chosen" : "none"));
    return true;
}
