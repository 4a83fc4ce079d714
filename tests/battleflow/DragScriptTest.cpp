// The drag script of a scripted battle, as the host and the battle simulator read it.
#include "BattlePlayer.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DragScript, ReadsDragsSkipsCommentsAndRefusesAnythingElse) {
    Sandbox box;
    const std::string path = box.root() + "drags.txt";
    // The comment and the blank line yield nothing, so two drags remain; the first starts at 1.5
    // and goes from column 2, row 3 to column 2, row 4.
    Sandbox::writeFile(path, "# seconds column row toColumn toRow\n\n1.5 2 3 2 4\n4 0 0 1 0\n");
    std::vector<BattlePlayer::Drag> drags;
    ASSERT_TRUE(BattlePlayer::readDrags(path, drags));
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_DOUBLE_EQ(drags[0].at, 1.5);
    EXPECT_EQ(std::vector<int>({drags[0].column, drags[0].row, drags[0].toColumn, drags[0].toRow}),
              std::vector<int>({2, 3, 2, 4}));
    EXPECT_EQ(drags[1].toColumn, 1);

    // In turn: a number short, a time that is no number, and a good line followed by a bad one,
    // which refuses the whole script.
    for (const char* bad : {"1.5 2 3 2\n", "soon 2 3 2 4\n", "1 2 3 2 4\n 2 3 2 4 x\n"}) {
        SCOPED_TRACE(bad);
        Sandbox::writeFile(path, bad);
        std::vector<BattlePlayer::Drag> none;
        EXPECT_FALSE(BattlePlayer::readDrags(path, none));
    }
    std::vector<BattlePlayer::Drag> none;
    // A file that cannot be found is refused too.
    EXPECT_FALSE(BattlePlayer::readDrags(box.root() + "missing.txt", none));
}
