/*
 * Runs the quest screen from the map tabs through the stage list, helper choice and deck panel to
 * the battle start. A tab press refreshes the event schedule where needed and has the map layer
 * rebuild its buttons; an area press comes back through the static pressedLargeAreaBtn and opens
 * the stage list. Named animations move between the panels, and their end releases the lock on
 * area presses. Network work blocks, so several buttons show the progress box first and do the
 * work in a scheduled step. The battle start checks login and storage, fetches the stage and
 * changes to the story update scene.
 */
#include "world/kvMoveAreaLayer.h"

#include "cards/kvCardDetailLayer.h"
#include "data/BAREA_INFO.h"
#include "data/CHAR_INFO.h"
#include "data/SAREA_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticBAreaDB.h"
#include "data/kvStaticCardDB.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSortDropMenuLayer.h"
#include "framework/kvSoundMgr.h"
#include "framework/kvUpdateScene.h"
#include "platform/kvJavaBridge.h"
#include "social/SortUser.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvLargeAreaLayer.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/ui/ScrollView.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The gap between showing the progress box and starting the blocking work gives the screen time to
// draw the box.
constexpr float kStepDelay = 0.1f;
constexpr float kSceneFade = 0.2f;
// The battle start needs more than this many free bytes (11 MiB less one).
constexpr std::uint64_t kMinFreeStorage = 11534335;
// Also the number of card icons on the deck panel: slots 0 to 4 are the player's own cards and
// slot 5 is the helper's.
constexpr int kDecks = 6;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using OptionalNode::setLabel;
using OptionalNode::setShown;

// Slots 1 and 5 are named as images, the three between as sprites.
std::string iconMember(int slot) {
    // Slot 0 gives "IMG_CICON1_IMAGE_GHI" and slot 1 "SPR_CICON2_IMAGE_GHI". Slot 5, the helper's,
    // counts as an image too.
    const char* kind = (slot == 0 || slot >= 4) ? "IMG" : "SPR";
    return std::string(kind) + "_CICON" + std::to_string(slot + 1) + "_IMAGE_GHI";
}

// At the card's highest level a word replaces the number.
std::string levelText(int level, int maxLevel) {
    return label("LAB_LEVEL_E") + (level == maxLevel ? label("LAB_MAX_LEVEL") : std::to_string(level));
}

// The owned card of a deck slot; null for an empty slot or a handle naming no owned card.
kvUserCardData* deckCard(int slot) {
    const int handle = kvCharStatus::Instance()->GetDeckCard(slot, -1);
    if (handle == 0)
        return nullptr;
    return kvUserCardMgr::Instance()->getCard(handle);
}

} // namespace

// Static, so the tab last used outlives this layer and setTabToLastestTab can show it again on the
// next visit: 0 scenario, 1 special, 2 technical.
int kvMoveAreaLayer::mLastAreaType = 0;
// Lets the static press handler find the screen it belongs to; set when the layout has loaded and
// cleared by the destructor.
kvMoveAreaLayer* kvMoveAreaLayer::s_live = nullptr;
// True from the opening of an area until a closing animation has ended. In between, presses on
// area buttons are ignored.
bool kvMoveAreaLayer::s_areaSelected = false;

// Codes 1, 3 and 5 stand for tabs 0, 1 and 2. Another code keeps the tab as it is, and the code
// comes back unchanged in either case.
int kvMoveAreaLayer::SetTabMoveAreaByTabNum(int code) {
    switch (code) {
    case 1:
        mLastAreaType = 0;
        break;
    case 3:
        mLastAreaType = 1;
        break;
    case 5:
        mLastAreaType = 2;
        break;
    default:
        break;
    }
    return code;
}

// Goes from the stage to its area and takes that area's attr1 as the tab code. Stage 0 or an
// unknown stage leaves the remembered tab alone.
void kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(int stageIdx) {
    if (stageIdx == 0)
        return;
    SAREA_INFO stage;
    if (!kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, stageIdx))
        return;
    BAREA_INFO area;
    kvStaticBAreaDB::Instance()->GetAreaData(area, stage.area);
    SetTabMoveAreaByTabNum(area.attr1);
}

kvMoveAreaLayer::kvMoveAreaLayer() : kvReloginMgr(this, nullptr) {}

kvMoveAreaLayer::~kvMoveAreaLayer() {
    // A newer screen may have registered itself already, and its pointer must stay.
    if (s_live == this)
        s_live = nullptr;
}

bool kvMoveAreaLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // One loop binds both the deck buttons and the card icons, since there are six of each; the
    // names in the layout count from 1 and the arrays from 0.
    for (int i = 0; i < kDecks; ++i) {
        const std::string n = std::to_string(i + 1);
        const auto at = static_cast<std::size_t>(i);
        if (LayoutBinding::bind(name, "BTN_DECK" + n + "_GDI", node, deckButtons_[at]) ||
            LayoutBinding::bind(name, iconMember(i), node, icons_[at]) ||
            LayoutBinding::bind(name, "SPR_CICON" + n + "_TYPE_GHI", node, marks_[at]) ||
            LayoutBinding::bind(name, "TXT_CICON" + n + "_LEVEL_GHI", node, levels_[at]))
            return true;
    }
    // The order must match the tab numbers, because the position here becomes the index into
    // tabButtons_ and tabMenus_.
    static const char* const kTabs[] = {"NORMAL", "SPECIAL", "TECH"};
    for (std::size_t t = 0; t < 3; ++t)
        if (LayoutBinding::bind(name, std::string("BTN_") + kTabs[t] + "_CATE_GQM", node, tabButtons_[t]) ||
            LayoutBinding::bind(name, std::string("MENU_") + kTabs[t] + "_CATE_GQM", node, tabMenus_[t]))
            return true;
    // Fixed captions need no member: the node is bound to this local, gets its text at once and is
    // then forgotten.
    eng::TextLabel* fixed = nullptr;
    if (LayoutBinding::bind(name, "LAB_HELPER_GHL", node, fixed)) {
        setLabel(fixed, label("LAB_HELPER_SELECT"));
        return true;
    }
    if (LayoutBinding::bind(name, "LAB_DECK_INFO_GDI", node, fixed)) {
        setLabel(fixed, label("LAB_FINAL_DECK"));
        return true;
    }
    if (LayoutBinding::bind(name, "LAB_LEADERSKILL_GDI", node, fixed)) {
        setLabel(fixed, label("LAB_LEADERSKILL_GLS"));
        return true;
    }
    if (LayoutBinding::bind(name, "LAB_HLEADERSKILL_GDI", node, fixed)) {
        setLabel(fixed, label("LAB_HELPER_LEADERSKILL"));
        return true;
    }
    // The two deck arrows are bound just to claim their names; their presses arrive through
    // onResolveMenuItemSelector.
    eng::MenuItem* arrow = nullptr;
    return LayoutBinding::bind(name, "fogSprite", node, fog_) ||
           LayoutBinding::bind(name, "GROUP_SPECIAL", node, specialLock_) ||
           LayoutBinding::bind(name, "GROUP_TECH_BTN", node, techGroup_) ||
           LayoutBinding::bind(name, "TXT_AREANAME_GSL", node, openAreaName_) ||
           LayoutBinding::bind(name, "TABLIST_SAREA_GSL", node, stageList_) ||
           LayoutBinding::bind(name, "BTN_LEFTARROW_GDI", node, arrow) ||
           LayoutBinding::bind(name, "BTN_RIGHTARROW_GDI", node, arrow) ||
           LayoutBinding::bind(name, "BTN_BATTLE_START_GHI", node, startButton_) ||
           LayoutBinding::bind(name, "TXT_SAREANAME_GDI", node, stageName_) ||
           LayoutBinding::bind(name, "TXT_AREANAME_GDI", node, areaName_) ||
           LayoutBinding::bind(name, "TXT_LEADERSKILL_GDI", node, leaderSkill_) ||
           LayoutBinding::bind(name, "TXT_LEADERSKILL_DESC_GDI", node, leaderSkillDesc_) ||
           LayoutBinding::bind(name, "TXT_HLEADERSKILL_GDI", node, helperSkill_) ||
           LayoutBinding::bind(name, "TXT_HLEADERSKILL_DESC_GDI", node, helperSkillDesc_) ||
           LayoutBinding::bind(name, "TXT_HLEADERSKILL_NO_GDI", node, helperSkillNo_) ||
           LayoutBinding::bind(name, "TXT_SORT_INFO_SQH", node, sortInfo_) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

// Maps the selector names of the layout to methods. Names that are not in the table give null. All
// six deck buttons share one handler, which tells them apart by the sender, while each card icon
// has a handler of its own.
eng::SEL_MenuHandler kvMoveAreaLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    struct Entry {
        const char* name;
        eng::SEL_MenuHandler handler;
    };
    static const Entry entries[] = {
        {"SAREA_BACK_GSI", eng_menu_selector(kvMoveAreaLayer::pressedCloseSAreaBtn)},
        {"SAREA_BACK1_GSI", eng_menu_selector(kvMoveAreaLayer::pressedCloseSAreaBtn)},
        {"SAREA_BACK2_GSI", eng_menu_selector(kvMoveAreaLayer::pressedCloseSAreaBtn)},
        {"SAREA_BACK3_GSI", eng_menu_selector(kvMoveAreaLayer::pressedCloseSAreaBtn)},
        {"NORMAL_CATE", eng_menu_selector(kvMoveAreaLayer::pressedScenarioBtn)},
        {"SPECIAL_CATE", eng_menu_selector(kvMoveAreaLayer::pressedSpecialBtn)},
        {"TECH_CATE", eng_menu_selector(kvMoveAreaLayer::pressedTechnicalBtn)},
        {"HELPER_BACK_GHI", eng_menu_selector(kvMoveAreaLayer::pressedCloseHelperBtn)},
        {"DECK_INFO_BACK_GDI", eng_menu_selector(kvMoveAreaLayer::pressedCloseFinalBtn)},
        {"BATTLE_START_GHI", eng_menu_selector(kvMoveAreaLayer::pressedStartBtn)},
        {"DECK1_GDI", eng_menu_selector(kvMoveAreaLayer::pressedDeckBtn)},
        {"DECK2_GDI", eng_menu_selector(kvMoveAreaLayer::pressedDeckBtn)},
        {"DECK3_GDI", eng_menu_selector(kvMoveAreaLayer::pressedDeckBtn)},
        {"DECK4_GDI", eng_menu_selector(kvMoveAreaLayer::pressedDeckBtn)},
        {"DECK5_GDI", eng_menu_selector(kvMoveAreaLayer::pressedDeckBtn)},
        {"DECK6_GDI", eng_menu_selector(kvMoveAreaLayer::pressedDeckBtn)},
        {"SORT_LEFT_SQH", eng_menu_selector(kvMoveAreaLayer::pressedPrevSortBtn)},
        {"SORT_RIGHT_SQH", eng_menu_selector(kvMoveAreaLayer::pressedNextSortBtn)},
        {"SORT_DROP_GHI", eng_menu_selector(kvMoveAreaLayer::pressedSortDropMenuBtn)},
        {"CICON1_SELECT_GHI", eng_menu_selector(kvMoveAreaLayer::pressedIcon1Btn)},
        {"CICON2_SELECT_GHI", eng_menu_selector(kvMoveAreaLayer::pressedIcon2Btn)},
        {"CICON3_SELECT_GHI", eng_menu_selector(kvMoveAreaLayer::pressedIcon3Btn)},
        {"CICON4_SELECT_GHI", eng_menu_selector(kvMoveAreaLayer::pressedIcon4Btn)},
        {"CICON5_SELECT_GHI", eng_menu_selector(kvMoveAreaLayer::pressedIcon5Btn)},
        {"CICON6_SELECT_GHI", eng_menu_selector(kvMoveAreaLayer::pressedIcon6Btn)},
        {"LEFTARROW_GDI", eng_menu_selector(kvMoveAreaLayer::pressedPrevDeckBtn)},
        {"RIGHTARROW_GDI", eng_menu_selector(kvMoveAreaLayer::pressedNextDeckBtn)},
    };
    for (const Entry& e : entries)
        if (std::string(name) == e.name)
            return e.handler;
    return nullptr;
}

void kvMoveAreaLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    if (fog_) {
        fog_->setAnchorPoint(eng::Point(0.5f, 0.5f));
        fog_->setPosition(eng::Point(320, 577));
    }
    // The flag is static, so a screen that was left with an area open would otherwise block the
    // area buttons of this one.
    s_areaSelected = false;
    s_live = this;
    // A disabled tab button marks the tab on show; the screen starts as if on the scenario tab
    // until a tab method sets the buttons again.
    if (tabButtons_[0])
        tabButtons_[0]->setEnabled(false);
    if (tabButtons_[2])
        tabButtons_[2]->setEnabled(true);
    // The tabs answer before anything else on the screen.
    for (eng::Node* menu : tabMenus_)
        if (auto* layer = dynamic_cast<eng::Layer*>(menu))
            layer->setTouchPriority(std::numeric_limits<int>::min());
    updateFriendSortType();
    // The deck icons need the owned cards. When these are not loaded yet, the icons are filled by
    // network_updateCardInfo after the answer has come.
    if (!kvUserCardMgr::Instance()->isLoaded())
        TryToUpdateCardInfo();
    else
        refreshFinalDeckIcon();
}

void kvMoveAreaLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    if (!name)
        return;
    const std::string n = name;
    // Closing the stage list or the helper list gives the map back: area presses count again and
    // the map scrolls. Doing this at the end of the animation keeps presses out while the panel
    // still moves.
    if (n == "SAREA_CLOSE" || n == "HELPER_CLOSE") {
        s_areaSelected = false;
        if (scrollView_)
            scrollView_->setTouchEnabled(true);
    } else if (n == "SAREA_OPEN") {
        // The list has reached its final place by now, so its touch area and scroll bar can be
        // worked out from there.
        if (stageList_) {
            stageList_->updateAcceptableTouchArea();
            stageList_->refreshScrollBar();
        }
    } else if (n == "HELPER_OPEN") {
        if (kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer()) {
            helpers->updateAcceptableTouchArea();
            helpers->refreshScrollBar();
        }
    }
}

void kvMoveAreaLayer::setScrollView(eng::ScrollView* view) {
    scrollView_ = view;
    if (!scrollView_)
        return;
    // The view may come from another parent. It is taken off without cleanup because it goes on
    // living here, and a z of -1 puts it behind the panels.
    if (scrollView_->getParent() != this) {
        scrollView_->removeFromParentAndCleanup(false);
        addChild(scrollView_, -1);
    }
    scrollView_->setTouchEnabled(true);
}

void kvMoveAreaLayer::setScrollBars() {
    if (stageList_)
        stageList_->addScrollBar();
    if (kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer())
        helpers->addScrollBar();
}

// Moves the map to where the tab should start. The technical tab keeps the present offset, the
// special tab has a fixed one, and the scenario tab uses the map point stored with the hero's
// current area.
void kvMoveAreaLayer::setStartingPoing(int tab) {
    if (!scrollView_ || tab == LARGE_AREA_TECHNICAL)
        return;
    eng::Point at(-524, -650);
    if (tab == LARGE_AREA_SCENARIO) {
        SCENARIO_AREA_INFO progress;
        kvCharStatus::Instance()->getScenarioAreaInfo(progress);
        BAREA_INFO area;
        kvStaticBAreaDB* db = kvStaticBAreaDB::Instance();
        db->GetAreaData(area, db->GetAreaIdxByOrder(LARGE_AREA_SCENARIO, progress.mapArea));
        at = eng::Point(static_cast<float>(area.mapX), static_cast<float>(area.mapY));
    }
    scrollView_->setContentOffset(at, false);
}

// Area buttons hold a plain function pointer, so this is static and finds the screen through
// s_live. The tag is the area idx that the map layer put on the button.
void kvMoveAreaLayer::pressedLargeAreaBtn(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (s_areaSelected || !button || !s_live)
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    s_live->selectLargeArea(button->getTag());
}

void kvMoveAreaLayer::selectLargeArea(int idx) {
    openArea(idx, true);
}

void kvMoveAreaLayer::selectLargeAreaWithoutAnimation(int idx) {
    openArea(idx, false);
}

void kvMoveAreaLayer::openArea(int idx, bool animated) {
    // Set before anything moves, so a second press during the opening animation finds the lock
    // closed.
    s_areaSelected = true;
    if (scrollView_)
        scrollView_->setTouchEnabled(false);
    // An idx without a row shows empty texts and moves the map to (0, 0).
    BAREA_INFO area;
    kvStaticBAreaDB::Instance()->GetAreaData(area, idx);
    setLabel(openAreaName_, area.chapterName);
    // Stored before the list reloads, so the list can work with the new area. gotoUpdatePage later
    // reads the same idx back for the story update.
    kvStaticSAreaDB::Instance()->setBAreaIdx(idx);
    if (stageList_)
        stageList_->reloadData();
    eng::Log::emit("quest", "area " + std::to_string(idx) + " \"" + area.chapterName + "\" open");
    const eng::Point at(static_cast<float>(area.mapX), static_cast<float>(area.mapY));
    if (animated) {
        runAnimation("SAREA_OPEN");
        if (scrollView_)
            scrollView_->setContentOffsetInDuration(at, 0.3f);
    } else {
        // The same animation at almost no length, so its end still arrives in
        // completedAnimationSequenceNamed and the stage list gets its touch area.
        runAnimation("SAREA_OPEN", 0.01f);
        if (scrollView_)
            scrollView_->setContentOffset(at, false);
    }
}

// Tabs.

void kvMoveAreaLayer::setTabToLastestTab() {
    // The remembered value is limited to 0, 1 or 2 before it indexes the tab buttons; anything
    // else counts as the scenario tab.
    const int tab = mLastAreaType == 1 || mLastAreaType == 2 ? mLastAreaType : 0;
    if (eng::MenuItem* button = tabButtons_[static_cast<std::size_t>(tab)])
        button->selected();
    if (mLastAreaType == 1)
        pressedSpecialBtn(tabButtons_[1]);
    else if (mLastAreaType == 2)
        pressedTechnicalBtn(tabButtons_[2]);
    else
        pressedScenarioBtn(tabButtons_[0]);
}

// The order matters: showTab brings in the schedule, and the map built afterwards reads its badges
// from it.
void kvMoveAreaLayer::pressedScenarioBtn(eng::Ref*) {
    mLastAreaType = 0;
    showTab(0);
    activeScenarioArea();
}

void kvMoveAreaLayer::pressedSpecialBtn(eng::Ref*) {
    mLastAreaType = 1;
    showTab(1);
    activeSpecialArea();
}

// Sends no request, so the badges on this tab come from the area events already held.
void kvMoveAreaLayer::pressedTechnicalBtn(eng::Ref*) {
    mLastAreaType = 2;
    activeTechnicalArea();
}

// Tab 0 reads the area events and other tabs the special openings. An answer that is no JSON
// object is refused before it is indexed by name.
bool kvMoveAreaLayer::readTabAnswer(int tab, const Json::Value& data) {
    if (!data.isObject())
        return false;
    return tab == 0 ? kvUserStatus::Instance()->processAreaEvent(data["AreaEvent"])
                    : kvUserStatus::Instance()->processSpecialAreaEvent(data["SpecialAreaEvent"]);
}

void kvMoveAreaLayer::showTab(int tab) {
    // A failed schedule request keeps the events held so far and shows nothing.
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    const std::string accountId = eng::Settings::getInstance()->getStringForKey("UniqueID", "0");
    kvNetworkSender* sender = kvNetworkSender::Instance();
    try {
        // The call blocks until the answer is there, so getResponseData right after it belongs to
        // this request.
        const bool ok = tab == 0 ? sender->SendAreaEvent(accountId) : sender->SendSpecialArea(accountId);
        if (ok)
            readTabAnswer(tab, kvNetworkMgr::Instance()->getResponseData());
    } catch (kvException) {
    }
    // Reached after a failure as well, because the catch above swallows the exception; otherwise
    // the progress box would stay.
    hideProgress();
}

// The three tab builders follow one pattern: move the map, rebuild its buttons, play the tab's
// animation, then disable the button of the tab on show and enable the others. Without a live map
// layer, the tab buttons still change.
void kvMoveAreaLayer::activeScenarioArea() {
    eng::Log::emit("quest", "tab scenario");
    setStartingPoing(LARGE_AREA_SCENARIO);
    if (kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer()) {
        map->reloadButtons(LARGE_AREA_SCENARIO);
        map->runAnimation("ANI_SCENARIO");
    }
    if (tabButtons_[0])
        tabButtons_[0]->setEnabled(false);
    updateSpecialAreaBtnVisiblity(true);
    if (tabButtons_[2])
        tabButtons_[2]->setEnabled(true);
}

void kvMoveAreaLayer::activeSpecialArea() {
    eng::Log::emit("quest", "tab special");
    setStartingPoing(LARGE_AREA_SPECIAL);
    if (kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer()) {
        map->reloadButtons(LARGE_AREA_SPECIAL);
        map->runAnimation("ANI_SPECIAL");
    }
    if (tabButtons_[0])
        tabButtons_[0]->setEnabled(true);
    // False because this is the tab on show; the other two builders pass true.
    updateSpecialAreaBtnVisiblity(false);
    if (tabButtons_[2])
        tabButtons_[2]->setEnabled(true);
}

void kvMoveAreaLayer::activeTechnicalArea() {
    eng::Log::emit("quest", "tab technical");
    setStartingPoing(LARGE_AREA_TECHNICAL);
    if (kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer()) {
        map->reloadButtons(LARGE_AREA_TECHNICAL);
        map->runAnimation("ANI_TECH");
    }
    if (tabButtons_[0])
        tabButtons_[0]->setEnabled(true);
    updateSpecialAreaBtnVisiblity(true);
    if (tabButtons_[2])
        tabButtons_[2]->setEnabled(false);
}

// The special tab opens at scenario progress 7: order 6 still shows the lock and 7 does not.
// kvEventMgr sets its alarms from the same point on. The argument can disable an open tab but
// cannot open a locked one.
void kvMoveAreaLayer::updateSpecialAreaBtnVisiblity(bool enable) {
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    const bool locked = progress.areaOrder < 7;
    setShown(specialLock_, locked);
    if (tabButtons_[1])
        tabButtons_[1]->setEnabled(!locked && enable);
}

void kvMoveAreaLayer::pressedCloseSAreaBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    // The map stays locked for now; completedAnimationSequenceNamed releases it when this
    // animation has ended.
    runAnimation("SAREA_CLOSE");
}

// Owned cards on entry.

void kvMoveAreaLayer::TryToUpdateCardInfo() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvMoveAreaLayer::network_updateCardInfo), kStepDelay);
}

// Ends in one of three ways: the icons are filled; a popup offers another try or the way home; or,
// when the server gave a result code of its own, a popup leads home alone.
void kvMoveAreaLayer::network_updateCardInfo(float) {
    bool ok = false;
    try {
        ok = kvUserStatus::Instance()->initCardFromNetwork();
    } catch (kvException) {
        // Handled as a failed load without a server result.
        ok = false;
        hideProgress();
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvMoveAreaLayer::TryToUpdateCardInfo),
                    eng_callfunc_selector(kvMoveAreaLayer::cbGoBackScreen));
        // Leaves at once, since the code below would otherwise open a second popup for the same
        // failure.
        return;
    }
    hideProgress();
    if (ok) {
        refreshFinalDeckIcon();
        s_ClosePopup();
        return;
    }
    // A result code other than 0 means the server did answer and refused, so no retry is offered.
    // With code 0 the player may try again.
    if (kvNetworkSender::Instance()->getLastResultCode() != 0)
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvMoveAreaLayer::cbGoBackScreen), nullptr);
    else
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvMoveAreaLayer::TryToUpdateCardInfo),
                    eng_callfunc_selector(kvMoveAreaLayer::cbGoBackScreen));
}

void kvMoveAreaLayer::cbGoBackScreen() {
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kSceneFade, false);
    s_ClosePopup();
}

// Finds a text label by its name in the layout and gives null for a name not in the table. The
// member must not be null, since a string is built from it.
eng::TextLabel* kvMoveAreaLayer::getText(const char* member) const {
    const struct {
        const char* name;
        eng::TextLabel* label;
    } texts[] = {{"TXT_SAREANAME_GDI", stageName_},           {"TXT_AREANAME_GDI", areaName_},
                 {"TXT_LEADERSKILL_GDI", leaderSkill_},       {"TXT_LEADERSKILL_DESC_GDI", leaderSkillDesc_},
                 {"TXT_HLEADERSKILL_GDI", helperSkill_},      {"TXT_HLEADERSKILL_DESC_GDI", helperSkillDesc_},
                 {"TXT_HLEADERSKILL_NO_GDI", helperSkillNo_}, {"TXT_SORT_INFO_SQH", sortInfo_}};
    for (const auto& t : texts)
        if (std::string(member) == t.name)
            return t.label;
    return nullptr;
}

// Deck panel.

void kvMoveAreaLayer::refreshFinalDeckIcon() {
    // Counted here and in refreshFinalDeckInfo, so one change of deck adds 2.
    ++finalDeckRefreshes_;
    // Slots 0 to 4 hold the player's own cards; index 0 tells refreshDeckIcon to show an empty
    // slot. Slot 5 is filled from the helper below.
    for (int slot = 0; slot < 5; ++slot) {
        kvUserCardData* card = deckCard(slot);
        if (card)
            refreshDeckIcon(slot, card->getDataIndex(), card->getLevel());
        else
            refreshDeckIcon(slot, 0, 0);
    }
    refreshFriendIcon();
    const int current = kvCharStatus::Instance()->getCurrentDeckIndex();
    for (int i = 0; i < kDecks; ++i)
        if (eng::MenuItem* button = deckButtons_[static_cast<std::size_t>(i)])
            button->setEnabled(i != current);
}

void kvMoveAreaLayer::refreshDeckIcon(int slot, int cardIndex, int level) {
    const auto at = static_cast<std::size_t>(slot);
    if (icons_[at])
        _ExchangeSprite(icons_[at], GetIconNameByIndex(cardIndex), false);
    // An empty slot still gets the icon for index 0, but its level and element mark are hidden.
    // The return keeps the card lookup below from running for an index that names no card.
    if (cardIndex == 0) {
        setLabel(levels_[at], "");
        setShown(levels_[at], false);
        setShown(marks_[at], false);
        return;
    }
    const STATIC_CARDINFO info = GetCardInfoByIndex(cardIndex);
    // Shown again explicitly, because an empty slot in the deck viewed before may have hidden
    // them.
    setShown(levels_[at], true);
    setShown(marks_[at], true);
    if (marks_[at])
        _ExchangeSprite(marks_[at], GetElementSmallIconName(info.attribute), true);
    setLabel(levels_[at], levelText(level, info.maxLevel));
}

// Without a helper chosen, the sixth icon keeps what it showed before.
void kvMoveAreaLayer::refreshFriendIcon() {
    const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper();
    if (!helper)
        return;
    const STATIC_CARDINFO info = GetCardInfoByIndex(helper->cardIndex);
    // When the helper's card picture cannot be set, a fixed picture takes its place; the player's
    // own slots have no such fallback.
    if (icons_[5] && !_ExchangeSprite(icons_[5], GetIconNameByIndex(helper->cardIndex), false))
        _ExchangeSprite(icons_[5], "IC_0001_RPIXI.png", false);
    if (marks_[5])
        _ExchangeSprite(marks_[5], GetElementSmallIconName(info.attribute), true);
    setShown(marks_[5], true);
    setShown(levels_[5], true);
    setLabel(levels_[5], levelText(helper->cardLevel, info.maxLevel).substr(0, 31));
}

void kvMoveAreaLayer::refreshFinalDeckInfo() {
    ++finalDeckRefreshes_;
    SAREA_INFO stage;
    // Works from the stage selected in the list. currentSArea, which checkStoryData reads, comes
    // into play after the server has accepted the start.
    kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, kvUserStatus::Instance()->selectSArea);
    setLabel(stageName_, stage.name);
    BAREA_INFO area;
    kvStaticBAreaDB::Instance()->GetAreaData(area, stage.area);
    setLabel(areaName_, area.chapterName);
    // An empty or unowned leader slot reads no card.
    if (kvUserCardData* leader = deckCard(0)) {
        const STATIC_CARDINFO info = GetCardInfoByIndex(leader->getDataIndex());
        setLabel(leaderSkill_, info.leaderSkillName);
        setLabel(leaderSkillDesc_, info.leaderSkillDesc);
    } else {
        // Emptied so that the skill of the deck viewed before does not stay on the panel.
        setLabel(leaderSkill_, "");
        setLabel(leaderSkillDesc_, "");
    }
    refreshFriendInfo();
}

void kvMoveAreaLayer::refreshFriendInfo() {
    const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper();
    if (!helper)
        return;
    eng::Log::emit("quest", "helper " + helper->uniqueId + " \"" + helper->nickName + "\"");
    const STATIC_CARDINFO info = GetCardInfoByIndex(helper->cardIndex);
    setLabel(helperSkill_, info.leaderSkillName);
    setLabel(helperSkillDesc_, info.leaderSkillDesc);
    setLabel(helperSkillNo_, label("LAB_HELPER_LSKILL_NO"));
    // States 2 and 3 show the description of the helper's leader skill, and state 4 shows the
    // notice in its place. In other states both labels keep the visibility they had.
    if (helper->helperState == 2 || helper->helperState == 3) {
        setShown(helperSkillDesc_, true);
        setShown(helperSkillNo_, false);
    } else if (helper->helperState == 4) {
        setShown(helperSkillDesc_, false);
        setShown(helperSkillNo_, true);
    }
}

void kvMoveAreaLayer::updateFriendSortType() {
    kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer();
    // Without a helper list the name of sort method 1 is shown; pressedSortDropMenuBtn assumes the
    // same default.
    setLabel(sortInfo_, userSortName(helpers ? helpers->getSortMethod() : 1));
}

// Shows the progress box and leaves the sorting to prevSortBtnCallback, which changes the order,
// renews the sort name and hides the box. The next button works the same way.
void kvMoveAreaLayer::pressedPrevSortBtn(eng::Ref*) {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvMoveAreaLayer::prevSortBtnCallback), kStepDelay);
}

void kvMoveAreaLayer::pressedNextSortBtn(eng::Ref*) {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvMoveAreaLayer::nextSortBtnCallback), kStepDelay);
}

void kvMoveAreaLayer::prevSortBtnCallback(float) {
    if (kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer())
        helpers->setPrevSortType();
    updateFriendSortType();
    hideProgress();
}

void kvMoveAreaLayer::nextSortBtnCallback(float) {
    if (kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer())
        helpers->setNextSortType();
    updateFriendSortType();
    hideProgress();
}

void kvMoveAreaLayer::pressedSortDropMenuBtn(eng::Ref*) {
    std::vector<kvSortDropMenuLayer::SortKey> keys;
    // Sort keys count from 1 to 9, and the same number comes back to DropMenuCallback when an
    // entry is chosen.
    for (int key = 1; key <= 9; ++key)
        keys.emplace_back(key, label(userSortMenuKey(key)));
    kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer();
    // Menu items count from 0 and sort methods from 1, so method 3 disables item 2, the order
    // already in use.
    kvSortDropMenuLayer::setDropMenuDisableItem((helpers ? helpers->getSortMethod() : 1) - 1);
    // The menu takes its settings through static calls, so the disabled item, callback and keys
    // are all given before ShowSortMenu opens it.
    kvSortDropMenuLayer::setReturnCallBack(this, kv_sortmenu_selector(kvMoveAreaLayer::DropMenuCallback));
    kvSortDropMenuLayer::setDropMenuKeys(keys);
    ShowSortMenu();
}

void kvMoveAreaLayer::DropMenuCallback(int key) {
    if (kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer())
        helpers->setSortType(key);
    updateFriendSortType();
}

void kvMoveAreaLayer::pressedIconBtn(int slot) {
    // Only a slot holding an owned card opens anything.
    if (!deckCard(slot))
        return;
    kvCardDetailLayer::setTargetCardByHandle(kvCharStatus::Instance()->GetDeckCard(slot, -1), true);
    ShowCardDetail();
}

void kvMoveAreaLayer::pressedIcon6Btn(eng::Ref*) {
    const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper();
    if (!helper)
        return;
    // The helper's card is not among the owned cards, so it is passed by card index with the
    // helper's own card and skill levels instead of by handle.
    kvCardDetailLayer::setTargetCardByIndex(helper->cardIndex, helper->cardLevel, helper->skillLevel, true);
    ShowCardDetail();
}

// Switches first and redraws afterwards, since both refresh methods read the deck from the hero's
// status. The first draws icons and deck buttons, the second the names and skills.
void kvMoveAreaLayer::changeDeck(int deck) {
    kvCharStatus::Instance()->changeDeck(deck);
    refreshFinalDeckIcon();
    refreshFinalDeckInfo();
}

void kvMoveAreaLayer::pressedDeckBtn(eng::Ref* sender) {
    // The sender is tested for null first, because a deck button absent from the layout is null as
    // well and would match it.
    for (int i = 0; i < kDecks; ++i)
        if (sender && sender == deckButtons_[static_cast<std::size_t>(i)])
            changeDeck(i);
}

void kvMoveAreaLayer::pressedPrevDeckBtn(eng::Ref*) {
    const int deck = kvCharStatus::Instance()->getCurrentDeckIndex() - 1;
    // Wraps around: from deck 0 the left arrow leads to deck 5, and pressedNextDeckBtn leads from
    // 5 back to 0.
    changeDeck(deck < 0 ? kDecks - 1 : deck);
}

void kvMoveAreaLayer::pressedNextDeckBtn(eng::Ref*) {
    const int deck = kvCharStatus::Instance()->getCurrentDeckIndex() + 1;
    changeDeck(deck >= kDecks ? 0 : deck);
}

void kvMoveAreaLayer::pressedCloseHelperBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    runAnimation("SAREA_BACK");
}

void kvMoveAreaLayer::pressedCloseFinalBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    // Going back drops the chosen helper, so refreshFriendIcon and refreshFriendInfo find none
    // until another is picked.
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    runAnimation("HELPER_BACK");
}

// Battle start.

void kvMoveAreaLayer::pressedStartBtn(eng::Ref*) {
    processStartBattle();
}

// Checks the login first, then the storage. With enough room it fetches the stage; otherwise it
// shows an alert whose retry button comes back here, so both checks run again each time.
void kvMoveAreaLayer::processStartBattle() {
    if (NeedRelogin()) {
        ShowReloginPopup();
        return;
    }
    // The platform answers 0 when it cannot tell; compared unsigned so no size wraps negative.
    const auto free = static_cast<std::uint64_t>(getFreeDiskspace());
    eng::Log::emit("quest", "free storage " + std::to_string(free));
    // An answer of 0 fails this test, so unknown storage is treated like full storage and leads to
    // the alert.
    if (free > kMinFreeStorage) {
        // Touches stay off during the delay and the request, so the start cannot be pressed twice.
        // getStageInfo turns them on again on success, and failedStart does so on failure.
        setTouchEnabled(false);
        showProgress(label("LAB_CONNECT_SERVER").c_str());
        scheduleOnce(eng_schedule_selector(kvMoveAreaLayer::getStageInfo), kStepDelay);
        return;
    }
    // Disabled until the alert opens, so that further presses in the delay do not schedule another
    // one.
    if (startButton_)
        startButton_->setEnabled(false);
    scheduleOnce(eng_schedule_selector(kvMoveAreaLayer::showFreeDiskSpaceAlertPopup), kStepDelay);
}

void kvMoveAreaLayer::showFreeDiskSpaceAlertPopup(float) {
    if (startButton_)
        startButton_->setEnabled(true);
    kvCommonPopupLayer* popup = s_ShowPopup(label("LAB_NOTICE_BATTLESAVE1_DESC").c_str(),
                                            label("LAB_NOTICE_BATTLESAVE1_TITLE").c_str(), this,
                                            eng_callfunc_selector(kvMoveAreaLayer::retryStart),
                                            eng_callfunc_selector(kvMoveAreaLayer::closePopupMenu));
    // The popup comes with its usual button texts; they are replaced once it exists.
    if (popup) {
        popup->setText(POPUP_LABEL_YES, label("LAB_RETRY"));
        popup->setText(POPUP_LABEL_NO, label("LAB_NOSAVE_BTN"));
    }
}

void kvMoveAreaLayer::retryStart() {
    // Runs once the alert has closed: a relogin popup opened from its button would close with it.
    scheduleOnce(eng_schedule_selector(kvMoveAreaLayer::retryStartStep), kStepDelay);
}

void kvMoveAreaLayer::retryStartStep(float) {
    processStartBattle();
}

// Asks the server to start the selected stage. Success leads on to the story check, a refusal just
// frees the screen again, and an exception also opens a popup.
void kvMoveAreaLayer::getStageInfo(float) {
    eng::Settings* settings = eng::Settings::getInstance();
    const std::string accountId = settings->getStringForKey("UniqueID", "0");
    const std::string characterId = settings->getStringForKey("CharID", "0");
    kvUserStatus* user = kvUserStatus::Instance();
    try {
        if (user->setCurrentSAreaInfo(accountId, characterId, user->selectSArea)) {
            // Touches and the progress box are put right before checkStoryData, which changes the
            // scene.
            setTouchEnabled(true);
            hideProgress();
            checkStoryData();
            return;
        }
        failedStart();
    } catch (kvException e) {
        // Frees the screen before a popup opens, so that the progress box does not remain along
        // with it.
        failedStart();
        // A network failure can be tried again. Any other exception offers one way out, back to
        // the title scene.
        if (e == kvException_NETWORK_FAIL)
            s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                        eng_callfunc_selector(kvMoveAreaLayer::retryStart),
                        eng_callfunc_selector(kvMoveAreaLayer::closePopupMenu));
        else
            s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(),
                        this, eng_callfunc_selector(kvMoveAreaLayer::restartApp), nullptr);
    }
}

void kvMoveAreaLayer::failedStart() {
    hideProgress();
    if (startButton_)
        startButton_->setEnabled(true);
    setTouchEnabled(true);
}

void kvMoveAreaLayer::closePopupMenu() {
    if (startButton_)
        startButton_->setEnabled(true);
}

void kvMoveAreaLayer::restartApp() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, 0.0f, false);
}

// Picks the story to fetch before the battle: the one before the stage if there is one, else the
// one after it. With beforeScene 0 and afterScene 12 it passes 12; with both 0 it passes 0,
// meaning no story.
void kvMoveAreaLayer::checkStoryData() {
    SAREA_INFO stage;
    kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, kvUserStatus::Instance()->currentSArea);
    if (stage.beforeScene != 0)
        gotoUpdatePage(stage.beforeScene);
    else
        gotoUpdatePage(stage.afterScene);
}

// Changes to the story update scene and hands it the area, the stage and the story number. It goes
// there without a story too, with setUpdateStart told false.
void kvMoveAreaLayer::gotoUpdatePage(int sceneNumber) {
    eng::Log::emit("quest", "story update with story " + std::to_string(sceneNumber));
    kvCCBIScene* scene =
        kvSceneChangeMgr::instance()->changeScene(SCENE_STORY_UPDATE, nullptr, true, kSceneFade, false);
    // The fields below exist on the update scene alone, so another scene, or none, ends the method
    // here.
    auto* update = dynamic_cast<kvUpdateScene*>(scene);
    if (!update)
        return;
    update->storyUpdate = true;
    kvUserStatus* user = kvUserStatus::Instance();
    update->setAreaInfomation(kvStaticSAreaDB::Instance()->getBAreaIdx(), user->currentSArea);
    // Number 0 is not written, so the scene keeps its own starting value when there is no story.
    if (sceneNumber != 0)
        update->storyNumber = sceneNumber;
    // Called last, when the area, stage and story number are already in place.
    update->setUpdateStart(sceneNumber != 0);
}
