/*
 * Lets the player pick one card, shows what its evolution needs and gives, and sends the request.
 * The target handle drives everything: each change of it runs refreshInfo, which finds the owned
 * materials and judges the conditions, and then refreshCards, which marks the cards in the list.
 * That order matters, because the later steps read the material handles stored by the earlier
 * ones. The evolution button passes through a confirmation step to a scheduled request, and a
 * readable answer leads to the result scene. A handle of 0 means no card throughout.
 */
#include "cards/kvEvolutionView.h"

#include "cards/kvCardController.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardSelector.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/storage/Settings.h"

#include <json/value.h>

namespace {

constexpr const char* kFilterKey = "evolMaterialShow";
// Every position the result screen reads.
constexpr unsigned kAnswerPositions = 8;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Turns a zero-based slot into the layout's one-based name: slot 0 with "SPR_CICON" and
// "_TYPE_SCE" gives "SPR_CICON1_TYPE_SCE", and slot 4 gives the name with 5.
std::string n(int slot, const char* prefix, const char* suffix) {
    return prefix + std::to_string(slot + 1) + suffix;
}

// Reads the balance afresh on each call, so canEvolution compares the cost with the current gold
// and not with a kept copy.
int gold() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info.gold;
}

} // namespace

// Static because it is set before the next view exists. It holds one handle at a time, and a later
// setEvolTargetCard replaces an earlier one that no view has taken yet.
int kvEvolutionView::s_TargetHandle = 0;

kvEvolutionView* kvEvolutionView::create() {
    return createView<kvEvolutionView>();
}

// Declares every layout name the refresh methods write to. A new node needs its name here as well
// as in the layout, or m_members will not know it when onAssignMember offers it.
kvEvolutionView::kvEvolutionView() : kvCardScreenView({kFilterKey, false, isEvolFilterCard}) {
    for (const char* name :
         {"IMG_TARGETCARD_SCE",   "SPR_TARGETCARD_TYPE_SCE", "GRA_EXMARK_GOLD",      "GRA_EXMARK_LEVEL",
          "BTN_CARDEVOL_SCE",     "LAB_TITLE_SCE",           "LAB_TARGETSLEVEL_SCE", "LAB_MATERIAL_CARD_SCE",
          "IMG_RESULTCARD_SCE",   "SPR_RESULTCARD_TYPE_SCE", "TXT_TARGETLEVEL_SCE",  "TXT_TARGETHP_SCE",
          "TXT_TARGETATTACK_SCE", "TXT_TARGETHEAL_SCE",      "TXT_TARGETSLEVEL_SCE", "TXT_RESULTLEVEL_SCE",
          "TXT_RESULTHP_SCE",     "TXT_RESULTATTACK_SCE",    "TXT_RESULTHEAL_SCE",   "TXT_RESULTSLEVEL_SCE",
          "TXT_MYMONEY_SCE",      "TXT_USEMONEY_SCE",        "LAB_OPTION_SCE",       "LAB_OPTION2_SCE",
          "LAB_CARD_EVOL_TIP"})
        m_members.declare(name);
    for (int i = 0; i < kMaterials; ++i) {
        m_members.declare(n(i, "SPR_CICON", "_IMAGE_SCE"));
        m_members.declare(n(i, "SPR_CICON", "_TYPE_SCE"));
        m_members.declare(n(i, "TXT_CICON", "_HAVE_SCE"));
        m_members.declare(n(i, "LAB_CICON", "_HAVE_SCE"));
    }
}

kvEvolutionView::~kvEvolutionView() = default;

// Captions that never change are written as soon as their node is bound. Texts that depend on the
// target are left to the refresh methods, which run once the layout has loaded.
bool kvEvolutionView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (!m_members.bind(name, node))
        return kvCCBLayer::onAssignMember(target, name, node);
    const std::string s(name);
    if (s == "LAB_TITLE_SCE")
        m_members.setText(s, label("LAB_TITLE_SCE"));
    else if (s == "LAB_TARGETSLEVEL_SCE")
        m_members.setText(s, label("LAB_SKILL") + label("LAB_LEVEL_E"));
    else if (s == "LAB_MATERIAL_CARD_SCE")
        m_members.setText(s, label("LAB_MATERIAL_CARD"));
    else if (s == "LAB_OPTION_SCE")
        m_members.setText(s, label("LAB_CARD_EVOL_NOT"));
    return true;
}

// Selectors are given only for this view as target. CICON1 to CICON5 lead to handlers for slots 0
// to 4, so the layout counts from one and the code from zero.
eng::SEL_MenuHandler kvEvolutionView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string s(name);
    if (s == "BACK_SCE")
        return eng_menu_selector(kvEvolutionView::pressedCloseBtn);
    if (s == "DETAILINFO_SCE")
        return eng_menu_selector(kvEvolutionView::pressedDetailBtn);
    if (s == "CARDEVOL_SCE")
        return eng_menu_selector(kvEvolutionView::pressedEvolutionBtn);
    if (s == "TARGETCARD_SCE")
        return eng_menu_selector(kvEvolutionView::pressedTargetIconBtn);
    if (s == "CICON1_SELECT_SCE")
        return eng_menu_selector(kvEvolutionView::pressedMaterialBtn1);
    if (s == "CICON2_SELECT_SCE")
        return eng_menu_selector(kvEvolutionView::pressedMaterialBtn2);
    if (s == "CICON3_SELECT_SCE")
        return eng_menu_selector(kvEvolutionView::pressedMaterialBtn3);
    if (s == "CICON4_SELECT_SCE")
        return eng_menu_selector(kvEvolutionView::pressedMaterialBtn4);
    if (s == "CICON5_SELECT_SCE")
        return eng_menu_selector(kvEvolutionView::pressedMaterialBtn5);
    if (s == "RESULTCARD_SCE")
        return eng_menu_selector(kvEvolutionView::pressedResultIconBtn);
    if (s == "OPTION_SCE")
        return eng_menu_selector(kvEvolutionView::pressedHideMaterialBtn);
    return nullptr;
}

void kvEvolutionView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCardScreenView::onNodeLoaded(node, loader);
    // A handed-over card that is no longer owned is dropped.
    if (s_TargetHandle != 0 && kvUserCardMgr::Instance()->getCard(s_TargetHandle))
        m_target = s_TargetHandle;
    // Cleared whether or not the card was accepted, so that a later visit to the screen does not
    // start with an old target.
    s_TargetHandle = 0;
    m_materials.fill(0);
    for (int i = 0; i < kMaterials; ++i)
        m_members.setText(n(i, "LAB_CICON", "_HAVE_SCE"), label("LAB_HAVECARD"));
    refreshHideMaterialBtn();
    m_members.show("GRA_EXMARK_GOLD", false);
    m_members.show("GRA_EXMARK_LEVEL", false);
    // Must come before refreshCards, which marks material cards by the handles that refreshInfo
    // stores in m_materials.
    refreshInfo();
    refreshCards(false);
    setToolTip();
    passTutorialStep(0);
}

void kvEvolutionView::setMaterialHandle(int slot, int handle) {
    if (slot >= 0 && slot < kMaterials)
        m_materials[slot] = handle;
}

bool kvEvolutionView::isEvolMaterialItem(int handle) const {
    return holdsCard(m_materials, handle);
}

// A card that is not owned counts as fully evolved, so didSelectionDecided turns it away with the
// same test as a card whose record has no evolution result.
bool kvEvolutionView::isMaximumEvol(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    return !card || GetCardInfoByIndex(card->getDataIndex()).evolutionResult == 0;
}

// Besides giving the answer, this sets the gold and level marks, so calling it changes the screen.
// With no target it returns early and leaves the marks alone; refreshTargetInfo has hidden them by
// then.
bool kvEvolutionView::canEvolution() {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(m_target);
    if (!card)
        return false;
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    const int cost = calcEvolutionCost(m_target);
    bool materials = true;
    // A slot is missing only when the record names a material and no owned copy was found. Slots
    // the record leaves at 0 never block, so a record with two materials needs two handles.
    for (int j = 0; j < kMaterials; ++j)
        if (info.evolutionMaterial[j] != 0 && m_materials[j] == 0)
            materials = false;
    const int g = gold();
    // The level must equal the maximum, not merely come near it: 49 of 50 fails and sets the level
    // mark. For gold, a cost of 5000 with exactly 5000 in hand passes.
    const bool levelOk = card->getLevel() == info.maxLevel;
    m_members.show("GRA_EXMARK_GOLD", cost > g);
    m_members.show("GRA_EXMARK_LEVEL", !levelOk);
    return materials && cost <= g && levelOk;
}

// The order is a requirement. refreshResultInfo calls canEvolution, which reads the handles
// refreshMaterialInfo has just stored; run earlier, it would judge the new target by the materials
// of the previous one.
void kvEvolutionView::refreshInfo() {
    refreshTargetInfo();
    refreshMaterialInfo();
    refreshResultInfo();
}

void kvEvolutionView::refreshTargetInfo() {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(m_target);
    if (!card) {
        m_members.showIcon("IMG_TARGETCARD_SCE", "");
        m_members.show("SPR_TARGETCARD_TYPE_SCE", false);
        for (const char* name : {"TXT_TARGETLEVEL_SCE", "TXT_TARGETHP_SCE", "TXT_TARGETATTACK_SCE",
                                 "TXT_TARGETHEAL_SCE", "TXT_TARGETSLEVEL_SCE"})
            m_members.setText(name, "");
        // canEvolution does not touch the marks without a card, so marks left by the previous
        // target have to be hidden here.
        m_members.show("GRA_EXMARK_GOLD", false);
        m_members.show("GRA_EXMARK_LEVEL", false);
        return;
    }
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    m_members.showIcon("IMG_TARGETCARD_SCE", GetIconNameByIndex(card->getDataIndex()));
    m_members.showAttribute("SPR_TARGETCARD_TYPE_SCE", info.attribute);
    m_members.setText("TXT_TARGETLEVEL_SCE", levelText(card->getLevel(), info.maxLevel));
    m_members.setText("TXT_TARGETHP_SCE", std::to_string(static_cast<int>(card->getHP())));
    m_members.setText("TXT_TARGETATTACK_SCE", std::to_string(static_cast<int>(card->getAttack())));
    m_members.setText("TXT_TARGETHEAL_SCE", std::to_string(static_cast<int>(card->getHeal())));
    m_members.setText("TXT_TARGETSLEVEL_SCE", std::to_string(static_cast<int>(card->getActiveSkillLv())));
}

// Chooses the owned copies for the target as well as drawing them: m_materials is rewritten in
// full on each call, so a handle set through setMaterialHandle lasts only until the next refresh.
void kvEvolutionView::refreshMaterialInfo() {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(m_target);
    if (!card) {
        for (int i = 0; i < kMaterials; ++i) {
            m_members.showIcon(n(i, "SPR_CICON", "_IMAGE_SCE"), "");
            m_members.show(n(i, "SPR_CICON", "_TYPE_SCE"), false);
            m_members.show(n(i, "TXT_CICON", "_HAVE_SCE"), false);
            m_members.show(n(i, "LAB_CICON", "_HAVE_SCE"), false);
        }
        // Old handles must go with the target, otherwise refreshCards would still mark those cards
        // as materials.
        m_materials.fill(0);
        m_members.showIcon("IMG_RESULTCARD_SCE", "");
        m_members.show("SPR_RESULTCARD_TYPE_SCE", false);
        return;
    }
    EVOL_STATE state;
    // One call gives the handle and the owned count for every slot, both used in the loop below.
    checkEvolState(m_target, state);
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    for (int j = 0; j < kMaterials; ++j) {
        const int m = info.evolutionMaterial[j];
        m_members.show(n(j, "SPR_CICON", "_TYPE_SCE"), m != 0);
        m_members.show(n(j, "TXT_CICON", "_HAVE_SCE"), m != 0);
        m_members.show(n(j, "LAB_CICON", "_HAVE_SCE"), m != 0);
        // An unused slot gets an empty icon and handle 0. The reset keeps a copy chosen for the
        // previous target from staying behind in a slot this record does not use.
        if (m == 0) {
            m_members.showIcon(n(j, "SPR_CICON", "_IMAGE_SCE"), "");
            m_materials[j] = 0;
            continue;
        }
        // The handle stays 0 when no copy was found. The slot then shows the wanted card's icon at
        // opacity 130 instead of 255, and canEvolution sees the material as missing.
        m_materials[j] = state.handles[j];
        m_members.showIcon(n(j, "SPR_CICON", "_IMAGE_SCE"), GetIconNameByIndex(m),
                           state.handles[j] == 0 ? kDimmed : 255);
        m_members.showAttribute(n(j, "SPR_CICON", "_TYPE_SCE"), GetCardInfoByIndex(m).attribute);
        m_members.setText(n(j, "TXT_CICON", "_HAVE_SCE"), std::to_string(state.counts[j]));
    }
}

void kvEvolutionView::refreshGold() {
    m_members.setText("TXT_MYMONEY_SCE", goldText());
}

void kvEvolutionView::refreshResultInfo() {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(m_target);
    const int result = card ? GetCardInfoByIndex(card->getDataIndex()).evolutionResult : 0;
    // Without a target, refreshMaterialInfo has already emptied this icon and hidden its type, so
    // only the case with a card is handled here.
    if (card)
        m_members.showIcon("IMG_RESULTCARD_SCE", result ? GetIconNameByIndex(result) : "");
    // Done before the early return, so the player's gold is shown even when there is no target or
    // no evolution.
    refreshGold();
    if (!card || result == 0) {
        if (card)
            m_members.show("SPR_RESULTCARD_TYPE_SCE", false);
        // No conditions to show for a card that cannot evolve.
        m_members.show("GRA_EXMARK_GOLD", false);
        m_members.show("GRA_EXMARK_LEVEL", false);
        for (const char* name : {"TXT_RESULTLEVEL_SCE", "TXT_RESULTHP_SCE", "TXT_RESULTATTACK_SCE",
                                 "TXT_RESULTHEAL_SCE", "TXT_RESULTSLEVEL_SCE"})
            m_members.setText(name, "");
        // canEvolution is not reached on this path, so the button has to be switched off here or
        // it would keep the state of the previous target.
        m_members.setEnabled("BTN_CARDEVOL_SCE", false);
        m_members.setText("TXT_USEMONEY_SCE", "0");
        return;
    }
    const STATIC_CARDINFO info = GetCardInfoByIndex(result);
    m_members.showAttribute("SPR_RESULTCARD_TYPE_SCE", info.attribute);
    const std::string level = kvSqlite3Mgr::sharedInstance()->getConfigTable("EVOL_DEFAULT_LEVEL");
    // The configured starting level is text and is compared as a number. If it is 1 and the
    // evolved card's maximum is also 1, the maximum label is shown; with a maximum of 50 the text
    // "1" is shown.
    m_members.setText("TXT_RESULTLEVEL_SCE",
                      label("LAB_LEVEL_E") +
                          (ConfigNumber::toInt(level) == info.maxLevel ? label("LAB_MAX_LEVEL") : level));
    const EvolutionRules::Preview preview = EvolutionRules::preview(result);
    m_members.setText("TXT_RESULTHP_SCE", std::to_string(preview.hp));
    m_members.setText("TXT_RESULTATTACK_SCE", std::to_string(preview.attack));
    m_members.setText("TXT_RESULTHEAL_SCE", std::to_string(preview.heal));
    // Taken from the owned card and not from the preview, so the result column shows the same
    // skill level as the target column.
    m_members.setText("TXT_RESULTSLEVEL_SCE", std::to_string(static_cast<int>(card->getActiveSkillLv())));
    m_members.setText("TXT_USEMONEY_SCE", std::to_string(calcEvolutionCost(m_target)));
    // Asked once and kept, since it sets the marks too. The one answer drives both the button and
    // the icon's opacity, so the two cannot disagree.
    const bool possible = canEvolution();
    m_members.setEnabled("BTN_CARDEVOL_SCE", possible);
    if (eng::Sprite* icon = m_members.sprite("IMG_RESULTCARD_SCE"))
        icon->setOpacity(possible ? 255 : kDimmed);
}

// Each card in the list is judged as if it were the target, so its lower label tells what its own
// evolution lacks, whatever the current target is.
void kvEvolutionView::refreshCards(bool all) {
    refreshCardStates(all, [this](kvSmallCardFrame* frame, int handle) {
        EVOL_STATE state;
        checkEvolState(handle, state);
        int lower = LABEL_EVOL;
        // The label for cards that cannot evolve wins over all others. Otherwise result 0 means
        // materials are short, 1 the level and 2 the gold, and any other value leaves the label
        // empty.
        if (!state.cannotEvolve)
            lower = state.result == 0   ? LABEL_EVOL_MATERIAL_LESS
                    : state.result == 2 ? LABEL_EVOL_MONEY_LESS
                    : state.result == 1 ? LABEL_EVOL_LEVEL_LESS
                                        : LABEL_NONE;
        // The first match wins: the target is marked as such even when it is also in the deck, and
        // a deck card keeps its deck mark even when it was chosen as a material.
        if (handle == m_target)
            frame->setCardState(true, CARD_STATE_EVOL_BASE, false, lower, false);
        else if (isDeckCard(handle))
            frame->setCardState(true, CARD_STATE_USE, false, lower, false);
        else if (isEvolMaterialItem(handle))
            frame->setCardState(true, CARD_STATE_MATERIAL, false, lower, false);
        else
            frame->setCardState(false, CARD_STATE_NONE, false, lower, false);
    });
}

void kvEvolutionView::refreshHideMaterialBtn() {
    setFilterCaption(m_members, "LAB_OPTION2_SCE");
}

void kvEvolutionView::setToolTip() {
    m_members.setStrokeText("LAB_CARD_EVOL_TIP",
                            [] { return kvSqlite3Mgr::sharedInstance()->getEvolToolTip(); });
}

void kvEvolutionView::applyFiltering(kvCardSelectorLayer* selector, bool on) {
    // Not read again, but it has to be a named local: it then lives until the method returns and
    // so covers the whole setFiltering call, where a temporary would end at its own line.
    EvolutionRules::FilterScope readings;
    selector->setFiltering(on);
}

// Gives kTargetSlot, which is 1, for a point on the target icon and -1 elsewhere. Material and
// result icons do not count, so a card cannot be dropped on them.
int kvEvolutionView::getIndexThatContainsPoint(const eng::Point& world) const {
    return iconContains(m_members.sprite("IMG_TARGETCARD_SCE"), world) ? kTargetSlot : -1;
}

int kvEvolutionView::hasTouchResponse(kvCardController*, const eng::Point& point) {
    return getIndexThatContainsPoint(point);
}

void kvEvolutionView::didSelectionDecided(kvCardController*, int handle, int) {
    // A card that cannot evolve is ignored without a message, and the present target stays with
    // its materials.
    if (isMaximumEvol(handle))
        return;
    m_target = handle;
    refreshInfo();
    refreshCards(true);
}

// Returns the handle to drag. The result is 0 both for a touch outside the target icon and for a
// touch on it while no target is set.
int kvEvolutionView::ctrlTouchBegan(eng::TouchSet* touches) {
    if (touchedSlot(touches) != kTargetSlot)
        return 0;
    m_touchSlot = kTargetSlot;
    return m_target;
}

int kvEvolutionView::ctrlTouchMoved(eng::TouchSet* touches) {
    // The target is the only slot.
    return dragOutSlotCard(
        touches, kTargetSlot, [this](int) -> int& { return m_target; },
        [this] {
            refreshInfo();
            refreshCards(true);
        });
}

void kvEvolutionView::pressedTargetIconBtn(eng::Ref*) {
    if (m_target)
        showCardDetail(m_target);
}

// Shows the owned copy when the slot has one, with its real values. Otherwise the wanted card is
// shown from its record at level 1 and skill level 1. Without a target, or for a slot outside 0 to
// 4, nothing opens.
void kvEvolutionView::ShowMaterialCardDetail(int slot) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(m_target);
    if (!card || slot < 0 || slot >= kMaterials)
        return;
    if (m_materials[slot]) {
        showCardDetail(m_materials[slot]);
        return;
    }
    const int m = GetCardInfoByIndex(card->getDataIndex()).evolutionMaterial[slot];
    if (m) {
        kvCardDetailLayer::setTargetCardByIndex(m, 1, 1, true);
        ShowCardDetail();
    }
}

void kvEvolutionView::pressedMaterialBtn1(eng::Ref*) {
    ShowMaterialCardDetail(0);
}
void kvEvolutionView::pressedMaterialBtn2(eng::Ref*) {
    ShowMaterialCardDetail(1);
}
void kvEvolutionView::pressedMaterialBtn3(eng::Ref*) {
    ShowMaterialCardDetail(2);
}
void kvEvolutionView::pressedMaterialBtn4(eng::Ref*) {
    ShowMaterialCardDetail(3);
}
void kvEvolutionView::pressedMaterialBtn5(eng::Ref*) {
    ShowMaterialCardDetail(4);
}

void kvEvolutionView::ShowResultCardDetail() {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(m_target);
    // A missing target and a card without a further evolution both give 0, so one test below
    // covers them.
    const int result = card ? GetCardInfoByIndex(card->getDataIndex()).evolutionResult : 0;
    if (!result)
        return;
    kvCardDetailLayer::setTargetCardByIndex(result, 1, 1, true);
    ShowCardDetail();
}

void kvEvolutionView::pressedResultIconBtn(eng::Ref*) {
    ShowResultCardDetail();
}

void kvEvolutionView::pressedEvolutionBtn(eng::Ref*) {
    playOkKeepingSlider();
    // The chosen materials are handed over for the rarity check, and confirmEvolution is the step
    // that follows it. Nothing has been sent at this point.
    confirmUnlessRare(m_materials, eng_callfunc_selector(kvEvolutionView::confirmEvolution));
}

// Reached from the confirmation and also handed to requestForResult as a callback, so it must stay
// free of anything that may happen only once per evolution.
void kvEvolutionView::confirmEvolution() {
    scheduleRequest(m_members.button("BTN_CARDEVOL_SCE"),
                    eng_schedule_selector(kvEvolutionView::sendEvolDataToServer));
}

// An object with eight keys would pass the size test alone, so the type is tested as well. Eight
// entries are needed because the result screen reads up to position 7; seven would leave that one
// out.
bool kvEvolutionView::answerReadable(const Json::Value& answer) {
    return answer.isArray() && answer.size() >= kAnswerPositions;
}

void kvEvolutionView::sendEvolDataToServer(float) {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // Only the account and the target card are sent, not the material handles. The lambda holds
    // info by reference, so it may be called only while this method is running.
    const auto send = [&] {
        return kvNetworkSender::Instance()->SendEvolutionCard(info.accountId, m_target);
    };
    // The result screen reads every position of the kept answer.
    requestForResult(send, &kvEvolutionView::answerReadable, SCENE_EVOL_RESULT,
                     m_members.button("BTN_CARDEVOL_SCE"),
                     eng_callfunc_selector(kvEvolutionView::confirmEvolution));
}
