#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

#include <array>

namespace Json {
class Value;
}

namespace eng {
class MenuItem;
class ScrollView;
class Sprite;
class TextLabel;
} // namespace eng
class kvSmallAreaLayer;

// The quest map's layer: the helper list and the deck panel with the battle start. The battle start
// checks the day and the free storage, requests the stage, writes the resume files and goes
// through the story update scene.
class kvMoveAreaLayer : public kvCCBLayer, public kvReloginMgr {
public:
    kvMoveAreaLayer();
    ~kvMoveAreaLayer() override;

    // The layer built last; null when none lives.
    static kvMoveAreaLayer* getLiveLayer() { return s_live; }
    // Tab shown on the next build: 0 scenario, 1 special, 2 technical.
    static int mLastAreaType;
    // An "Attr1" code (1 scenario, 3 special, 5 technical) sets the next tab; others change nothing.
    static int SetTabMoveAreaByTabNum(int code);
    // The tab of the stage's large area; stage 0 changes nothing.
    static void SetTabMoveAreaBySAreaIdx(int stageIdx);
    // A tab's schedule answer into the event manager (tab 0 the area events, else the special
    // areas); false when it holds no readable list.
    static bool readTabAnswer(int tab, const Json::Value& data);

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void completedAnimationSequenceNamed(const char* name) override;

    // Tabs: the scenario and special tabs ask for their schedules first.
    void setTabToLastestTab();
    void pressedScenarioBtn(eng::Ref* sender);
    void pressedSpecialBtn(eng::Ref* sender);
    void pressedTechnicalBtn(eng::Ref* sender);
    void activeScenarioArea();
    void activeSpecialArea();
    void activeTechnicalArea();
    void updateSpecialAreaBtnVisiblity(bool enable);
    void pressedCloseSAreaBtn(eng::Ref* sender);
    static bool isAreaSelected() { return s_areaSelected; }

    // A map button (its tag the large-area idx); ignored while an area is open.
    static void pressedLargeAreaBtn(eng::Ref* sender);
    void selectLargeArea(int idx);
    void selectLargeAreaWithoutAnimation(int idx);
    // The map's scroll view: its touches follow the open area.
    void setScrollView(eng::ScrollView* view);
    // Where the map starts on a tab: the hero's current scenario area, a fixed point for the
    // special areas; the technical tab keeps the map where it is.
    void setStartingPoing(int tab);
    // Scroll bars for the stage list and the helper list.
    void setScrollBars();
    kvSmallAreaLayer* getStageList() const { return stageList_; }

    // The owned cards loaded on entry when the login left them out.
    void TryToUpdateCardInfo();
    void network_updateCardInfo(float dt);
    void cbGoBackScreen();

    void refreshFinalDeckIcon();
    void refreshDeckIcon(int slot, int cardIndex, int level);
    void refreshFriendIcon();
    void refreshFinalDeckInfo();
    void refreshFriendInfo();
    void updateFriendSortType();
    int finalDeckRefreshes() const { return finalDeckRefreshes_; }

    void pressedPrevSortBtn(eng::Ref* sender);
    void pressedNextSortBtn(eng::Ref* sender);
    void prevSortBtnCallback(float dt);
    void nextSortBtnCallback(float dt);
    void pressedSortDropMenuBtn(eng::Ref* sender);
    void DropMenuCallback(int key);
    // Icons 1 to 5 open the detail of the deck slot's card; an empty slot does nothing.
    void pressedIconBtn(int slot);
    void pressedIcon1Btn(eng::Ref*) { pressedIconBtn(0); }
    void pressedIcon2Btn(eng::Ref*) { pressedIconBtn(1); }
    void pressedIcon3Btn(eng::Ref*) { pressedIconBtn(2); }
    void pressedIcon4Btn(eng::Ref*) { pressedIconBtn(3); }
    void pressedIcon5Btn(eng::Ref*) { pressedIconBtn(4); }
    void pressedIcon6Btn(eng::Ref* sender);

    void changeDeck(int deck);
    void pressedDeckBtn(eng::Ref* sender);
    void pressedPrevDeckBtn(eng::Ref* sender);
    void pressedNextDeckBtn(eng::Ref* sender);
    void pressedCloseHelperBtn(eng::Ref* sender);
    void pressedCloseFinalBtn(eng::Ref* sender);

    void pressedStartBtn(eng::Ref* sender);
    void processStartBattle();
    void showFreeDiskSpaceAlertPopup(float dt);
    void getStageInfo(float dt);
    void closePopupMenu();
    void restartApp();

    // The story check of the current stage and the change to the story update scene.
    static void checkStoryData();
    static void gotoUpdatePage(int sceneNumber);

    eng::MenuItem* getStartButton() const { return startButton_; }
    eng::MenuItem* getDeckButton(int deck) const { return deckButtons_[static_cast<std::size_t>(deck)]; }
    eng::TextLabel* getLevelText(int slot) const { return levels_[static_cast<std::size_t>(slot)]; }
    eng::TextLabel* getText(const char* member) const;
    eng::MenuItem* getTabButton(int tab) const { return tabButtons_[static_cast<std::size_t>(tab)]; }
    eng::Node* getSpecialLock() const { return specialLock_; }

private:
    void retryStart();
    void retryStartStep(float dt);
    void failedStart();

    void showTab(int tab);
    void openArea(int idx, bool animated);

    static kvMoveAreaLayer* s_live;
    static bool s_areaSelected;
    std::array<eng::MenuItem*, 3> tabButtons_{};
    std::array<eng::Node*, 3> tabMenus_{};
    eng::Node* specialLock_ = nullptr;
    eng::Node* techGroup_ = nullptr;
    eng::Node* fog_ = nullptr;
    eng::ScrollView* scrollView_ = nullptr;
    kvSmallAreaLayer* stageList_ = nullptr;
    eng::TextLabel* openAreaName_ = nullptr;
    int finalDeckRefreshes_ = 0;
    std::array<eng::MenuItem*, 6> deckButtons_{};
    std::array<eng::Sprite*, 6> icons_{};
    std::array<eng::Sprite*, 6> marks_{};
    std::array<eng::TextLabel*, 6> levels_{};
    eng::MenuItem* startButton_ = nullptr;
    eng::TextLabel* stageName_ = nullptr;
    eng::TextLabel* areaName_ = nullptr;
    eng::TextLabel* leaderSkill_ = nullptr;
    eng::TextLabel* leaderSkillDesc_ = nullptr;
    eng::TextLabel* helperSkill_ = nullptr;
    eng::TextLabel* helperSkillDesc_ = nullptr;
    eng::TextLabel* helperSkillNo_ = nullptr;
    eng::TextLabel* sortInfo_ = nullptr;
};
