/*
 * Lets the player edit several decks on local copies and saves them on leaving. onNodeLoaded
 * copies the stored decks from kvCharStatus into m_decks; card choices, drags, the recommendation
 * and the restore change the copies and redraw through the refresh methods. m_currentDeck picks
 * the deck that the icons, totals and cost marks describe. Position 0 is the leader, which edits
 * may replace but not empty. Closing checks the costs, then sends changed decks to the server.
 * kvCharStatus is updated after the server accepts, so until then it serves as the state to
 * compare with and restore.
 */
#include "cards/kvOrganizeView.h"

#include "cards/DeckRecommendation.h"
#include "cards/kvCardController.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardSelector.h"
#include "cards/kvCardSort.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/CHAR_INFO.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;
constexpr const char* kFilterKey = "orgaMaterialShow";
// Attack per attribute 1..5 goes to these labels.
constexpr int kAttackLabel[5] = {1, 4, 3, 5, 2};

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Layout members may be missing, so a null target is skipped.
template <class L> void setText(L* target, const std::string& text) {
    if (target)
        target->setString(text);
}

// Takes the pointer by reference so that the member follows when the label is replaced by a new
// one.
void setCaption(eng::StrokeLabel*& caption, const std::string& text) {
    if (caption)
        setLabelWithStrokeText(caption, text);
}

} // namespace

kvOrganizeView* kvOrganizeView::create() {
    return createView<kvOrganizeView>();
}

kvOrganizeView::kvOrganizeView() : kvCardScreenView({kFilterKey, true, showsNonMaterial}) {}

kvOrganizeView::~kvOrganizeView() = default;

bool kvOrganizeView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // The chain ends at the first name that takes the node; names unknown to this screen reach
    // kvCCBLayer last.
    return bindCaption(name, node, {"LAB_TITLE_SCO"}) ||
           bindNumbered(name, "SPR_CICON", "_IMAGE_SCO", node, m_icon) ||
           bindNumbered(name, "SPR_CICON", "_TYPE_SCO", node, m_type) ||
           bindNumbered(name, "TXT_CICON", "_LEVEL_SCO", node, m_level) ||
           bindNumbered(name, "LAB_CICON", "_SORT_SCO", node, m_sortName) ||
           bindNumbered(name, "TXT_CICON", "_SORT_SCO", node, m_sortValue) ||
           bindNumbered(name, "TXT_TYPEAP", "_SCO", node, m_attack) ||
           bindNumbered(name, "BTN_DECK", "_SCO", node, m_deckBtn) ||
           bindMember(name, "GRA_EXMARK_COST", node, m_costOver) ||
           bindMember(name, "TXT_TOTALHP_SCO", node, m_totalHp) ||
           bindMember(name, "TXT_TOTALHEAL_SCO", node, m_totalHeal) ||
           bindMember(name, "TXT_TOTALCOST_SCO", node, m_totalCost) ||
           bindMember(name, "TXT_LSKILL_NAME_SCO", node, m_skillName) ||
           bindMember(name, "TXT_LSKILL_DESC_SCO", node, m_skillDesc) ||
           bindMember(name, "BTN_BACK_SCO", node, m_backBtn) ||
           bindMember(name, "BTN_AUTO_SCO", node, m_autoBtn) ||
           bindMember(name, "BTN_RESET_SCO", node, m_resetBtn) ||
           bindMember(name, "GROUP_RESET", node, m_resetGroup) ||
           bindMember(name, "LAB_OPTION2_SCO", node, m_optionCaption) ||
           bindMember(name, "LAB_AUTO2_SCO", node, m_autoCaption) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvOrganizeView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Names meant for another target are left unresolved.
    if (target != this || !name)
        return nullptr;
    static const struct {
        const char* name;
        eng::SEL_MenuHandler handler;
    } entries[] = {
        {"BACK_SCO", eng_menu_selector(kvOrganizeView::pressedCloseBtn)},
        {"DETAILINFO_SCO", eng_menu_selector(kvOrganizeView::pressedDetailBtn)},
        {"LEFTARROW_SCO", eng_menu_selector(kvOrganizeView::pressedPrevDeckBtn)},
        {"RIGHTARROW_SCO", eng_menu_selector(kvOrganizeView::pressedNextDeckBtn)},
        {"OPTION_SCO", eng_menu_selector(kvOrganizeView::pressedHideMaterialBtn)},
        {"AUTO_SCO", eng_menu_selector(kvOrganizeView::pressedRecommandDeckBtn)},
        {"RESET_SCO", eng_menu_selector(kvOrganizeView::pressedRestoreDeckBtn)},
    };
    const std::string n(name);
    for (const auto& e : entries)
        if (n == e.name)
            return e.handler;
    if (eng::SEL_MenuHandler icon = slotIconSelector(n, "_SELECT_SCO", kDeckSize))
        return icon;
    // DECK1_SCO and the following deck names share one handler, which finds the deck by comparing
    // the sender with m_deckBtn.
    for (int i = 1; i <= kDecks; ++i)
        if (n == "DECK" + std::to_string(i) + "_SCO")
            return eng_menu_selector(kvOrganizeView::pressedDeckIconBtn);
    return nullptr;
}

void kvOrganizeView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCardScreenView::onNodeLoaded(node, loader);
    kvCharStatus* hero = kvCharStatus::Instance();
    // The copies have to be filled before the refresh calls below, which read m_decks and compare
    // it with the stored decks.
    for (int deck = 0; deck < kDecks; ++deck)
        for (int position = 0; position < kDeckSize; ++position)
            m_decks[deck][position] = hero->GetDeckCard(position, deck);
    // The stored index is clamped because it is used to index m_decks without further checks.
    m_currentDeck = std::clamp(hero->getCurrentDeckIndex(), 0, kDecks - 1);
    refreshRecommandBtn();
    refreshDeckBtns(m_currentDeck);
    refreshDeckIcons();
    refreshDeckInfo();
    refreshCards(false);
    passTutorialStep(-2);
}

// --- the working decks ---------------------------------------------------------------------------

int kvOrganizeView::getDeckHandle(int position, int deck) const {
    // A position or deck out of range reads as 0, the same as an empty place.
    if (position < 0 || position >= kDeckSize || deck < 0 || deck >= kDecks)
        return 0;
    return m_decks[deck][position];
}

// Writes one place of a working deck and returns false, with nothing changed, for a place out of
// range. It does not look for the same card elsewhere in the deck; didSelectionDecided calls
// removeDeckHandle first for that.
bool kvOrganizeView::setDeckHandle(int position, int handle, int deck) {
    if (position < 0 || position >= kDeckSize || deck < 0 || deck >= kDecks)
        return false;
    // The leader's place may get another card but may not be emptied.
    if (position == 0 && handle == 0)
        return false;
    m_decks[deck][position] = handle;
    return true;
}

// An index out of range is ignored. Nothing is redrawn here, so the caller has to refresh.
void kvOrganizeView::setCurrentDeckIndex(int deck) {
    if (deck >= 0 && deck < kDecks)
        m_currentDeck = deck;
}

// Takes a card out of the current deck before it is placed elsewhere. True means the caller may go
// on, which includes a card that was not in the deck; false means the card is the leader, and a
// popup has said so.
bool kvOrganizeView::removeDeckHandle(int handle) {
    std::array<int, kDeckSize>& deck = m_decks[m_currentDeck];
    const auto it = std::find(deck.begin(), deck.end(), handle);
    if (it == deck.end())
        return true;
    if (it == deck.begin()) {
        // Only the contents are set: the title stays as the layout has it.
        kvPopUpMgr* popups = kvPopUpMgr::instance();
        popups->cleanupPopup();
        popups->showPopUp(POPUP_CONTENTS_OK);
        if (kvCommonPopupLayer* popup = popups->getCurrentPopup())
            popup->setText(POPUP_LABEL_CONTENTS, label("LAB_POPUP_LEADER"));
        return false;
    }
    *it = 0;
    return true;
}

// Adds up the costs of one deck. Empty places and handles without an owned card add nothing.
int kvOrganizeView::checkCost(const std::array<int, kDeckSize>& handles) {
    int sum = 0;
    for (int handle : handles)
        if (kvUserCardData* card = handle ? kvUserCardMgr::Instance()->getCard(handle) : nullptr)
            sum += card->getCost();
    return sum;
}

// Compares just the current deck with its stored state; this decides whether the auto button
// restores or recommends.
bool kvOrganizeView::isCurrentDeckChanged() const {
    const kvCharStatus* hero = kvCharStatus::Instance();
    for (int position = 0; position < kDeckSize; ++position)
        if (m_decks[m_currentDeck][position] != hero->GetDeckCard(position, m_currentDeck))
            return true;
    return false;
}

bool kvOrganizeView::isDeckChanged() const {
    const kvCharStatus* hero = kvCharStatus::Instance();
    // Switching to another deck counts as a change even when no card moved, because the chosen
    // deck is saved along with the cards.
    if (m_currentDeck != hero->getCurrentDeckIndex())
        return true;
    for (int deck = 0; deck < kDecks; ++deck)
        for (int position = 0; position < kDeckSize; ++position)
            if (m_decks[deck][position] != hero->GetDeckCard(position, deck))
                return true;
    return false;
}

int kvOrganizeView::maxCost() const {
    CHAR_INFO info;
    kvCharStatus::Instance()->getCharInfo(info);
    return info.maxCost;
}

int kvOrganizeView::getDeckIconIndexThatContainsPoint(const eng::Point& world) const {
    return iconIndexAt(m_icon, world);
}

// --- what the screen shows -----------------------------------------------------------------------

void kvOrganizeView::refreshDeckBtns(int deck) {
    for (int i = 0; i < kDecks; ++i) {
        eng::MenuItem* button = m_deckBtn[i];
        if (!button)
            continue;
        // The button of the deck on show is disabled and drawn pressed, so it cannot be pressed
        // again while the others can.
        button->setEnabled(i != deck);
        if (i == deck)
            button->selected();
        else
            button->unselected();
    }
}

void kvOrganizeView::refreshDeckIcons() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist");
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    for (int i = 0; i < kDeckSize; ++i) {
        const int handle = m_decks[m_currentDeck][i];
        // A handle no longer owned shows as an empty place.
        kvUserCardData* card = handle ? cards->getCard(handle) : nullptr;
        showSlotCard(m_icon[i], m_level[i], m_type[i], handle, card);
        if (!card) {
            setText(m_sortName[i], "");
            setText(m_sortValue[i], "");
        }
    }
    // Fills the sort labels of the places that hold a card.
    refreshDeckIconInfo();
}

void kvOrganizeView::refreshDeckIconInfo() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    // Attack is shown while no selector exists.
    const int method = selector ? selector->getCurrentSortMethod() : SORT_BY_ATTACK;
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    for (int i = 0; i < kDeckSize; ++i) {
        const int handle = m_decks[m_currentDeck][i];
        kvUserCardData* card = handle ? cards->getCard(handle) : nullptr;
        if (!card) {
            setText(m_sortName[i], "");
            setText(m_sortValue[i], "");
            continue;
        }
        // Attack is the starting value, and sort methods without a case of their own keep it.
        int value = card->getAttack();
        const char* name = "LAB_ATTACK";
        switch (method) {
        case SORT_BY_HP:
            value = card->getHP();
            name = "LAB_HP";
            break;
        case SORT_BY_HEAL:
            value = card->getHeal();
            name = "LAB_HEAL";
            break;
        case SORT_BY_COST:
            value = card->getCost();
            name = "LAB_CARD_COST";
            break;
        case SORT_BY_RARITY:
            value = card->getRarity();
            name = "LAB_RARE_INDEX";
            break;
        default:
            break;
        }
        setText(m_sortValue[i], std::to_string(value));
        setText(m_sortName[i], label(name));
    }
}

// Sums up the current deck and shows its totals, the attack per attribute and the leader's skill.
// Places whose card is not owned are left out of the sums.
void kvOrganizeView::refreshDeckInfo() {
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    int cost = 0;
    int hp = 0;
    int heal = 0;
    int attack[5] = {0, 0, 0, 0, 0};
    for (int handle : m_decks[m_currentDeck]) {
        kvUserCardData* card = handle ? cards->getCard(handle) : nullptr;
        if (!card)
            continue;
        cost += card->getCost();
        hp += card->getHP();
        heal += card->getHeal();
        const int attribute = card->getElement();
        // Attributes run from 1 to 5 and the array from 0. A card outside that range still counts
        // for cost, HP and heal.
        if (attribute >= 1 && attribute <= 5)
            attack[attribute - 1] += card->getAttack();
    }
    const int max = maxCost();
    setText(m_totalHp, std::to_string(hp));
    setText(m_totalHeal, std::to_string(heal));
    setText(m_totalCost, std::to_string(cost) + label("LAB_SLASH") + std::to_string(max));
    // The mark appears above the limit only: with a limit of 50, a cost of 50 hides it and 51
    // shows it.
    if (m_costOver)
        m_costOver->setVisible(max < cost);
    // The labels are not in attribute order. Attribute 2 is index 1 here, kAttackLabel gives 4,
    // and its attack goes to m_attack[3], the label TXT_TYPEAP4_SCO.
    for (int attribute = 0; attribute < 5; ++attribute)
        setText(m_attack[kAttackLabel[attribute] - 1], std::to_string(attack[attribute]));
    // An empty leader place has no record to read.
    const int leader = m_decks[m_currentDeck][0];
    // Both the handle and the owned card are checked before the record is read; otherwise the
    // skill texts are cleared.
    const bool hasLeader = leader && cards->getCard(leader);
    const STATIC_CARDINFO info = hasLeader ? GetCardInfoByHandle(leader) : STATIC_CARDINFO{};
    setText(m_skillName, hasLeader ? info.leaderSkillName : "");
    setText(m_skillDesc, hasLeader ? info.leaderSkillDesc : "");
}

// The auto button has two uses, and its caption follows the same test that pressedRecommandDeckBtn
// makes when pressed. It has to be called after each change to the deck, or caption and action
// drift apart.
void kvOrganizeView::refreshRecommandBtn() {
    if (m_resetGroup)
        m_resetGroup->setVisible(false);
    setCaption(m_autoCaption, label(isCurrentDeckChanged() ? "LAB_RESET_SCO" : "LAB_RECOMMEND_SCO"));
}

void kvOrganizeView::refreshHideMaterialBtn() {
    setFilterCaption(m_optionCaption);
}

void kvOrganizeView::refreshCards(bool force) {
    // The small card frames belong to the selector, so without one there is nothing to mark.
    if (!kvCardSelectorLayer::getCurrentSelector())
        return;
    const std::array<int, kDeckSize>& deck = m_decks[m_currentDeck];
    // Deck cost and limit are worked out once, before the callback runs for the single frames.
    const int cost = checkCost(deck);
    const int max = maxCost();
    refreshCardStates(force, [&](kvSmallCardFrame* frame, int handle) {
        kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
        if (!card)
            return;
        // Cards already in the deck are marked as used. Others get the cost label when adding them
        // would pass the limit: with a deck cost of 40 and a limit of 50, a card costing 12 is
        // marked and one costing 10 is not. The sum does not take off the cost of a card that
        // might be replaced.
        if (std::find(deck.begin(), deck.end(), handle) != deck.end())
            frame->setCardState(true, CARD_STATE_USE, false, LABEL_NONE, false);
        else
            frame->setCardState(false, CARD_STATE_NONE, false,
                                cost + card->getCost() > max ? LABEL_COST : LABEL_NONE, false);
    });
}

// Redraws what depends on the current deck. Changes to m_decks or m_currentDeck do not show until
// this runs.
void kvOrganizeView::refreshOrganizeInfo() {
    refreshRecommandBtn();
    refreshDeckBtns(m_currentDeck);
    refreshDeckIcons();
    refreshDeckInfo();
    refreshCards(true);
}

// --- the controller's questions ------------------------------------------------------------------

int kvOrganizeView::slotIconCard(int slot) const {
    // The slot is used unchecked, so it must lie between 0 and kDeckSize - 1.
    return m_decks[m_currentDeck][slot];
}

int kvOrganizeView::hasTouchResponse(kvCardController*, const eng::Point& point) {
    return getDeckIconIndexThatContainsPoint(point);
}

void kvOrganizeView::didSelectionChanged(kvCardController*, int, int) {
    // The place labels show the value the selector sorts by, so they are written again here.
    refreshDeckIconInfo();
    refreshCards(false);
}

// Puts the chosen card into a place of the current deck. A card from another place moves: with 11,
// 12 and 13 in the first three places, dropping 13 on place 0 gives 13, 12 and an empty place, and
// 11 leaves the deck.
void kvOrganizeView::didSelectionDecided(kvCardController*, int handle, int position) {
    if (position < 0 || position >= kDeckSize || !handle)
        return;
    // The old place is emptied first so that the card does not stand in the deck twice. A leader
    // is refused here, even when dropped on its own place.
    if (!removeDeckHandle(handle))
        return;
    setDeckHandle(position, handle, m_currentDeck);
    refreshOrganizeInfo();
}

int kvOrganizeView::ctrlTouchBegan(eng::TouchSet* touches) {
    const int hit = touchedSlot(touches);
    if (hit < 0)
        return 0;
    // The leader is never dragged out.
    if (hit > 0)
        m_touchSlot = hit;
    // The leader's handle is returned as well; it is just not remembered as the slot being
    // dragged. An empty place gives 0, as a miss does.
    return m_decks[m_currentDeck][hit];
}

// The first function hands out a reference to the place, so dragOutSlotCard can change the working
// deck itself; the second redraws.
int kvOrganizeView::ctrlTouchMoved(eng::TouchSet* touches) {
    // The leader (slot 0) stays.
    return dragOutSlotCard(
        touches, 1, [this](int slot) -> int& { return m_decks[m_currentDeck][slot]; },
        [this] { refreshOrganizeInfo(); });
}

// --- buttons -------------------------------------------------------------------------------------

void kvOrganizeView::pressedDeckIconBtn(eng::Ref* sender) {
    // Finds the deck by its button. The null check on the sender matters because buttons missing
    // from the layout are null too and would match.
    for (int i = 0; i < kDecks; ++i)
        if (sender && sender == m_deckBtn[i]) {
            m_currentDeck = i;
            refreshOrganizeInfo();
        }
}

void kvOrganizeView::stepDeck(int step) {
    // Adding kDecks keeps the left side of the remainder from going negative: from deck 0 a step
    // of -1 gives kDecks - 1, and from the last deck a step of 1 gives 0.
    m_currentDeck = (m_currentDeck + step + kDecks) % kDecks;
    refreshOrganizeInfo();
}

void kvOrganizeView::pressedPrevDeckBtn(eng::Ref*) {
    stepDeck(-1);
}

void kvOrganizeView::pressedNextDeckBtn(eng::Ref*) {
    stepDeck(1);
}

// Restores a changed deck or recommends cards for an unchanged one. The button is disabled until
// the scheduled step ends, so a second press cannot start another one.
void kvOrganizeView::pressedRecommandDeckBtn(eng::Ref*) {
    if (m_autoBtn)
        m_autoBtn->setEnabled(false);
    showProgress("");
    // The choice is made at the press and not when the scheduled step runs.
    m_restoreOnPress = isCurrentDeckChanged();
    if (m_restoreOnPress)
        scheduleOnce(eng_schedule_selector(kvOrganizeView::processRestoreDeck), kStepDelay);
    else
        scheduleOnce(eng_schedule_selector(kvOrganizeView::processRecommandDeck), kStepDelay);
}

void kvOrganizeView::pressedRestoreDeckBtn(eng::Ref*) {
    processRestoreDeck();
}

void kvOrganizeView::processRestoreDeck(float) {
    hideProgress();
    const kvCharStatus* hero = kvCharStatus::Instance();
    // Puts back just the deck on show; edits in the other decks stay.
    for (int position = 0; position < kDeckSize; ++position)
        setDeckHandle(position, hero->GetDeckCard(position, m_currentDeck), m_currentDeck);
    if (m_autoBtn)
        m_autoBtn->setEnabled(true);
    refreshOrganizeInfo();
}

// Fills the current deck with the cards DeckRecommendation chooses among the owned ones. The
// result stays in m_decks like a manual edit, so it can be restored and is sent when the screen is
// closed.
void kvOrganizeView::processRecommandDeck(float) {
    hideProgress();
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    // The early exits share this, so that the button disabled at the press is enabled again on
    // them too.
    auto refuse = [&] {
        s_ShowPopup(label("LAB_NO_ORGA_DESC").c_str(), label("LAB_NO_ORGA_TITLE").c_str(), nullptr, nullptr,
                    nullptr);
        if (m_autoBtn)
            m_autoBtn->setEnabled(true);
    };

    // A full deck of one attribute is kept as it is.
    std::array<int, kDeckSize>& deck = m_decks[m_currentDeck];
    std::array<kvUserCardData*, kDeckSize> placed{};
    // Empty places and cards no longer owned become null, and a single null is enough to let the
    // recommendation run.
    for (int i = 0; i < kDeckSize; ++i)
        placed[i] = deck[i] ? cards->getCard(deck[i]) : nullptr;
    if (std::all_of(placed.begin(), placed.end(), [](kvUserCardData* c) { return c != nullptr; })) {
        // The test above has shown that no entry is null, so the elements can be read without
        // further checks.
        const int attribute = placed[0]->getElement();
        if (std::all_of(placed.begin() + 1, placed.end(),
                        [&](kvUserCardData* c) { return c->getElement() == attribute; })) {
            refuse();
            return;
        }
    }

    std::vector<DeckRecommendation::Card> owned;
    for (int handle : cards->getCardHandles()) {
        kvUserCardData* card = cards->getCard(handle);
        if (!card)
            continue;
        owned.push_back({handle, card->getCost(), card->getCardType(), card->getRarity(), card->getAttack(),
                         card->getDataIndex()});
    }
    const std::vector<int> chosen =
        DeckRecommendation::choose(owned, maxCost(), ConfigNumber::readFloat("CARD_COST_VALUE"),
                                   kvSqlite3Mgr::sharedInstance()->getLeaderValueTable());
    // An empty choice leaves the deck untouched, because the places are cleared further down.
    if (chosen.empty()) {
        refuse();
        return;
    }
    // Clears the old members so that none is left over when fewer cards are chosen than the deck
    // holds. The leader needs no clearing: the choice is not empty, so the loop below overwrites
    // place 0.
    for (int position = 1; position < kDeckSize; ++position)
        deck[position] = 0;
    for (std::size_t i = 0; i < chosen.size() && i < kDeckSize; ++i)
        deck[i] = chosen[i];
    refreshRecommandBtn();
    refreshDeckBtns(m_currentDeck);
    refreshDeckIcons();
    refreshDeckInfo();
    refreshCards(true);
    if (m_autoBtn)
        m_autoBtn->setEnabled(true);
}

// --- leaving -------------------------------------------------------------------------------------

void kvOrganizeView::pressedCloseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    const int max = maxCost();
    // The limit holds for the decks not on show as well. The first one above it is brought up, so
    // that the player sees which deck the popup means, and the screen stays open.
    for (int deck = 0; deck < kDecks; ++deck)
        if (checkCost(m_decks[deck]) > max) {
            m_currentDeck = deck;
            refreshOrganizeInfo();
            s_ShowPopup(label("LAB_COSTOVER").c_str(), label("LAB_COSTOVER_TITLE").c_str(), nullptr, nullptr,
                        nullptr);
            return;
        }
    // Without changes the server is not asked.
    if (isDeckChanged())
        confirmDeckChange();
    else
        gotoCardScene();
}

// Starts the save after a short delay. It is also the retry callback of a failed request, so the
// back button and the progress display are set up again for each attempt.
void kvOrganizeView::confirmDeckChange() {
    if (m_backBtn)
        m_backBtn->setEnabled(false);
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvOrganizeView::sendDeckChangesToServer), kStepDelay);
}

void kvOrganizeView::sendDeckChangesToServer(float) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    CHAR_INFO hero;
    kvCharStatus::Instance()->getCharInfo(hero);
    // The decks go out as one flat list, deck after deck: place 2 of deck 1 is at index kDeckSize
    // + 2.
    int handles[kDecks * kDeckSize];
    for (int deck = 0; deck < kDecks; ++deck)
        for (int position = 0; position < kDeckSize; ++position)
            handles[deck * kDeckSize + position] = m_decks[deck][position];
    // Stays 0 when the request returns false without throwing, and showRequestFailure then gets 0.
    int failure = 0;
    bool saved = false;
    try {
        // The deck number sent starts at 1, while m_currentDeck starts at 0.
        saved = kvNetworkSender::Instance()->SendCardOnDeckMulti(
            user.accountId, hero.charId, m_currentDeck + 1, handles, kDecks * kDeckSize);
    } catch (kvException e) {
        failure = e;
    }
    if (saved) {
        // The stored decks are written after the server has accepted them. After a failure they
        // keep the old state and the edits remain in m_decks for another try.
        kvCharStatus* status = kvCharStatus::Instance();
        for (int deck = 0; deck < kDecks; ++deck)
            for (int position = 0; position < kDeckSize; ++position)
                status->SetDeckCard(position, m_decks[deck][position], deck);
        status->changeDeck(m_currentDeck);
        gotoCardScene();
        hideProgress();
        return;
    }
    // The player stays on this screen after a failure and needs the button to leave.
    if (m_backBtn)
        m_backBtn->setEnabled(true);
    hideProgress();
    // No box-full popup here: every value but the retry one leads back to the title.
    showRequestFailure(failure, eng_callfunc_selector(kvOrganizeView::confirmDeckChange), false);
}

void kvOrganizeView::gotoCardScene() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, true, kFade, false);
}

// Finds a text label by its layout name and returns null for a name it does not list. The name
// itself must not be null, since a std::string is made from it.
eng::TextLabel* kvOrganizeView::getText(const char* member) const {
    // Not static, unlike the selector table, because it holds label pointers of this one view.
    const struct {
        const char* name;
        eng::TextLabel* label;
    } texts[] = {
        {"TXT_TOTALHP_SCO", m_totalHp},       {"TXT_TOTALHEAL_SCO", m_totalHeal},
        {"TXT_TOTALCOST_SCO", m_totalCost},   {"TXT_LSKILL_NAME_SCO", m_skillName},
        {"TXT_LSKILL_DESC_SCO", m_skillDesc}, {"TXT_TYPEAP1_SCO", m_attack[0]},
        {"TXT_TYPEAP2_SCO", m_attack[1]},     {"TXT_TYPEAP3_SCO", m_attack[2]},
        {"TXT_TYPEAP4_SCO", m_attack[3]},     {"TXT_TYPEAP5_SCO", m_attack[4]},
    };
    for (const auto& t : texts)
        if (std::string(member) == t.name)
            return t.label;
    for (int i = 0; i < kDeckSize; ++i) {
        // Layout names count places from 1 and the arrays from 0: TXT_CICON1_SORT_SCO is
        // m_sortValue[0].
        const std::string n = std::to_string(i + 1);
        if (member == "TXT_CICON" + n + "_SORT_SCO")
            return m_sortValue[static_cast<std::size_t>(i)];
        if (member == "LAB_CICON" + n + "_SORT_SCO")
            return m_sortName[static_cast<std::size_t>(i)];
    }
    return nullptr;
}
