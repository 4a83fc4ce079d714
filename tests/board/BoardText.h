/*
 * Turns boards written as text into kind arrays and back, and tells by plain search whether a
 * board holds a line or a swap that makes one. The arrays run column by column from the bottom row
 * up, index c * kRows + r, while the text starts with the top row, so both conversions flip the
 * rows. The searches serve as an independent answer to compare the board's own search with.
 */
#pragma once

#include "battle/kvPuzzleRules.h"

#include <array>
#include <string>
#include <vector>

// Boards written as five lines of seven digits, the top row first, as they look on screen.
inline std::array<int, kvPuzzleRules::kBlocks> boardKinds(const std::vector<std::string>& rowsTopDown) {
    std::array<int, kvPuzzleRules::kBlocks> kinds{};
    // Needs a full set of lines and digits, as nothing is checked. The third digit of the first
    // line is column 2, row 4, and lands at index 2 * 5 + 4 = 14.
    for (int r = 0; r < kvPuzzleRules::kRows; ++r)
        for (int c = 0; c < kvPuzzleRules::kColumns; ++c)
            kinds[static_cast<std::size_t>(c * kvPuzzleRules::kRows + r)] =
                rowsTopDown[static_cast<std::size_t>(kvPuzzleRules::kRows - 1 - r)]
                           [static_cast<std::size_t>(c)] -
                '0';
    return kinds;
}

inline std::string boardText(const std::array<int, kvPuzzleRules::kBlocks>& kinds) {
    std::string out;
    for (int r = kvPuzzleRules::kRows - 1; r >= 0; --r) {
        for (int c = 0; c < kvPuzzleRules::kColumns; ++c)
            out += static_cast<char>('0' + kinds[static_cast<std::size_t>(c * kvPuzzleRules::kRows + r)]);
        out += '\n';
    }
    return out;
}

// Kind at (column, row) of a kinds array.
inline int kindAt(const std::array<int, kvPuzzleRules::kBlocks>& kinds, int c, int r) {
    return kinds[static_cast<std::size_t>(c * kvPuzzleRules::kRows + r)];
}

// Textbook check: does any of the 58 neighbouring swaps make a line of three?
inline bool hasLine(const std::array<int, kvPuzzleRules::kBlocks>& k) {
    for (int c = 0; c < kvPuzzleRules::kColumns; ++c)
        for (int r = 0; r < kvPuzzleRules::kRows; ++r) {
            const int v = kindAt(k, c, r);
            // Looking up and to the right is enough, since a line is found from its lowest or
            // leftmost block.
            if (r + 2 < kvPuzzleRules::kRows && kindAt(k, c, r + 1) == v && kindAt(k, c, r + 2) == v)
                return true;
            if (c + 2 < kvPuzzleRules::kColumns && kindAt(k, c + 1, r) == v && kindAt(k, c + 2, r) == v)
                return true;
        }
    return false;
}

// Meant for boards without a line, because one already present would make nearly any swap count as
// a move.
inline bool bruteForceHasMove(std::array<int, kvPuzzleRules::kBlocks> k) {
    auto idx = [](int c, int r) { return static_cast<std::size_t>(c * kvPuzzleRules::kRows + r); };
    for (int c = 0; c < kvPuzzleRules::kColumns; ++c)
        for (int r = 0; r < kvPuzzleRules::kRows; ++r) {
            // Only the upper and right neighbours are tried, so no pair comes up twice: 7 * 4
            // upright and 6 * 5 level pairs make 58.
            const int nb[2][2] = {{c, r + 1}, {c + 1, r}};
            for (const auto& n : nb) {
                if (n[0] >= kvPuzzleRules::kColumns || n[1] >= kvPuzzleRules::kRows)
                    continue;
                std::swap(k[idx(c, r)], k[idx(n[0], n[1])]);
                const bool line = hasLine(k);
                // Undone before the result is used, so the next pair is tried on the unchanged
                // board.
                std::swap(k[idx(c, r)], k[idx(n[0], n[1])]);
                if (line)
                    return true;
            }
        }
    return false;
}
