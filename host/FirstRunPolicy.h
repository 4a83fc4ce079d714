#pragma once

#include "battle/kvPuzzleRules.h"

// The scripted player's choice of swap: the first neighbouring pair, column by column from the
// left and bottom to top (the cell above, then the cell to the right), whose swap makes a run when
// tried on a copy of the rules.
class FirstRunPolicy {
public:
    struct Move {
        int column = 0, row = 0;     // the block dragged
        int toColumn = 0, toRow = 0; // its neighbour
    };
    // False when no swap makes a run.
    static bool choose(const kvPuzzleRules& rules, Move& move);
};
