#include "BoardFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A scripted turn: fixed seeds, drags at fixed virtual times, and a trace of every change of the
// board, the combo, the chain shown and the power handed to the party, frame by frame.
class ReplayTest : public BoardFixture {
protected:
    std::string snapshot() const {
        std::ostringstream out;
        out << "board " << compactKinds() << " combo " << game->combo() << " chain " << battle->maxChain();
        char buf[48];
        for (int k = 1; k <= 5; ++k) {
            const kvBattleCard* c = card(k - 1);
            std::snprintf(buf, sizeof buf, " p%d=%d/%.4f", k, c->getNumber().get(), c->getRealDamageValue());
            out << buf;
        }
        return out.str();
    }
    std::string compactKinds() const {
        std::string s;
        for (int k : game->rules().kinds())
            s += static_cast<char>('0' + k);
        return s;
    }
};

TEST_F(ReplayTest, ScriptedTurnGivesTheGoldenTrace) {
    buildParty();
    struct Drag {
        long long frame;
        int c, r;
        float dx, dy;
    };
    // Frames are counted from the end of the deal; every drag aims at a neighbour. The first three
    // build a run in the bottom row and swap two more blocks into it while it burns: chains 1 and 2.
    setBoard({"3434343", "4343434", "3434343", "4341134", "1121343"});
    const Drag drags[] = {{10, 2, 0, 70, 0},   {25, 3, 1, 0, -70},  {40, 4, 1, 0, -70}, {70, 5, 1, -70, 0},
                          {100, 2, 4, 0, -70}, {130, 6, 3, -70, 0}, {160, 1, 2, 70, 0}, {190, 4, 0, 0, 70},
                          {220, 3, 3, 70, 0},  {250, 0, 4, 70, 0},  {280, 5, 2, 0, -70}};
    std::ostringstream trace;
    std::string last;
    const long long start = h.framesRun();
    std::size_t next = 0;
    for (long long f = 0; f < 420; ++f) {
        if (next < std::size(drags) && f == drags[next].frame) {
            const Drag& d = drags[next++];
            trace << "f" << f << " drag " << d.c << "," << d.r << " by " << d.dx << "," << d.dy << "\n";
            const eng::Point from = cellWorld(d.c, d.r);
            h.touchDown(1, from);
            h.step();
            h.touchMove(1, eng::Point(from.x + d.dx, from.y + d.dy));
            h.step();
            h.touchUp(1, eng::Point(from.x + d.dx, from.y + d.dy));
            f += 2;
        }
        h.step();
        const std::string now = snapshot();
        if (now != last) {
            trace << "f" << (h.framesRun() - start) << " " << now << "\n";
            last = now;
        }
        if (next == std::size(drags) && f % 30 == 29 && game->safeBoardCheck())
            trace << "f" << (h.framesRun() - start) << " rest, party combo "
                  << kvBattleCardMgr::sharedInstance()->getCombo() << "\n";
    }
    const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/board/golden/replay.txt";
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path) << trace.str();
        GTEST_SKIP() << "golden trace written";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(trace.str(), golden.str());
}

} // namespace
