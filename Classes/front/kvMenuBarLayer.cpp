/*
 * Extends the shared menu bar with captions, a summon count and an event badge. onNodeLoaded fills
 * everything once and starts a repeating refresh, in which onSchedule compares Voz and friend
 * points with the last seen values and recounts the summons only on a change. The button handlers
 * test the disabled flag, run the shared start step and change the scene; the summon button first
 * asks the server for the current events.
 */
#include "front/kvMenuBarLayer.h"

#include "data/ConfigNumber.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSceneChangeMgr.h"
#include "platform/kvJavaBridge.h"
#include "world/kvEventMgr.h"

#include "eng/storage/Settings.h"

bool kvMenuBarLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    struct Caption {
        const char* member;
        const char* key;
    };
    static const Caption captions[] = {
        {"LAB_CHA_EXP_GCT", "LAB_EXP_EN"},
        {"LAB_STAMINA_GCT", "LAB_STAMINA_PSR"},
        {"LAB_NAME_FELDIN", "LAB_NAME_FELDIN"},
        {"LAB_NAME_CARDIA", "LAB_NAME_CARDIA"},
    };
    for (const Caption& c : captions)
        if (LayoutBinding::sameName(name, c.member)) {
            // The caption is written once and its node is not kept, as no later refresh touches
            // it.
            setText(node, kvSqlite3Mgr::sharedInstance()->getUILabelTable(c.key));
            return true;
        }
    if (LayoutBinding::sameName(name, "GROUP_SUMCOUNT")) {
        summonGroup_ = node;
        return true;
    }
    if (LayoutBinding::sameName(name, "TXT_SUMCOUNT_GCT")) {
        summonText_ = node;
        return true;
    }
    if (LayoutBinding::sameName(name, "GROUP_EVENT")) {
        eventBadge_ = node;
        return true;
    }
    // The base gets only the names not claimed above, so a name added here hides the base's
    // binding of the same name.
    return kvMenuBarBase::onAssignMember(target, name, node);
}

int kvMenuBarLayer::summonCount(int voz, int friendPoint, int vozCost, int pointCost) {
    // Each currency pays for whole summons on its own, and leftovers are not combined. With 12 Voz
    // at 5 each and 450 points at 200 each the result is 2 + 2 = 4. A cost of 0 or below counts as
    // no summons and avoids the division.
    const int premium = vozCost > 0 ? voz / vozCost : 0;
    const int friendSummons = pointCost > 0 ? friendPoint / pointCost : 0;
    return premium + friendSummons;
}

std::string kvMenuBarLayer::summonCountText(int n) {
    // 99 is still printed as a number; 100 becomes "99+".
    return n > 99 ? "99+" : std::to_string(n);
}

void kvMenuBarLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    buildCommon();
    updateSummonCount();
    // Reset first, so the badge stays hidden if the call below leaves the flag as it is.
    eventMark_ = false;
    kvEventMgr::Instance()->getSummonEvent(eventMark_);
    if (eventBadge_)
        eventBadge_->setVisible(eventMark_);
    schedule(eng_schedule_selector(kvMenuBarLayer::onSchedule), kRefreshSeconds);
}

void kvMenuBarLayer::updateSummonCount() {
    ++summonCountUpdates_;
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    const int n = summonCount(info.voz, info.friendPoint, ConfigNumber::readInt("PSUMMON_NEEDRUA"),
                              ConfigNumber::readInt("FSUMMON_NEEDPOINT"));
    // The group is hidden at 0, though its text is still written.
    if (summonGroup_)
        summonGroup_->setVisible(n > 0);
    setText(summonText_, summonCountText(n));
}

void kvMenuBarLayer::onSchedule(float) {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // shownVoz_ starts at -1, so the first tick draws any balance of 0 or more. The summon count
    // depends on both currencies, hence the recount here and in the friend point test below.
    if (info.voz != shownVoz_) {
        updateVoz();
        updateSummonCount();
        shownVoz_ = info.voz;
    }
    if (info.friendPoint != seenFriendPoint_) {
        updateSummonCount();
        seenFriendPoint_ = info.friendPoint;
    }
    // Called on every tick because the stamina countdown runs with time, even when neither
    // currency has changed.
    updateStemina();
    updateGold();
}

void kvMenuBarLayer::pressedCardButton(eng::Ref*) {
    if (disabled_)
        return;
    startSceneChange();
    changeScene(SCENE_TEAM_MENU);
}

void kvMenuBarLayer::pressedShopButton(eng::Ref*) {
    if (disabled_)
        return;
    startSceneChange();
    changeScene(SCENE_ITEM_SHOP);
}

void kvMenuBarLayer::pressedQuestButton(eng::Ref*) {
    if (disabled_)
        return;
    startSceneChange();
    goToQuest();
}

bool kvMenuBarLayer::readSummonEvents(const Json::Value& data) {
    // The object test must come first: in JsonCpp, looking up a name in a string or number is an
    // error. Other data simply gives false.
    return data.isObject() && kvUserStatus::Instance()->processSummonEvent(data["SummonEvent"]);
}

void kvMenuBarLayer::pressedSummonButton(eng::Ref*) {
    if (disabled_)
        return;
    startSceneChange();
    showProgress(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CONNECT_SERVER").c_str());
    // Without a stored id the request goes out with "0".
    const std::string id = eng::Settings::getInstance()->getStringForKey("UniqueID", "0");
    // A refused or failed refresh keeps the events of the last login.
    try {
        // The response is read only after a send that returned true. The result of reading it is
        // not used, because the scene change follows either way.
        if (kvNetworkSender::Instance()->SendSummonEvent(id))
            readSummonEvents(kvNetworkMgr::Instance()->getResponseData());
    } catch (kvException) {
    }
    // Placed after the catch, so the progress display also goes away when a kvException was
    // thrown, and the summon screen still opens.
    hideProgress();
    changeScene(SCENE_SUMMON_MAIN);
}
