/*
 * Exercises the puzzle rules by themselves, with no scene or touch input: dealing, swapping,
 * finding runs, counting combos and chains, recolouring and refilling. Apart from the deals and
 * the generator check, the tests write a board as text rows, put some blocks into a state by hand,
 * call a rule and compare the ids, counters or changes it gives back. The random source is one
 * shared object, so tests that need known draws hook or seed it first, and the fixture resets it
 * around each test. Two tests step a second generator from the same seed to predict kinds exactly.
 */
#include "BoardText.h"
#include "battle/BoardRandom.h"
#include "battle/kvPuzzleRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Rules = kvPuzzleRules;

// A factor that shows which length and chain the last block of a run was given.
float probeFactor(int length, int chain) {
    // A run of 4 in chain 1 gives 401, so one number shows both arguments; they stay apart while
    // the chain is below 100.
    return static_cast<float>(length * 100 + chain);
}

// The random source outlives a test, so it is reset on both sides. A hook left behind would steer
// the next test's deal, and one of the hooks below refers to a local variable of its test.
struct RulesTest : ::testing::Test {
    void SetUp() override { BoardRandom::shared().reset(); }
    void TearDown() override { BoardRandom::shared().reset(); }
    Rules rules;
    // Rows are written from the top down, so the last string is row 0. The kinds themselves run
    // column by column: cell (c, r) is at index c * 5 + r.
    void load(const std::vector<std::string>& rows) { rules.setKinds(boardKinds(rows)); }
    // The id belongs to the block and not to the cell: after a swap the same cell answers with the
    // other id. Tests that follow a block therefore take its id before the swap.
    int id(int c, int r) const { return rules.at(c, r); }
};

// The deal draws again for a cell that would complete a line, but stops at 22 draws and keeps the
// last one, so a line is allowed exactly there. Cells are dealt up each column and the columns
// from left to right, so looking two cells down and two cells left finds a line at its last-dealt
// cell.
TEST_F(RulesTest, FirstDealHasNoLineExceptWhereAllDrawsWereUsed) {
    int boardsWithExhaustedCell = 0;
    for (long seed = 1; seed <= 400; ++seed) {
        BoardRandom::shared().setDealSeed([seed] { return seed; });
        const auto draws = rules.deal(5);
        const auto kinds = rules.kinds();
        bool exhausted = false;
        for (int c = 0; c < Rules::kColumns; ++c)
            for (int r = 0; r < Rules::kRows; ++r) {
                ASSERT_GE(kindAt(kinds, c, r), 1);
                ASSERT_LE(kindAt(kinds, c, r), 5);
                exhausted |= draws[static_cast<std::size_t>(c * 5 + r)] == 22;
                const int v = kindAt(kinds, c, r);
                // A line's last-dealt cell (top or right end) must have used every draw.
                if (r >= 2 && kindAt(kinds, c, r - 1) == v && kindAt(kinds, c, r - 2) == v) {
                    EXPECT_EQ(draws[static_cast<std::size_t>(c * 5 + r)], 22) << "seed " << seed;
                }
                if (c >= 2 && kindAt(kinds, c - 1, r) == v && kindAt(kinds, c - 2, r) == v) {
                    EXPECT_EQ(draws[static_cast<std::size_t>(c * 5 + r)], 22) << "seed " << seed;
                }
            }
        boardsWithExhaustedCell += exhausted;
    }
    // With five kinds a cell practically never needs all 22 draws.
    EXPECT_EQ(boardsWithExhaustedCell, 0);
}

// Fed the same kind on every draw, every cell after the first two of the first two columns makes a
// line: each takes all 22 draws and keeps the last.
TEST_F(RulesTest, FirstDealKeepsTheTwentySecondDraw) {
    long used = 0;
    // Replaces the generator with a constant, which forces the draw limit that seeded boards
    // practically never reach, and counts how often the deal asks for a number.
    BoardRandom::shared().setLineDraws([&used] {
        ++used;
        return 5L; // 5 mod 5 + 1: kind 1
    });
    const auto draws = rules.deal(5);
    for (int c = 0; c < Rules::kColumns; ++c) {
        ASSERT_EQ(rules.column(c).size(), 5u) << c;
        for (int r = 0; r < Rules::kRows; ++r) {
            EXPECT_EQ(kindAt(rules.kinds(), c, r), 1) << c << "," << r;
            // Only (0,0), (0,1), (1,0) and (1,1) have fewer than two equal neighbours both below
            // and to the left, so they accept their first draw.
            EXPECT_EQ(draws[static_cast<std::size_t>(c * 5 + r)], c < 2 && r < 2 ? 1 : 22) << c << "," << r;
        }
    }
    // Four cells with one draw and 31 with 22 make 686. The total also shows that the deal takes
    // no further numbers from this source.
    EXPECT_EQ(used, 4 + 31 * 22);
}

TEST_F(RulesTest, FirstDealFollowsTheLineGenerator) {
    BoardRandom::shared().setDealSeed([] { return 7L; });
    rules.deal(5);
    const auto first = rules.kinds();
    Rules again;
    // Both objects draw from the same shared source, so equal boards show that a deal starts again
    // from the hooked seed and does not go on with the sequence the first deal left.
    again.deal(5);
    EXPECT_EQ(again.kinds(), first);
    // The first cell is simply the first draw.
    Rand48 r(7);
    EXPECT_EQ(kindAt(first, 0, 0), static_cast<int>(r.next() % 5) + 1);
}

// The reference is the library's own srand48 and lrand48. That seeding uses the low 32 bits of the
// seed, so the negative seed checks that the sign is cut off the same way.
TEST(Rand48Test, MatchesTheCLibrary) {
    for (long seed : {0L, 1L, 1393632000L, -5L}) {
        srand48(seed);
        Rand48 r(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(r.next(), lrand48()) << seed;
    }
}

TEST_F(RulesTest, RefusedSwapsChangeNothing) {
    const std::vector<std::string> noRun = {"1234512", "2345123", "3451234", "4512345", "5123451"};
    struct Case {
        std::vector<std::string> board;
        int ac, ar, bc, br;
        bool exchangeMakesLine; // the refusal is the rule's, not the lack of a run
        const char* what;
    } cases[] = {
        // (1,1) into (0,0) would complete 1 1 1 in the bottom row.
        {{"3434343", "4343434", "3434343", "4143434", "2113434"}, 0, 0, 1, 1, true, "diagonal"},
        // (2,0) into (2,2) would complete 1 1 1 in row 2.
        {{"3434343", "4343434", "1154343", "4343434", "3414343"},
         2,
         0,
         2,
         2,
         true,
         "same column two rows apart"},
        {noRun, 0, 0, 1, 0, false, "neighbours without a run"},
        {noRun, 3, 3, 3, 4, false, "vertical neighbours without a run"},
    };
    for (const Case& c : cases) {
        load(c.board);
        const auto before = rules.kinds();
        // The exchange is made on a copy of the kinds, outside the rules, to learn what the board
        // would look like if the swap were allowed.
        auto exchanged = before;
        std::swap(exchanged[static_cast<std::size_t>(c.ac * 5 + c.ar)],
                  exchanged[static_cast<std::size_t>(c.bc * 5 + c.br)]);
        ASSERT_FALSE(hasLine(before)) << c.what;
        // Checks the case itself: for the first two boards a line would appear, so their refusal
        // can only come from the positions, while the last two are refused for want of a run.
        ASSERT_EQ(hasLine(exchanged), c.exchangeMakesLine) << c.what;
        const int a = id(c.ac, c.ar), b = id(c.bc, c.br);
        const auto result = rules.trySwap(a, b, probeFactor);
        EXPECT_FALSE(result.exchanged) << c.what;
        EXPECT_TRUE(result.runs.empty()) << c.what;
        EXPECT_EQ(rules.kinds(), before) << c.what;
        // Equal kinds alone would not show a swap of two like blocks or a half-undone one, so the
        // cell's id, the block's own column and row, and the home point it returns to are checked
        // as well.
        EXPECT_EQ(id(c.ac, c.ar), a) << c.what;
        EXPECT_EQ(rules.block(a).column, c.ac) << c.what;
        EXPECT_EQ(rules.block(a).row, c.ar) << c.what;
        EXPECT_EQ(rules.block(b).homeX, Rules::centre(c.bc)) << c.what;
        EXPECT_EQ(rules.block(b).homeY, Rules::centre(c.br)) << c.what;
    }
    EXPECT_EQ(rules.combo(), 0);
}

TEST_F(RulesTest, SwapRunsCountCombos) {
    // In the first case the 1 at (2,2) and the 2 at (2,1) change places, which completes 2 2 2 in
    // row 2 and 1 1 1 in row 1: two runs, combos 1 and 2. In the second case both blocks are of
    // kind 1 and lie in one run, which must be counted once.
    struct Case {
        std::vector<std::string> board;
        int ac, ar, bc, br;
        int runs, combo;
        std::vector<int> lengths;
        const char* what;
    } cases[] = {
        {{"3434343", "4343434", "2214343", "1123434", "3434343"},
         2,
         2,
         2,
         1,
         2,
         2,
         {3, 3},
         "one run through each swapped block"},
        {{"3434343", "4343434", "3434343", "2111434", "3434343"},
         1,
         1,
         2,
         1,
         1,
         1,
         {3},
         "run through both swapped blocks"},
        {{"3434343", "4343434", "3414343", "1121134", "3434343"},
         2,
         1,
         2,
         2,
         1,
         1,
         {5},
         "run of five without burning"},
        // Two blocks of one row are exchanged however far apart (the input only offers neighbours).
        {{"3434343", "4343434", "3434343", "4343434", "2113134"},
         0,
         0,
         4,
         0,
         1,
         1,
         {3},
         "one row, distant columns"},
    };
    for (const Case& c : cases) {
        load(c.board);
        // The same rules object serves all the cases, so the counter is put back for the expected
        // combo to count from 0.
        rules.setCombo(0);
        const int a = id(c.ac, c.ar), b = id(c.bc, c.br);
        const auto result = rules.trySwap(a, b, probeFactor);
        ASSERT_TRUE(result.exchanged) << c.what;
        ASSERT_EQ(static_cast<int>(result.runs.size()), c.runs) << c.what;
        EXPECT_EQ(rules.combo(), c.combo) << c.what;
        for (std::size_t i = 0; i < result.runs.size(); ++i) {
            const auto& run = result.runs[i];
            EXPECT_FALSE(run.chain) << c.what;
            EXPECT_EQ(static_cast<int>(run.blocks.size()), c.lengths[i]) << c.what;
            EXPECT_EQ(run.combo, static_cast<int>(i) + 1) << c.what;
            for (int x : run.blocks) {
                EXPECT_EQ(rules.block(x).group, run.blocks) << c.what;
                EXPECT_EQ(rules.block(x).chain, 0) << c.what;
                // The whole factor sits on the run's last block and the others hold 0, so adding
                // up a run's blocks counts it once. A run of 5 outside a chain gives 500 on that
                // block.
                EXPECT_EQ(rules.block(x).scoreFactor, x == run.last ? probeFactor(c.lengths[i], 0) : 0.0f)
                    << c.what;
            }
        }
        EXPECT_EQ(id(c.ac, c.ar), b) << c.what;
        EXPECT_EQ(id(c.bc, c.br), a) << c.what;
    }
}

TEST_F(RulesTest, SwapIntoBurningGroupMakesChains) {
    // Bottom row: three 1s burning at columns 0-2; a 1 above column 3 can drop into column 3.
    load({"3434343", "4343434", "3434343", "4341434", "1112343"});
    // Each block carries the full member list of its group. A run that touches one member finds
    // the others through that list, so it has to be set on all of them.
    const std::vector<int> group = {id(0, 0), id(1, 0), id(2, 0)};
    for (int x : group) {
        rules.block(x).state = Rules::Burning;
        rules.block(x).group = group;
    }
    // Swap (3,1) [kind 1] down with (3,0) [kind 2].
    auto result = rules.trySwap(id(3, 1), id(3, 0), probeFactor);
    ASSERT_TRUE(result.exchanged);
    ASSERT_EQ(result.runs.size(), 1u);
    const auto& run = result.runs[0];
    EXPECT_TRUE(run.chain);
    EXPECT_EQ(run.chainNumber, 1);
    EXPECT_EQ(run.blocks.size(), 4u);
    for (int x : group)
        EXPECT_NE(std::find(run.blocks.begin(), run.blocks.end(), x), run.blocks.end());
    // A run that joins burning blocks raises the chain and leaves the combo alone.
    EXPECT_EQ(rules.combo(), 0);
    EXPECT_EQ(rules.block(run.last).scoreFactor, probeFactor(4, 1));

    // The merged run burns; a second swap onto the same group counts one higher.
    for (int x : run.blocks)
        rules.block(x).state = Rules::Burning;
    // A 1 at (4,1) swapped down into (4,0).
    rules.block(id(4, 1)).kind = 1;
    // The 1 lands beside the four burning ones, making a run of 5. Those four got their group and
    // chain 1 from the first swap, so only their state had to be set by hand, and the new number
    // is 1 + 1.
    result = rules.trySwap(id(4, 1), id(4, 0), probeFactor);
    ASSERT_EQ(result.runs.size(), 1u);
    EXPECT_TRUE(result.runs[0].chain);
    EXPECT_EQ(result.runs[0].chainNumber, 2);
    EXPECT_EQ(result.runs[0].blocks.size(), 5u);
}

// A burning block at column i of the row through column n joins only when the cells from
// min(i, n) + 1 to max(i, n) - 2 hold the kind; the cell next to the farther end is not looked at.
TEST_F(RulesTest, HorizontalBurningBlockNeedsItsKindInBetween) {
    // With a 2 at column 3 and column 2 burning, n = 4 gives the range 3 to 2, which is empty, so
    // the block joins. For n = 5 the range is 3 to 3 and for n = 6 it is 3 to 4; both contain the
    // 2, so the burning run stays out.
    struct Case {
        const char* bottomRow;
        std::vector<int> burning; // columns
        int n;
        std::vector<int> found; // columns of the run
        const char* what;
    } cases[] = {
        {"1112111", {0, 1, 2}, 4, {0, 1, 2, 4, 5, 6}, "kind up to max - 2: the burning run joins"},
        {"1112111", {4}, 0, {0, 1, 2, 4, 5, 6}, "the gap is next to the farther end"},
        {"1112111", {2}, 6, {4, 5, 6}, "a gap within the span: skipped"},
        {"1112111", {2}, 5, {4, 5, 6}, "the gap at max - 2 is looked at"},
    };
    for (const Case& c : cases) {
        load({"3434343", "4343434", "3434343", "4343434", c.bottomRow});
        for (int col : c.burning)
            rules.block(id(col, 0)).state = Rules::Burning;
        auto run = rules.getMatchBloks(c.n, 0);
        // Only membership matters here, so both lists are sorted; the next test compares the order
        // too.
        std::sort(run.begin(), run.end());
        std::vector<int> expected;
        for (int col : c.found)
            expected.push_back(id(col, 0));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(run, expected) << c.what;
    }
}

// A run that touches a burning block pulls in the block's whole group, also the part that is not
// in the run's line.
TEST_F(RulesTest, BurningGroupIsMergedWhole) {
    using Cells = std::vector<std::pair<int, int>>;
    // The expected cells are in the order the search returns them: the blocks of the run first,
    // then the members of the group that are not listed yet. In the last case (0,1) and (0,2) come
    // before the group, although (0,0) lies below them in the same column.
    struct Case {
        std::vector<std::string> board;
        Cells group; // burning
        int n, a;
        Cells found;
        const char* what;
    } cases[] = {
        {{"3434343", "4343434", "3414343", "4313434", "1111343"},
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
         3,
         0,
         {{3, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
         "row run into an L-shaped group"},
        {{"3434343", "4343434", "3431113", "4341434", "3431343"},
         {{3, 1}, {3, 2}, {4, 2}, {5, 2}},
         3,
         0,
         {{3, 0}, {3, 1}, {3, 2}, {4, 2}, {5, 2}},
         "column run into an L-shaped group"},
        {{"3434343", "4343434", "3414343", "4313434", "1113434"},
         {{2, 0}, {2, 1}, {2, 2}},
         0,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
         "row run of three, its last block's group up a column"},
        {{"3434343", "4343434", "1434343", "1343434", "1112343"},
         {{0, 0}, {1, 0}, {2, 0}},
         0,
         1,
         {{0, 1}, {0, 2}, {0, 0}, {1, 0}, {2, 0}},
         "column run of three, only its first block burning"},
    };
    for (const Case& c : cases) {
        load(c.board);
        std::vector<int> group;
        for (const auto& [col, row] : c.group)
            group.push_back(id(col, row));
        for (int x : group) {
            rules.block(x).state = Rules::Burning;
            rules.block(x).group = group;
        }
        std::vector<int> expected;
        for (const auto& [col, row] : c.found)
            expected.push_back(id(col, row));
        EXPECT_EQ(rules.getMatchBloks(c.n, c.a), expected) << c.what;
    }
}

// The chain number is one more than that of the first block of the merged run that has one.
TEST_F(RulesTest, ChainNumberFollowsTheFirstChainedBlock) {
    load({"3434343", "4343434", "3434343", "4341434", "1112343"});
    const std::vector<int> group = {id(0, 0), id(1, 0), id(2, 0)};
    // The first number above 0 in the group's order is 1, so the merged run gets 2. Taking the
    // highest, 3, would give 4, and taking the first block's 0 would give 1.
    const int chains[] = {0, 1, 3};
    for (std::size_t i = 0; i < group.size(); ++i) {
        rules.block(group[i]).state = Rules::Burning;
        rules.block(group[i]).group = group;
        rules.block(group[i]).chain = chains[i];
    }
    const int held = id(3, 1);
    const auto result = rules.trySwap(held, id(3, 0), probeFactor);
    ASSERT_EQ(result.runs.size(), 1u);
    EXPECT_EQ(result.runs[0].swapped, held); // the chain counter shows at its home
    // The run reads: the swapped block, then the group in its order.
    const std::vector<int> order = {id(3, 0), group[0], group[1], group[2]};
    // The held block now lies at (3,0), so it opens the run. This order decides which chain number
    // is found first.
    EXPECT_EQ(result.runs[0].blocks, order);
    EXPECT_TRUE(result.runs[0].chain);
    EXPECT_EQ(result.runs[0].chainNumber, 2);
    for (int x : order)
        EXPECT_EQ(rules.block(x).chain, 2);
}

TEST_F(RulesTest, FallingBlocksJoinBurningGroupSilently) {
    load({"3434343", "4343434", "3434343", "4341434", "1112343"});
    const std::vector<int> group = {id(0, 0), id(1, 0), id(2, 0)};
    for (int x : group) {
        rules.block(x).state = Rules::Burning;
        rules.block(x).group = group;
        rules.block(x).chain = 2;
    }
    rules.block(id(3, 0)).kind = 1; // a block that has just landed
    rules.setCombo(3);
    const auto settle = rules.findSettleRun(id(3, 0));
    ASSERT_EQ(settle.blocks.size(), 4u);
    EXPECT_TRUE(settle.hasBurning);
    // A settling run that joins burning blocks returns 0 in place of a combo number, and the
    // counter stays at 3. Its score factor is still set, with the chain the blocks share.
    EXPECT_EQ(rules.applySettleRun(settle, probeFactor), 0);
    EXPECT_EQ(rules.combo(), 3);
    const int last = settle.blocks.back();
    for (int x : settle.blocks)
        EXPECT_EQ(rules.block(x).chain, rules.block(last).chain);
    EXPECT_EQ(rules.block(last).scoreFactor, probeFactor(4, rules.block(last).chain));

    // A plain run of three formed by falling blocks is one combo.
    load({"3434343", "4343434", "3434343", "4343434", "1112343"});
    rules.setCombo(1);
    const auto plain = rules.findSettleRun(id(1, 0));
    EXPECT_FALSE(plain.hasBurning);
    EXPECT_EQ(rules.applySettleRun(plain, probeFactor), 2);
}

TEST_F(RulesTest, StateBreaksRuns) {
    load({"3434343", "4343434", "3434343", "4343434", "1112343"});
    for (int state : {Rules::Dropping, Rules::Exploding, Rules::Destroyed}) {
        // The middle block of the three is changed, so if its state does not count, (0,0) is left
        // alone and no run remains. An idle or moving block still counts.
        rules.block(id(1, 0)).state = state;
        EXPECT_TRUE(rules.getMatchBloks(0, 0).empty()) << state;
    }
    for (int state : {Rules::Idle, Rules::Moving}) {
        rules.block(id(1, 0)).state = state;
        EXPECT_EQ(rules.getMatchBloks(0, 0).size(), 3u) << state;
    }
    // Columns run from 0 to 6 and rows from 0 to 4, so 7 and 5 are the first values outside; such
    // a cell yields an empty run.
    EXPECT_TRUE(rules.getMatchBloks(-1, 0).empty());
    EXPECT_TRUE(rules.getMatchBloks(7, 0).empty());
    EXPECT_TRUE(rules.getMatchBloks(0, 5).empty());
}

TEST_F(RulesTest, CountsAndColourChanges) {
    load({"1111111", "2222222", "3333333", "4444444", "5555555"});
    // The argument is a mask in which bit k stands for kind k. Bit 6, the value 64, counts the
    // whole board, and bit 0 matches nothing.
    EXPECT_EQ(rules.getBlockCount(64), 35);
    EXPECT_EQ(rules.getBlockCount(1 << 3), 7);
    EXPECT_EQ(rules.getBlockCount((1 << 1) | (1 << 5)), 14);
    EXPECT_EQ(rules.getBlockCount(1), 0);
    EXPECT_TRUE(rules.containThisBlock(4));
    // Takes a kind, not a mask: read as a mask, 6 would mean kinds 1 and 2, which are both on the
    // board.
    EXPECT_FALSE(rules.containThisBlock(6));

    auto changes = rules.changeBlockAttribute(2, 4, 1.0f, false);
    EXPECT_EQ(changes.size(), 7u);
    // The change is applied at once as well as reported: 7 former 2s join the 7 blocks of kind 4.
    EXPECT_EQ(rules.getBlockCount(1 << 4), 14);
    BoardRandom::shared().seedTwisters(11, 12);
    changes = rules.changeBlockAttribute(0, 1, 0.5f, true);
    EXPECT_GT(changes.size(), 5u);
    EXPECT_LT(changes.size(), 30u);
    // A share of 0 keeps a block only when the draw is above 0.
    changes = rules.changeBlockAttribute(0, 0, 0.0f, true);
    for (const auto& ch : changes) {
        // A target of 0 is not written to the board as it is; a reported change names a real kind.
        EXPECT_GE(ch.to, 1);
        EXPECT_LE(ch.to, 5);
    }
}

TEST_F(RulesTest, ReshuffleNeverKeepsAKind) {
    load({"1234512", "2345123", "3451234", "4512345", "5123451"});
    BoardRandom::shared().setDealSeed([] { return 3L; });
    BoardRandom::shared().reseedForDeal();
    rules.block(id(0, 0)).state = Rules::Burning;
    // Starts at the same seed as the board and takes one draw per change, so the two stay in step
    // only if the reshuffle draws once for each block in the order it reports them.
    Rand48 mirror(3);
    const auto changes = rules.reshuffle();
    ASSERT_EQ(changes.size(), 35u);
    for (const auto& ch : changes) {
        int k = static_cast<int>(mirror.next() % 5) + 1;
        if (k == ch.from)
            k = k == 5 ? 4 : k + 1;
        EXPECT_EQ(ch.to, k);
        EXPECT_NE(ch.to, ch.from);
        // The burning block at (0,0) is included, so a reshuffle also ends a block's state.
        EXPECT_EQ(rules.block(ch.id).state, Rules::Idle);
    }
}

TEST_F(RulesTest, RefillStacksUpTheColumn) {
    load({"1234512", "2345123", "3451234", "4512345", "5123451"});
    BoardRandom::shared().seedTwisters(5, 6);
    const int x = id(2, 1), y = id(2, 3);
    rules.removeFromColumn(x);
    rules.refill(x);
    rules.appendToColumn(x);
    rules.removeFromColumn(y);
    rules.refill(y);
    rules.appendToColumn(y);
    EXPECT_EQ(rules.column(2).size(), 5u);
    // The list holds the landing order: taking out x and then y and appending each leaves them at
    // places 3 and 4. The row field is where they start, above the visible rows 0 to 4, and y gets
    // 6 because x already waits at 5.
    EXPECT_EQ(rules.column(2)[3], x);
    EXPECT_EQ(rules.column(2)[4], y);
    EXPECT_EQ(rules.block(x).row, 5);
    EXPECT_EQ(rules.block(y).row, 6);
}

} // namespace
