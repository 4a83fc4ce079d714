/*
 * Shows one card's values in a popup, either for a card the player holds or for a card index at a
 * given level. A caller first stores the target in the static s_pending, and ShowCardDetail then
 * opens the popup. While the layout loads, onAssignMember collects the named nodes; onNodeLoaded
 * fills them, uses up the target and takes the lock. New targets are ignored while the lock is
 * held, so each way of closing has to release it. The link button changes to a scene chosen by the
 * card's link type, or shows a tooltip when a condition is not met.
 */
#include "cards/kvCardDetailLayer.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvCardImage.h"
#include "cards/kvEvolutionView.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticBAreaDB.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/JsonInteger.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvMoveAreaScene.h"

#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/time/Clock.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Static because the target is chosen before the layer exists. It also holds the time of the last
// link press, which therefore outlives a single popup.
kvCardDetailLayer::Pending kvCardDetailLayer::s_pending;
bool kvCardDetailLayer::s_openStyle = true;

namespace {

// Every member the layout binds; the captions get their label text when bound.
struct MemberRow {
    const char* name;
    const char* caption; // label key, or null
};
// Names are compared with an upper-cased layout name, so a row written in lower case would never
// match. Rows with a null caption are filled later or, for the skill title, when bound.
constexpr MemberRow kMembers[] = {
    {"LAB_TITLE_PCD", "LAB_TITLE_PCD"},
    {"LAB_CARD_COST_PCD", "LAB_CARD_COST"},
    {"LAB_CARD_LEVEL_PCD", "LAB_LEVEL_E"},
    {"LAB_CARD_HP_PCD", "LAB_HP"},
    {"LAB_CARD_ATTACK_PCD", "LAB_ATTACK"},
    {"LAB_CARD_HEAL_PCD", "LAB_HEAL"},
    {"LAB_ASKILL_TITLE_PCD", nullptr}, // "LAB_SKILL" + "LAB_LEVEL_E"
    {"LAB_LSKILL_TITLE_PCD", "LAB_LEADERSKILL_GLS"},
    {"TXT_CARD_NAME_PCD", nullptr},
    {"TXT_CARD_NUM_PCD", nullptr},
    {"TXT_CARD_TYPE_PCD", nullptr},
    {"SPR_CICON_IMAGE_PCD", nullptr},
    {"SPR_CICON_TYPE_PCD", nullptr},
    {"FRM_BG2_PCD", nullptr},
    {"FRM_BG3_PCD", nullptr},
    {"CARD_IMAGE_LAYER", nullptr},
    {"TXT_CARD_COST_PCD", nullptr},
    {"TXT_CARD_LEVEL_PCD", nullptr},
    {"TXT_CARD_MAX_PCD", nullptr},
    {"TXT_CARD_HP_PCD", nullptr},
    {"TXT_CARD_ATTACK_PCD", nullptr},
    {"TXT_CARD_HEAL_PCD", nullptr},
    {"TXT_CARD_EXP_PCD", nullptr},
    {"TXT_CARD_MAXEXP_PCD", nullptr},
    {"LAB_CARD_EXP_PCD", nullptr},
    {"LAB_CARD_MAXEXP_PCD", nullptr},
    {"TXT_ADD_HP_PCD", nullptr},
    {"TXT_ADD_ATTACK_PCD", nullptr},
    {"TXT_ADD_HEAL_PCD", nullptr},
    {"TXT_ADD_HPLEVEL_PCD", nullptr},
    {"TXT_ADD_ATTACKLEVEL_PCD", nullptr},
    {"TXT_ADD_HEALLEVEL_PCD", nullptr},
    {"TXT_ASKILL_LEVEL_PCD", nullptr},
    {"TXT_ASKILL_TURN_PCD", nullptr},
    {"TXT_ASKILL_NAME_PCD", nullptr},
    {"TXT_ASKILL_DESC_PCD", nullptr},
    {"TXT_LSKILL_NAME_PCD", nullptr},
    {"TXT_LSKILL_DESC_PCD", nullptr},
    {"TXT_CARDGET_DESC_PCD", nullptr},
    {"BTN_CARD_LINK_PCD", nullptr},
    {"GROUP_TOOLTIP", nullptr},
    {"LAB_TOOLTIP_PCD", nullptr},
};

constexpr const char* kAtlas = "ATLAS_CM.plist";

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Handles both label classes. A null node or a node of another class is left alone, because both
// casts then give null.
void setNodeText(eng::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<eng::TextLabel*>(node))
        l->setString(text);
    else if (auto* b = dynamic_cast<eng::BitmapLabel*>(node))
        b->setString(text);
}

// At level 50 of 50 the maximum label is shown, at 49 of 50 the number "49".
std::string levelText(int level, int maxLevel) {
    return level == maxLevel ? label("LAB_MAX_LEVEL") : std::to_string(level);
}

// ceil(float(e x level)), e read from the row's text as a decimal integer ("12.5" is 12).
int materialExp(int cardIndex, int level) {
    const std::string e = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
        "UserCardData", cardIndex, "EnhanceBaseExp");
    // The product is formed in long long so that it cannot overflow int: "12.5" at level 10 gives
    // 12 x 10 = 120. The float step affects large results, since above 16,777,216 neighbouring
    // whole numbers can share one float.
    const long long product = static_cast<long long>(TextToLong32(e)) * level;
    return static_cast<int>(std::ceil(static_cast<float>(product)));
}

// The scenario progress reaches n (the first progress value, signed).
bool scenarioReaches(int n) {
    SCENARIO_AREA_INFO info;
    kvCharStatus::Instance()->getScenarioAreaInfo(info);
    return static_cast<int>(info.areaOrder) >= n;
}

} // namespace

kvCardDetailLayer* kvCardDetailLayer::create() {
    auto* layer = new kvCardDetailLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvCardDetailLayer::~kvCardDetailLayer() {
    // Covers a layer destroyed without leaving a scene. After onExit this call does nothing.
    releaseLock();
}

// Only the layer that took the lock may give it back. Clearing built_ makes a second call
// harmless; otherwise the late destruction of an old popup could unlock a newer one.
void kvCardDetailLayer::releaseLock() {
    if (built_)
        s_pending.lock = false;
    built_ = false;
}

void kvCardDetailLayer::onExit() {
    // A scene change, the back key and cleanupPopup all take the popup off the scene.
    releaseLock();
    kvCommonPopupLayer::onExit();
}

void kvCardDetailLayer::setTargetCardByIndex(int cardIndex, int level, int skillLevel, bool openStyle) {
    if (s_pending.lock)
        return;
    s_pending.cardIndex = cardIndex;
    s_pending.level = level;
    s_pending.skillLevel = skillLevel;
    // A zero handle makes onNodeLoaded take the static values instead of those of an owned card.
    s_pending.cardHandle = 0;
    s_pending.targetSet = true;
    s_openStyle = openStyle;
}

void kvCardDetailLayer::setTargetCardByHandle(int cardHandle, bool openStyle) {
    if (s_pending.lock)
        return;
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(cardHandle);
    // An unknown handle leaves the earlier target and opening style as they were.
    if (!card)
        return;
    s_pending.cardHandle = cardHandle;
    // Index and level are copied as well, because onNodeLoaded falls back to the static values if
    // the handle no longer resolves by then.
    s_pending.cardIndex = card->getDataIndex();
    s_pending.level = card->getLevel();
    s_pending.targetSet = true;
    s_openStyle = openStyle;
}

void kvCardDetailLayer::closeCardDetail() {
    kvPopUpMgr::instance()->cleanupPopup();
    // Cleared here too, so that a new target can be set at once even if the layer itself is
    // destroyed later.
    s_pending.lock = false;
}

void ShowCardDetail() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    const bool style = kvCardDetailLayer::openStyle();
    // The style is reset before the early return, so a request for the other style applies to one
    // call only, even when no popup opens.
    kvCardDetailLayer::setOpenStyle(true);
    // If another popup is up, the stored target is kept and a later call can still show it.
    if (!kvCardDetailLayer::pending().targetSet || popups->isPopup())
        return;
    popups->showPopUp(POPUP_CARD_DETAIL);
    if (auto* detail = dynamic_cast<kvCardDetailLayer*>(popups->getCurrentPopup()))
        detail->runAnimation(style ? "OPEN" : "OPEN_LOCK");
}

void kvCardDetailLayer::setText(int, std::string) {}

// Binds a node by name without regard to case and answers false for names outside the table. The
// map key is the table's own upper-case spelling, which the lookups below rely on.
bool kvCardDetailLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    const std::string upper = boost::algorithm::to_upper_copy(std::string(name));
    for (const MemberRow& row : kMembers) {
        if (upper != row.name)
            continue;
        members_[row.name] = node;
        if (row.caption)
            setNodeText(node, label(row.caption));
        else if (upper == "LAB_ASKILL_TITLE_PCD")
            setNodeText(node, label("LAB_SKILL") + label("LAB_LEVEL_E"));
        // The icon has its own pointer because kvCardImage::exchange works on icon_, while the map
        // keeps the node that was first bound.
        if (upper == "SPR_CICON_IMAGE_PCD")
            icon_ = dynamic_cast<eng::Sprite*>(node);
        return true;
    }
    return false;
}

eng::SEL_MenuHandler kvCardDetailLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    if (std::strcmp(name, "CLOSE_PCD") == 0)
        return eng_menu_selector(kvCardDetailLayer::pressedClose);
    if (std::strcmp(name, "ZOOM_PCD") == 0)
        return eng_menu_selector(kvCardDetailLayer::pressedZoom);
    if (std::strcmp(name, "CARD_LINK_PCD") == 0)
        return eng_menu_selector(kvCardDetailLayer::pressedLink);
    return nullptr;
}

// Accepts a name in any case, unlike setMemberText and showMember, which need the exact upper-case
// key. For the card icon it answers with icon_ instead of the map entry.
eng::Node* kvCardDetailLayer::member(const std::string& name) const {
    auto it = members_.find(boost::algorithm::to_upper_copy(name));
    if (it == members_.end())
        return nullptr;
    if (it->first == "SPR_CICON_IMAGE_PCD")
        return icon_;
    return it->second;
}

// Gives an empty string for an unbound name and for a node that is not a label, so neither can be
// told from an empty label.
std::string kvCardDetailLayer::textOf(const std::string& name) const {
    eng::Node* node = member(name);
    if (auto* l = dynamic_cast<eng::TextLabel*>(node))
        return l->getString();
    if (auto* b = dynamic_cast<eng::BitmapLabel*>(node))
        return b->getString();
    return std::string();
}

// A name the layout did not bind is skipped, so a layout may leave members out.
void kvCardDetailLayer::setMemberText(const char* name, const std::string& text) {
    auto it = members_.find(name);
    if (it != members_.end())
        setNodeText(it->second, text);
}

void kvCardDetailLayer::showMember(const char* name, bool visible) {
    auto it = members_.find(name);
    if (it != members_.end() && it->second)
        it->second->setVisible(visible);
}

// Runs after the members are bound. It fills the texts shared by both kinds of target, then the
// owned or static values, and only then clears the pending target that those steps read.
void kvCardDetailLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    const int cardIndex = s_pending.cardIndex;
    const STATIC_CARDINFO info = GetCardInfoByIndex(cardIndex);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();

    setMemberText("TXT_CARD_NAME_PCD", info.name);
    setMemberText("TXT_CARD_NUM_PCD",
                  label("LAB_CARD_NUM") + std::to_string(cardIndex) + label("LAB_RIGHT_BIGBRACKET"));
    setMemberText("LAB_CARD_EXP_PCD", label("LAB_CON_EXP"));
    setMemberText("LAB_CARD_MAXEXP_PCD", label("LAB_REMAIN_MAXEXP"));
    setMemberText("TXT_CARD_TYPE_PCD",
                  db->getTableDataByTableNameAndIndex("Resource_card_kind", info.cardType, "kind"));
    setMemberText("TXT_CARD_COST_PCD", std::to_string(info.cost));
    setMemberText("TXT_CARD_MAX_PCD", label("LAB_MAX") + std::to_string(info.maxLevel));
    setMemberText("TXT_LSKILL_NAME_PCD", info.leaderSkillName);
    setMemberText("TXT_LSKILL_DESC_PCD", info.leaderSkillDesc);
    setMemberText("TXT_ASKILL_NAME_PCD", info.activeSkillName);
    setMemberText("TXT_ASKILL_DESC_PCD", info.activeSkillDesc);
    setMemberText("TXT_CARDGET_DESC_PCD", info.getInfo);

    if (eng::Node* holder = member("CARD_IMAGE_LAYER")) {
        if ((bigFrame_ = kvBigCardFrame::getCardFrame())) {
            bigFrame_->setDataIndex(cardIndex);
            holder->addChild(bigFrame_);
        }
    }
    kvCardImage::exchange(icon_, kvCardImage::fromFile(info.iconImage), 1);
    if (auto* type = dynamic_cast<eng::Sprite*>(member("SPR_CICON_TYPE_PCD"))) {
        // Without a frame for the attribute the sprite keeps its present picture, and it is made
        // visible in either case.
        if (eng::SpriteFrame* f = kvCardImage::frame(GetElementSmallIconName(info.attribute), kAtlas))
            type->setDisplayFrame(f);
        type->setVisible(true);
    }

    // The card is looked up again because it may have gone since the target was set, and
    // fillOwnedValues uses the pointer without testing it.
    if (s_pending.cardHandle != 0 && kvUserCardMgr::Instance()->getCard(s_pending.cardHandle))
        fillOwnedValues(s_pending.cardHandle, info);
    else
        fillStaticValues(cardIndex, s_pending.level, s_pending.skillLevel, info);

    // From here until the popup closes, both setters return without changing the target. built_
    // records that this layer holds the lock.
    s_pending.lock = true;
    built_ = true;
    s_pending.targetSet = false;
    // Kept for the link button, which is pressed long after the pending index has been reset to 0.
    shownCardIndex_ = cardIndex;
    s_pending.cardIndex = 0;
    s_pending.cardHandle = 0;
    s_pending.level = 0;
    s_pending.skillLevel = 0;

    // The base registers the swallowing touch handler at INT_MIN + 2.
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    hideLinkTooltip();
}

// The handle must belong to an existing card. Values come from that card, while the level limit
// and experience table come from the static info.
void kvCardDetailLayer::fillOwnedValues(int handle, const STATIC_CARDINFO& info) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    const int level = card->getLevel();
    const int dataIndex = card->getDataIndex();
    setMemberText("TXT_CARD_LEVEL_PCD", levelText(level, info.maxLevel));
    setMemberText("TXT_CARD_HP_PCD", std::to_string(static_cast<int>(card->getHP())));
    setMemberText("TXT_CARD_ATTACK_PCD", std::to_string(static_cast<int>(card->getAttack())));
    setMemberText("TXT_CARD_HEAL_PCD", std::to_string(static_cast<int>(card->getHeal())));
    for (const char* name : {"TXT_CARD_EXP_PCD", "TXT_CARD_MAXEXP_PCD", "FRM_BG3_PCD", "FRM_BG2_PCD",
                             "LAB_CARD_EXP_PCD", "LAB_CARD_MAXEXP_PCD"})
        showMember(name, true);
    setMemberText("TXT_CARD_EXP_PCD", std::to_string(materialExp(dataIndex, level)));
    // What is still missing to the level limit: a total of 10000 with 2500 gained shows 7500. At
    // the limit it is 0 whatever the card's own experience says.
    const int remaining =
        level == info.maxLevel
            ? 0
            : kvSqlite3Mgr::sharedInstance()->getCardExpByLevel(info.expTable, info.maxLevel) -
                  card->getExp();
    setMemberText("TXT_CARD_MAXEXP_PCD", std::to_string(remaining));

    struct Bonus {
        const char* text;
        const char* bracket;
        int value;
    };
    const Bonus bonuses[] = {{"TXT_ADD_HP_PCD", "TXT_ADD_HPLEVEL_PCD", card->getHPExtend()},
                             {"TXT_ADD_ATTACK_PCD", "TXT_ADD_ATTACKLEVEL_PCD", card->getAttackExtend()},
                             {"TXT_ADD_HEAL_PCD", "TXT_ADD_HEALLEVEL_PCD", card->getHealExtend()}};
    for (const Bonus& b : bonuses) {
        // A bonus of 0 empties both labels, which removes any text from the layout. A bonus of 30
        // at level 12 puts 30 in the first label and 12 in the bracketed one.
        const bool shown = b.value != 0;
        setMemberText(b.text, shown ? label("LAB_PLUS") + std::to_string(b.value) : std::string());
        setMemberText(b.bracket, shown ? label("LAB_LEFT_BRACKET") + label("LAB_PLUS") +
                                             std::to_string(level) + label("LAB_RIGHT_BRACKET")
                                       : std::string());
    }
    fillSkillTexts(info, card->getActiveSkillLv());
}

void kvCardDetailLayer::fillStaticValues(int cardIndex, int level, int skillLevel,
                                         const STATIC_CARDINFO& info) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // The value tables have one column per level, so level 12 reads the column "Lv12" in the
    // card's row.
    const std::string column = "Lv" + std::to_string(level);
    setMemberText("TXT_CARD_LEVEL_PCD", levelText(level, info.maxLevel));
    setMemberText("TXT_CARD_HP_PCD", db->getTableDataByTableNameAndIndex("CardHPTable", cardIndex, column));
    setMemberText("TXT_CARD_ATTACK_PCD",
                  db->getTableDataByTableNameAndIndex("CardATKTable", cardIndex, column));
    setMemberText("TXT_CARD_HEAL_PCD",
                  db->getTableDataByTableNameAndIndex("CardHealTable", cardIndex, column));
    // A card known only by its index has no bonuses, so these labels are emptied.
    for (const char* name : {"TXT_ADD_HP_PCD", "TXT_ADD_ATTACK_PCD", "TXT_ADD_HEAL_PCD",
                             "TXT_ADD_HPLEVEL_PCD", "TXT_ADD_ATTACKLEVEL_PCD", "TXT_ADD_HEALLEVEL_PCD"})
        setMemberText(name, std::string());
    for (const char* name : {"TXT_CARD_EXP_PCD", "FRM_BG3_PCD", "LAB_CARD_EXP_PCD"})
        showMember(name, true);
    // The remaining experience depends on what an owned card has gained, so its label, value and
    // frame are hidden here.
    for (const char* name : {"TXT_CARD_MAXEXP_PCD", "FRM_BG2_PCD", "LAB_CARD_MAXEXP_PCD"})
        showMember(name, false);
    setMemberText("TXT_CARD_EXP_PCD", std::to_string(materialExp(cardIndex, level)));
    fillSkillTexts(info, skillLevel);
}

void kvCardDetailLayer::fillSkillTexts(const STATIC_CARDINFO& info, int s) {
    // Without an active skill there is no level or turn count to show, and returning early keeps
    // the arithmetic below from running on it.
    if (info.activeSkill == 0) {
        setMemberText("TXT_ASKILL_LEVEL_PCD", std::string());
        setMemberText("TXT_ASKILL_TURN_PCD", std::string());
        return;
    }
    const std::string level =
        label("LAB_LEVEL_E") + (s == info.maxSkillLevel ? label("LAB_MAX_LEVEL") : std::to_string(s)) + " ";
    // Each skill level above 1 takes one turn off: a cool time of 10 gives 10 at level 1 and 8 at
    // level 3.
    const int t = info.skillCoolTime - s + 1;
    // The first use never shows a longer wait than the normal one. With t = 8, a first cool time
    // of 5 shows 5, and one of 12 shows 8.
    const int m = std::min(t, info.firstSkillCoolTime);
    setMemberText("TXT_ASKILL_LEVEL_PCD", level);
    setMemberText("TXT_ASKILL_TURN_PCD", label("LAB_SKILL_TURN") + std::to_string(t) +
                                             label("LAB_LEFT_BRACKET") + std::to_string(m) +
                                             label("LAB_RIGHT_BRACKET"));
}

void kvCardDetailLayer::pressedClose(eng::Ref*) {
    // Holds a reference for the whole call, since the delegate or the cleanup may release the
    // popup while this method is still running.
    eng::RefPtr<kvCardDetailLayer> keep(this);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The delegate runs before the close, while the lock is normally still held, so a target it
    // sets for another card is ignored.
    runDelegate(POPUP_BTN_CONFIRM);
    closeCardDetail();
}

void kvCardDetailLayer::pressedZoom(eng::Ref*) {
    // The flag is flipped first, so it names the state the animation leads to.
    zoom_ = !zoom_;
    runAnimation(zoom_ ? "ZOOMIN" : "ZOOMOUT");
}

void kvCardDetailLayer::pressedLink(eng::Ref*) {
    moveToLink();
}

void kvCardDetailLayer::showLinkTooltip(const std::string& text) {
    setMemberText("LAB_TOOLTIP_PCD", text);
    showMember("GROUP_TOOLTIP", true);
    // Drops the timer of an earlier tooltip, which could otherwise hide the new text too soon.
    // Each tooltip thus gets its full time.
    unschedule(eng_schedule_selector(kvCardDetailLayer::hideLinkTooltipStep));
    scheduleOnce(eng_schedule_selector(kvCardDetailLayer::hideLinkTooltipStep), kTooltipSeconds);
    eng::Log::emit("cards", "detail tooltip \"" + text + "\"");
}

void kvCardDetailLayer::hideLinkTooltip() {
    setMemberText("LAB_TOOLTIP_PCD", std::string());
    showMember("GROUP_TOOLTIP", false);
}

// Adapter for the scheduler, which calls with a time step that is not needed here.
void kvCardDetailLayer::hideLinkTooltipStep(float) {
    hideLinkTooltip();
}

void kvCardDetailLayer::moveToLink() {
    // The monotonic clock: a wall clock set back neither blocks nor doubles presses.
    const std::int64_t now = eng::Clock::elapsedNanos();
    const std::int64_t since = now - s_pending.lastLinkNanos;
    // linkPressed tells a first press from one at time 0. A press that is turned away does not
    // update the stored time, so repeated tapping cannot extend the wait.
    if (s_pending.linkPressed && since >= 0 && since <= kLinkDebounceNanos)
        return;
    s_pending.linkPressed = true;
    s_pending.lastLinkNanos = now;

    // The tutorial is tested before the scene, so its tooltip wins when both apply. Both tests
    // come before any scene change.
    if (kvCharStatus::Instance()->isTutorial()) {
        showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP1"));
        return;
    }
    struct ResultScene {
        int scene;
        const char* tooltip;
    };
    constexpr ResultScene kResults[] = {{SCENE_RESULT, "LAB_CARD_LINK_TOOLTIP7"},
                                        {SCENE_CONS_RESULT, "LAB_CARD_LINK_TOOLTIP8"},
                                        {SCENE_EVOL_RESULT, "LAB_CARD_LINK_TOOLTIP9"},
                                        {SCENE_SUMMON_RESULT, "LAB_CARD_LINK_TOOLTIP10"},
                                        {SCENE_FP_SUMMON_RESULT, "LAB_CARD_LINK_TOOLTIP11"}};
    const int scene = kvSceneChangeMgr::instance()->getCurrentSceneType();
    // In these scenes the link never leaves the popup: the press ends with the tooltip of the
    // scene in the table.
    for (const ResultScene& r : kResults) {
        if (r.scene == scene) {
            showLinkTooltip(label(r.tooltip));
            return;
        }
    }
    linkByType(GetCardInfoByIndex(shownCardIndex_));
}

void kvCardDetailLayer::linkByType(const STATIC_CARDINFO& info) {
    // closeCardDetail may release this layer in the middle of the switch, so a reference is held
    // until the method returns.
    eng::RefPtr<kvCardDetailLayer> keep(this);
    const int v = info.getInfoLinkValue;
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    // Goes below zero when the player holds more cards than slots: 50 slots and 55 cards give -5.
    // Widening first keeps the subtraction out of narrower arithmetic.
    const long long freeSlots = static_cast<long long>(user.cardSlot) - cards->getCardCount();
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();

    switch (info.getInfoLinkAttr) {
    case 0:
        // This case needs at least one free slot. With 50 slots, 50 cards are already turned away
        // here, whereas the two area cases stop only from 51.
        if (freeSlots <= 0) {
            showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP2"));
            return;
        }
        closeCardDetail();
        scenes->changeScene(SCENE_PREMIUM_SUMMON, nullptr, true, 0.2f, false);
        return;
    case 1: {
        if (freeSlots < 0) {
            showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP2"));
            return;
        }
        // Stays 0 both when the scenario has not reached v and when no area has that order, so one
        // test below covers both. The first matching area is taken.
        int area = 0;
        if (scenarioReaches(v)) {
            for (int idx : kvStaticBAreaDB::Instance()->getAreaIdx(0)) {
                BAREA_INFO a;
                kvStaticBAreaDB::Instance()->GetAreaData(a, idx);
                if (a.areaOrder == v) {
                    area = idx;
                    break;
                }
            }
        }
        if (area == 0) {
            showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP3"));
            return;
        }
        // The destination is stored before the scene change is requested, so it is in place
        // whenever the new scene is built.
        kvMoveAreaScene::setTargetScene(1, area);
        scenes->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.5f, true);
        closeCardDetail();
        return;
    }
    case 2: {
        if (freeSlots < 0) {
            showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP2"));
            return;
        }
        const std::vector<int> open = kvEventMgr::Instance()->getSpecialAreas();
        // Both conditions must hold: scenario progress of at least 10, and v among the special
        // areas open at this moment. Either failure gives the same tooltip.
        if (!scenarioReaches(10) || std::find(open.begin(), open.end(), v) == open.end()) {
            showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP4"));
            return;
        }
        kvMoveAreaScene::setTargetScene(3, v);
        scenes->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.5f, true);
        closeCardDetail();
        return;
    }
    case 4: {
        // Finds the highest-level copy of card v among the player's cards. The comparison is
        // strict, so with levels 12, 30 and 30 the first 30 is kept. Testing best for 0 lets the
        // first copy in whatever its level, and 0 afterwards means no copy was found.
        int best = 0;
        int bestLevel = 0;
        for (int handle : cards->getCardHandles()) {
            kvUserCardData* card = cards->getCard(handle);
            if (!card || card->getDataIndex() != v)
                continue;
            if (best == 0 || card->getLevel() > bestLevel) {
                best = handle;
                bestLevel = card->getLevel();
            }
        }
        if (best == 0) {
            showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP5"));
            return;
        }
        closeCardDetail();
        // The chosen handle must be passed on before the change to the evolution scene is
        // requested.
        kvEvolutionView::setEvolTargetCard(best);
        scenes->changeScene(SCENE_EVOLUTION, nullptr, true, 0.5f, true);
        return;
    }
    // This type has no destination; it answers with a tooltip and leaves the popup open.
    case 5:
        showLinkTooltip(label("LAB_CARD_LINK_TOOLTIP6"));
        return;
    default: // 3 and unknown types: nothing, the popup stays
        return;
    }
}
