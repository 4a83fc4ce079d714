/*
 * Plays the way from the menu bar to the start of one stage by tapping the game's own buttons and
 * logging what the screens show. Control passes from the map to the stage list, the reward popup,
 * the stamina refill, the helper list and the deck panel, each tap relying on the screen the last
 * one opened. The area layer and the stage row found early are used again later, so both have to
 * outlive the popups in between. A tap that finds no target ends the road, while most displayed
 * values are logged without being checked.
 */
#include "QuestMapRoad.h"

#include "HostInput.h"
#include "HostTouch.h"
#include "StoryFiles.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvLargeAreaBtnLayer.h"
#include "world/kvLargeAreaLayer.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSareaRewardLayer.h"
#include "world/kvSmallAreaBtn.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/node/MenuItemSprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kStage = QuestMapRoad::kStage;

void say(const std::string& text) {
    eng::Log::emit("quest", text);
}

// A missing label reads as an empty text, so a log line can be built from optional labels without
// testing each one.
std::string text(const eng::TextLabel* label) {
    return label ? label->getString() : "";
}

// The six icon texts are joined with " | ", and an empty slot still keeps its place between the
// bars. Deck indexes count from 0, so index 0 is logged as deck 1.
void sayPanel(kvMoveAreaLayer* layer) {
    std::string levels;
    for (int slot = 0; slot < 6; ++slot)
        levels += (slot ? " | " : "") + text(layer->getLevelText(slot));
    say("deck panel: " + text(layer->getText("TXT_AREANAME_GDI")) + " / " +
        text(layer->getText("TXT_SAREANAME_GDI")) + ", deck " +
        std::to_string(kvCharStatus::Instance()->getCurrentDeckIndex() + 1) + ", icons " + levels);
    say("  leader skill \"" + text(layer->getText("TXT_LEADERSKILL_GDI")) + "\", helper skill \"" +
        text(layer->getText("TXT_HLEADERSKILL_GDI")) + "\"");
}

bool fileState(const std::string& path) {
    return GameFiles::isFileExist(path);
}

// Gives "(none)" both when no popup is open and when the open one has no title label.
std::string popupTitle() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getTitleLabel() ? popup->getTitleLabel()->getString() : "(none)";
}

// A tap on the open popup's yes or OK button.
bool confirmPopup(HostTouch& finger) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && finger.tap(popup->getYesButton(), "the popup's OK");
}

// Logs the map as it stands and changes nothing. The current area is recognised by its z-order of
// 2, and a button without a select item is logged as area 0.
void sayMap() {
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    if (!map)
        return;
    for (kvLargeAreaBtnLayer* button : map->buttons())
        say("  area " + std::to_string(button->getSelectButton() ? button->getSelectButton()->getTag() : 0) +
            ": number \"" + text(button->getNumberLabel()) + "\"" +
            (button->getZOrder() == 2 ? ", the current area" : ""));
    say("  " + std::to_string(map->arrows().size()) + " arrows, " + std::to_string(map->badges().size()) +
        " event badges");
}

// Logs each row of the stage list and returns the one whose tag is the wanted stage. The result is
// null when there is no list or no such row, and the caller has to test it. Nodes of another type
// in the list are passed over.
kvSmallAreaBtn* sayStages(kvMoveAreaLayer* layer, int wanted) {
    kvSmallAreaBtn* found = nullptr;
    if (!layer->getStageList())
        return nullptr;
    for (eng::Node* node : layer->getStageList()->getRows()) {
        auto* row = dynamic_cast<kvSmallAreaBtn*>(node);
        if (!row)
            continue;
        say("  stage " + std::to_string(row->getTag()) + " \"" + text(row->getNameLabel()) + "\", " +
            text(row->getBattlesLabel()) + " battles, stamina " + text(row->getStaminaLabel()) +
            (row->isNew() ? ", new" : "") + (row->isCleared() ? ", cleared" : ""));
        if (row->getTag() == wanted)
            found = row;
    }
    return found;
}

// Only slots with a visible button are logged, so a partly filled page gives a shorter line. The
// separator depends on whether something was written before, not on the slot number, so a hidden
// first slot leaves no leading comma.
void sayRewardPage(kvSareaRewardLayer* reward) {
    std::string rates;
    for (int slot = 0; slot < kvSareaRewardLayer::kSlots; ++slot) {
        eng::StrokeLabel* rate = reward->getSlotRate(slot);
        if (reward->getSlotButton(slot) && reward->getSlotButton(slot)->isVisible())
            rates += (rates.empty() ? "" : ", ") + std::string("card ") +
                     std::to_string(reward->getSlotCard(slot)) + " " + (rate ? rate->getString() : "");
    }
    say("  page " + text(reward->getText("TXT_RECENTNUM_PSR")) + " of " +
        text(reward->getText("TXT_MAXNUM_PSR")) + ": " + rates);
}

} // namespace

bool QuestMapRoad::play() {
    HostTouch finger(input_);
    say("tap the menu bar's quest button");
    if (!finger.tap("BTN_QUEST_GCB") ||
        !HostTouch::waitFor(
            "the quest map", [] { return kvMoveAreaLayer::getLiveLayer() != nullptr; }, 2))
        return false;
    // Half a second of frames lets the map settle after its layer appears, before its areas are
    // read and tapped.
    HostInput::frames(0.5);
    kvMoveAreaLayer* layer = kvMoveAreaLayer::getLiveLayer();
    say("quest map open");
    sayMap();
    kvUserStatus* user = kvUserStatus::Instance();
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    if (!map || map->buttons().empty()) {
        say("the map shows no area");
        return false;
    }
    // The first area of the map.
    if (!finger.tap(map->buttons().front()->getSelectButton(), "the first area"))
        return false;
    HostInput::frames(0.5);
    // The row is kept for the whole road: its reward button is tapped first, then the row itself
    // twice.
    kvSmallAreaBtn* row = sayStages(layer, kStage);
    if (!row) {
        say("stage " + std::to_string(kStage) + " is not listed");
        return false;
    }
    const std::string stageName = "stage " + std::to_string(kStage);

    // The stage's reward button on its row, while the list shows.
    if (!finger.tap(HostTouch::findWired(row, eng_menu_selector(kvSmallAreaBtn::pressedRewardInfoBtn)),
                    stageName + "'s reward button"))
        return false;
    // The cast accepts the reward popup alone, so another popup in its place ends the road just as
    // having none does.
    auto* reward = dynamic_cast<kvSareaRewardLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    if (!reward) {
        say("the stage reward popup did not open");
        return false;
    }
    say("stage rewards: \"" + text(reward->getText("TXT_SAREA_NAME_PSR")) + "\", gold " +
        text(reward->getText("TXT_GOLD_PSR")) + ", exp " + text(reward->getText("TXT_EXP_PSR")) +
        ", stamina " + text(reward->getText("TXT_STAMINA_PSR")));
    // The page is logged before and after the right arrow, so the trace shows whether the page
    // number and the cards changed.
    sayRewardPage(reward);
    if (!finger.tap("BTN_RIGHTARROW_PSR", reward))
        return false;
    sayRewardPage(reward);
    if (!finger.tap(HostTouch::findWired(reward, eng_menu_selector(kvSareaRewardLayer::pressedClose)),
                    "the reward popup's close button"))
        return false;
    HostInput::frames(0.2);

    // The road runs the stage with too little stamina first, so the refill shows.
    user->SetStamina(3);
    say("stamina set to 3 to show the refill");
    // With stamina at 3 this tap is expected to raise the refill popup instead of going on to the
    // helpers. Two popups are confirmed in turn, and if either is absent confirmPopup returns
    // false and the road ends.
    if (!finger.tap(row->getMenuItem(), stageName))
        return false;
    say("popup: " + popupTitle());
    if (!confirmPopup(finger))
        return false;
    HostInput::frames(0.5);
    say("popup: " + popupTitle());
    if (!confirmPopup(finger))
        return false;
    HostInput::frames(0.2);

    // The refill does not carry on to the stage by itself here, so the row is tapped a second time
    // to reach the helper list.
    if (!finger.tap(row->getMenuItem(), stageName))
        return false;
    HostInput::frames(0.5);
    // The helper model fetches its list again only when the one it holds is old or used up.
    if (kvNetworkSender::Instance()->getPath() == "/friend/helperlist.php") {
        const std::string& body = kvNetworkSender::Instance()->getBody();
        // When the field is absent, find returns npos and min reduces it to the body's size, so
        // substr yields an empty text instead of throwing. Otherwise the log starts at
        // "CharacterLevel" and leaves out what comes before it.
        say("helper list request: " + body.substr(std::min(body.size(), body.find("CharacterLevel"))));
    } else {
        say("helper list kept from its last refresh");
    }
    say("chosen stage " + std::to_string(user->selectSArea));
    // The first stranger the list offers (the battle before may have used one today).
    kvFriendSelectBtn* stranger = nullptr;
    // The first row with helper state 4 is taken, as the test on stranger blocks later matches.
    // Rows without a record are skipped, and a missing list leaves the pointer null for the check
    // below.
    if (kvFriendSelectLayer* list = kvFriendSelectLayer::getFriendSelectLayer())
        for (eng::Node* node : list->getRows())
            if (auto* helperRow = dynamic_cast<kvFriendSelectBtn*>(node))
                if (!stranger && helperRow->getRecord() && helperRow->getRecord()->helperState == 4)
                    stranger = helperRow;
    if (!stranger) {
        say("no stranger is offered");
        return false;
    }
    if (!finger.tap(stranger->getMenuItem(), "the first stranger"))
        return false;
    HostInput::frames(0.4);
    sayPanel(layer);
    // One step right and one step left should come back to the deck shown at first. The indexes
    // are logged for comparison and not checked here.
    if (!finger.tap("BTN_RIGHTARROW_GDI"))
        return false;
    say("next deck: deck " + std::to_string(kvCharStatus::Instance()->getCurrentDeckIndex() + 1));
    if (!finger.tap("BTN_LEFTARROW_GDI"))
        return false;
    say("previous deck: deck " + std::to_string(kvCharStatus::Instance()->getCurrentDeckIndex() + 1));

    // Stamina and the last request body are taken before the start button is tapped, since both
    // are compared with their values afterwards.
    const int stamina = user->getStamina();
    const std::string before = kvNetworkSender::Instance()->getBody();
    // The story before the stage comes from the content server, answered frame by frame; the story
    // road goes on from the story update scene.
    eng::HttpClient::getInstance()->setTransport(StoryFiles::settledTransport());
    if (!finger.tap("BTN_BATTLE_START_GHI"))
        return false;
    HostInput::frames(0.5);
    const std::string body = kvNetworkSender::Instance()->getBody();
    // The sender keeps the last body, so an unchanged one means that no new request went out. This
    // is the check that decides whether the stage started.
    if (body == before) {
        say("the stage request was not sent");
        return false;
    }
    // The ids of the account stay out of the trace.
    const std::size_t from = body.find("SArea=");
    say("stage request: " + (from == std::string::npos ? body : body.substr(from)));
    say("stamina " + std::to_string(stamina) + " -> " + std::to_string(user->getStamina()));
    eng::Settings* settings = eng::Settings::getInstance();
    // These values report the resume data in the trace only: a missing stage file or an absent
    // helper file does not make the road fail.
    say("SaveBattleStage " + std::to_string(settings->getIntegerForKey("SaveBattleStage", 0)) +
        ", stage file " + (fileState(sAreaInfoFilePath(kStage)) ? "written" : "missing") + ", helper file " +
        (fileState(helperInfoFilePath()) ? "written" : "absent"));
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
    return true;
}
