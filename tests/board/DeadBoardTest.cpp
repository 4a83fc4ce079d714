#include "BoardText.h"
#include "battle/Rand48.h"
#include "battle/kvPuzzleRules.h"

#include <gtest/gtest.h>

namespace {

// On all-idle boards without runs the board's own search must agree with the 58 plain swaps.
TEST(DeadBoardTest, AgreesWithBruteForceOnRandomRunFreeBoards) {
    kvPuzzleRules rules;
    Rand48 random(20260101);
    int boards = 0, withMove = 0;
    while (boards < 3000) {
        std::array<int, kvPuzzleRules::kBlocks> kinds{};
        for (auto& k : kinds)
            k = static_cast<int>(random.next() % 5) + 1;
        if (hasLine(kinds))
            continue;
        ++boards;
        rules.setKinds(kinds);
        const bool expected = bruteForceHasMove(kinds);
        withMove += expected;
        ASSERT_EQ(rules.tryToCheckComboEnable(), expected) << boardText(kinds);
        // The search puts every block back.
        ASSERT_EQ(rules.kinds(), kinds);
    }
    EXPECT_GT(withMove, 2900);
}

TEST(DeadBoardTest, HandBuiltDeadAndNearDeadBoards) {
    struct Case {
        std::vector<std::string> rows;
        bool move;
    } cases[] = {
        {{"1234512", "3451234", "5123451", "2345123", "4512345"}, false},
        {{"1212121", "3434343", "5151515", "2323232", "4545454"}, false},
        // One swap in the top corner makes three 1s.
        {{"1312121", "3434343", "5151515", "2323232", "4545454"}, true},
        // Across into a column: (1,2) left makes three 2s in column 0.
        {{"1234512", "3451234", "5223451", "2345123", "2512345"}, true},
    };
    kvPuzzleRules rules;
    for (const Case& c : cases) {
        const auto kinds = boardKinds(c.rows);
        ASSERT_FALSE(hasLine(kinds)) << boardText(kinds);
        ASSERT_EQ(bruteForceHasMove(kinds), c.move) << boardText(kinds);
        rules.setKinds(kinds);
        EXPECT_EQ(rules.tryToCheckComboEnable(), c.move) << boardText(kinds);
        EXPECT_EQ(rules.kinds(), kinds);
    }
}

} // namespace

namespace {

// The allocation-free run test of the dead-board search answers as the full run search does, also
// with blocks in every state and burning groups on the board.
TEST(DeadBoardTest, QuickRunTestAgreesWithTheRunSearch) {
    kvPuzzleRules rules;
    Rand48 random(4242);
    for (int board = 0; board < 2000; ++board) {
        std::array<int, kvPuzzleRules::kBlocks> kinds{};
        for (auto& k : kinds)
            k = static_cast<int>(random.next() % 3) + 1;
        rules.setKinds(kinds);
        std::vector<int> burning;
        for (int id = 0; id < kvPuzzleRules::kBlocks; ++id) {
            const long s = random.next() % 10;
            rules.block(id).state = s < 6 ? 0 : static_cast<int>(s - 5);
            if (rules.block(id).state == kvPuzzleRules::Burning)
                burning.push_back(id);
        }
        for (int id : burning)
            rules.block(id).group = burning;
        for (int c = 0; c < kvPuzzleRules::kColumns; ++c)
            for (int r = 0; r < kvPuzzleRules::kRows; ++r)
                ASSERT_EQ(rules.hasMatch(c, r), !rules.getMatchBloks(c, r).empty())
                    << boardText(kinds) << c << r;
    }
}

} // namespace
