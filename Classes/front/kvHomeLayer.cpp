/*
 * Runs the home screen: it fills the labels, background and figure when the layout is loaded, then
 * walks through a chain of entry checks once the start animation ends. CheckPopup picks the next
 * check from the bits in the user's homeFlags and schedules it; a check either calls CheckPopup
 * again at once or opens a popup whose button does. When no check is left, the mail list is read
 * from the server. Checks run from delayed callbacks, so they first test that home is still the
 * current scene. A scrolling notice runs beside all this on its own timer.
 */
#include "front/kvHomeLayer.h"

#include "data/CHAR_INFO.h"
#include "data/SAREA_INFO.h"
#include "data/SAreaInfoFile.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/kvFriendListLayer.h"
#include "social/kvUserMessagesMgr.h"
#include "world/UserGroup.h"
#include "world/kvBannerMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvNoticeMgr.h"
#include "world/kvSmallAreaLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/base/Log.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr float kSceneFade = 0.2f;
constexpr float kBattleDelay = 0.5f;
const char* const kNoticeFont = "NotoSansCJKjp-DemiLight";
constexpr float kNoticeFontSize = 23.0f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using OptionalNode::setLabel;

std::string countText(int n) {
    return n < 1 ? "0" : std::to_string(n);
}

std::string accountId() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info.accountId;
}

std::string characterId() {
    CHAR_INFO info;
    kvCharStatus::Instance()->getCharInfo(info);
    return info.charId;
}

int savedStage() {
    return eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0);
}

// Compares calendar dates in local time, not elapsed time: 23:59 and 00:01 two minutes later are
// different days, while 00:01 and 23:59 of one date are the same.
bool sameCalendarDay(std::time_t a, std::time_t b) {
    std::tm ta{}, tb{};
    ::localtime_r(&a, &ta);
    ::localtime_r(&b, &tb);
    return ta.tm_year == tb.tm_year && ta.tm_mon == tb.tm_mon && ta.tm_mday == tb.tm_mday;
}

void changeScene(int scene, bool fade = true) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, fade, kSceneFade, false);
}

} // namespace

kvHomeLayer::kvHomeLayer() : kvReloginMgr(this, nullptr) {}

kvHomeLayer::~kvHomeLayer() {
    unschedule(eng_schedule_selector(kvHomeLayer::updateNoticeLabel));
}

std::string kvHomeLayer::userIdText(const std::string& id) {
    return id + label("LAB_LEFT_BRACKET") + std::to_string(UserGroup::byTenthCharacter(id)) +
           label("LAB_USER_GROUP") + label("LAB_RIGHT_BRACKET");
}

// Value labels are kept in fields because later code writes to them, while captions get their text
// right here and are not stored. Unknown names also return true. A label whose node has another
// type is stored as null.
bool kvHomeLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return true;
    struct Bound {
        const char* member;
        eng::TextLabel* kvHomeLayer::*field;
    };
    static const Bound labels[] = {
        {"TXT_USERID_GHM", &kvHomeLayer::userId_},   {"TXT_NICKNAME_SHM", &kvHomeLayer::nickname_},
        {"TXT_LIBRARY_SHM", &kvHomeLayer::library_}, {"TXT_FPOINT_SHM", &kvHomeLayer::fpoint_},
        {"TXT_MAILNUM_SHM", &kvHomeLayer::mailNum_},
    };
    for (const Bound& b : labels)
        if (LayoutBinding::sameName(name, b.member)) {
            this->*b.field = dynamic_cast<eng::TextLabel*>(node);
            return true;
        }
    struct Caption {
        const char* member;
        const char* key;
    };
    static const Caption captions[] = {
        {"LAB_USERID_SHM", "LAB_GAME_ID"},
        {"LAB_NICKNAME_SHM", "LAB_NICKNAME"},
        {"LAB_LIBRARY_SHM", "LAB_CARD_LIBRARY"},
        {"LAB_FPOINT_SHM", "LAB_FPOINT"},
    };
    for (const Caption& c : captions)
        if (LayoutBinding::sameName(name, c.member)) {
            setLabel(dynamic_cast<eng::TextLabel*>(node), label(c.key));
            return true;
        }
    if (LayoutBinding::sameName(name, "GRA_BG_SCHA"))
        bgParent_ = node;
    else if (LayoutBinding::sameName(name, "GROUP_CHARACTER"))
        characterParent_ = node;
    else if (LayoutBinding::sameName(name, "GRA_MAIL_NEW_SHM"))
        mailNew_ = dynamic_cast<eng::Sprite*>(node);
    else if (LayoutBinding::sameName(name, "TEXT_NOTICE_SCROLL"))
        noticeRow_ = node;
    return true;
}

eng::SEL_MenuHandler kvHomeLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (!name)
        return nullptr;
    const std::string n = name;
    if (n == "FRIEND_SHM")
        return eng_menu_selector(kvHomeLayer::pressedFriendListBtn);
    if (n == "ETC_SHM")
        return eng_menu_selector(kvHomeLayer::pressedETCBtn);
    if (n == "TIP_SHM")
        return eng_menu_selector(kvHomeLayer::pressedTIPBtn);
    if (n == "YOUTUBE_SHM")
        return eng_menu_selector(kvHomeLayer::pressedYOUTUBEBtn);
    return nullptr;
}

eng::TextLabel* kvHomeLayer::getText(const char* member) const {
    const std::string m = member;
    if (m == "TXT_USERID_GHM")
        return userId_;
    if (m == "TXT_NICKNAME_SHM")
        return nickname_;
    if (m == "TXT_LIBRARY_SHM")
        return library_;
    if (m == "TXT_FPOINT_SHM")
        return fpoint_;
    if (m == "TXT_MAILNUM_SHM")
        return mailNum_;
    return nullptr;
}

// Expects the layout's members to be assigned already, since it writes straight into them. The
// notice copies are laid out before the scroll timer starts, because the timer needs the period
// that setNoticeLabel works out.
void kvHomeLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    updateChracterUsingScenarioInfo();
    kvSoundMgr::instance()->playBGM(std::string("sounds/") + "BGM_MAIN_THEME.mp3", true);
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    setLabel(userId_, userIdText(info.accountId));
    setLabel(nickname_, info.nickName);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    setLabel(library_, std::to_string(cards ? cards->getCardCount() : 0) + label("LAB_SLASH") +
                           std::to_string(info.cardSlot));
    setLabel(fpoint_, std::to_string(info.friendPoint) + label("LAB_SLASH") +
                          kvSqlite3Mgr::sharedInstance()->getConfigTable("MAX_FPOINT"));
    showMailCount();
    setTouchEnabled(false);
    setNoticeLabel();
    schedule(eng_schedule_selector(kvHomeLayer::updateNoticeLabel), kStepDelay);
}

void kvHomeLayer::showMailCount() {
    setLabel(mailNum_, countText(kvUserMessagesMgr::Instance()->getMessageCount()));
}

// Two progress values choose the picture: the map area selects the background row and the area
// order selects the figure row. Values below 1 use row 1, so a player without progress still gets
// a row. The figure's column names a layout to be read, not an image, and its animation manager is
// attached along with it.
void kvHomeLayer::updateChracterUsingScenarioInfo() {
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const int mapArea = progress.mapArea;
    const int areaOrder = progress.areaOrder;
    const std::string bg =
        db->getTableDataByTableNameAndIndex("Resource_Home_Person", mapArea > 0 ? mapArea : 1, "bg");
    if (bgParent_ && isPlainImageName(bg)) {
        if (eng::Sprite* sprite = eng::Sprite::create(bg)) {
            sprite->setAnchorPoint(eng::Point(0, 0));
            bgParent_->addChild(sprite);
        }
    }
    const std::string figure =
        db->getTableDataByTableNameAndIndex("Resource_Home_Person", areaOrder > 0 ? areaOrder : 1, "dazo");
    if (characterParent_ && isPlainImageName(figure)) {
        eng::AnimationManager* manager = nullptr;
        if (eng::Node* root = kvLayoutLoading::readLayout(figure, "", nullptr, manager))
            kvLayoutLoading::attach(root, manager, characterParent_, true, this, true);
    }
}

// Places copies of the title side by side until they fill the row, then one more to cover the
// space that opens as the row moves left. For a title 300 wide, a gap of 50 and a row of 800,
// copies stand at 0, 350 and 700, the extra one at 1050, and the period is 350. Without a notice
// for today or a row node, nothing is added.
void kvHomeLayer::setNoticeLabel() {
    const kvNoticeItem* notice = kvNoticeMgr::Instance()->getNotice(kvNoticeMgr::todayKey());
    if (!notice || !noticeRow_)
        return;
    float x = 0.0f;
    float width = 0.0f;
    auto addCopy = [&] {
        eng::TextLabel* copy = eng::TextLabel::create(notice->title, kNoticeFont, kNoticeFontSize);
        copy->setAnchorPoint(eng::Point(0, 0));
        copy->setPosition(eng::Point(x, 0));
        noticeRow_->addChild(copy);
        width = copy->getContentSize().width;
        x += width + kNoticeGap;
    };
    do {
        addCopy();
    } while (x < kNoticeRowWidth);
    addCopy();
    noticePeriod_ = width + kNoticeGap;
}

void kvHomeLayer::updateNoticeLabel(float) {
    if (!noticeRow_)
        return;
    eng::Point p = noticeRow_->getPosition();
    // After more than one period the row jumps right instead of stepping left. With a period of
    // 350 and a step of 2, noticeMoved_ reaches 352 and the next call shifts the row by 350,
    // exactly one copy, so the jump does not show.
    if (noticeMoved_ > noticePeriod_) {
        p.x += noticeMoved_ - kNoticeStep;
        noticeMoved_ = 0.0f;
    } else {
        p.x -= kNoticeStep;
        noticeMoved_ += kNoticeStep;
    }
    noticeRow_->setPosition(p);
}

void kvHomeLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    // The check chain starts here, so popups do not open over the start animation.
    if (name && LayoutBinding::sameName(name, "ANI_START"))
        CheckPopup();
}

bool kvHomeLayer::onScreen() const {
    return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_HOME;
}

// Schedules the first check whose bit is still clear and returns, so one check runs at a time in
// table order. Setting the bit beforehand keeps a check from repeating when its popup calls back
// here. With the battle and banner bits set, this call sets the notice bit and schedules
// CheckNewNotice; the call after that moves on to friend points. The flags belong to the user
// object, not this layer, so they outlast a visit to another scene.
void kvHomeLayer::CheckPopup() {
    // A screen left while a step waited ends the chain for this visit.
    if (!onScreen())
        return;
    kvUserStatus* user = kvUserStatus::Instance();
    USER_INFO info;
    user->getUserInfo(info); // brings stamina up to date
    int& flags = user->homeFlags;
    struct Step {
        int bit;
        eng::SEL_SCHEDULE step;
    };
    static const Step steps[] = {
        {CHECK_CONTINUE_BATTLE, eng_schedule_selector(kvHomeLayer::CheckContinueLastBattle)},
        {CHECK_BANNER, eng_schedule_selector(kvHomeLayer::CheckNewBanner)},
        {CHECK_NOTICE, eng_schedule_selector(kvHomeLayer::CheckNewNotice)},
        {CHECK_FRIEND_POINT, eng_schedule_selector(kvHomeLayer::CheckGetFriendPoint)},
        {CHECK_ATTEND_REWARD, eng_schedule_selector(kvHomeLayer::CheckAttendReward)},
        {CHECK_NEW_MAIL, eng_schedule_selector(kvHomeLayer::CheckNewMail)},
    };
    for (const Step& s : steps) {
        if (flags & s.bit)
            continue;
        // The resume check sets its own bit once it is settled.
        if (s.bit != CHECK_CONTINUE_BATTLE)
            flags |= s.bit;
        scheduleOnce(s.step, kStepDelay);
        return;
    }
    // Reached only when all the bits are set. The mail list is requested even if the card check
    // has just opened a popup.
    CheckFullCardSlot();
    tryReadMsgList();
}

void kvHomeLayer::checkPopupLater(float) {
    CheckPopup();
}

void kvHomeLayer::clearSavedBattle() {
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey("SaveBattleStage", 0);
    settings->flush();
}

// Decides whether a saved battle can be offered again. A stage of 0 means there is none, and a
// stage without its file is cleared; both settle the check and continue the chain. Otherwise the
// server is asked first, and only its consent leads to the restart popup.
void kvHomeLayer::CheckContinueLastBattle(float) {
    if (!onScreen())
        return;
    kvUserStatus* user = kvUserStatus::Instance();
    const int stage = savedStage();
    if (stage == 0) {
        user->homeFlags |= CHECK_CONTINUE_BATTLE;
        CheckPopup();
        return;
    }
    getRecoverDirPath(); // made for this user only when missing
    if (!eng::FileUtils::getInstance()->isFileExist(sAreaInfoFilePath(stage))) {
        clearSavedBattle();
        user->homeFlags |= CHECK_CONTINUE_BATTLE;
        CheckPopup();
        return;
    }
    kvNetworkSender* sender = kvNetworkSender::Instance();
    showProgress(nullptr);
    bool ok = false;
    int code = 0;
    try {
        ok = sender->SendRequestContinueBattleCount(accountId(), characterId());
        code = sender->getLastResultCode();
    } catch (kvException e) {
        // A network failure becomes code 0, so it shares the branch below that offers another try.
        // Its confirm button calls CheckPopup, and as the bit is still clear, this same check runs
        // again.
        code = e == kvException_NETWORK_FAIL ? 0 : static_cast<int>(e);
    }
    hideProgress();
    if (ok) {
        user->homeFlags |= CHECK_CONTINUE_BATTLE;
        scheduleOnce(eng_schedule_selector(kvHomeLayer::showRestartBattlePopup), kStepDelay);
        return;
    }
    eng::Log::emit("home", "continue count refused: " + std::to_string(code));
    if (code == 0) {
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvHomeLayer::CheckPopup),
                    eng_callfunc_selector(kvHomeLayer::GotoLogin));
    } else if (code == 4) {
        // The saved battle's event is over: the chain stops until the next entry.
        clearSavedBattle();
        s_ShowPopup(label("LAB_BATTLE_EVENEND_DESC").c_str(), label("LAB_BATTLE_EVENEND_TITLE").c_str(),
                    nullptr, nullptr, nullptr);
    } else {
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvHomeLayer::CheckPopup),
                    eng_callfunc_selector(kvHomeLayer::GotoLogin));
    }
}

void kvHomeLayer::showRestartBattlePopup(float) {
    if (!onScreen())
        return;
    s_ShowPopup(label("LAB_BATTLE_RETRY_DESC").c_str(), label("LAB_BATTLE_RETRY_TITLE").c_str(), this,
                eng_callfunc_selector(kvHomeLayer::confirmRestartBattle),
                eng_callfunc_selector(kvHomeLayer::cancelRestartBattle));
}

// Declining discards the saved battle for good, both its files and the stored stage, and then
// resumes the chain with the next check.
void kvHomeLayer::cancelRestartBattle() {
    clearSavedBattle();
    kvUserStatus::Instance()->homeFlags |= CHECK_CONTINUE_BATTLE;
    CheckPopup();
}

// Measures free storage before the battle is restored. Either outcome continues in a delayed
// callback with the progress display still up, so both callbacks have to hide it, even when home
// has been left.
void kvHomeLayer::confirmRestartBattle() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    setTouchEnabled(false);
    const auto free = static_cast<long long>(getFreeDiskspace());
    eng::Log::emit("home", "free storage " + std::to_string(free));
    if (free >= kMinFreeStorage)
        scheduleOnce(eng_schedule_selector(kvHomeLayer::processRestartBattle), kStepDelay);
    else
        scheduleOnce(eng_schedule_selector(kvHomeLayer::showFreeDiskSpaceAlertPopup), kStepDelay);
}

void kvHomeLayer::showFreeDiskSpaceAlertPopup(float) {
    if (!onScreen()) {
        hideProgress();
        return;
    }
    hideProgress();
    // The first button calls confirmRestartBattle, which measures the storage again, so the player
    // can free some space and retry. The second goes through cancelRestartBattle and gives up the
    // saved battle. The button texts are replaced to say so.
    kvCommonPopupLayer* popup = s_ShowPopup(label("LAB_NOTICE_BATTLESAVE1_DESC").c_str(),
                                            label("LAB_NOTICE_BATTLESAVE1_TITLE").c_str(), this,
                                            eng_callfunc_selector(kvHomeLayer::confirmRestartBattle),
                                            eng_callfunc_selector(kvHomeLayer::cancelRestartBattle));
    if (popup) {
        popup->setText(POPUP_LABEL_YES, label("LAB_RETRY"));
        popup->setText(POPUP_LABEL_NO, label("LAB_NOSAVE_BTN"));
    }
}

// Loads the saved battle into the user object, then sets up the stage data as the battle start
// expects it. If loading fails, the stored stage is reset to 0, so the battle is not offered
// again, and the player stays at home with touch restored.
void kvHomeLayer::processRestartBattle(float) {
    if (!onScreen()) {
        hideProgress();
        return;
    }
    kvUserStatus* user = kvUserStatus::Instance();
    const int stage = savedStage();
    const bool loaded = user->setCurrentSAreaInfo(accountId(), characterId(), stage);
    if (!loaded) {
        eng::Settings* settings = eng::Settings::getInstance();
        settings->setIntegerForKey("SaveBattleStage", 0);
        settings->flush();
        hideProgress();
        setTouchEnabled(true);
        return;
    }
    hideProgress();
    setTouchEnabled(true);
    user->selectSArea = stage;
    SAREA_INFO info;
    kvStaticSAreaDB* stages = kvStaticSAreaDB::Instance();
    stages->GetSAreaDataByIdx(info, stage);
    stages->setBAreaIdx(std::atoi(kvSqlite3Mgr::sharedInstance()
                                      ->getTableDataByTableNameAndIndex("QuestData_SAreaData", stage, "Area")
                                      .c_str()));
    // The area helpers count from 0 while sareaOrder counts from 1, so the first area is asked for
    // as 0. The story is skipped only for an area that is cleared and no longer new. These flags
    // are set before goToBattle is scheduled, since it takes no arguments.
    const bool isNew = kvSmallAreaLayer::isNewArea(info.sareaOrder - 1);
    const bool cleared = kvSmallAreaLayer::isClearedArea(info.sareaOrder - 1);
    user->skipStory = cleared && !isNew;
    user->isFirstPlay = isNew;
    user->isCleared = cleared;
    scheduleOnce(eng_schedule_selector(kvHomeLayer::goToBattle), kBattleDelay);
}

void kvHomeLayer::goToBattle(float) {
    kvMoveAreaLayer::checkStoryData();
}

// The stored key is a time in seconds written as text. If it falls on today's date, the banner is
// passed over for the rest of the day. Text that is not a number reads as 0, a day in 1970, so the
// banner is shown.
void kvHomeLayer::CheckNewBanner(float) {
    if (!onScreen())
        return;
    const std::string key = eng::Settings::getInstance()->getStringForKey("webNoticeKey", "");
    if (!key.empty()) {
        const auto skipped = static_cast<std::time_t>(std::strtoll(key.c_str(), nullptr, 10));
        if (sameCalendarDay(skipped, eng::Clock::wallSeconds())) {
            CheckPopup();
            return;
        }
    }
    if (kvBannerMgr::Instance()->IsEmpty()) {
        CheckPopup();
        return;
    }
    showWebviewPopup();
}

void kvHomeLayer::showWebviewPopup() {
    kvUserStatus::Instance()->setWebViewToLink(kvWebviewPopupLayer::LINK_BANNER);
    kvPopUpMgr::instance()->showPopUp(POPUP_EVENT_BANNER);
    // Closing the banner resumes the chain through checkPopupLater, which exists because this
    // callback takes a float. If the current popup is not a web view, the chain goes on at once,
    // as no close callback would ever come.
    if (auto* popup = dynamic_cast<kvWebviewPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()))
        popup->setClosePopupCallBack(this, eng_schedule_selector(kvHomeLayer::checkPopupLater));
    else
        CheckPopup();
}

// Opens a popup whose confirm button carries on with the given method. On false nothing was bound,
// and the checks that call this simply return, so the chain rests until CheckPopup is called
// again; it then passes this check, whose bit is already set.
bool kvHomeLayer::openChainPopup(int type, eng::SEL_CallFunc confirm) {
    // Another popup open (a relogin, an error) keeps its own buttons and texts.
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    if (popups->getCurrentPopup())
        return false;
    popups->showPopUp(type);
    if (!popups->getCurrentPopup())
        return false;
    popups->setPopupDelegate(type, POPUP_BTN_CONFIRM, this, confirm);
    return true;
}

void kvHomeLayer::CheckNewNotice(float) {
    if (!onScreen())
        return;
    kvUserStatus* user = kvUserStatus::Instance();
    if (user->CheckNoticeView()) {
        // The view time is saved even when there is no notice for today; the chain then continues
        // without a popup.
        user->SaveNoticeViewTime();
        if (kvNoticeMgr::Instance()->getNotice(kvNoticeMgr::todayKey())) {
            openChainPopup(POPUP_NOTICE_OK, eng_callfunc_selector(kvHomeLayer::CheckPopup));
            return;
        }
    }
    CheckPopup();
}

void kvHomeLayer::CheckGetFriendPoint(float) {
    if (!onScreen())
        return;
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    if (info.collectedFriendPoint > 0) {
        openChainPopup(POPUP_FPOINT_INFO, eng_callfunc_selector(kvHomeLayer::CheckPopup));
        return;
    }
    CheckPopup();
}

void kvHomeLayer::CheckAttendReward(float) {
    if (!onScreen())
        return;
    kvUserStatus* user = kvUserStatus::Instance();
    if (user->CheckAttendRewardView()) {
        user->SaveAttendRewardViewTime();
        // Day 28 still opens the reward popup and day 29 does not, though the view time is saved
        // in both cases.
        if (user->getAttendDay() <= 28) {
            openChainPopup(POPUP_ATTEND_REWARD, eng_callfunc_selector(kvHomeLayer::CheckPopup));
            return;
        }
    }
    CheckPopup();
}

// This is the last check in the table, and its confirm button goes to the mail list instead of
// back to CheckPopup. The new-mail mark is shown first, so it appears even if the popup cannot
// open. The popup is a general one, so its texts are set after it is open.
void kvHomeLayer::CheckNewMail(float) {
    if (!onScreen())
        return;
    if (kvUserMessagesMgr::Instance()->getUnreadMessageCount() == 0) {
        CheckPopup();
        return;
    }
    if (mailNew_)
        mailNew_->setVisible(true);
    if (!openChainPopup(POPUP_CONTENTS_OK2, eng_callfunc_selector(kvHomeLayer::pressedMailListBtn)))
        return;
    if (kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, label("LAB_LOGIN_NEWMAIL_TITLE"));
        popup->setText(POPUP_LABEL_CONTENTS, label("LAB_LOGIN_NEWMAIL_DESC"));
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
}

void kvHomeLayer::CheckFullCardSlot() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    // Only going over the limit counts: 100 cards in 100 slots pass, 101 open the popup. In that
    // case the relogin check below is left out, so the two popups do not compete.
    if (cards && cards->getCardCount() > info.cardSlot) {
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
        return;
    }
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvHomeLayer::tryReadMsgList() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    setTouchEnabled(false);
    scheduleOnce(eng_schedule_selector(kvHomeLayer::readMsgList), kStepDelay);
}

// Fetches the mail list and updates the count and the new-mail mark. Touch was switched off by
// tryReadMsgList, so both the failure and the success path switch it on again. On failure the
// count label keeps its earlier text.
void kvHomeLayer::readMsgList(float) {
    if (!onScreen()) {
        hideProgress();
        return;
    }
    kvUserMessagesMgr* mail = kvUserMessagesMgr::Instance();
    mail->Init();
    try {
        kvNetworkSender::Instance()->SendGetMessageList(accountId(), mail);
    } catch (kvException e) {
        hideProgress();
        setTouchEnabled(true);
        // A network failure can be retried or dismissed, the latter through the empty
        // closePopupMenu, which leaves the player at home. Other errors offer only the way back to
        // the title.
        if (e == kvException_NETWORK_FAIL)
            s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                        eng_callfunc_selector(kvHomeLayer::tryReadMsgList),
                        eng_callfunc_selector(kvHomeLayer::closePopupMenu));
        else
            s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(),
                        this, eng_callfunc_selector(kvHomeLayer::restartApp), nullptr);
        return;
    }
    showMailCount();
    if (mailNew_)
        mailNew_->setVisible(mail->getUnreadMessageCount() != 0);
    hideProgress();
    setTouchEnabled(true);
}

void kvHomeLayer::pressedFriendListBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    changeScene(SCENE_FRIEND_LIST);
}

void kvHomeLayer::pressedETCBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    changeScene(SCENE_ETC);
}

void kvHomeLayer::pressedTIPBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    const std::string& page = kvDeploymentConfig::instance()->getTipsPage();
    // With no page configured, the button only plays its sound.
    if (!page.empty())
        showOpenUrl(page.c_str());
}

void kvHomeLayer::pressedYOUTUBEBtn(eng::Ref*) {
    const std::string& page = kvDeploymentConfig::instance()->getVideoPage();
    if (!page.empty())
        showOpenUrl(page.c_str());
}

void kvHomeLayer::pressedMailListBtn() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The tab is chosen through a static call before the scene change, because changeScene passes
    // no parameter that could carry it.
    kvFriendListLayer::InitTabType(1);
    changeScene(SCENE_FRIEND_LIST);
}

void kvHomeLayer::GotoLogin() {
    changeScene(SCENE_TITLE);
    kvPopUpMgr::instance()->cleanupPopup();
}

// Goes to the title scene without a fade; the process itself keeps running.
void kvHomeLayer::restartApp() {
    changeScene(SCENE_TITLE, false);
}

void kvHomeLayer::closePopupMenu() {}
