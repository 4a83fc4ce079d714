#include "BoardText.h"
#include "battle/BoardRandom.h"
#include "battle/kvPuzzleRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Rules = kvPuzzleRules;

// A factor that shows which length and chain the last block of a run was given.
float probeFactor(int length, int chain) {
    return static_cast<float>(length * 100 + chain);
}

struct RulesTest : ::testing::Test {
    void SetUp() override { BoardRandom::shared().reset(); }
    void TearDown() override { BoardRandom::shared().reset(); }
    Rules rules;
    void load(const std::vector<std::string>& rows) { rules.setKinds(boardKinds(rows)); }
    int id(int c, int r) const { return rules.at(c, r); }
};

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

TEST_F(RulesTest, FirstDealFollowsTheLineGenerator) {
    BoardRandom::shared().setDealSeed([] { return 7L; });
    rules.deal(5);
    const auto first = rules.kinds();
    Rules again;
    again.deal(5);
    EXPECT_EQ(again.kinds(), first);
    // The first cell is simply the first draw.
    Rand48 r(7);
    EXPECT_EQ(kindAt(first, 0, 0), static_cast<int>(r.next() % 5) + 1);
}

TEST(Rand48Test, MatchesTheCLibrary) {
    for (long seed : {0L, 1L, 1393632000L, -5L}) {
        srand48(seed);
        Rand48 r(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(r.next(), lrand48()) << seed;
    }
}

TEST_F(RulesTest, RefusedSwapsChangeNothing) {
    load({"1234512", "2345123", "3451234", "4512345", "5123451"});
    const auto before = rules.kinds();
    struct Case {
        int ac, ar, bc, br;
        const char* what;
    } cases[] = {
        {0, 0, 1, 1, "diagonal"},
        {2, 0, 2, 2, "same column two rows apart"},
        {0, 0, 1, 0, "neighbours without a run"},
        {3, 3, 3, 4, "vertical neighbours without a run"},
    };
    for (const Case& c : cases) {
        const int a = id(c.ac, c.ar), b = id(c.bc, c.br);
        const auto result = rules.trySwap(a, b, probeFactor);
        EXPECT_FALSE(result.exchanged) << c.what;
        EXPECT_TRUE(result.runs.empty()) << c.what;
        EXPECT_EQ(rules.kinds(), before) << c.what;
        EXPECT_EQ(id(c.ac, c.ar), a) << c.what;
        EXPECT_EQ(rules.block(a).column, c.ac) << c.what;
        EXPECT_EQ(rules.block(a).row, c.ar) << c.what;
        EXPECT_EQ(rules.block(b).homeX, Rules::centre(c.bc)) << c.what;
    }
    EXPECT_EQ(rules.combo(), 0);
}

TEST_F(RulesTest, SwapRunsCountCombos) {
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
    };
    for (const Case& c : cases) {
        load(c.board);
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
    EXPECT_EQ(rules.combo(), 0);
    EXPECT_EQ(rules.block(run.last).scoreFactor, probeFactor(4, 1));

    // The merged run burns; a second swap onto the same group counts one higher.
    for (int x : run.blocks)
        rules.block(x).state = Rules::Burning;
    // A 1 at (4,1) swapped down into (4,0).
    rules.block(id(4, 1)).kind = 1;
    result = rules.trySwap(id(4, 1), id(4, 0), probeFactor);
    ASSERT_EQ(result.runs.size(), 1u);
    EXPECT_TRUE(result.runs[0].chain);
    EXPECT_EQ(result.runs[0].chainNumber, 2);
    EXPECT_EQ(result.runs[0].blocks.size(), 5u);
}

TEST_F(RulesTest, HorizontalBurningBlockNeedsItsKindInBetween) {
    // Row 0: 1 1 2 [1 burning] ... t at column 0: the burning block at column 3 is taken only when
    // columns 1 .. 1 hold kind 1 (the cell next to the far end is not looked at).
    load({"3434343", "4343434", "3434343", "4343434", "1121343"});
    rules.block(id(3, 0)).state = Rules::Burning;
    // The sequence 1,1 then 2 breaks, so no run either way; make column 2 a 1 too.
    rules.block(id(2, 0)).kind = 1;
    auto run = rules.getMatchBloks(0, 0);
    EXPECT_EQ(run.size(), 4u);
    // Column 1 of another kind: (1,0) breaks the sequence itself.
    rules.block(id(2, 0)).kind = 2;
    run = rules.getMatchBloks(0, 0);
    EXPECT_TRUE(run.empty());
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
        rules.block(id(1, 0)).state = state;
        EXPECT_TRUE(rules.getMatchBloks(0, 0).empty()) << state;
    }
    for (int state : {Rules::Idle, Rules::Moving}) {
        rules.block(id(1, 0)).state = state;
        EXPECT_EQ(rules.getMatchBloks(0, 0).size(), 3u) << state;
    }
    EXPECT_TRUE(rules.getMatchBloks(-1, 0).empty());
    EXPECT_TRUE(rules.getMatchBloks(7, 0).empty());
    EXPECT_TRUE(rules.getMatchBloks(0, 5).empty());
}

TEST_F(RulesTest, CountsAndColourChanges) {
    load({"1111111", "2222222", "3333333", "4444444", "5555555"});
    EXPECT_EQ(rules.getBlockCount(64), 35);
    EXPECT_EQ(rules.getBlockCount(1 << 3), 7);
    EXPECT_EQ(rules.getBlockCount((1 << 1) | (1 << 5)), 14);
    EXPECT_EQ(rules.getBlockCount(1), 0);
    EXPECT_TRUE(rules.containThisBlock(4));
    EXPECT_FALSE(rules.containThisBlock(6));

    auto changes = rules.changeBlockAttribute(2, 4, 1.0f, false);
    EXPECT_EQ(changes.size(), 7u);
    EXPECT_EQ(rules.getBlockCount(1 << 4), 14);
    BoardRandom::shared().seedTwisters(11, 12);
    changes = rules.changeBlockAttribute(0, 1, 0.5f, true);
    EXPECT_GT(changes.size(), 5u);
    EXPECT_LT(changes.size(), 30u);
    // A share of 0 keeps a block only when the draw is above 0.
    changes = rules.changeBlockAttribute(0, 0, 0.0f, true);
    for (const auto& ch : changes) {
        EXPECT_GE(ch.to, 1);
        EXPECT_LE(ch.to, 5);
    }
}

TEST_F(RulesTest, ReshuffleNeverKeepsAKind) {
    load({"1234512", "2345123", "3451234", "4512345", "5123451"});
    BoardRandom::shared().setDealSeed([] { return 3L; });
    BoardRandom::shared().reseedForDeal();
    rules.block(id(0, 0)).state = Rules::Burning;
    Rand48 mirror(3);
    const auto changes = rules.reshuffle();
    ASSERT_EQ(changes.size(), 35u);
    for (const auto& ch : changes) {
        int k = static_cast<int>(mirror.next() % 5) + 1;
        if (k == ch.from)
            k = k == 5 ? 4 : k + 1;
        EXPECT_EQ(ch.to, k);
        EXPECT_NE(ch.to, ch.from);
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
    EXPECT_EQ(rules.column(2)[3], x);
    EXPECT_EQ(rules.column(2)[4], y);
    EXPECT_EQ(rules.block(x).row, 5);
    EXPECT_EQ(rules.block(y).row, 6);
}

} // namespace
