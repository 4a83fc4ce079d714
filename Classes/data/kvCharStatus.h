#pragma once

#include "data/CHAR_INFO.h"
#include "data/HEROTYPE.h"
#include "data/SecureType.h"

#include <array>
#include <string>
#include <vector>

// The record the game keeps per hero: character id, level, experience, deck cost, the six decks,
// tutorial progress and flags, area progress and the cleared special areas.
class kvCharStatus {
public:
    struct SPAreaCleared {
        SecureInt areaIdx;
        SecureInt clearedOrder;
        bool lastStarted = false;
    };

    static constexpr int kDecks = 6;
    static constexpr int kDeckSize = 5;

    static kvCharStatus* getChar(HEROTYPE hero);
    static kvCharStatus* Instance();
    // Drops every record (for tests).
    static void DeleteAll();

    void Init();
    bool getCharInfoFromNetwork();
    void getCharInfo(CHAR_INFO& out) const;
    // The deck-cost maximum kept as it is, under a fresh mask key.
    void remaskMaxCost() { m_maxCost = m_maxCost.get(); }
    void getScenarioAreaInfo(SCENARIO_AREA_INFO& out) const { out = m_scenario; }
    // For tests: the progress a character answer would give.
    void setScenarioAreaInfo(const SCENARIO_AREA_INFO& info) {
        m_scenario = info;
        m_scenarioReceived = true;
    }
    void getTechnicalAreaInfo(TECH_AREA_INFO& out) const { out = m_technical; }

    int getTutorialNum() const { return m_scenario.areaOrder; }
    bool isTutorial() const;
    bool isTutorialNum(int n) const;
    int getTutoAnimNum() const;
    void setTutorialComplete();
    bool isTutorialComplete() const { return m_tutorialComplete; }
    void SetSkipTutorial();
    bool isSkipTutorial() const { return m_skipTutorial; }

    // Decks 0 to 5, positions 0 to 4, deck -1 the current one; other values are ignored (0 read).
    void changeDeck(int deck);
    int getCurrentDeckIndex() const { return m_currentDeck; }
    std::array<int, kDeckSize> getCurrentDeck() const;
    int GetDeckCard(int position, int deck) const;
    void SetDeckCard(int position, int handle, int deck);
    bool isDeckCard_Multi(int handle) const;

    int getSPAreaClearedSAreaOrder(int areaIdx) const;
    bool isSPAreaLastSAreaStarted(int areaIdx) const;
    bool isScenarioReceived() const { return m_scenarioReceived; }
    bool isTechnicalReceived() const { return m_technicalReceived; }

private:
    kvCharStatus() = default;
    int deckIndex(int deck) const;

    std::string m_charId;
    SecureInt m_level;
    SecureInt m_exp;
    SecureInt m_maxCost;
    bool m_tutorialComplete = false;
    bool m_skipTutorial = false;
    int m_currentDeck = 0;
    std::array<std::array<int, kDeckSize>, kDecks> m_decks{};
    bool m_scenarioReceived = false;
    SCENARIO_AREA_INFO m_scenario;
    bool m_technicalReceived = false;
    TECH_AREA_INFO m_technical;
    std::vector<SPAreaCleared> m_spAreas;
};
