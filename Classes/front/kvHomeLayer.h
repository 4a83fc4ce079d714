#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

// The home screen's layer (scene 5): the player's summary, a background and hero figure by the
// scenario progress, a scrolling notice line, and on every entry the chain of popups. Each step of
// the chain runs 0.1 s after the previous one ended; done-bits in the player state keep a step from
// running twice in one login.
class kvHomeLayer : public kvCCBLayer, public kvReloginMgr {
public:
    // The done-bits of the chain, in the order the steps run.
    enum HomeCheck : int {
        CHECK_CONTINUE_BATTLE = 0x01,
        CHECK_NOTICE = 0x02,
        CHECK_FRIEND_POINT = 0x04,
        CHECK_NEW_MAIL = 0x08,
        CHECK_ATTEND_REWARD = 0x40,
        CHECK_BANNER = 0x80,
    };
    // A resumed battle needs at least this much free storage (11 MiB).
    static constexpr long long kMinFreeStorage = 11534336;
    static constexpr float kStepDelay = 0.1f;
    static constexpr float kNoticeStep = 2.0f;
    static constexpr float kNoticeGap = 100.0f;
    static constexpr float kNoticeRowWidth = 403.0f;

    kvHomeLayer();
    ~kvHomeLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void CheckPopup();
    void CheckContinueLastBattle(float dt);
    void CheckNewBanner(float dt);
    void CheckNewNotice(float dt);
    void CheckGetFriendPoint(float dt);
    void CheckAttendReward(float dt);
    void CheckNewMail(float dt);
    void CheckFullCardSlot();

    void showRestartBattlePopup(float dt);
    void confirmRestartBattle();
    void cancelRestartBattle();
    void showFreeDiskSpaceAlertPopup(float dt);
    void processRestartBattle(float dt);
    void goToBattle(float dt);

    void tryReadMsgList();
    void readMsgList(float dt);
    void showWebviewPopup();

    void setNoticeLabel();
    void updateNoticeLabel(float dt);
    void updateChracterUsingScenarioInfo();

    void pressedFriendListBtn(eng::Ref* sender);
    void pressedETCBtn(eng::Ref* sender);
    void pressedTIPBtn(eng::Ref* sender);
    void pressedYOUTUBEBtn(eng::Ref* sender);
    void pressedMailListBtn();

    void GotoLogin();
    void restartApp();
    void closePopupMenu();

    // The home-screen line of the account id: id, "(", group, " group", ")".
    static std::string userIdText(const std::string& accountId);

    eng::TextLabel* getText(const char* member) const;
    eng::Node* getNoticeRow() const { return noticeRow_; }
    eng::Sprite* getMailMark() const { return mailNew_; }
    eng::Node* getBackgroundParent() const { return bgParent_; }
    eng::Node* getCharacterParent() const { return characterParent_; }
    float getNoticePeriod() const { return noticePeriod_; }

private:
    // One popup of the chain with its OK going on; false, with nothing bound, while another is open.
    bool openChainPopup(int type, eng::SEL_CallFunc confirm);
    bool onScreen() const;
    void checkPopupLater(float dt);
    void clearSavedBattle();
    void showMailCount();

    eng::TextLabel* userId_ = nullptr;
    eng::TextLabel* nickname_ = nullptr;
    eng::TextLabel* library_ = nullptr;
    eng::TextLabel* fpoint_ = nullptr;
    eng::TextLabel* mailNum_ = nullptr;
    eng::Node* bgParent_ = nullptr;
    eng::Node* characterParent_ = nullptr;
    eng::Sprite* mailNew_ = nullptr;
    eng::Node* noticeRow_ = nullptr;
    float noticePeriod_ = 0.0f;
    float noticeMoved_ = 0.0f;
};
