/*
 * Declares the deck editing screen, whose main state is a table of card handles with one row per
 * deck and one column per position. m_currentDeck picks the row that currentDeck() returns. Touch
 * and selection callbacks, the deck buttons and the save request are methods of one object and so
 * share this table. The node pointers start null, so an accessor can return null as long as
 * nothing has been assigned to its member.
 */
#pragma once

#include "cards/kvCardScreenView.h"

#include <array>

namespace eng {
class BitmapLabel;
class MenuItem;
class Node;
class Sprite;
class StrokeLabel;
class TextLabel;
} // namespace eng

// Deck organisation: a working copy of the hero's six decks edited by dragging cards from the
// carousel onto the five positions, checked against the maximum deck cost when leaving and saved
// in one request.
class kvOrganizeView : public kvCardScreenView {
public:
    // Sizes both m_decks and m_deckBtn, so a deck index runs from 0 to 5 in either.
    static constexpr int kDecks = 6;
    // Sizes a row of m_decks and the arrays for icon, type, level and sort text. m_attack has its
    // own literal 5 and does not follow a change here.
    static constexpr int kDeckSize = 5;

    static kvOrganizeView* create();
    kvOrganizeView();
    ~kvOrganizeView() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    int hasTouchResponse(kvCardController* controller, const eng::Point& point) override;
    void didSelectionChanged(kvCardController* controller, int index, int cardHandle) override;
    void didSelectionDecided(kvCardController* controller, int cardHandle, int target) override;
    int ctrlTouchBegan(eng::TouchSet* touches) override;
    int ctrlTouchMoved(eng::TouchSet* touches) override;

    // Takes the position first, while the storage is m_decks[deck][position]. Both are plain ints,
    // so the compiler does not notice swapped arguments.
    int getDeckHandle(int position, int deck) const;
    // Refuses only an empty leader (position 0, handle 0).
    bool setDeckHandle(int position, int handle, int deck);
    int getCurrentDeckIndex() const { return m_currentDeck; }
    void setCurrentDeckIndex(int deck);
    // True when the handle is not in the current deck or left a place other than the leader's.
    bool removeDeckHandle(int handle);
    // Cards not owned cost 0.
    static int checkCost(const std::array<int, kDeckSize>& handles);
    bool isCurrentDeckChanged() const;
    bool isDeckChanged() const;
    int getDeckIconIndexThatContainsPoint(const eng::Point& world) const;

    void refreshDeckBtns(int deck);
    void refreshDeckIcons();
    void refreshDeckIconInfo();
    void refreshDeckInfo();
    void refreshRecommandBtn();
    void refreshHideMaterialBtn() override;
    void refreshCards(bool force) override;
    void refreshOrganizeInfo();
    // The float gives this the shape of a scheduled callback, and the default value lets it be
    // called directly as well.
    void processRecommandDeck(float = 0);
    void processRestoreDeck(float = 0);
    void confirmDeckChange();
    void gotoCardScene();

    // Checks every deck against the maximum cost, then saves only what changed.
    void pressedCloseBtn(eng::Ref* sender) override;
    void pressedDeckIconBtn(eng::Ref* sender);
    void pressedPrevDeckBtn(eng::Ref* sender);
    void pressedNextDeckBtn(eng::Ref* sender);
    void pressedRecommandDeckBtn(eng::Ref* sender);
    void pressedRestoreDeckBtn(eng::Ref* sender);

    // Returns a copy: changing the result leaves m_decks as it was. An edit has to go through the
    // table itself.
    std::array<int, kDeckSize> currentDeck() const { return m_decks[m_currentDeck]; }
    eng::TextLabel* getText(const char* member) const;
    eng::Node* getCostOverMark() const { return m_costOver; }
    // The index is not checked, so deck must be 0 to 5.
    eng::MenuItem* getDeckButton(int deck) const { return m_deckBtn[deck]; }
    eng::MenuItem* getBackButton() const { return m_backBtn; }
    eng::MenuItem* getAutoButton() const { return m_autoBtn; }
    eng::StrokeLabel* getAutoCaption() const { return m_autoCaption; }
    eng::StrokeLabel* getFilterCaption() const { return m_optionCaption; }
    // The index is not checked, so position must be 0 to 4.
    eng::Sprite* getIcon(int position) const { return m_icon[position]; }
    eng::BitmapLabel* getLevelLabel(int position) const { return m_level[position]; }

protected:
    int slotIconCard(int slot) const override;

private:
    void sendDeckChangesToServer(float);
    int maxCost() const;
    void stepDeck(int step);

    // Indexed by deck, then by position. The braces fill it with 0, the handle that stands for an
    // empty position.
    std::array<std::array<int, kDeckSize>, kDecks> m_decks{};
    int m_currentDeck = 0;
    bool m_restoreOnPress = false;

    std::array<eng::Sprite*, kDeckSize> m_icon{};
    std::array<eng::Sprite*, kDeckSize> m_type{};
    std::array<eng::BitmapLabel*, kDeckSize> m_level{};
    std::array<eng::TextLabel*, kDeckSize> m_sortName{};
    std::array<eng::TextLabel*, kDeckSize> m_sortValue{};
    std::array<eng::TextLabel*, 5> m_attack{};
    std::array<eng::MenuItem*, kDecks> m_deckBtn{};
    eng::Node* m_costOver = nullptr;
    eng::TextLabel* m_totalHp = nullptr;
    eng::TextLabel* m_totalHeal = nullptr;
    eng::TextLabel* m_totalCost = nullptr;
    eng::TextLabel* m_skillName = nullptr;
    eng::TextLabel* m_skillDesc = nullptr;
    eng::MenuItem* m_backBtn = nullptr;
    eng::MenuItem* m_autoBtn = nullptr;
    eng::MenuItem* m_resetBtn = nullptr;
    eng::Node* m_resetGroup = nullptr;
    eng::StrokeLabel* m_optionCaption = nullptr;
    eng::StrokeLabel* m_autoCaption = nullptr;
};
