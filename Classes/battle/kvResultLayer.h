#pragma once

#include "battle/BATTLE_RESULT_INFO.h"
#include "framework/kvCCBLayer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GAME_USER_INFO;
class kvFirstClearLayer;
class kvGaugeSprite;
class kvLevelUpLayer;
class kvRuneLayer;

// The battle result screen: what a cleared stage brought, one timeline after another (names, the
// first-clear reward, gold and experience, the rank gauge with its rank-ups and reward, the runes
// turning into cards, OK), then the helper with a friend offer, the refresh of the player's data and
// the next scene.
class kvResultLayer : public kvCCBLayer {
public:
    enum RewardKind { REWARD_COST = 0, REWARD_STAMINA = 1, REWARD_FRIENDS = 2 };
    static constexpr float kRankUpSeconds = 1.5f;
    static constexpr float kGaugeSeconds = 1.0f;
    static constexpr float kFirstTurnOffDelay = 0.8f;
    static constexpr float kRequestDelay = 0.1f;
    static constexpr float kFade = 0.2f;
    static constexpr int kTutorialProgress = -3;

    static kvResultLayer* create();

    void onEnter() override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void setFirstClear(bool firstClear) { firstClear_ = firstClear; }
    bool isFirstClear() const { return firstClear_; }

    // The sequence.
    void SetBaseInfo(int sArea);
    void SetRuneCardInfo();
    void SetRune(int kind, int cardIndex, int level);
    void ShowFirstClearPopup();
    void ShowGold();
    void ShowExp();
    void ShowLevelRepeatDisplay();
    void ShowLevelUp();
    void ShowExpGauge();
    void ShowRune();
    void ShowChangeRuneToCardStart(int index);
    void ShowChangeRuneToCardEnd(int index);
    void ShowRuneCounting();
    void ShowOKBtn();
    void SetHelperInfo(GAME_USER_INFO* helper);
    void ShowPostPopup(int popupId);

    // Buttons.
    void pressedOKButton(eng::Ref* sender);
    void pressedFPointOKButton(eng::Ref* sender);
    void pressedFriendYesButton(eng::Ref* sender);
    void pressedFriendNoButton(eng::Ref* sender);
    void pressedHelperIconButton(eng::Ref* sender);
    void pressedPostingButton(eng::Ref* sender);

    // The friend request and the refresh before leaving.
    void TryToAddFriend();
    void network_RequestAddFriend(float);
    void TryToChangeNextScene();
    void network_updateCardInfo(float);
    void ChangeNextScene();
    void cbGoBackScreen();
    void ShowPopupFriendCountMax(bool maxed);

    // What the screen holds, for the scripted play and tests.
    const BATTLE_RESULT_INFO& getResult() const { return result_; }
    // A member kept from the layout by its name (any case), or null.
    eng::Node* getMember(const std::string& name) const;
    const std::vector<kvRuneLayer*>& getRuneIcons() const { return icons_; }
    int getRunesToTurn() const { return runesToTurn_; }
    int getRankSteps() const { return rankSteps_; }
    float getGaugePercent() const { return gaugePercent_; }
    int getRewardKind() const { return rewardKind_; }
    int getRewardValue() const { return rewardValue_; }
    int getRewardMax() const { return rewardMax_; }
    int getNetworkStep() const { return networkStep_; }
    bool stepSucceeded(int step) const { return step >= 1 && step <= 4 && succeeded_[step - 1]; }
    const GAME_USER_INFO* getShownHelper() const { return helper_; }
    kvFirstClearLayer* getFirstClearPopup() const { return firstClearPopup_; }
    kvLevelUpLayer* getLevelUpPopup() const { return levelUpPopup_; }
    kvGaugeSprite* getGauge() const { return gauge_; }

    // The gauge's percent within the rank: 100 for an empty range, else 0 to 100.
    static float gaugePercentOf(const BATTLE_RESULT_INFO& r);
    // Experience still needed as shown: the difference, 0 when it is negative.
    static std::uint64_t remainingExp(std::int64_t difference);

private:
    void ShowExpGaugeStep(float);
    bool inTutorialLook() const;
    int nextArea() const;
    void setText(const char* member, const std::string& text) const;
    void showRequestFailure(const char* contentsKey, eng::SEL_CallFunc retry, bool withNo);

    bool firstClear_ = false;
    bool entered_ = false;
    int sArea_ = 0;
    BATTLE_RESULT_INFO result_;
    std::vector<kvRuneLayer*> icons_; // children of the rune slots
    int runesToTurn_ = 0;
    int rankSteps_ = 0;
    bool rankUp_ = false;
    float gaugePercent_ = 0.0f;
    int rewardKind_ = REWARD_COST;
    int rewardValue_ = 0;
    int rewardMax_ = 0;
    kvFirstClearLayer* firstClearPopup_ = nullptr;
    kvLevelUpLayer* levelUpPopup_ = nullptr;
    GAME_USER_INFO* helper_ = nullptr; // the helper manager's record
    int networkStep_ = 1;
    bool succeeded_[4] = {false, false, false, false};
    std::map<std::string, eng::Node*> members_; // by upper-case name
    eng::Node* runeSlots_[BATTLE_RESULT_INFO::kMaxRunes] = {};
    kvGaugeSprite* gauge_ = nullptr;
};
