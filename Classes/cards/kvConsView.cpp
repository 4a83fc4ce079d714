/*
 * Runs the consolidation screen, in which one target card takes up to five material cards for
 * gold. Handles chosen by a drop, a drag or the recommendation land in m_target and m_materials,
 * where 0 means an empty slot. refreshIcons and refreshInfo redraw the slots, forecast and cost
 * from those two fields, and refreshCards relabels the carousel. Touches, drops and animations
 * share one slot numbering: 1 is the target, and 2 to 6 map to m_materials[slot - 2]. The request
 * goes through a confirmation and a scheduled step before the handles are sent.
 */
#include "cards/kvConsView.h"

#include "cards/ConsMaterialRules.h"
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
#include "platform/kvJavaBridge.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/storage/Settings.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr const char* kFilterKey = "consMaterialShow";
// Every position the result screen reads.
constexpr unsigned kAnswerPositions = 23;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Turns a zero-based material index into a layout name counted from one: n(0, "IMG_CICON",
// "_IMAGE_SCC") gives IMG_CICON1_IMAGE_SCC.
std::string n(int slot, const char* prefix, const char* suffix) {
    return prefix + std::to_string(slot + 1) + suffix;
}

// Needs a non-null card; refreshIcons calls it only after its own null test.
int maxLevelOf(kvUserCardData* card) {
    return GetCardInfoByIndex(card->getDataIndex()).maxLevel;
}

} // namespace

// Static because it is set before the screen that will read it exists. 0 means that no card was
// handed over.
int kvConsView::m_TargetBeforeOpen = 0;

kvConsView* kvConsView::create() {
    return createView<kvConsView>();
}

// The names declared here are the ones onAssignMember later binds to nodes, so a new layout node
// used by this class must be added to this list first.
kvConsView::kvConsView() : kvCardScreenView({kFilterKey, false, isConsFilterCard}) {
    for (const char* name : {"IMG_TARGETCARD_SCC", "SPR_TARGETCARD_TYPE_SCC", "GRA_EXMARK_GOLD",
                             "BTN_CARDCONS_SCC",   "LAB_TITLE_SCC",           "TXT_TARGETLEVEL_SCC",
                             "TXT_MAXLEVEL_SCC",   "TXT_TARGETHP_SCC",        "TXT_TARGETATTACK_SCC",
                             "TXT_TARGETHEAL_SCC", "TXT_TARGETSLEVEL_SCC",    "TXT_TARGETMAX_SCC",
                             "TXT_TARGETEXP_SCC",  "TXT_REMAINEXP_SCC",       "LAB_MATERIAL_CARD_SCC",
                             "TXT_MYMONEY_SCC",    "TXT_USEMONEY_SCC",        "LAB_GETEXP_SCC",
                             "TXT_GETEXP_SCC",     "LAB_OPTION2_SCC",         "LAB_CARD_CONS_TIP",
                             "BTN_AUTO_SCC"})
        m_members.declare(name);
    for (int i = 0; i < kMaterials; ++i) {
        m_members.declare(n(i, "IMG_CICON", "_IMAGE_SCC"));
        m_members.declare(n(i, "SPR_CICON", "_TYPE_SCC"));
        m_members.declare(n(i, "TXT_CICON", "_LEVEL_SCC"));
        m_members.declare(n(i, "LAB_CICON", "_SKILL_SCC"));
    }
}

kvConsView::~kvConsView() = default;

// Slot 1 is the target icon. Slot 2 becomes index 0 and so IMG_CICON1_IMAGE_SCC, and slot 6
// becomes IMG_CICON5_IMAGE_SCC.
std::string kvConsView::iconName(int slot) {
    return slot == kTargetSlot ? "IMG_TARGETCARD_SCC" : n(slot - 2, "IMG_CICON", "_IMAGE_SCC");
}

// A name that m_members accepts is finished here, and fixed captions get their text at once
// because their node has just become available. Other names go on to the layer class.
bool kvConsView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (m_members.bind(name, node)) {
        const std::string upper = name;
        if (upper == "LAB_TITLE_SCC")
            m_members.setText(upper, label("LAB_TITLE_SCC"));
        else if (upper == "LAB_MATERIAL_CARD_SCC")
            m_members.setText(upper, label("LAB_MATERIAL_CARD"));
        else if (upper == "LAB_GETEXP_SCC")
            m_members.setText(upper, label("LAB_GETEXP"));
        return true;
    }
    return kvCCBLayer::onAssignMember(target, name, node);
}

// Maps layout selector names to handlers. The close, detail and filter handlers are inherited,
// while the others belong to this class. An unknown name or another target yields nullptr.
eng::SEL_MenuHandler kvConsView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string s(name);
    if (s == "BACK_SCC")
        return eng_menu_selector(kvConsView::pressedCloseBtn);
    if (s == "DETAILINFO_SCC")
        return eng_menu_selector(kvConsView::pressedDetailBtn);
    if (s == "CARDCONS_SCC")
        return eng_menu_selector(kvConsView::pressedConsBtn);
    if (s == "TARGETCARD_SCC")
        return eng_menu_selector(kvConsView::pressedTargetIconBtn);
    if (s == "CICON1_SELECT_SCC")
        return eng_menu_selector(kvConsView::pressedMaterialBtn1);
    if (s == "CICON2_SELECT_SCC")
        return eng_menu_selector(kvConsView::pressedMaterialBtn2);
    if (s == "CICON3_SELECT_SCC")
        return eng_menu_selector(kvConsView::pressedMaterialBtn3);
    if (s == "CICON4_SELECT_SCC")
        return eng_menu_selector(kvConsView::pressedMaterialBtn4);
    if (s == "CICON5_SELECT_SCC")
        return eng_menu_selector(kvConsView::pressedMaterialBtn5);
    if (s == "OPTION_SCC")
        return eng_menu_selector(kvConsView::pressedHideMaterialBtn);
    if (s == "AUTO_SCC")
        return eng_menu_selector(kvConsView::pressedRecommandMaterial);
    return nullptr;
}

// Sets up the screen once its nodes are bound: it blanks the material slots, takes over the handed
// card, then draws. m_target has to be settled before refreshIcons and refreshCards, since both
// derive their output from it.
void kvConsView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCardScreenView::onNodeLoaded(node, loader);
    for (int i = 0; i < kMaterials; ++i) {
        m_members.showIcon(n(i, "IMG_CICON", "_IMAGE_SCC"), "");
        m_members.show(n(i, "SPR_CICON", "_TYPE_SCC"), false);
        m_members.show(n(i, "TXT_CICON", "_LEVEL_SCC"), false);
        m_members.show(n(i, "LAB_CICON", "_SKILL_SCC"), false);
    }
    refreshGold();
    // A handed-over card that is no longer owned, or now at its maximum, is dropped.
    const int handed = m_TargetBeforeOpen;
    if (handed != 0 && kvUserCardMgr::Instance()->getCard(handed) && !isMaximumCons(handed))
        m_target = handed;
    refreshHideMaterialBtn();
    // Cleared even when the card was refused, so that an old handle can't reappear on the next
    // screen.
    m_TargetBeforeOpen = 0;
    m_members.show("GRA_EXMARK_GOLD", false);
    refreshIcons();
    refreshCards(false);
    setToolTip();
    passTutorialStep(-1);
}

bool kvConsView::isMaximumCons(int handle) {
    return ConsMaterialRules::isMaximum(handle);
}

// The answer depends on the current target as well as on the handle, so the labels built from it
// go stale whenever m_target changes.
bool kvConsView::isSkillLvCons(int handle) const {
    return ConsMaterialRules::isSkillLevelMaterial(m_target, handle);
}

// Stores the handle without redrawing or looking for duplicates, and ignores an index outside 0 to
// 4. The index counts materials from 0, unlike the slot numbers used by setCardAtIndex.
void kvConsView::setMaterialHandle(int slot, int handle) {
    if (slot >= 0 && slot < kMaterials)
        m_materials[slot] = handle;
}

bool kvConsView::isConsMaterialItem(int handle) const {
    return holdsCard(m_materials, handle);
}

void kvConsView::refreshGold() {
    m_members.setText("TXT_MYMONEY_SCC", goldText());
}

// Redraws the slots from the stored handles and ends with refreshInfo, so the forecast and cost
// follow each slot change. Code that alters m_target or m_materials should call this afterwards.
void kvConsView::refreshIcons() {
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    for (int i = 0; i < kMaterials; ++i) {
        kvUserCardData* card = cards->getCard(m_materials[i]);
        const std::string icon = n(i, "IMG_CICON", "_IMAGE_SCC");
        const std::string type = n(i, "SPR_CICON", "_TYPE_SCC");
        const std::string level = n(i, "TXT_CICON", "_LEVEL_SCC");
        const std::string skill = n(i, "LAB_CICON", "_SKILL_SCC");
        // An empty slot and a handle whose card is no longer found look the same here: both are
        // drawn blank.
        if (!card) {
            m_members.showIcon(icon, "");
            m_members.show(type, false);
            m_members.show(level, false);
            m_members.show(skill, false);
            continue;
        }
        m_members.showIcon(icon, GetIconNameByIndex(card->getDataIndex()));
        m_members.showAttribute(type, GetCardInfoByIndex(card->getDataIndex()).attribute);
        m_members.setText(level, levelText(card->getLevel(), maxLevelOf(card)));
        m_members.show(level, true);
        m_members.show(skill, isSkillLvCons(m_materials[i]));
    }
    if (kvUserCardData* target = cards->getCard(m_target)) {
        m_members.showIcon("IMG_TARGETCARD_SCC", GetIconNameByIndex(target->getDataIndex()));
        m_members.showAttribute("SPR_TARGETCARD_TYPE_SCC",
                                GetCardInfoByIndex(target->getDataIndex()).attribute);
        // The recommendation needs a target to pick for, so its button follows the presence of
        // one.
        m_members.setEnabled("BTN_AUTO_SCC", true);
    } else {
        m_members.showIcon("IMG_TARGETCARD_SCC", "");
        m_members.show("SPR_TARGETCARD_TYPE_SCC", false);
        m_members.setEnabled("BTN_AUTO_SCC", false);
    }
    refreshInfo();
}

// Recomputes the forecast from scratch: it sums the experience of the materials, fills in the
// target's figures, sets m_cost and finally decides whether the request can be made.
void kvConsView::refreshInfo() {
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    float gained = 0.0f;
    int filled = 0;
    for (int handle : m_materials) {
        kvUserCardData* card = cards->getCard(handle);
        if (!card)
            continue;
        // Counts only the materials whose card was found; the cost and the request button both
        // depend on this number.
        ++filled;
        const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
        // The target is an input to the gain, so changing the target alone also calls for a new
        // sum.
        gained += calcConsMaterialExp(m_target, card->getLevel(), &info.attribute, &info.enhanceBaseExp);
    }
    kvUserCardData* target = cards->getCard(m_target);
    if (target) {
        const STATIC_CARDINFO info = GetCardInfoByIndex(target->getDataIndex());
        kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
        const int level = target->getLevel();
        const int exp = target->getExp();
        // Rounded up once, after summing: two gains of 10.4 make 20.8 and show 21, whereas
        // rounding each one first would show 22.
        m_members.setText("TXT_GETEXP_SCC", std::to_string(static_cast<long long>(std::ceil(gained))));
        m_members.setText("TXT_TARGETLEVEL_SCC", levelText(target->getLevel(), info.maxLevel));
        m_members.setText("TXT_TARGETHP_SCC", std::to_string(static_cast<int>(target->getHP())));
        m_members.setText("TXT_TARGETATTACK_SCC", std::to_string(static_cast<int>(target->getAttack())));
        m_members.setText("TXT_TARGETHEAL_SCC", std::to_string(static_cast<int>(target->getHeal())));
        m_members.setText("TXT_TARGETSLEVEL_SCC",
                          std::to_string(static_cast<int>(target->getActiveSkillLv())));
        m_members.setText("TXT_MAXLEVEL_SCC", std::to_string(info.maxLevel));
        // Table experience for the maximum level minus what the card has: with 5000 in the table
        // and 1200 owned, 3800 is shown.
        m_members.setText("TXT_TARGETMAX_SCC",
                          std::to_string(db->getCardExpByLevel(info.expTable, info.maxLevel) - exp));
        m_members.setText("TXT_TARGETEXP_SCC", std::to_string(exp));
        // Must be set before the gold comparison at the end of this method, which reads m_cost.
        m_cost = ConsMaterialRules::cost(m_target, filled);
        m_members.setText("TXT_USEMONEY_SCC", std::to_string(m_cost));
        // At the maximum level the answer is a fixed 0, which avoids asking the table for a level
        // beyond the card's limit.
        m_members.setText("TXT_REMAINEXP_SCC",
                          level == info.maxLevel
                              ? std::string("0")
                              : std::to_string(db->getCardExpByLevel(info.expTable, level + 1) - exp));
    } else {
        for (const char* name :
             {"TXT_TARGETLEVEL_SCC", "TXT_TARGETHP_SCC", "TXT_TARGETATTACK_SCC", "TXT_TARGETHEAL_SCC",
              "TXT_TARGETSLEVEL_SCC", "TXT_TARGETEXP_SCC", "TXT_GETEXP_SCC", "TXT_MAXLEVEL_SCC",
              "TXT_REMAINEXP_SCC", "TXT_TARGETMAX_SCC"})
            m_members.setText(name, "");
        // Without a target the cost is 0 whatever the materials are, so a cost left from an
        // earlier target can't influence the gold check.
        m_members.setText("TXT_USEMONEY_SCC", "0");
        m_cost = 0;
    }
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    // The request needs a material, a target and enough gold. With a cost of 3000, 2500 gold
    // disables the button and shows the mark, while exactly 3000 enables it and hides the mark.
    m_members.setEnabled("BTN_CARDCONS_SCC", filled > 0 && target && user.gold >= m_cost);
    m_members.show("GRA_EXMARK_GOLD", user.gold < m_cost);
}

// Gives each card frame one state, and the first match wins: target, deck card, chosen material,
// then plain. A deck card used as the target therefore shows as the base, but still passes on its
// deck flag.
void kvConsView::refreshCards(bool all) {
    refreshCardStates(all, [this](kvSmallCardFrame* frame, int handle) {
        // The skill label takes precedence over the maximum label when both apply.
        const int lower = isSkillLvCons(handle)   ? LABEL_SKILL_CONS
                          : isMaximumCons(handle) ? LABEL_CONS
                                                  : LABEL_NONE;
        const bool inDeck = isDeckCard(handle);
        if (handle == m_target)
            frame->setCardState(true, CARD_STATE_CONS_BASE, inDeck, lower, false);
        else if (inDeck)
            frame->setCardState(true, CARD_STATE_USE, true, lower, false);
        else if (isConsMaterialItem(handle))
            frame->setCardState(true, CARD_STATE_MATERIAL, false, lower, false);
        else
            frame->setCardState(false, CARD_STATE_NONE, false, lower, false);
    });
}

void kvConsView::refreshHideMaterialBtn() {
    setFilterCaption(m_members, "LAB_OPTION2_SCC");
}

void kvConsView::setToolTip() {
    m_members.setStrokeText("LAB_CARD_CONS_TIP",
                            [] { return kvSqlite3Mgr::sharedInstance()->getConsToolTip(); });
}

// Tests slots 1 to 6 in order and returns the first icon that contains the world point, or -1 if
// there is none.
int kvConsView::getDeckIconIndexThatContainsPoint(const eng::Point& world) const {
    for (int slot = kTargetSlot; slot <= kMaterials + 1; ++slot)
        if (iconContains(m_members.sprite(iconName(slot)), world))
            return slot;
    return -1;
}

// The returned number uses the same slot numbering that setCardAtIndex expects.
int kvConsView::hasTouchResponse(kvCardController*, const eng::Point& point) {
    return getDeckIconIndexThatContainsPoint(point);
}

// setCardAtIndex may refuse the card and leave the slots as they were; the full carousel refresh
// runs in both cases.
void kvConsView::didSelectionDecided(kvCardController*, int handle, int slot) {
    setCardAtIndex(slot, handle);
    refreshCards(true);
}

// Returns the handle held by the touched slot, or 0 for a miss or an empty slot.
int kvConsView::ctrlTouchBegan(eng::TouchSet* touches) {
    const int slot = touchedSlot(touches);
    // This test also keeps the index below from going negative, since a miss is reported as a
    // number under 1.
    if (slot < kTargetSlot)
        return 0;
    m_touchSlot = slot;
    return slot == kTargetSlot ? m_target : m_materials[slot - 2];
}

// The slot accessor returns a reference, so the shared drag code can change the stored handle
// itself. A plain int would only give it a copy. The second callback redraws the slots and
// carousel.
int kvConsView::ctrlTouchMoved(eng::TouchSet* touches) {
    return dragOutSlotCard(
        touches, kTargetSlot,
        [this](int slot) -> int& { return slot == kTargetSlot ? m_target : m_materials[slot - 2]; },
        [this] {
            refreshIcons();
            refreshCards(true);
        });
}

// Puts a card in a slot, moving it if it already sits in another one. The checks all come before
// the first change, so a refused card leaves the target and materials untouched.
void kvConsView::setCardAtIndex(int slot, int handle) {
    if (slot < kTargetSlot || slot > kMaterials + 1 || !kvUserCardMgr::Instance()->getCard(handle))
        return;
    // A card at its maximum can't be the target, but this check doesn't keep it from being a
    // material.
    if (slot == kTargetSlot && isMaximumCons(handle))
        return;
    // Deck cards are refused as materials only; they may still be the target.
    if (slot != kTargetSlot && isDeckCard(handle))
        return;
    // The card is removed from its old place before it is stored, so no handle fills two slots.
    // Moving card 77 from slot 2 to slot 4 clears m_materials[0] and then sets m_materials[2]. In
    // the reverse order, the clearing loop would wipe the new entry too.
    if (m_target == handle)
        m_target = 0;
    for (int& material : m_materials)
        if (material == handle)
            material = 0;
    if (slot == kTargetSlot)
        m_target = handle;
    else
        m_materials[slot - 2] = handle;
    // Material animations count from one, so slot 2 plays SELECTDECK1 and slot 6 plays
    // SELECTDECK5.
    runAnimation(slot == kTargetSlot ? "SELECTTARGETCARD"
                                     : ("SELECTDECK" + std::to_string(slot - 1)).c_str());
    refreshIcons();
    refreshCards(false);
}

// Opens the details of the card in a slot and does nothing for an empty one. The slot must be 1 to
// 6, which the button handlers guarantee by passing constants.
void kvConsView::commonBtnCallBack(int slot) {
    const int handle = slot == kTargetSlot ? m_target : m_materials[slot - 2];
    if (handle)
        showCardDetail(handle);
}

void kvConsView::pressedTargetIconBtn(eng::Ref*) {
    commonBtnCallBack(1);
}
// Material buttons are numbered from 1 but their slots start at 2, hence the shift by one in these
// five handlers.
void kvConsView::pressedMaterialBtn1(eng::Ref*) {
    commonBtnCallBack(2);
}
void kvConsView::pressedMaterialBtn2(eng::Ref*) {
    commonBtnCallBack(3);
}
void kvConsView::pressedMaterialBtn3(eng::Ref*) {
    commonBtnCallBack(4);
}
void kvConsView::pressedMaterialBtn4(eng::Ref*) {
    commonBtnCallBack(5);
}
void kvConsView::pressedMaterialBtn5(eng::Ref*) {
    commonBtnCallBack(6);
}

// Starts the recommendation in two steps: this one shows the progress display, and
// processRecommandMaterial does the picking later. Without a target card it only shows the
// message.
void kvConsView::pressedRecommandMaterial(eng::Ref*) {
    if (!kvUserCardMgr::Instance()->getCard(m_target)) {
        s_ShowPopup(label("LAB_NO_CON_DESC").c_str(), label("LAB_NO_CON_TITLE").c_str(), nullptr, nullptr,
                    nullptr);
        return;
    }
    showProgress("");
    // Stays disabled until processRecommandMaterial finishes, so a second tap can't schedule
    // another run.
    m_members.setEnabled("BTN_AUTO_SCC", false);
    // The 0.1 second delay lets this handler return first; picking at once would hold up the
    // progress display.
    scheduleOnce(eng_schedule_selector(kvConsView::processRecommandMaterial), kStepDelay);
}

void kvConsView::processRecommandMaterial(float) {
    hideProgress();
    // The previous choice is dropped before picking, so a search without a result leaves all five
    // slots empty.
    m_materials.fill(0);
    const std::array<int, kMaterials> picked = ConsMaterialRules::recommend(m_target);
    // The first entry alone decides whether anything was found: a 0 there leads to the message.
    if (picked[0] != 0) {
        m_materials = picked;
        refreshIcons();
        refreshCards(true);
    } else {
        refreshIcons();
        s_ShowPopup(label("LAB_NO_CON_DESC").c_str(), label("LAB_NO_CON_TITLE").c_str(), nullptr, nullptr,
                    nullptr);
    }
    // Reached after both outcomes, and undoes the disabling done when the button was pressed.
    m_members.setEnabled("BTN_AUTO_SCC", true);
}

// Sending isn't done here: confirmCons is handed to the rarity check as the callback that
// continues the request.
void kvConsView::pressedConsBtn(eng::Ref*) {
    playOkKeepingSlider();
    confirmUnlessRare(m_materials, eng_callfunc_selector(kvConsView::confirmCons));
}

// Schedules the send rather than calling it directly, and passes the button along with it.
void kvConsView::confirmCons() {
    scheduleRequest(m_members.button("BTN_CARDCONS_SCC"),
                    eng_schedule_selector(kvConsView::sendConsDataToServer));
}

// The array test is needed besides the size, because a JSON object also reports a size. Positions
// 0 to 22 exist only when the size is at least 23.
bool kvConsView::answerReadable(const Json::Value& answer) {
    return answer.isArray() && answer.size() >= kAnswerPositions;
}

void kvConsView::sendConsDataToServer(float) {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // Sorting a copy in descending order moves empty slots to the end and leaves the slots on
    // screen alone: {0, 30, 0, 12, 50} is sent as 50, 30, 12, 0, 0.
    std::array<int, kMaterials> sorted = m_materials;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    // Holds info and sorted by reference, so it may run only while this method is still active.
    const auto send = [&] {
        return kvNetworkSender::Instance()->SendReinforceCard(info.accountId, m_target, sorted[0], sorted[1],
                                                              sorted[2], sorted[3], sorted[4]);
    };
    // The result screen reads every position of the kept answer.
    requestForResult(send, &kvConsView::answerReadable, SCENE_CONS_RESULT,
                     m_members.button("BTN_CARDCONS_SCC"), eng_callfunc_selector(kvConsView::confirmCons));
}
