/*
 * Tries each swap with kvPuzzleRules itself on a fresh copy, so the caller's board stays unchanged
 * and move is written only on success.
 */
#include "FirstRunPolicy.h"

bool FirstRunPolicy::choose(const kvPuzzleRules& rules, Move& move) {
    const auto flat = [](int, int) { return 1.0f; };
    for (int c = 0; c < kvPuzzleRules::kColumns; ++c) {
        for (int r = 0; r < kvPuzzleRules::kRows; ++r) {
            // Two neighbours suffice: the pair with the cell below or to the left was tried from
            // that cell.
            const int neighbours[2][2] = {{c, r + 1}, {c + 1, r}};
            for (const auto& n : neighbours) {
                if (n[0] >= kvPuzzleRules::kColumns || n[1] >= kvPuzzleRules::kRows)
                    continue;
                kvPuzzleRules probe = rules;
                const int a = probe.at(c, r), b = probe.at(n[0], n[1]);
                if (a == kvPuzzleRules::kNone || b == kvPuzzleRules::kNone)
                    continue;
                const kvPuzzleRules::SwapResult result = probe.trySwap(a, b, flat);
                if (result.exchanged && !result.runs.empty()) {
                    move = {c, r, n[0], n[1]};
                    return true;
                }
            }
        }
    }
    return false;
}
