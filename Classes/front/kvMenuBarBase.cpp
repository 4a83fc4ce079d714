/*
 * Holds the state and behaviour common to the menu bars: it binds layout nodes to fields, fills
 * them from the user and hero data, and starts scene changes. The nodes have to be bound through
 * onAssignMember before buildCommon fills them; the update methods then refresh single values.
 * Each of these reads USER_INFO anew, so they share little more than the bound nodes and the last
 * stamina shown. setText and showGauge skip null nodes, so a layout may leave some out.
 */
#include "front/kvMenuBarBase.h"

#include "data/CHAR_INFO.h"
#include "data/ConfigNumber.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/TextLabel.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>

namespace {

constexpr float kSceneFade = 0.2f;

// One row per bar button: its layout member and the scene ids on which it is disabled. The row's
// position is also the button's index in buttons_.
struct Disabled {
    const char* member;
    std::initializer_list<int> scenes;
};

// A bar never offers the screen the player is on.
const Disabled kDisabledOn[] = {
    {"BTN_HOME_GCB", {5, 17, 26, 27, 28, 30, 39, 41, 52}},
    {"BTN_CARD_GCB", {9}},
    {"BTN_QUEST_GCB", {8}},
    {"BTN_SUMMON_GCB", {32, 33, 34, 35, 36}},
    {"BTN_SHOP_GCB", {12}},
};

void showGauge(kvGaugeSprite* gauge, int percent) {
    if (!gauge || !gauge->getBar())
        return;
    eng::ProgressBar* bar = gauge->getBar();
    // With a rate of (1, 0) the percentage changes only the bar's width, not its height.
    bar->setBarChangeRate(eng::Point(1, 0));
    bar->setPercentage(static_cast<float>(percent));
    bar->setVisible(true);
}

// Gives "12/40" for 12 and 40. Two 32-bit ints, the slash and the terminator need at most 24
// bytes, so the buffer cannot cut the text.
std::string pair(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", a, b);
    return text;
}

} // namespace

// The fields hold plain nodes, so the label class is found by cast; null or a node of another
// class is left alone.
void kvMenuBarBase::setText(eng::Node* label, const std::string& text) {
    if (auto* t = dynamic_cast<eng::TextLabel*>(label))
        t->setString(text);
    else if (auto* b = dynamic_cast<eng::BitmapLabel*>(label))
        b->setString(text);
}

std::string kvMenuBarBase::textOf(const std::string& member) const {
    eng::Node* node = getMember(member);
    if (auto* t = dynamic_cast<eng::TextLabel*>(node))
        return t->getString();
    if (auto* b = dynamic_cast<eng::BitmapLabel*>(node))
        return b->getString();
    return "";
}

// Covers the labels and the two gauges, while getButton finds the buttons. A known name whose node
// was not bound also gives null.
eng::Node* kvMenuBarBase::getMember(const std::string& m) const {
    const std::pair<const char*, eng::Node*> members[] = {
        {"TXT_CHA_NAME_GCT", nameText_},
        {"TXT_CHA_LEVEL_GCT", levelText_},
        {"TXT_EXP_INFO_GCT", expText_},
        {"TXT_STAMINA_INFO_GCT", staminaText_},
        {"TXT_STAMINA_REMAIN_GCT", staminaRemain_},
        {"TXT_HAVEGOLD_GCT", goldText_},
        {"TXT_HAVERUA_GCT", vozText_},
        {"SLD_USER_STAMINA_GCT", staminaGauge_},
        {"SLD_CHA_EXP_GCT", expGauge_},
    };
    for (const auto& p : members)
        if (m == p.first)
            return p.second;
    return nullptr;
}

bool kvMenuBarBase::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Pairs a layout name with a pointer to member, so one loop can store every label. A new label
    // needs a row here and another in getMember, or textOf will not find it.
    struct Bound {
        const char* member;
        eng::Node* kvMenuBarBase::*field;
    };
    static const Bound texts[] = {
        {"TXT_CHA_NAME_GCT", &kvMenuBarBase::nameText_},
        {"TXT_CHA_LEVEL_GCT", &kvMenuBarBase::levelText_},
        {"TXT_EXP_INFO_GCT", &kvMenuBarBase::expText_},
        {"TXT_STAMINA_INFO_GCT", &kvMenuBarBase::staminaText_},
        {"TXT_STAMINA_REMAIN_GCT", &kvMenuBarBase::staminaRemain_},
        {"TXT_HAVEGOLD_GCT", &kvMenuBarBase::goldText_},
        {"TXT_HAVERUA_GCT", &kvMenuBarBase::vozText_},
    };
    for (const Bound& b : texts)
        if (LayoutBinding::sameName(name, b.member)) {
            this->*b.field = node;
            return true;
        }
    if (LayoutBinding::sameName(name, "SLD_USER_STAMINA_GCT")) {
        // A node of another class leaves the gauge null but still counts as assigned; showGauge
        // then skips it.
        staminaGauge_ = dynamic_cast<kvGaugeSprite*>(node);
        return true;
    }
    if (LayoutBinding::sameName(name, "SLD_CHA_EXP_GCT")) {
        expGauge_ = dynamic_cast<kvGaugeSprite*>(node);
        return true;
    }
    // Read while the layout is being bound, so the scene manager must already report the scene
    // this bar belongs to.
    const int scene = kvSceneChangeMgr::instance()->getCurrentSceneType();
    for (std::size_t i = 0; i < std::size(kDisabledOn); ++i) {
        const Disabled& d = kDisabledOn[i];
        if (LayoutBinding::sameName(name, d.member)) {
            auto* item = dynamic_cast<eng::MenuItem*>(node);
            // The row index selects the slot, so kDisabledOn must not have more rows than buttons_
            // has elements.
            buttons_[i] = item;
            // In scene 9 the row of BTN_CARD_GCB matches and that item is disabled; BTN_QUEST_GCB,
            // listed for 8 alone, keeps the state its layout gave it.
            if (item && std::find(d.scenes.begin(), d.scenes.end(), scene) != d.scenes.end())
                item->setEnabled(false);
            return true;
        }
    }
    return false;
}

eng::MenuItem* kvMenuBarBase::getButton(const std::string& member) const {
    for (std::size_t i = 0; i < std::size(kDisabledOn); ++i)
        if (member == kDisabledOn[i].member)
            return buttons_[i];
    return nullptr;
}

// Stores the target without retaining it, so it must stay alive while the bar can call it. Null
// for either argument turns the call off.
void kvMenuBarBase::setSceneChangeDelegate(eng::Ref* target, eng::SEL_CallFunc selector) {
    delegateTarget_ = target;
    delegateSelector_ = selector;
}

void kvMenuBarBase::runSceneChangeDelegate() {
    if (delegateTarget_ && delegateSelector_)
        (delegateTarget_->*delegateSelector_)();
}

void kvMenuBarBase::changeScene(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, kSceneFade, false);
}

int kvMenuBarBase::gaugePercent(int part, int whole) {
    if (whole <= 0)
        return 100;
    // Multiplied in 64 bits, because part * 100 leaves the int range once part exceeds 21,474,836.
    // The fraction is dropped: 35 of 80 gives 43, and 120 of 80 gives 150, which is then cut to
    // 100.
    const long long percent = static_cast<long long>(part) * 100 / whole;
    return static_cast<int>(std::min<long long>(100, percent));
}

std::string kvMenuBarBase::staminaCountdown(int stamina, int maxStamina, int elapsed, int period) {
    // The period test also guards the modulo below against division by zero.
    if (std::min(stamina, maxStamina) >= maxStamina || period <= 0)
        return "";
    // With a period of 180, an elapsed 50 leaves 130 and reads "2:10". The modulo turns a full
    // period into 0, so an elapsed 0 reads "0:00", as does any elapsed time at or past the period.
    const int remaining = std::max(0, period - elapsed) % period;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", remaining / 60, remaining % 60);
    return text;
}

void kvMenuBarBase::buildCommon() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    setText(nameText_, kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_R_NAME"));
    setText(staminaText_, pair(info.stamina, info.maxStamina));
    // Tested here because gaugePercent answers 100 for a maximum of 0, which would draw a full
    // bar.
    if (info.maxStamina > 0)
        showGauge(staminaGauge_, gaugePercent(info.stamina, info.maxStamina));
    setText(staminaRemain_, "");
    updateGold();
    setText(vozText_, std::to_string(info.voz));
    CHAR_INFO hero;
    kvCharStatus::Instance()->getCharInfo(hero);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // The table is read as running totals: the previous level's total is where this level starts,
    // and level 1 starts at 0.
    const int floor = hero.level <= 1 ? 0 : db->getCharExpByLevel(hero.level - 1, info.hero);
    const int ceiling = db->getCharExpByLevel(hero.level, info.hero);
    // Without a positive total the experience gauge and text stay untouched, while the level is
    // still written.
    if (ceiling > 0) {
        // With 250 experience, a floor of 200 and a ceiling of 300, the text reads "50/100" and
        // the gauge stands at 50 percent.
        const int gained = hero.exp - floor;
        const int span = ceiling - floor;
        showGauge(expGauge_, gaugePercent(gained, span));
        setText(expText_, pair(gained, span));
    }
    setText(levelText_, std::to_string(hero.level));
}

void kvMenuBarBase::updateGold() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    const std::string cap = kvSqlite3Mgr::sharedInstance()->getConfigTable("MAX_GOLD_POINT");
    const long long max = ConfigNumber::toInt(cap);
    // Above the cap the configured text itself is shown, so the label can read lower than the
    // amount the player holds.
    setText(goldText_, info.gold > max ? cap : std::to_string(info.gold));
}

void kvMenuBarBase::updateVoz() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    setText(vozText_, std::to_string(info.voz));
}

void kvMenuBarBase::showStamina(int shown, int maxStamina) {
    setText(staminaText_, pair(shown, maxStamina));
    showGauge(staminaGauge_, gaugePercent(shown, maxStamina));
}

void kvMenuBarBase::updateStemina() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // Without a positive maximum the label, gauge and countdown keep what they last showed.
    if (info.maxStamina <= 0)
        return;
    const int period = ConfigNumber::readInt("STAMINA_REGEN_TIME");
    // Stamina above the maximum is shown as full: 130 of 100 reads "100/100".
    const int shown = std::min(info.stamina, info.maxStamina);
    // Label and gauge are redrawn only for a new number; the initial -1 makes the first call with
    // a stamina of 0 or more draw them.
    if (shown != shownStamina_) {
        showStamina(shown, info.maxStamina);
        shownStamina_ = shown;
    }
    // Written on every call, since the countdown moves while the stamina number stays the same.
    setText(staminaRemain_, staminaCountdown(shown, info.maxStamina, info.staminaSeconds, period));
}

eng::SEL_MenuHandler kvMenuBarBase::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    // Four of these handlers are pure virtual here. A pointer to a virtual member is resolved at
    // the call, so the press runs the derived bar's override.
    static const LayoutBinding::Selector buttons[] = {
        {"HOME_GCB", eng_menu_selector(kvMenuBarBase::pressedHomeButton)},
        {"CARD_GCB", eng_menu_selector(kvMenuBarBase::pressedCardButton)},
        {"QUEST_GCB", eng_menu_selector(kvMenuBarBase::pressedQuestButton)},
        {"SUMMON_GCB", eng_menu_selector(kvMenuBarBase::pressedSummonButton)},
        {"SHOP_GCB", eng_menu_selector(kvMenuBarBase::pressedShopButton)},
        {"VOZ_GCB", eng_menu_selector(kvMenuBarBase::pressedShopButton)},
    };
    return LayoutBinding::findSelector(buttons, name);
}

// The delegate runs before the caller requests the new scene, so the current screen can react
// first. The disabled flag is not tested here; each handler has to do that before calling.
void kvMenuBarBase::startSceneChange() {
    runSceneChangeDelegate();
    kvSoundMgr::instance()->playSE(SE_OK, false);
}

void kvMenuBarBase::pressedHomeButton(eng::Ref*) {
    if (disabled_)
        return;
    startSceneChange();
    changeScene(SCENE_HOME);
}

void kvMenuBarBase::goToQuest() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    // Only a count above the slots blocks the way: 50 cards in 50 slots still reach the quest map,
    // 51 do not.
    if (cards && cards->getCardCount() > info.cardSlot) {
        if (kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_HOME)
            kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
        else
            changeScene(SCENE_HOME);
        return;
    }
    changeScene(SCENE_MOVE_AREA);
}
