#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class BoardRandom;

// The board's rules without any node: which block lies where, of which kind and state, the runs
// through a cell, the swap with its combos and chains, the settle match, the dead-board search, the
// reshuffle and the refill. Blocks are numbered once (0 to 34) and recycled after they explode; the
// sprite side (kvBlock, kvPuzzleGame) keeps its pictures under the same numbers.
class kvPuzzleRules {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 5;
    static constexpr int kBlocks = kColumns * kRows;
    static constexpr float kCell = 90.0f;
    static constexpr int kNone = -1;

    enum State { Idle = 0, Dropping = 1, Moving = 2, Burning = 3, Exploding = 4, Destroyed = 5 };
    enum Side { Up = 0, Down = 1, Left = 2, Right = 3 };

    struct Block {
        int kind = 1;
        int state = Idle;
        int column = -1;
        int row = -1;
        int chain = 0;
        float scoreFactor = 0.0f;
        float homeX = 0.0f, homeY = 0.0f;
        std::vector<int> group; // the run the block last burned with
        std::array<bool, 4> tried{};
        float stuckTime = 0.0f;
        bool inUse() const { return state != Idle; }
    };

    using Run = std::vector<int>;

    // One run of a swap as the screen shows it.
    struct SwapRun {
        Run blocks;
        int swapped = kNone; // the swapped block the run goes through
        int last = kNone;
        bool chain = false;
        int chainNumber = 0; // k; 0 for a combo
        int combo = 0;       // the combo count shown for a combo run
    };
    struct SwapResult {
        bool exchanged = false; // the two blocks were neighbours and changed places
        std::vector<SwapRun> runs;
        Run all; // every block to burn, in order
    };

    // The score factor of a run (the formula of the battle; tests may plug their own).
    using ScoreFactor = std::function<float(int length, int chain)>;

    explicit kvPuzzleRules(BoardRandom* random = nullptr);

    // --- grid ---
    int at(int column, int row) const; // BLOCK: kNone outside the grid
    Block& block(int id) { return blocks_[static_cast<std::size_t>(id)]; }
    const Block& block(int id) const { return blocks_[static_cast<std::size_t>(id)]; }
    const std::vector<int>& column(int c) const { return columns_[static_cast<std::size_t>(c)]; }
    int kindCount() const { return kindCount_; }
    static float centre(int index) { return static_cast<float>(index) * kCell + kCell * 0.5f; }

    // Test hook and resume path: the 35 kinds in the order column × 5 + row, every block idle and home.
    void setKinds(const std::array<int, kBlocks>& kinds, int kindCount = 5);
    std::array<int, kBlocks> kinds() const;

    // --- first deal ---
    // Draws every cell (up to 22 draws rejecting lines of three); returns the draws used per cell.
    std::array<int, kBlocks> deal(int kindCount);
    Run checkThreeMatch(int id) const;

    // --- runs ---
    // The run through a cell (getMatchBloks); empty when none or outside the grid.
    Run getMatchBloks(int column, int row) const;
    bool checkNearSameIdBlock(int id, const Run& list) const;
    // Whether getMatchBloks would answer a run, without building it (the dead-board search).
    bool hasMatch(int column, int row) const;

    // --- swaps ---
    // Exchanges two blocks of one column whose rows differ by at most 1; false otherwise.
    bool swapInSameColumn(int a, int b);
    // Exchanges two blocks of different columns (their cells, homes and score factors).
    void swapAcross(int a, int b);
    // changeBlockPosition without its sounds and burns: the exchange, the runs and their bookkeeping
    // (group, chain number, score factors, combo). Nothing changes when no run results.
    SwapResult trySwap(int a, int b, const ScoreFactor& factor);

    // --- settle match ---
    struct SettleRun {
        Run blocks;
        bool hasBurning = false;
    };
    SettleRun findSettleRun(int id) const;
    // After the run's blocks started burning: the combo (unless merged into a burning group) and
    // the bookkeeping; answers the combo to show, or 0.
    int applySettleRun(const SettleRun& run, const ScoreFactor& factor);

    // --- dead board ---
    bool tryToCheckComboEnable();
    // ResetBlocks: new kinds for every block, column by column; each block becomes idle.
    struct KindChange {
        int id;
        int from;
        int to;
    };
    std::vector<KindChange> reshuffle();

    // --- explosion and refill ---
    // Takes the block out of its column (its explosion).
    void removeFromColumn(int id);
    // resetBlock: new kind and row for a block out of its column, from the column's top block.
    void refill(int id);
    void appendToColumn(int id);

    // --- rest and counts ---
    int firstInUse() const; // column by column, bottom to top; kNone when all are idle
    int getBlockCount(int mask) const;
    bool containThisBlock(int kind) const;
    // Colour changes for skills: the blocks that change (to == 0 draws a random kind per block).
    std::vector<KindChange> changeBlockAttribute(int from, int to, float share, bool anyKind);

    int combo() const { return combo_; }
    void setCombo(int n) { combo_ = n >= 0 ? n : 0; }

private:
    // Whether the row pass through column n of row a takes block id found at column i.
    bool takenInRow(int id, int i, int n, int a, int kind) const;
    void passResult(std::vector<int>& candidates, Run& result) const; // blockDecision
    void burningMerge(Run& result) const;
    bool eligible(int id, int kind) const;
    bool anyBurning(const Run& run) const;
    bool trySwapPair(int a, int b);

    BoardRandom* random_;
    std::array<Block, kBlocks> blocks_{};
    std::array<std::vector<int>, kColumns> columns_{};
    int kindCount_ = 5;
    int combo_ = 0;
};
