/*
 * Holds the puzzle board as one list of block ids per column, bottom to top, and works out what
 * swaps, settling blocks and refills do to it. A deal or a given set of kinds fills the lists;
 * trySwap, or findSettleRun followed by applySettleRun, then looks for runs of three or more and
 * writes group, chain and score factor into their blocks. Blocks leave by removeFromColumn and
 * come back through refill and appendToColumn, in that order.
 */
#include "battle/kvPuzzleRules.h"

#include "battle/BoardRandom.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kFirstFillDraws = 22;

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
} // namespace

kvPuzzleRules::kvPuzzleRules(BoardRandom* random) : random_(random ? random : &BoardRandom::shared()) {}

// Goes by position in the column list, so a column that has lost blocks answers kNone for its
// upper cells, as do cells off the board.
int kvPuzzleRules::at(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return kNone;
    const auto& col = columns_[static_cast<std::size_t>(column)];
    if (static_cast<std::size_t>(row) >= col.size())
        return kNone;
    return col[static_cast<std::size_t>(row)];
}

// Ids are handed out afresh as column * kRows + row, whatever cells they held before. Unlike deal,
// this looks for no runs and leaves the combo alone.
void kvPuzzleRules::setKinds(const std::array<int, kBlocks>& kinds, int kindCount) {
    kindCount_ = std::max(kindCount, 5);
    for (int c = 0; c < kColumns; ++c) {
        auto& col = columns_[static_cast<std::size_t>(c)];
        col.clear();
        for (int r = 0; r < kRows; ++r) {
            const int id = c * kRows + r;
            Block& b = block(id);
            b = Block{};
            b.kind = kinds[static_cast<std::size_t>(id)];
            b.column = c;
            b.row = r;
            b.homeX = centre(c);
            b.homeY = centre(r);
            col.push_back(id);
        }
    }
}

// Entries follow the cells, not the ids, and a cell without a block gives 0.
std::array<int, kvPuzzleRules::kBlocks> kvPuzzleRules::kinds() const {
    std::array<int, kBlocks> out{};
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const int id = at(c, r);
            out[static_cast<std::size_t>(c * kRows + r)] = id == kNone ? 0 : block(id).kind;
        }
    return out;
}

// Fills the columns from the bottom, redrawing a cell while its kind completes a run. The result
// holds, per id, the number of the draw that was kept.
std::array<int, kvPuzzleRules::kBlocks> kvPuzzleRules::deal(int kindCount) {
    kindCount_ = std::max(kindCount, 5);
    combo_ = 0;
    random_->reseedForDeal();
    std::array<int, kBlocks> draws{};
    for (auto& col : columns_)
        col.clear();
    for (int c = 0; c < kColumns; ++c) {
        auto& col = columns_[static_cast<std::size_t>(c)];
        for (int r = 0; r < kRows; ++r) {
            const int id = c * kRows + r;
            for (int d = 1; d <= kFirstFillDraws; ++d) {
                Block& b = block(id);
                b = Block{};
                b.kind = static_cast<int>(random_->nextLine() % kindCount_) + 1;
                b.column = c;
                b.row = r;
                b.homeX = centre(c);
                b.homeY = centre(r);
                // The block must be in its column before the test, since checkThreeMatch answers
                // empty for an id the column lacks; a refused draw is popped again. The cells
                // below and to the left bar at most two kinds, so of five or more some still fit.
                col.push_back(id);
                draws[static_cast<std::size_t>(id)] = d;
                // The last draw stays whatever it forms.
                if (checkThreeMatch(id).empty() || d == kFirstFillDraws)
                    break;
                col.pop_back();
            }
        }
    }
    return draws;
}

// Looks only down and to the left, which is enough while deal fills the cells in that order. The
// block itself counts in both directions.
kvPuzzleRules::Run kvPuzzleRules::checkThreeMatch(int id) const {
    const Block& b = block(id);
    Run line;
    const auto& col = columns_[static_cast<std::size_t>(b.column)];
    const auto self = std::find(col.begin(), col.end(), id);
    if (self == col.end())
        return line;
    Run vertical;
    for (auto it = std::make_reverse_iterator(self + 1); it != col.rend(); ++it) {
        const Block& x = block(*it);
        if (x.kind != b.kind || x.inUse())
            break;
        vertical.push_back(*it);
    }
    if (vertical.size() >= 3)
        line = vertical;
    Run horizontal;
    for (int c = b.column; c >= 0; --c) {
        int found = kNone;
        for (int x : columns_[static_cast<std::size_t>(c)]) {
            const Block& xb = block(x);
            if (!xb.inUse() && std::fabs(xb.homeY - b.homeY) < kCell * 0.5f && xb.kind == b.kind) {
                found = x;
                break;
            }
        }
        if (found == kNone)
            break;
        horizontal.push_back(found);
    }
    if (horizontal.size() >= 3)
        for (int x : horizontal)
            if (!contains(line, x))
                line.push_back(x);
    return line;
}

// Burning blocks count too, so a new block can extend a run that is already burning.
bool kvPuzzleRules::eligible(int id, int kind) const {
    const Block& b = block(id);
    return b.kind == kind && (b.state == Idle || b.state == Moving || b.state == Burning);
}

bool kvPuzzleRules::anyBurning(const Run& run) const {
    return std::any_of(run.begin(), run.end(), [this](int id) { return block(id).state == Burning; });
}

void kvPuzzleRules::passResult(std::vector<int>& candidates, Run& result) const {
    if (candidates.size() >= 3)
        for (int id : candidates)
            if (!contains(result, id))
                result.push_back(id);
    candidates.clear();
}

// Ties a run to the block asked about: for a block in column 0, a run in columns 2 to 4 is
// refused, as it lacks column 1.
bool kvPuzzleRules::checkNearSameIdBlock(int id, const Run& list) const {
    const Block& b = block(id);
    const int around[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (const auto& d : around) {
        const int n = at(b.column + d[0], b.row + d[1]);
        if (n != kNone && contains(list, n))
            return true;
    }
    return false;
}

void kvPuzzleRules::burningMerge(Run& result) const {
    // The walk covers the length at its start; a burning block pulls its whole group to the end.
    const std::size_t length = result.size();
    for (std::size_t i = 0; i < length && i < result.size(); ++i) {
        const Block& b = block(result[i]);
        if (b.state != Burning || b.group.empty())
            continue;
        const Run group = b.group;
        // Taking the members out first avoids doubles. Run {4, 9, 14}, with 9 burning in group {9,
        // 8, 7}, becomes {4, 14, 9, 8, 7}, and the new last id matters because trySwap and
        // applySettleRun put the score factor there.
        std::erase_if(result, [&group](int id) { return contains(group, id); });
        result.insert(result.end(), group.begin(), group.end());
    }
}

// Walks the whole column and then the whole row of cell (n, a), and keeps each pass only if it
// holds a neighbour of the block there.
kvPuzzleRules::Run kvPuzzleRules::getMatchBloks(int n, int a) const {
    const int t = at(n, a);
    if (t == kNone)
        return {};
    const int kind = block(t).kind;
    std::vector<int> candidates;

    Run vertical;
    for (int id : columns_[static_cast<std::size_t>(n)]) {
        if (eligible(id, kind))
            candidates.push_back(id);
        else
            passResult(candidates, vertical);
    }
    passResult(candidates, vertical);
    if (!checkNearSameIdBlock(t, vertical))
        vertical.clear();
    if (vertical.size() >= 3 && anyBurning(vertical))
        burningMerge(vertical);

    Run horizontal;
    for (int i = 0; i < kColumns; ++i) {
        const int id = at(i, a);
        if (id == kNone || !eligible(id, kind)) {
            passResult(candidates, horizontal);
            continue;
        }
        if (!takenInRow(id, i, n, a, kind))
            continue;
        candidates.push_back(id);
    }
    passResult(candidates, horizontal);
    if (!checkNearSameIdBlock(t, horizontal))
        horizontal.clear();
    if (horizontal.size() >= 3 && anyBurning(horizontal))
        burningMerge(horizontal);

    Run result = vertical;
    for (int id : horizontal)
        if (!contains(result, id))
            result.push_back(id);
    return result;
}

bool kvPuzzleRules::takenInRow(int id, int i, int n, int a, int kind) const {
    // A burning block farther along the row is taken only when the cells between hold the kind; the
    // cell next to the farther end is not looked at.
    if (i == n || block(id).state != Burning)
        return true;
    // With n = 1 and i = 5 columns 2 and 3 are tested; one or two columns away the loop does not
    // run and the block is taken.
    for (int c = std::min(i, n) + 1; c <= std::max(i, n) - 2; ++c) {
        const int x = at(c, a);
        if (x == kNone || block(x).kind != kind)
            return false;
    }
    return true;
}

// Answers whether getMatchBloks would find a run, using a fixed array instead of lists. The rules
// for eligible blocks, neighbours and rows must stay equal in both, because findSettleRun stops at
// a false answer.
bool kvPuzzleRules::hasMatch(int n, int a) const {
    const int t = at(n, a);
    if (t == kNone)
        return false;
    const int kind = block(t).kind;
    const Block& tb = block(t);
    // t's four neighbours by its own cell, as the neighbour test takes them.
    const int around[4] = {at(tb.column, tb.row + 1), at(tb.column, tb.row - 1), at(tb.column - 1, tb.row),
                           at(tb.column + 1, tb.row)};
    auto isNeighbour = [&around](int id) {
        return id != kNone && (around[0] == id || around[1] == id || around[2] == id || around[3] == id);
    };
    // A pass keeps its result when a sequence of 3 or more holds a neighbour; merging never empties it.
    std::array<int, kColumns> seq{};
    int len = 0;
    bool kept = false;
    auto close = [&] {
        if (len >= 3)
            for (int i = 0; i < len; ++i)
                kept = kept || isNeighbour(seq[static_cast<std::size_t>(i)]);
        len = 0;
    };
    for (int id : columns_[static_cast<std::size_t>(n)]) {
        if (eligible(id, kind) && len < kColumns)
            seq[static_cast<std::size_t>(len++)] = id;
        else
            close();
    }
    close();
    if (kept)
        return true;
    for (int i = 0; i < kColumns; ++i) {
        const int id = at(i, a);
        if (id == kNone || !eligible(id, kind)) {
            close();
            continue;
        }
        if (!takenInRow(id, i, n, a, kind))
            continue;
        seq[static_cast<std::size_t>(len++)] = id;
    }
    close();
    return kept;
}

// False means nothing was changed. Score factors stay with the cells, and a second call with the
// same ids restores the board, which is how trySwap and trySwapPair undo.
bool kvPuzzleRules::swapInSameColumn(int a, int b) {
    Block& A = block(a);
    Block& B = block(b);
    if (A.column != B.column || std::abs(A.row - B.row) > 1)
        return false;
    auto& col = columns_[static_cast<std::size_t>(A.column)];
    const auto ia = std::find(col.begin(), col.end(), a);
    const auto ib = std::find(col.begin(), col.end(), b);
    if (ia == col.end() || ib == col.end())
        return false;
    std::iter_swap(ia, ib);
    std::swap(A.row, B.row);
    std::swap(A.homeX, B.homeX);
    std::swap(A.homeY, B.homeY);
    std::swap(A.scoreFactor, B.scoreFactor);
    return true;
}

void kvPuzzleRules::swapAcross(int a, int b) {
    Block& A = block(a);
    Block& B = block(b);
    auto& colA = columns_[static_cast<std::size_t>(A.column)];
    auto& colB = columns_[static_cast<std::size_t>(B.column)];
    const auto ia = std::find(colA.begin(), colA.end(), a);
    const auto ib = std::find(colB.begin(), colB.end(), b);
    if (ia == colA.end() || ib == colB.end())
        return;
    *ia = b;
    *ib = a;
    std::swap(A.column, B.column);
    std::swap(A.row, B.row);
    std::swap(A.homeX, B.homeX);
    std::swap(A.homeY, B.homeY);
    std::swap(A.scoreFactor, B.scoreFactor);
}

// Keeps the exchange only if at least one of the two blocks lands in a run; otherwise the board is
// put back.
kvPuzzleRules::SwapResult kvPuzzleRules::trySwap(int a, int b, const ScoreFactor& factor) {
    SwapResult result;
    const bool sameColumn = block(a).column == block(b).column;
    if (sameColumn) {
        if (!swapInSameColumn(a, b))
            return result;
    } else {
        // Diagonal moves do not exist.
        if (block(a).row != block(b).row)
            return result;
        swapAcross(a, b);
    }
    const Run runA = getMatchBloks(block(a).column, block(a).row);
    const Run runB = getMatchBloks(block(b).column, block(b).row);
    auto undo = [&] {
        if (sameColumn)
            swapInSameColumn(a, b);
        else
            swapAcross(a, b);
    };
    if (runA.empty() && runB.empty()) {
        undo();
        return result;
    }
    const std::pair<const Run*, int> pairs[2] = {{&runA, a}, {&runB, b}};
    for (const auto& [run, swapped] : pairs) {
        // When a's run already holds b, one run serves both and the combo rises at most once.
        if (run->empty() || contains(result.all, swapped))
            continue;
        SwapRun sr;
        sr.blocks = *run;
        sr.swapped = swapped;
        sr.last = run->back();
        // A run of four or more with a burning block raises the chain, not the combo. Three
        // burning blocks with chain 0 and a new one give chain 1; a fifth block added while they
        // burn gives 2.
        if (run->size() >= 4 && anyBurning(*run)) {
            sr.chain = true;
            int k = 0;
            for (int id : *run)
                if (block(id).chain != 0) {
                    k = block(id).chain;
                    break;
                }
            sr.chainNumber = k + 1;
        } else {
            setCombo(combo_ + 1);
            sr.combo = combo_;
        }
        for (int id : *run) {
            Block& x = block(id);
            x.group = *run;
            x.scoreFactor = 0.0f;
            x.chain = sr.chainNumber;
        }
        block(sr.last).scoreFactor = factor ? factor(static_cast<int>(run->size()), sr.chainNumber) : 0.0f;
        result.all.insert(result.all.end(), run->begin(), run->end());
        result.runs.push_back(std::move(sr));
    }
    if (result.all.empty()) {
        undo();
        return result;
    }
    result.exchanged = true;
    return result;
}

// Reads only; applySettleRun does the writing, so the board must not change between the two calls.
kvPuzzleRules::SettleRun kvPuzzleRules::findSettleRun(int id) const {
    SettleRun r;
    // Most settling blocks make no run: the allocation-free test answers those.
    if (!hasMatch(block(id).column, block(id).row))
        return r;
    r.blocks = getMatchBloks(block(id).column, block(id).row);
    r.hasBurning = r.blocks.size() >= 4 && anyBurning(r.blocks);
    return r;
}

// Returns the combo to show, or 0 when there is no run or it joins a burning one. The last block's
// chain is spread over the run unchanged, where trySwap would add one.
int kvPuzzleRules::applySettleRun(const SettleRun& run, const ScoreFactor& factor) {
    if (run.blocks.empty())
        return 0;
    const int last = run.blocks.back();
    int shown = 0;
    if (!run.hasBurning) {
        setCombo(combo_ + 1);
        shown = combo_;
    }
    const int chain = block(last).chain;
    for (int id : run.blocks) {
        Block& x = block(id);
        x.group = run.blocks;
        x.scoreFactor = 0.0f;
        x.chain = chain;
    }
    block(last).scoreFactor = factor ? factor(static_cast<int>(run.blocks.size()), chain) : 0.0f;
    return shown;
}

// The swap is undone whatever the answer. Rows are not compared here, so across columns the caller
// must pass neighbours in one row.
bool kvPuzzleRules::trySwapPair(int a, int b) {
    const bool sameColumn = block(a).column == block(b).column;
    if (sameColumn) {
        if (!swapInSameColumn(a, b))
            return false;
    } else {
        swapAcross(a, b);
    }
    const bool run = hasMatch(block(a).column, block(a).row) || hasMatch(block(b).column, block(b).row);
    if (sameColumn)
        swapInSameColumn(a, b);
    else
        swapAcross(a, b);
    return run;
}

// Tells whether a single swap can make a run, stopping at the first. Marking both ends of a pair
// has it tried once: a full board of 7 columns and 5 rows has 58 pairs, 28 upright and 30 across.
bool kvPuzzleRules::tryToCheckComboEnable() {
    for (auto& b : blocks_)
        b.tried = {};
    struct Probe {
        int side, dc, dr, back;
    };
    const Probe probes[4] = {{Up, 0, 1, Down}, {Down, 0, -1, Up}, {Left, -1, 0, Right}, {Right, 1, 0, Left}};
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const int id = at(c, r);
            if (id == kNone)
                continue;
            for (const Probe& p : probes) {
                if (block(id).tried[static_cast<std::size_t>(p.side)])
                    continue;
                const int other = at(c + p.dc, r + p.dr);
                if (other == kNone)
                    continue;
                block(id).tried[static_cast<std::size_t>(p.side)] = true;
                block(other).tried[static_cast<std::size_t>(p.back)] = true;
                if (trySwapPair(id, other))
                    return true;
            }
        }
    }
    return false;
}

std::vector<kvPuzzleRules::KindChange> kvPuzzleRules::reshuffle() {
    std::vector<KindChange> changes;
    for (int c = 0; c < kColumns; ++c)
        for (int id : columns_[static_cast<std::size_t>(c)]) {
            Block& b = block(id);
            int k = static_cast<int>(random_->nextLine() % 5) + 1;
            // Makes the kind differ from the old one: 3 drawn for a 3 becomes 4, and 5 drawn for a
            // 5 also becomes 4. Runs that arise are not looked for.
            if (k == b.kind)
                k = k == 5 ? 4 : k + 1;
            changes.push_back({id, b.kind, k});
            b.kind = k;
            b.state = Idle;
        }
    return changes;
}

// The block keeps its column number, which refill and appendToColumn need. Blocks above slide down
// one list position while their row fields stay as they are.
void kvPuzzleRules::removeFromColumn(int id) {
    const Block& b = block(id);
    if (b.column < 0 || b.column >= kColumns)
        return;
    std::erase(columns_[static_cast<std::size_t>(b.column)], id);
}

// Call it with the block out of its column: the new row is one above the column's top block, or 0
// if the column is empty. Several blocks for one column need an appendToColumn after each refill,
// or they would share a row.
void kvPuzzleRules::refill(int id) {
    Block& x = block(id);
    const auto& col = columns_[static_cast<std::size_t>(x.column)];
    const int top = col.empty() ? kNone : col.back();
    x.kind = static_cast<int>(random_->nextPuzzle() % static_cast<std::uint32_t>(kindCount_)) + 1;
    x.row = top == kNone ? 0 : block(top).row + 1;
    x.scoreFactor = 0.0f;
}

void kvPuzzleRules::appendToColumn(int id) {
    auto& col = columns_[static_cast<std::size_t>(block(id).column)];
    if (!contains(col, id))
        col.push_back(id);
}

int kvPuzzleRules::firstInUse() const {
    for (const auto& col : columns_)
        for (int id : col)
            if (block(id).inUse())
                return id;
    return kNone;
}

int kvPuzzleRules::getBlockCount(int mask) const {
    int n = 0;
    for (const auto& col : columns_)
        for (int id : col) {
            const int k = block(id).kind;
            // Bit k asks for kind k, so a mask of 6 counts kinds 1 and 2, while 64 counts every
            // block. The range test keeps the shift valid.
            if ((mask & 64) != 0 || (k >= 0 && k < 31 && (mask & (1 << k)) != 0))
                ++n;
        }
    return n;
}

bool kvPuzzleRules::containThisBlock(int kind) const {
    for (const auto& col : columns_)
        for (int id : col)
            if (block(id).kind == kind)
                return true;
    return false;
}

std::vector<kvPuzzleRules::KindChange> kvPuzzleRules::changeBlockAttribute(int from, int to, float share,
                                                                           bool anyKind) {
    std::vector<KindChange> changes;
    for (const auto& col : columns_)
        for (int id : col) {
            Block& b = block(id);
            if (!anyKind && b.kind != from)
                continue;
            // A share of 1 or more takes every matching block without a draw. Below that the draw
            // is 0 to 99: at 0.25 a 20 changes the block and a 40 leaves it.
            if (share < 1.0f) {
                const auto r = static_cast<float>(random_->nextPuzzle() % 100);
                if (share < r * 0.01f)
                    continue;
            }
            // A target of 0 gives each block its own kind from 1 to 5; one that keeps its kind is
            // still listed.
            const int k = to == 0 ? static_cast<int>(random_->nextBlock() % 5) + 1 : to;
            changes.push_back({id, b.kind, k});
            b.kind = k;
        }
    return changes;
}
