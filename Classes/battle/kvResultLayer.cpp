/*
 * Plays the end-of-battle result as a chain of named animations. onEnter reads the battle record
 * once, SetBaseInfo fills the texts and starts the first animation, and
 * completedAnimationSequenceNamed picks the next step when one ends. The order is first-clear
 * popup, gold, experience, rank-up, gauge, runes, OK button and helper panel; the popup, the
 * rank-up and the helper panel come only when they apply. The way out is a refresh of login, hero,
 * cards and friends from the server and then the next scene, while a failed request leads to a
 * popup with a retry or the way home.
 */
#include "battle/kvResultLayer.h"

#include "battle/kvBattleResult.h"
#include "battle/kvFirstClearLayer.h"
#include "battle/kvLevelUpLayer.h"
#include "battle/kvRuneLayer.h"
#include "cards/kvCardDetailLayer.h"
#include "data/CHAR_INFO.h"
#include "data/ConfigNumber.h"
#include "data/STATIC_CARDINFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/TimeLabel.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"
#include "social/GAME_USER_INFO.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"
#include "social/sendFriendRequest.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/action/ActionEase.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/action/ActionProgress.h"
#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>
#include <cstring>

namespace {

// Table numbers for cell(). A stage's row in kSAreaTable names the area whose row in kAreaTable
// holds the chapter name.
constexpr int kSAreaTable = 7;
constexpr int kAreaTable = 6;
constexpr int kRuneTable = 15;
constexpr int kCardTypeTable = 19;
// Popup ids: 35 opens by itself after the first clear of an area's last stage, 34 when the posting
// button is pressed.
constexpr int kPostingFirst = 35;
constexpr int kPosting = 34;

// Layout members the screen keeps, besides the ten rune slots.
const char* const kKept[] = {
    "TXT_AREA_NAME_SBR", "TXT_SAREA_NAME_SBR", "TXT_GETGOLD_SBR", "TXT_GETEXP_SBR", "TXT_CHA_RANK_SBR",
    "TXT_REMAIN_EXP_SBR", "SLB_CHA_EXP_SBR", "LAB_NORUNE_SBR", "GROUP_FIRSTCLEAR", "LAB_HELPER_TITLE_SBR",
    "TXT_HELPER_NICKNAME", "TXT_HELPER_LASTTIME", "TXT_HELPER_RANK", "TXT_HELPER_RSHIP",
    "SPR_CICON_IMAGE_SBR", "SPR_CICON_TYPE_SBR", "TXT_CICON_LEVEL_SBR", "TXT_GET_FPOINT_SBR",
    "TXT_RECENT_FPOINT_SBR", "TXT_FPOINT_LIMIT_SBR", "BTN_POSTING_SBR",
    // Our layout's buttons and panels, kept for the scripted play and tests.
    "BTN_OK_SBR", "BTN_FPOINT_OK_SBR", "BTN_ADDFRIEND_YES_SBR", "BTN_ADDFRIEND_NO_SBR",
    "BTN_CICON_SELECT_SBR", "GROUP_OK", "GROUP_HELPER", "GROUP_FPOINT_OK", "GROUP_ADDFRIEND"};

// Both arrays are indexed by rewardKind_, so their order has to match the values of REWARD_COST,
// REWARD_STAMINA and REWARD_FRIENDS.
const char* const kRewardUpKeys[] = {"LAB_COST_UP", "LAB_STAMINA_UP", "LAB_FRIENDNUM_UP"};
const char* const kRewardMaxKeys[] = {"LAB_COST_MAX", "LAB_STAMINA_MAX", "LAB_FRIENDNUM_MAX"};

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

std::string cell(int table, int row, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(table, row, column);
}

// Takes either label class; null or another node type is ignored, so a layout without a member
// needs no check by the caller.
void setNodeText(eng::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<eng::TextLabel*>(node))
        l->setString(text);
    else if (auto* b = dynamic_cast<eng::BitmapLabel*>(node))
        b->setString(text);
}

// Keeps a button from being pressed again while its action is under way; a sender that is no menu
// item is left alone.
void disable(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
}

// Changes the image of an existing sprite in place, and keeps the old one when isPlainImageName
// turns the file name down.
void reinit(eng::Node* node, const std::string& file) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node); sprite && isPlainImageName(file))
        sprite->initWithFile(file);
}

void say(const std::string& text) {
    eng::Log::emit("result", text);
}

} // namespace

kvResultLayer* kvResultLayer::create() {
    auto* layer = new kvResultLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Share of the way through the current rank: with bounds 1000 and 2000, an experience of 1250
// gives 25. A range of zero or less counts as full, which also avoids a division by zero. The
// subtractions are made in double, so experience below the minimum comes out negative for the
// clamp instead of wrapping.
float kvResultLayer::gaugePercentOf(const BATTLE_RESULT_INFO& r) {
    const double range = static_cast<double>(r.rankExpMax) - static_cast<double>(r.rankExpMin);
    if (range <= 0)
        return 100.0f;
    const double percent = (static_cast<double>(r.exp) - static_cast<double>(r.rankExpMin)) / range * 100.0;
    // Experience below the rank's minimum shows an empty gauge (its number fits the texts).
    return static_cast<float>(std::clamp(percent, 0.0, 100.0));
}

// A negative difference means that nothing is missing any more; without the check the cast would
// turn -1 into a huge unsigned number.
std::uint64_t kvResultLayer::remainingExp(std::int64_t difference) {
    return difference < 0 ? 0 : static_cast<std::uint64_t>(difference);
}

// ---- binding ----

eng::Node* kvResultLayer::getMember(const std::string& name) const {
    // onAssignMember stores the keys in upper case, so the lookup has to convert the name the same
    // way.
    const auto it = members_.find(boost::algorithm::to_upper_copy(name));
    return it == members_.end() ? nullptr : it->second;
}

void kvResultLayer::setText(const char* member, const std::string& text) const {
    setNodeText(getMember(member), text);
}

// A name is tried against the fixed labels first, then the rune slots, then the kept members. Only
// the last group enters members_, so getMember cannot find a fixed label or a rune slot. A name
// that none of them takes returns false.
bool kvResultLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    const std::string upper = boost::algorithm::to_upper_copy(std::string(name));
    // Labels that only take a text: one or two labels, or a label and a configuration value.
    const struct {
        const char* member;
        const char* first;
        const char* second;
        bool secondIsConfig;
    } fixed[] = {{"LAB_OK_SBR", "LAB_OK_BTN", nullptr, false},
                 {"LAB_FPOINT_OK_SBR", "LAB_OK_BTN", nullptr, false},
                 {"LAB_CHA_RANK_SBR", "LAB_RANK_E", nullptr, false},
                 {"LAB_REMAIN_EXP_SBR", "LAB_NEED_EXP", nullptr, false},
                 {"LAB_GET_FPOINT1_SBR", "LAB_FPOINT", nullptr, false},
                 {"LAB_GET_FPOINT2_SBR", "LAB_GET", nullptr, false},
                 {"LAB_RECENT_FPOINT_SBR", "LAB_RECENT", "LAB_FPOINT", false},
                 {"TXT_MAX_FPOINT_SBR", "LAB_SLASH", "MAX_FPOINT", true},
                 {"LAB_NOTICE_ADDFRIEND_SBR", "LAB_REQUEST_ADDFRIEND", nullptr, false},
                 {"LAB_ADDFRIEND_YES_SBR", "LAB_YES_BTN", nullptr, false},
                 {"LAB_ADDFRIEND_NO_SBR", "LAB_NO_BTN", nullptr, false}};
    for (const auto& f : fixed)
        if (upper == f.member) {
            std::string text = label(f.first);
            if (f.second)
                text += f.secondIsConfig ? kvSqlite3Mgr::sharedInstance()->getConfigTable(f.second)
                                         : label(f.second);
            setNodeText(node, text);
            return true;
        }
    // The prefix is 13 characters long. Slot names count from 1 and the array from 0, so
    // GROUP_GETRUNE1 goes to runeSlots_[0]. A number outside the slots is refused.
    if (upper.compare(0, 13, "GROUP_GETRUNE") == 0) {
        for (int k = 0; k < BATTLE_RESULT_INFO::kMaxRunes; ++k)
            if (upper == "GROUP_GETRUNE" + std::to_string(k + 1)) {
                runeSlots_[k] = node;
                return true;
            }
        return false;
    }
    for (const char* kept : kKept)
        if (upper == kept) {
            members_[upper] = node;
            // The gauge is also stored by its type, as null if the node is no kvGaugeSprite. The
            // two labels get their text at once because it does not depend on the battle.
            if (upper == "SLB_CHA_EXP_SBR")
                gauge_ = dynamic_cast<kvGaugeSprite*>(node);
            else if (upper == "LAB_NORUNE_SBR")
                setNodeText(node, label("LAB_NORUNE"));
            else if (upper == "TXT_FPOINT_LIMIT_SBR")
                setNodeText(node, label("LAB_FPOINT_LIMIT"));
            return true;
        }
    return false;
}

eng::SEL_MenuHandler kvResultLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (!name)
        return nullptr;
    const struct {
        const char* name;
        eng::SEL_MenuHandler handler;
    } entries[] = {{"OK_SBR", eng_menu_selector(kvResultLayer::pressedOKButton)},
                   {"FPOINT_OK_SBR", eng_menu_selector(kvResultLayer::pressedFPointOKButton)},
                   {"ADDFRIEND_YES_SBR", eng_menu_selector(kvResultLayer::pressedFriendYesButton)},
                   {"ADDFRIEND_NO_SBR", eng_menu_selector(kvResultLayer::pressedFriendNoButton)},
                   {"CICON_SELECT_SBR", eng_menu_selector(kvResultLayer::pressedHelperIconButton)},
                   {"POSTING_SBR", eng_menu_selector(kvResultLayer::pressedPostingButton)}};
    for (const auto& e : entries)
        if (std::strcmp(name, e.name) == 0)
            return e.handler;
    return nullptr;
}

eng::SEL_Control kvResultLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

void kvResultLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_LEVEL_UP.mp3", false);
}

void kvResultLayer::onEnter() {
    kvCCBLayer::onEnter();
    // A node can enter a scene more than once; without this flag a later entry would read the
    // record again and restart the whole sequence.
    if (entered_)
        return;
    entered_ = true;
    try {
        kvBattleResult::Instance()->getInfo(result_, false);
    } catch (kvException e) {
        // The battle changes here only after an accepted report; a failed re-send shows what is kept.
        say("the end-of-battle record could not be read again (error " + std::to_string(static_cast<int>(e)) +
            ")");
        result_ = kvBattleResult::Instance()->info();
    }
    SetBaseInfo(kvUserStatus::Instance()->currentSArea);
    std::fill(std::begin(succeeded_), std::end(succeeded_), false);
}

// ---- the sequence ----

bool kvResultLayer::inTutorialLook() const {
    // Without a current hero the default record is compared. The answer selects the tutorial
    // layouts of the first-clear and level-up popups.
    SCENARIO_AREA_INFO progress;
    if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar())
        hero->getScenarioAreaInfo(progress);
    return progress.areaOrder.get() == kTutorialProgress;
}

// Puts the starting values on screen and launches the sequence, so it must run after result_ is
// filled. A stage number of 0 or less leaves the two name texts as the layout has them.
void kvResultLayer::SetBaseInfo(int sArea) {
    sArea_ = sArea;
    if (sArea > 0) {
        setText("TXT_SAREA_NAME_SBR", cell(kSAreaTable, sArea, "Name"));
        const int area = ConfigNumber::toInt(cell(kSAreaTable, sArea, "Area"));
        setText("TXT_AREA_NAME_SBR", cell(kAreaTable, area, "Chapter_Name"));
    }
    SetRuneCardInfo();
    setText("TXT_GETGOLD_SBR", std::to_string(result_.gold));
    setText("TXT_GETEXP_SBR", std::to_string(result_.gainedExp));
    CHAR_INFO hero;
    if (kvCharStatus* status = kvUserStatus::Instance()->GetCurrentChar())
        status->getCharInfo(hero);
    rankUp_ = result_.rankUp != 0;
    // This screen refreshes the hero record only in network_updateCardInfo, so the level held here
    // can still be the old one: level 7 and rank 9 give 2 steps, which become 2 laps of the gauge.
    rankSteps_ = result_.rank - hero.level;
    setText("TXT_CHA_RANK_SBR", std::to_string(rankUp_ ? result_.rank - 1 : result_.rank));
    gaugePercent_ = gaugePercentOf(result_);
    // On a rank-up this is what was missing to the new rank before the battle: with a minimum of
    // 1000, a gain of 100 and a total of 1050 now, 1000 + 100 - 1050 = 50. ShowLevelUp later
    // replaces it with the distance to the next rank.
    const std::int64_t remain =
        rankUp_ ? static_cast<std::int64_t>(result_.rankExpMin) + result_.gainedExp - result_.exp
                : static_cast<std::int64_t>(result_.rankExpMax) - result_.exp;
    setText("TXT_REMAIN_EXP_SBR", std::to_string(remainingExp(remain)));
    say("stage " + std::to_string(sArea) + ": gold " + std::to_string(result_.gold) + ", experience +" +
        std::to_string(result_.gainedExp) + ", rank " + std::to_string(result_.rank) +
        (rankUp_ ? " (rank-up)" : "") + ", gauge " + std::to_string(static_cast<int>(gaugePercent_)) +
        "%, runes " + std::to_string(icons_.size()));
    if (result_.firstClear == 1)
        ShowFirstClearPopup();
    else
        ShowGold();
}

void kvResultLayer::SetRuneCardInfo() {
    // The record keeps at most ten runes, and the screen has ten slots.
    const int count = std::clamp<int>(result_.runeCount, 0, BATTLE_RESULT_INFO::kMaxRunes);
    for (int i = 0; i < count; ++i)
        SetRune(result_.runeKind[i], result_.runeCard[i], result_.runeLevel[i]);
    // Counted from the icons really made, since SetRune skips some entries; with runeCount the
    // turning would wait for icons that do not exist.
    runesToTurn_ = static_cast<int>(icons_.size());
}

// The next free slot is icons_.size(), so skipped entries leave no gap: cards 12, 0 and 15 land in
// slots 0 and 1. An icon that cannot be created takes no slot either.
void kvResultLayer::SetRune(int kind, int cardIndex, int level) {
    if (cardIndex == 0 || icons_.size() >= BATTLE_RESULT_INFO::kMaxRunes)
        return;
    auto* icon = addLayerFromCCBIReader<kvRuneLayer>("COMMON_RUNE.ccbi", runeSlots_[icons_.size()],
                                                     "COMMON_RUNE_LAYER", true, this, true, nullptr);
    if (!icon)
        return;
    icons_.push_back(icon);
    icon->setCardIndex(cardIndex);
    const STATIC_CARDINFO card = GetCardInfoByIndex(cardIndex);
    icon->SetRuneIcon(cell(kRuneTable, kind, "image"), card.iconImage,
                      cell(kCardTypeTable, card.attribute, "small_image"));
    icon->SetRuneLevel(level, level == card.maxLevel);
    const eng::Size size = icon->getContentSize();
    // Moving the icon back by half its size in both directions puts its middle on the slot's
    // origin.
    icon->setPosition(eng::Point(-size.width / 2, -size.height / 2));
}

// The popup is created once and kept. The sequence goes on with ShowGold when FIRSTCLEAR_CLOSE is
// reported as finished.
void kvResultLayer::ShowFirstClearPopup() {
    if (!firstClearPopup_)
        firstClearPopup_ = addLayerFromCCBIReader<kvFirstClearLayer>(
            inTutorialLook() ? "POPUP_TUTO_FIRSTCLEAR.ccbi" : "POPUP_BATTLE_FIRSTCLEAR.ccbi",
            getMember("GROUP_FIRSTCLEAR"), "POPUP_BATTLE_FIRSTCLEAR_LAYER", true, this, true, nullptr);
    if (!firstClearPopup_) {
        // Without its popup the reward is not shown, and the sequence goes on.
        ShowGold();
        return;
    }
    say("first clear: " + (firstClearPopup_->getRewardLabel()
                               ? firstClearPopup_->getRewardLabel()->getString()
                               : std::string()));
    firstClearPopup_->runAnimation("FIRSTCLEAR");
}

// Only starts the animation; its end comes back to completedAnimationSequenceNamed, which calls
// ShowExp.
void kvResultLayer::ShowGold() {
    runAnimation("ANI_GOLDIN");
}

void kvResultLayer::ShowExp() {
    runAnimation("ANI_EXPIN");
}

// Runs before each lap of the gauge and counts rankSteps_ down: rank 9 with 2 steps shows 7, then
// 8, and ShowLevelUp sets 9.
void kvResultLayer::ShowLevelRepeatDisplay() {
    if (rankUp_) {
        setText("TXT_CHA_RANK_SBR", std::to_string(result_.rank - rankSteps_));
        say("rank " + std::to_string(result_.rank - rankSteps_));
    }
    --rankSteps_;
}

// Shows the new rank, works out the reward to announce and starts the popup; the gauge follows
// when the popup is done. The remaining experience now counts towards the end of the new rank.
void kvResultLayer::ShowLevelUp() {
    if (!levelUpPopup_)
        levelUpPopup_ = addLayerFromCCBIReader<kvLevelUpLayer>(
            inTutorialLook() ? "POPUP_TUTO_LEVELUP.ccbi" : "POPUP_BATTLE_LEVELUP.ccbi", this,
            "POPUP_BATTLE_LEVELUP_LAYER", true, this, true, nullptr);
    if (rankUp_) {
        setText("TXT_CHA_RANK_SBR", std::to_string(result_.rank));
        kvFiveRocks::instance()->SendUserLevel(result_.rank);
    }
    setText("TXT_REMAIN_EXP_SBR",
            std::to_string(remainingExp(static_cast<std::int64_t>(result_.rankExpMax) - result_.exp)));

    kvUserStatus* user = kvUserStatus::Instance();
    USER_INFO info;
    user->getUserInfo(info);
    const int rank = result_.rank;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    kvSqlite3Mgr::CHAR_COST_INFO cost;
    db->getCharCostInfo(rank, cost);
    // The cost increase depends on the hero type: HEROTYPE_DAZO has its own value, and any other
    // type uses ziveduCost.
    const int costUp = info.hero == HEROTYPE_DAZO ? cost.dazoCost : cost.ziveduCost;
    const int staminaUp = db->getCharStaminaInc(rank, info.hero);
    const int friendsUp = db->getCharFriendInc(rank, info.hero);
    // Only the first positive increase is announced, in the order cost, stamina, friends: with
    // cost +2 and stamina +3 the popup tells of the cost alone.
    if (costUp > 0) {
        rewardKind_ = REWARD_COST;
        rewardValue_ = costUp;
        kvCharStatus* hero = user->GetCurrentChar();
        CHAR_INFO character;
        if (hero) {
            hero->getCharInfo(character);
            hero->remaskMaxCost();
        }
        rewardMax_ = character.maxCost;
    } else if (staminaUp > 0) {
        rewardKind_ = REWARD_STAMINA;
        rewardValue_ = staminaUp;
        rewardMax_ = user->maxStamina().get();
        user->maxStamina() = rewardMax_;
    } else if (friendsUp > 0) {
        rewardKind_ = REWARD_FRIENDS;
        rewardValue_ = friendsUp;
        int limit = 0;
        // The friend limit is the sum of the increases from rank 1 on: 20, 0 and 2 give 22 at rank
        // 3.
        for (int r = 1; r <= rank; ++r)
            limit += db->getCharFriendInc(r, info.hero);
        rewardMax_ = limit;
        user->friendLimit() = limit;
    }
    const std::string up = label(kRewardUpKeys[rewardKind_]) + std::to_string(rewardValue_) + label("LAB_UP");
    const std::string max = label(kRewardMaxKeys[rewardKind_]) + std::to_string(rewardMax_);
    say("level-up reward: " + up + " | " + max);
    // Each of these achievements belongs to exactly one rank, so reaching rank 21 unlocks nothing
    // here.
    for (const auto& [at, id] :
         {std::pair{10, "achievement_a_hero_emerges"}, std::pair{20, "achievement_amazing_progress"},
          std::pair{30, "achievement_a_great_warrior"}})
        if (rank == at)
            unlockAchievement(id);
    if (!levelUpPopup_) {
        // Nothing to close: the gauge comes at once.
        ShowExpGauge();
        return;
    }
    levelUpPopup_->SetTextRewardUp(up);
    levelUpPopup_->SetTextRewardRecent(max);
    levelUpPopup_->SetTextStamina(label("LAB_FULL_STAMINA"));
    levelUpPopup_->runAnimation("ANI_RANKUP_START");
    // The gauge is left to this callback so that it does not run while the popup is still open.
    // ShowExpGaugeStep exists because the delegate's selector takes a float.
    levelUpPopup_->setCompleteDelegate(this, eng_schedule_selector(kvResultLayer::ShowExpGaugeStep));
}

void kvResultLayer::ShowExpGaugeStep(float) {
    ShowExpGauge();
}

// Fills the bar from 0 whatever it showed before, as the laps of a rank-up leave it at 100, and
// calls ShowRune at the end. Older actions are stopped first because they would write the same
// percentage.
void kvResultLayer::ShowExpGauge() {
    eng::ProgressBar* bar = gauge_ ? gauge_->getBar() : nullptr;
    if (!bar) {
        // Without a gauge the runes come next.
        ShowRune();
        return;
    }
    say("gauge to " + std::to_string(static_cast<int>(gaugePercent_)) + "%");
    bar->setVisible(true);
    bar->stopAllActions();
    bar->runAction(eng::Sequence::create(
        {eng::EaseSineOut::create(eng::ProgressFromTo::create(kGaugeSeconds, 0, gaugePercent_)),
         eng::CallFunc::create(this, eng_callfunc_selector(kvResultLayer::ShowRune))}));
}

// The end of ANI_RUNETXTIN starts the turning of the icons, or brings the OK button when there are
// none.
void kvResultLayer::ShowRune() {
    runAnimation("ANI_RUNETXTIN");
    // The no-rune text stays only when no rune came.
    if (eng::Node* none = getMember("LAB_NORUNE_SBR"); none && !icons_.empty()) {
        none->setVisible(false);
        setNodeText(none, "");
    }
}

// First pass over the icons. runesToTurn_ falls by one for each icon that starts turning, and the
// caller derives the next index from it: with 3 icons, 3 - 3 = 0 comes first, then 1 and 2. Once
// it is 0, all have started and the second pass begins.
void kvResultLayer::ShowChangeRuneToCardStart(int index) {
    if (index < 0 || index >= static_cast<int>(icons_.size()))
        return;
    icons_[static_cast<std::size_t>(index)]->runAnimation("ANI_CHANGE_ON");
    --runesToTurn_;
}

// Second pass: runesToTurn_ climbs again and serves as the index of the next icon. With 3 icons
// the calls are for 0, 1 and 2, and when it reaches 3, the number of icons, the OK button comes.
// Only the first icon is given kFirstTurnOffDelay.
void kvResultLayer::ShowChangeRuneToCardEnd(int index) {
    if (index < 0 || index >= static_cast<int>(icons_.size()))
        return;
    kvRuneLayer* icon = icons_[static_cast<std::size_t>(index)];
    if (index == 0)
        icon->runAnimation("ANI_CHANGE_OFF", 0.0f, kFirstTurnOffDelay);
    else
        icon->runAnimation("ANI_CHANGE_OFF");
    ++runesToTurn_;
}

void kvResultLayer::ShowRuneCounting() {
    if (icons_.empty())
        return;
    icons_.back()->SetRuneLevel(1, false);
    icons_.back()->runAnimation("ANI_CHANGE_ON");
}

// Area of the stage numbered one higher. ShowOKBtn and pressedOKButton take 0 to mean that the
// current stage closes its area.
int kvResultLayer::nextArea() const {
    return ConfigNumber::toInt(cell(kSAreaTable, sArea_ + 1, "Area"));
}

// Picks the plain button during the tutorial or inside an area, and the posting variant after an
// area's last stage. pressedOKButton tests the same condition to choose the matching exit
// animation, so the two have to change together.
void kvResultLayer::ShowOKBtn() {
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    if ((hero && hero->isTutorial()) || nextArea() != 0) {
        runAnimation("ANI_OKIN");
        return;
    }
    // The last stage of its area.
    if (result_.firstClear == 1) {
        ShowPostPopup(kPostingFirst);
        const struct {
            int chapter;
            const char* id;
        } achievements[] = {{1, "achievement_the_journey_begins"},
                            {3, "achievement_no_pirates_allowed"},
                            {6, "achievement_a_meeting_with_the_king_of_the_deep_sea"},
                            {7, "achievement_arrival_at_cardia"},
                            {13, "achievement_massive_collision"}};
        // The chapter is the stage number without its last digit: 135 / 10 = 13.
        for (const auto& a : achievements)
            if (sArea_ / 10 == a.chapter)
                unlockAchievement(a.id);
    }
    runAnimation("ANI_OKIN_POST");
}

// Also enables the posting button again, which pressedPostingButton switches off just before it
// calls this.
void kvResultLayer::ShowPostPopup(int popupId) {
    kvPopUpMgr::instance()->showPopUp(popupId);
    if (auto* posting = dynamic_cast<eng::MenuItem*>(getMember("BTN_POSTING_SBR")))
        posting->setEnabled(true);
}

// Names without a branch are ignored, so other animations can run without moving the sequence on.
// The base class is told first.
void kvResultLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    if (!name)
        return;
    const std::string n = name;
    if (n == "FIRSTCLEAR_CLOSE") {
        ShowGold();
    } else if (n == "ANI_GOLDIN") {
        ShowExp();
    } else if (n == "ANI_EXPIN") {
        if (!rankUp_) {
            ShowExpGauge();
            return;
        }
        eng::ProgressBar* bar = gauge_ ? gauge_->getBar() : nullptr;
        // A rank-up runs one lap from 0 to 100 per step, each headed by its rank text, and ends in
        // ShowLevelUp. The list is complete before it runs, so ShowLevelRepeatDisplay can lower
        // rankSteps_ without shortening it. Without a bar no lap is added and ShowLevelUp is
        // called directly.
        std::vector<eng::FiniteTimeAction*> steps;
        for (int i = 0; bar && i < rankSteps_; ++i) {
            steps.push_back(
                eng::CallFunc::create(this, eng_callfunc_selector(kvResultLayer::ShowLevelRepeatDisplay)));
            steps.push_back(
                eng::EaseExponentialOut::create(eng::ProgressFromTo::create(kRankUpSeconds, 0, 100)));
        }
        if (!bar) {
            ShowLevelUp();
            return;
        }
        steps.push_back(eng::CallFunc::create(this, eng_callfunc_selector(kvResultLayer::ShowLevelUp)));
        bar->setVisible(true);
        bar->stopAllActions();
        bar->runAction(eng::Sequence::create(steps));
    } else if (n == "ANI_RUNETXTIN") {
        if (runesToTurn_ > 0)
            ShowChangeRuneToCardStart(static_cast<int>(icons_.size()) - runesToTurn_);
        else
            ShowOKBtn();
    } else if (n == "ANI_CHANGE_ON") {
        if (runesToTurn_ > 0)
            ShowChangeRuneToCardStart(static_cast<int>(icons_.size()) - runesToTurn_);
        else
            ShowChangeRuneToCardEnd(0);
    } else if (n == "ANI_CHANGE_OFF") {
        say("rune " + std::to_string(runesToTurn_) + " of " + std::to_string(icons_.size()) + " is a card");
        if (runesToTurn_ == static_cast<int>(icons_.size()))
            ShowOKBtn();
        else
            ShowChangeRuneToCardEnd(runesToTurn_);
    } else if (n == "ANI_NOMALOUT" || n == "ANI_POSTOUT") {
        // Both exit animations of the OK button meet here. Without a helper the panel is skipped
        // and the refresh starts directly.
        if (GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper())
            SetHelperInfo(helper);
        else
            TryToChangeNextScene();
    }
}

// ---- buttons ----

void kvResultLayer::pressedOKButton(eng::Ref* sender) {
    disable(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    runAnimation((hero && hero->isTutorial()) || nextArea() != 0 ? "ANI_NOMALOUT" : "ANI_POSTOUT");
}

void kvResultLayer::pressedFPointOKButton(eng::Ref* sender) {
    disable(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    TryToChangeNextScene();
}

void kvResultLayer::pressedFriendYesButton(eng::Ref* sender) {
    disable(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    TryToAddFriend();
}

void kvResultLayer::pressedFriendNoButton(eng::Ref* sender) {
    disable(sender);
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    TryToChangeNextScene();
}

void kvResultLayer::pressedHelperIconButton(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    if (!helper_ || helper_->cardIndex == 0)
        return;
    kvCardDetailLayer::setTargetCardByIndex(helper_->cardIndex, helper_->cardLevel, helper_->skillLevel,
                                            true);
    ShowCardDetail();
}

void kvResultLayer::pressedPostingButton(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    if (auto* posting = dynamic_cast<eng::MenuItem*>(getMember("BTN_POSTING_SBR")))
        posting->setEnabled(false);
    ShowPostPopup(kPosting);
}

// ---- the helper ----

void kvResultLayer::SetHelperInfo(GAME_USER_INFO* helper) {
    // Fills the helper panel and starts its animation: ANI_HELPER_POINT for a friend,
    // ANI_HELPER_ADD for anyone else. helper_ keeps the pointer for the friend request and the
    // card detail until the screen is left.
    helper_ = helper;
    if (!helper)
        return;
    const bool isFriend = kvUserFriendsMgr::Instance()->isFriendUser(helper->uniqueId);
    setText("LAB_HELPER_TITLE_SBR", label(isFriend ? "LAB_HELPER_FRIEND" : "LAB_HELPER_USER"));
    const STATIC_CARDINFO card = GetCardInfoByIndex(helper->cardIndex);
    reinit(getMember("SPR_CICON_IMAGE_SBR"), card.iconImage);
    reinit(getMember("SPR_CICON_TYPE_SBR"), GetElementSmallIconName(card.attribute));
    setText("TXT_CICON_LEVEL_SBR",
            label("LAB_LEVEL_E") + (helper->cardLevel == card.maxLevel ? label("LAB_MAX_LEVEL")
                                                                       : std::to_string(helper->cardLevel)));
    setText("TXT_HELPER_NICKNAME", helper->nickName);
    setText("TXT_HELPER_LASTTIME", getTimeLabelFromString(helper->lastLogin));
    setText("TXT_HELPER_RANK", label("LAB_RANK_E") + std::to_string(helper->rank));
    const int gained = std::max<int>(result_.friendPoint, 0);
    const int cap = ConfigNumber::readInt("MAX_FPOINT");
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // The sum is made in long long so that it cannot overflow an int, then cut to the cap: 1950
    // held plus 100 gained with a cap of 2000 shows 2000. The limit notice appears at exactly the
    // cap too.
    const int held = static_cast<int>(
        std::min<long long>(static_cast<long long>(info.friendPoint) + gained, static_cast<long long>(cap)));
    setText("TXT_GET_FPOINT_SBR", std::to_string(gained));
    setText("TXT_RECENT_FPOINT_SBR", std::to_string(held));
    if (eng::Node* limit = getMember("TXT_FPOINT_LIMIT_SBR"))
        limit->setVisible(held >= cap);
    setText("TXT_HELPER_RSHIP", label(isFriend ? "LAB_FRIEND" : "LAB_NOTFRIEND"));
    say(std::string("helper ") + (isFriend ? "friend" : "stranger") + " " + helper->nickName +
        ": friend points +" + std::to_string(gained) + ", held " + std::to_string(held) + " of " +
        std::to_string(cap));
    runAnimation(isFriend ? "ANI_HELPER_POINT" : "ANI_HELPER_ADD");
}

// Shows the progress first and sends after kRequestDelay, which gives it time to appear before the
// code waits for the answer. It is also the retry callback of the failure popup, hence no
// parameters.
void kvResultLayer::TryToAddFriend() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvResultLayer::network_RequestAddFriend), kRequestDelay);
}

void kvResultLayer::network_RequestAddFriend(float) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    bool sent = false;
    // Stays 0 unless a kvException is caught, so that hideProgress runs for both outcomes before a
    // popup opens.
    int thrown = 0;
    try {
        sent = sendFriendRequest(helper_ ? helper_->uniqueId : std::string());
    } catch (kvException e) {
        thrown = e;
    }
    hideProgress();
    if (thrown != 0) {
        say("friend request failed (error " + std::to_string(thrown) + ")");
        if (thrown == kvException_NETWORK_FAIL)
            showRequestFailure("LAB_ERROR_TO_REQUEST", eng_callfunc_selector(kvResultLayer::TryToAddFriend),
                               true);
        else
            // An unreadable answer too: one way on, back home, never a screen without buttons.
            showRequestFailure("LAB_NETWORK_RELOGIN_DESC", nullptr, false);
        return;
    }
    // The code matters only when the request was not accepted: 2 opens the notice about the friend
    // count, and the rest offer a retry, with 0 differing from the others only in the text.
    const int result = sender->getLastResultCode();
    say("friend request answered " + std::to_string(result));
    if (sent) {
        TryToChangeNextScene();
    } else if (result == 2) {
        ShowPopupFriendCountMax(true);
    } else {
        showRequestFailure(result == 0 ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC",
                           eng_callfunc_selector(kvResultLayer::TryToAddFriend), true);
    }
}

// A yes/no popup whose yes retries and whose no goes home, or an OK popup that goes home.
void kvResultLayer::showRequestFailure(const char* contentsKey, eng::SEL_CallFunc retry, bool withNo) {
    // retry is used only together with withNo; the OK popup passes cbGoBackScreen as its first
    // callback instead.
    const std::string contents = label(contentsKey);
    const std::string title = label("LAB_NETWORK_FAIL_TITLE");
    if (withNo)
        s_ShowPopup(contents.c_str(), title.c_str(), this, retry,
                    eng_callfunc_selector(kvResultLayer::cbGoBackScreen));
    else
        s_ShowPopup(contents.c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvResultLayer::cbGoBackScreen), nullptr);
}

// maxed selects one of two pairs of title and text. Confirming goes on with the refresh, so
// reaching the friend limit does not hold the player on this screen.
void kvResultLayer::ShowPopupFriendCountMax(bool maxed) {
    const std::string title = label(maxed ? "LAB_FRIENDNUM_MAXED_TITLE" : "LAB_FRIENDNUM_MAX_TITLE");
    const std::string contents = label(maxed ? "LAB_FRIENDNUM_MAXED_DESC" : "LAB_FRIENDNUM_MAX_DESC");
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->cleanupPopup();
    popups->showPopUp(POPUP_CONTENTS_OK2);
    popups->setPopupDelegate(POPUP_CONTENTS_OK2, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvResultLayer::TryToChangeNextScene));
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        eng::Log::emit("popup", "title \"" + title + "\", contents \"" + contents + "\"");
        popup->setText(POPUP_LABEL_TITLE, title);
        popup->setText(POPUP_LABEL_CONTENTS, contents);
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
}

// ---- the refresh and the next scene ----

void kvResultLayer::TryToChangeNextScene() {
    // Each call starts over at step 1, also as a retry: after a failure in step 3, the login and
    // the hero record are requested again.
    networkStep_ = 1;
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvResultLayer::network_updateCardInfo), kRequestDelay);
}

// Runs the four steps one after another in this single call, moving on only when one succeeds. A
// failed step leaves networkStep_ at its own number, which the log then names. A missing hero
// counts as a failure of step 2.
void kvResultLayer::network_updateCardInfo(float) {
    std::fill(std::begin(succeeded_), std::end(succeeded_), false);
    kvUserStatus* user = kvUserStatus::Instance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    static const char* const kSteps[] = {"login", "hero record", "card list", "friend list"};
    try {
        while (networkStep_ >= 1 && networkStep_ <= 4) {
            bool ok = false;
            switch (networkStep_) {
            case 1:
                ok = user->login();
                break;
            case 2: {
                kvCharStatus* hero = user->GetCurrentChar();
                ok = hero && hero->getCharInfoFromNetwork();
                break;
            }
            case 3:
                ok = kvUserCardMgr::Instance()->update();
                break;
            default: {
                // The user record is read here, after step 1, so that the account id is the one
                // held since the login.
                USER_INFO info;
                user->getUserInfo(info);
                ok = sender->SendGetFriendList(info.accountId, kvUserFriendsMgr::Instance());
                break;
            }
            }
            hideProgress();
            // A step that answers false is turned into an exception with the last result code, so
            // both kinds of failure end in the one handler below.
            if (!ok)
                throw static_cast<kvException>(sender->getLastResultCode());
            succeeded_[networkStep_ - 1] = true;
            say("refresh step " + std::to_string(networkStep_) + " (" + kSteps[networkStep_ - 1] + ") done");
            ++networkStep_;
        }
    } catch (kvException e) {
        hideProgress();
        say("refresh step " + std::to_string(networkStep_) + " failed (error " +
            std::to_string(static_cast<int>(e)) + ")");
        // Yes starts the refresh again; no goes home (the OK button is long gone).
        showRequestFailure(e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST"
                                                         : "LAB_NETWORK_RELOGIN_DESC",
                           eng_callfunc_selector(kvResultLayer::TryToChangeNextScene), true);
        return;
    }
    hideProgress();
    ChangeNextScene();
}

void kvResultLayer::ChangeNextScene() {
    // The copied helper's use ends here.
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    helper_ = nullptr;
    kvSoundMgr::instance()->stopBGM();
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(sArea_);
    // An empty cell and "0" both mean that no scene follows the stage.
    const std::string after = cell(kSAreaTable, sArea_, "AfterSceneNumber");
    const bool story = firstClear_ && !after.empty() && after != "0";
    if (story)
        kvUserStatus::Instance()->storyPhase = 2;
    say(std::string("next scene: ") + (story ? "the story after the stage" : "the quest map"));
    kvSceneChangeMgr::instance()->changeScene(story ? SCENE_DRAMA : SCENE_MOVE_AREA, nullptr, true, kFade,
                                              false);
}

// Way out after a failed request: the helper is dropped and the music stopped as in
// ChangeNextScene, but no further refresh is tried and the home scene opens.
void kvResultLayer::cbGoBackScreen() {
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    helper_ = nullptr;
    kvSoundMgr::instance()->stopBGM();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, kFade, false);
}
