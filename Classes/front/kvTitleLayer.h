#pragma once

#include "framework/kvCCBLayer.h"

#include <json/value.h>

#include <string>

namespace eng {
class BitmapLabel;
class MenuItem;
class Settings;
class TextLabel;
} // namespace eng

// Scene 2: the start button signs the service user in and, by what the device knows, logs the
// account in; the login road resumes at the step that failed, checks the account state and offers
// to resume a battle interrupted during the tutorial. Defined by concern: kvTitleLayer.cpp (the
// title and its start button), kvTitleLayerRegistration.cpp, kvTitleLayerLogin.cpp (the login road,
// the account state and leaving the title) and kvTitleLayerTransfer.cpp (the import from another
// device).
class kvTitleLayer : public kvCCBLayer {
public:
    static kvTitleLayer* create();
    ~kvTitleLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    // The start button and its retry.
    void touchCallback(eng::Ref* sender = nullptr);
    void TryToGameStart();
    void touchInQuiry(eng::Ref* sender = nullptr);
    void touchGoogle(eng::Ref* sender = nullptr);
    void showAgreePopup(float dt = 0);
    // The terms and inquiry popups' actions.
    void showTermsPopup();
    void cbShowPopupAgree();
    void checkPopup(float dt = 0);
    void showInquiryPopup();
    void showTransferPopup();
    void runTouchAnimation(bool normal);
    void PlayGotoHomeSceneAni();
    void ReloginToGoHome();
    void DoNothing();
    void showXUIDBanPopup(float dt = 0);
    void showErrorPopupAlreadyMigration(float dt = 0);
    void closeAlreadyMigration();
    // The account lookup of this device's service user; true when it was answered.
    bool checkRegister();
    // The account and character ids at positions 0 and 1 of an account answer; false unless both
    // are there.
    static bool readAccountIds(const Json::Value& data, std::string& accountId, std::string& charId);

    // The registration road of a device without an account: the service user id, the nickname
    // filter's sign-in, the nickname popup, the filter's verdict, the nickname request (which
    // creates the account) and the first login.
    void keywordAuth(const std::string& xuid);
    void delegate_registerUserID();
    void paymentUpdateKeywordList();
    void nicknameVerdict(int verdict);
    void network_nicknameChange(float dt = 0);
    void network_loginAfterRegister(float dt = 0);
    void retry_loginAfterRegister();
    void showRegisterFailPopup();
    void showRestictPopup(float dt = 0);
    void delegate_sendRegisterFailed();
    void delegate_restrictUserID();
    const std::string& getNickname() const { return nickname; }
    bool getIsRegistered() const { return isRegistered; }

    // The login road.
    void network_login(float dt = 0);
    void retry_login();
    void paymentQueryProductList_HomeLayer();
    void paymentQueryProductList_GoddessSelectLayer();
    void cancelProductList();
    bool CheckAccountState();
    void TryToRequestRecoverAccount();
    void RequestRecoverAccount(float dt = 0);
    void TryToUnregisterAccount();
    void UnregisterAccount(float dt = 0);
    void ClearLocalUserAccount();
    void goToMyHomeScene();
    void goToGoddessSelect();
    void showRestartBattlePopup(float dt = 0);
    void confirmRestartBattle();
    void showFreeDiskSpaceAlertPopup(float dt = 0);
    void processRestartBattle(float dt = 0);
    void cancelRestartBattle();
    void goToBattle(float dt = 0);

    // The transfer from another device (popups 28 and 29).
    void pressedTransferInputOK(const std::string& id, const std::string& password);
    void paymentVerifyMigrationCode();
    void showMigrationOutput();
    void showErrorPopupReInputMigration(const std::string& text);
    void showMigrationInput();
    void showMigrationCompletion();
    void paymentRequestMigration();
    void keywordfilterAuthorize();
    // Held for the verification and its retries only.
    bool holdsTransferCredentials() const { return !transferId.empty() || !transferPassword.empty(); }

    int getTitleState() const { return titleState; }
    bool buttonsEnabled() const;
    eng::MenuItem* getStartButton() const { return startButton_; }
    // Failed resume loads since the process began or the last give-up.
    static int& restartAttempts();
    // Free storage a resume needs, in bytes (more than this).
    static constexpr long long kResumeStorageFloor = 11534335;

private:
    using EndCallback = void (kvTitleLayer::*)();

    void enableButtons(bool enabled);
    void signInFailed(int code, EndCallback serviceErrorContinuation, bool banCase);
    void showLoginFailPopup(int value);
    void queryProducts(bool home);
    void goToMyHomeSceneLater(float dt);
    void touchCallbackLater(float dt);
    void connectOverlay();
    void queryUserId();
    void showRegisterFailPopupLater(float dt);
    void firstLoginFailed(int value);
    void verifyMigrationLater(float dt);
    void reopenMigrationInput();
    void showMigrationInputLater(float dt);
    void closeMigrationSuccess();
    void dropTransferCredentials();
    // What the files of this class share: the UI label of a key, the settings store, and whether
    // this device holds an account's id.
    static std::string label(const char* key);
    static eng::Settings* settings();
    static bool hasAccount();
    // The battle-resume state and tutorial step of the account leaving this device.
    static void clearAccountResumeState();

    int titleState = 0;
    std::string nickname;
    bool isRegistered = false;
    std::string transferId;
    std::string transferPassword;
    EndCallback touchEndCallback = nullptr;
    eng::MenuItem* startButton_ = nullptr;
    eng::MenuItem* inquiryButton_ = nullptr;
    eng::TextLabel* gameIdCaption_ = nullptr;
    eng::BitmapLabel* gameId_ = nullptr;
    eng::BitmapLabel* version_ = nullptr;
};
