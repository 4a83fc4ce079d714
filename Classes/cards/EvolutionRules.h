#pragma once

// What an owned card needs to evolve, filled by checkEvolState; the caller starts it as below.
struct EVOL_STATE {
    // 0 a material is missing, 1 level below maximum, 2 gold short, 3 ready; 4 untouched.
    int result = 4;
    bool cannotEvolve = false;        // the card has no evolution result
    int counts[5] = {0, 0, 0, 0, 0};  // per material slot: usable owned copies
    int handles[5] = {0, 0, 0, 0, 0}; // per material slot: the owned card chosen, 0 for none
};

class kvUserCardData;

// "EVOL_DEFAULT_VALUE" x the card's maximum level x the materials its record names; 0 for a
// handle not owned.
int calcEvolutionCost(int handle);
// Copies outside every deck and other than the card itself serve as materials; each slot takes
// the first copy left in the card manager's order, so a repeated material takes a second copy.
void checkEvolState(int handle, EVOL_STATE& state);
// The carousel filter of the evolution screen: every material owned outside the decks (the card
// itself may count), and then either short of gold or at the maximum level.
bool isEvolFilterCard(kvUserCardData* card);

// The evolution preview's values: the evolved card's curves at "EVOL_DEFAULT_LEVEL".
class EvolutionRules {
public:
    struct Preview {
        int hp = 0;
        int attack = 0;
        int heal = 0;
    };
    // A missing card record, curve row or level column reads as 0.
    static Preview preview(int resultIndex);

    // While one is alive, isEvolFilterCard counts the copies outside the decks, reads the card
    // records, the gold and the cost value once: a carousel rebuild asks it for every owned card,
    // and nothing changes the cards in between.
    class FilterScope {
    public:
        FilterScope();
        ~FilterScope();
        FilterScope(const FilterScope&) = delete;
        FilterScope& operator=(const FilterScope&) = delete;

    private:
        bool outermost_;
    };
};
