// The board's questions on the real rules and on the engine, each beside a bitboard reference of the
// same question (one 64-bit mask per kind, bit column × 6 + row, row 5 a zero guard): the floor.
#include "battle/BoardRandom.h"
#include "battle/Rand48.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBlock.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvPuzzleRules.h"
#include "data/kvSqlite3Mgr.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/director/View.h"
#include "eng/node/Scene.h"
#include "eng/node/Sprite.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/TextureCache.h"
#include "eng/time/Clock.h"
#include "framework/kvLoaderRegistry.h"
#include "units/BattleFormulaUtil.h"
#include "units/kvBattleCardMgr.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace {

using Kinds = std::array<int, kvPuzzleRules::kBlocks>;
// The 35 playable cells: five low bits in each group of six, the last group ending at bit 40.
// Masking with it drops targets that a shift put on a guard bit or beyond column 6.
constexpr std::uint64_t kValid =
    0x1F | 0x1F << 6 | 0x1FULL << 12 | 0x1FULL << 18 | 0x1FULL << 24 | 0x1FULL << 30 | 0x1FULL << 36;

// One mask per kind, indexed by the kind itself, so a board value must lie in 0 to 5. The tests
// below read masks 1 to 5 only; a cell of kind 0 takes part in no run.
struct Bits {
    std::array<std::uint64_t, 6> k{};
};

// Kinds packs five rows to a column and the masks six, so the index changes on the way: column 2,
// row 3 is element 13 but bit 15.
Bits toBits(const Kinds& kinds) {
    Bits b;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r)
            b.k[static_cast<std::size_t>(kinds[static_cast<std::size_t>(c * 5 + r)])] |= 1ULL << (c * 6 + r);
    return b;
}

// Marks each cell that lies in a line of three or more. The first line finds the lowest or
// leftmost cell of each triple, the second spreads it back over the triple. Rows 0 to 3 of column
// 0 are 0b1111: v is 0b11, and spreading gives 0b1111 again. The zero guard keeps row 4 of one
// column from joining row 0 of the next.
std::uint64_t runs(std::uint64_t b) {
    const std::uint64_t v = b & b >> 1 & b >> 2, h = b & b >> 6 & b >> 12;
    return v | v << 1 | v << 2 | h | h << 6 | h << 12;
}

bool anyRun(const Bits& b) {
    std::uint64_t all = 0;
    for (int k = 1; k <= 5; ++k)
        all |= runs(b.k[static_cast<std::size_t>(k)]);
    return all != 0;
}

// Tests all target cells at once instead of trying swaps. A move exists where a cell of another
// kind has a neighbour of kind b to bring in and two more b cells that complete the line. For
// example, b at columns 0, 1 and 3 of row 0: at target bit 12 both l2 and b >> 6 are set, so the
// block from column 3 finishes the run.
bool hasMove(const Bits& bits) {
    std::uint64_t any = 0;
    for (int k = 1; k <= 5; ++k) {
        const std::uint64_t b = bits.k[static_cast<std::size_t>(k)];
        // Each mask has a bit at the target cell when the named pair is there: l2 the two to the
        // left, r2 the two to the right, mh one on each side.
        const std::uint64_t l2 = b << 6 & b << 12, r2 = b >> 6 & b >> 12, mh = b << 6 & b >> 6;
        // The same for the column: d2 the two lower rows, u2 the two higher rows, mv one on each
        // side.
        const std::uint64_t d2 = b << 1 & b << 2, u2 = b >> 1 & b >> 2, mv = b << 1 & b >> 1;
        // Each term takes the incoming block from one side and leaves out the pairs that contain
        // that block: one coming from the right (b >> 6) cannot also count in r2 or mh.
        any |= kValid & ~b &
               ((b >> 6 & (l2 | d2 | u2 | mv)) | (b << 6 & (r2 | d2 | u2 | mv)) |
                (b >> 1 & (l2 | r2 | mh | d2)) | (b << 1 & (l2 | r2 | mh | u2)));
    }
    return any != 0;
}

// Boards for the benchmarks, drawn from a fixed seed: 1024 without a run but with a move, and 64
// with neither. The constructor draws until both lists are full and drops what a full list cannot
// take.
struct Corpus {
    std::vector<Kinds> rest, dead;
    Corpus() {
        Rand48 random(99);
        while (rest.size() < 1024 || dead.size() < 64) {
            Kinds k{};
            for (auto& v : k)
                v = static_cast<int>(random.next() % 5) + 1;
            const Bits b = toBits(k);
            // A board that already holds a run is not at rest and belongs in neither list.
            if (anyRun(b))
                continue;
            if (hasMove(b)) {
                if (rest.size() < 1024)
                    rest.push_back(k);
            } else if (dead.size() < 64) {
                dead.push_back(k);
            }
        }
    }
};

// Built on the first call and shared afterwards. rulesFor depends on this one object, because it
// recognises the rest list by its address.
const Corpus& corpus() {
    static const Corpus c;
    return c;
}

// Keeps one set of rules objects per list, filled on first use, so that setKinds is not part of
// the timed loops. Pass the corpus lists themselves: any other vector, even a copy of the rest
// list, selects the second cache.
std::vector<kvPuzzleRules>& rulesFor(const std::vector<Kinds>& boards) {
    static std::vector<kvPuzzleRules> restRules, deadRules;
    auto& out = &boards == &corpus().rest ? restRules : deadRules;
    if (out.empty())
        for (const auto& k : boards) {
            out.emplace_back();
            out.back().setKinds(k);
        }
    return out;
}

void BM_FirstDeal(benchmark::State& state) {
    long seed = 1;
    // The function reads the local seed by reference, so it must not be called once this benchmark
    // has returned; hence the reset at the end.
    BoardRandom::shared().setDealSeed([&seed] { return seed; });
    kvPuzzleRules rules;
    for (auto _ : state) {
        // Moves on before the deal, so the first seed is 2, as in the bitboard form.
        ++seed;
        benchmark::DoNotOptimize(rules.deal(5));
    }
    BoardRandom::shared().reset();
}
BENCHMARK(BM_FirstDeal);

void BM_FirstDeal_Bitboard(benchmark::State& state) {
    long seed = 1;
    for (auto _ : state) {
        Rand48 random(++seed);
        Bits b;
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 5; ++r) {
                const int p = c * 6 + r;
                // Draws again while the kind would finish a run, but takes the 22nd draw whatever
                // it is, so the loop is bounded. At most two of the five kinds can be refused, one
                // by the column and one by the row.
                for (int d = 1; d <= 22; ++d) {
                    const auto k = static_cast<std::size_t>(random.next() % 5 + 1);
                    const std::uint64_t m = b.k[k];
                    // Cells are filled column by column from row 0, so only the two lower rows and
                    // the two columns to the left can hold blocks of a run. The checks on r and c
                    // come first and also keep the shift counts from going negative.
                    const bool vertical = r >= 2 && (m >> (p - 1) & 1) && (m >> (p - 2) & 1);
                    const bool horizontal = c >= 2 && (m >> (p - 6) & 1) && (m >> (p - 12) & 1);
                    if (!(vertical || horizontal) || d == 22) {
                        b.k[k] |= 1ULL << p;
                        break;
                    }
                }
            }
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_FirstDeal_Bitboard);

void BM_RunThroughCell(benchmark::State& state) {
    auto& rules = rulesFor(corpus().rest);
    std::size_t i = 0;
    int cell = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules[i].getMatchBloks(cell / 5, cell % 5));
        // Board and cell advance together. As 1024 and 35 share no factor, all 35840 pairs come up
        // before one repeats.
        i = (i + 1) % rules.size();
        cell = (cell + 1) % 35;
    }
}
BENCHMARK(BM_RunThroughCell);

void BM_RunThroughCell_Bitboard(benchmark::State& state) {
    std::vector<Bits> bits;
    for (const auto& k : corpus().rest)
        bits.push_back(toBits(k));
    std::size_t i = 0;
    int cell = 0;
    for (auto _ : state) {
        // Cell 13 is column 2, row 3, hence bit 15.
        const int p = (cell / 5) * 6 + cell % 5;
        std::uint64_t found = 0;
        for (int k = 1; k <= 5; ++k)
            if (bits[i].k[static_cast<std::size_t>(k)] >> p & 1)
                found = runs(bits[i].k[static_cast<std::size_t>(k)]);
        benchmark::DoNotOptimize(found);
        i = (i + 1) % bits.size();
        cell = (cell + 1) % 35;
    }
}
BENCHMARK(BM_RunThroughCell_Bitboard);

void deadCheck(benchmark::State& state, const std::vector<Kinds>& boards) {
    auto& rules = rulesFor(boards);
    std::size_t i = 0;
    long signature = 0;
    for (auto _ : state) {
        // Adding up the answers and publishing the sum keeps the calls from being optimised away.
        signature += rules[i].tryToCheckComboEnable();
        i = (i + 1) % rules.size();
    }
    state.counters["signature"] = static_cast<double>(signature);
}

void deadCheckBits(benchmark::State& state, const std::vector<Kinds>& boards) {
    std::vector<Bits> bits;
    for (const auto& k : boards)
        bits.push_back(toBits(k));
    std::size_t i = 0;
    long signature = 0;
    for (auto _ : state) {
        // The conversion from the board is part of the question.
        signature += hasMove(toBits(boards[i]));
        i = (i + 1) % bits.size();
    }
    // hasMove adds 1 for each rest board and 0 for each dead one, so this equals the iteration
    // count on the first list and 0 on the second.
    state.counters["signature"] = static_cast<double>(signature);
}

void BM_DeadCheck_AtRest(benchmark::State& s) {
    deadCheck(s, corpus().rest);
}
void BM_DeadCheck_AtRest_Bitboard(benchmark::State& s) {
    deadCheckBits(s, corpus().rest);
}
void BM_DeadCheck_Dead(benchmark::State& s) {
    deadCheck(s, corpus().dead);
}
void BM_DeadCheck_Dead_Bitboard(benchmark::State& s) {
    deadCheckBits(s, corpus().dead);
}
BENCHMARK(BM_DeadCheck_AtRest);
BENCHMARK(BM_DeadCheck_AtRest_Bitboard);
BENCHMARK(BM_DeadCheck_Dead);
BENCHMARK(BM_DeadCheck_Dead_Bitboard);

// The first neighbouring pair whose swap makes a run, as (column, row) of both.
bool firstMove(const Kinds& kinds, std::array<int, 4>& move) {
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
            // Only the higher row and the next column are tried; the other two neighbours were
            // covered when the scan stood on them.
            const int nb[2][2] = {{c, r + 1}, {c + 1, r}};
            for (const auto& n : nb) {
                if (n[0] > 6 || n[1] > 4)
                    continue;
                Kinds k = kinds;
                std::swap(k[static_cast<std::size_t>(c * 5 + r)],
                          k[static_cast<std::size_t>(n[0] * 5 + n[1])]);
                // The board must have no run before the swap, or the first pair tried would count
                // as a move. When no pair works, move keeps its old value.
                if (anyRun(toBits(k))) {
                    move = {c, r, n[0], n[1]};
                    return true;
                }
            }
        }
    return false;
}

// A whole turn on the engine: swap, burn, explode, refill, drop and settle, frame by frame on the
// virtual clock, until the rest test passes.
void BM_SwapToRest(benchmark::State& state) {
    // The process id keeps programs running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("bench_board_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::resetAll();
    eng::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    eng::FileUtils::getInstance()->setCachePath(dir.string() + "/");
    // The blocks load and play their real layouts.
    eng::FileUtils::getInstance()->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    eng::FileUtils::getInstance()->addPackageSubfolder("data/");
    kvLoaderRegistry::registerAll();
    eng::Clock::useVirtual(1393632000);
    eng::View view;
    view.setFrameSize(640, 1136);
    eng::Director* director = eng::Director::instance();
    director->setOpenGLView(&view);
    director->setAnimationInterval(1.0 / 60);
    // Fixed seeds for the deal and the twisters make runs comparable.
    BoardRandom::shared().setDealSeed([] { return 5L; });
    BoardRandom::shared().seedTwisters(1, 2);
    long cascades = 0, turns = 0, frames = 0;
    double loopMicros = 0;
    {
        eng::PoolScope pool;
        auto* scene = eng::Scene::create();
        auto* battle = kvBattleLayer::create();
        battle->setExplosionTime(1.0f);
        scene->addChild(battle);
        auto* grey = eng::Node::create();
        grey->setVisible(false);
        battle->addChild(grey);
        battle->setGrayLayer(grey);
        auto* holder = eng::Node::create();
        battle->addChild(holder);
        // Block textures of 90 by 90 zeroed pixels, four bytes each, tagged with their kind from 1
        // to 5.
        for (int k = 1; k <= 5; ++k) {
            auto* tex = eng::TextureCache::getInstance()->addImageFromData(
                "block" + std::to_string(k), std::vector<std::uint8_t>(90 * 90 * 4, 0), 90, 90);
            holder->addChild(eng::Sprite::createWithTexture(tex), 0, k);
        }
        // The combo and chain counters load their layouts as in a battle.
        auto* puzzleLayer = eng::Node::create();
        battle->addChild(puzzleLayer);
        battle->setPuzzleLayer(puzzleLayer);
        auto* board = kvBoardLayer::create();
        battle->addChild(board);
        director->runWithScene(scene);
        director->mainLoop();
        kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
        game->setBattleLayer(battle);
        kvBattleFSM::sharedInstance()->setBattleLayer(battle);
        board->initializeBoard(holder);
        // Lets one virtual second pass on the new board, outside the timed loop.
        for (int i = 0; i < 60; ++i)
            director->mainLoop();
        std::size_t i = 0;
        // Builds the corpus now, so that drawing its boards does not fall within loopStart.
        corpus();
        const auto loopStart = std::chrono::steady_clock::now();
        for (auto _ : state) {
            const Kinds& kinds = corpus().rest[i];
            i = (i + 1) % corpus().rest.size();
            std::array<int, 4> m{};
            // The result needs no check: a board is in the rest list only if hasMove found a move.
            firstMove(kinds, m);
            game->ChangeBlockImg(kinds);
            game->changeBlockPosition(game->BLOCK(m[0], m[1]), game->BLOCK(m[2], m[3]));
            bool rested = false;
            // Gives up after 1800 frames, 30 virtual seconds. The rest test runs on every 30th
            // frame, so a board that settles at frame 31 is seen at frame 60, and frames_per_turn
            // moves in steps of 30.
            for (int f = 1; f <= 60 * 30 && !rested; ++f) {
                director->mainLoop();
                ++frames;
                if (f % 30 == 0)
                    rested = game->safeBoardCheck();
            }
            // Read before the power-up below, which ends the combo.
            cascades += kvBattleCardMgr::sharedInstance()->getCombo();
            // The card-up power-up ends the turn's combo.
            kvBattleCardMgr::sharedInstance()->powerUpAsLeaderSkill();
            // The turn's end takes its combo counters off the board.
            battle->RemoveComboLayer();
            ++turns;
        }
        // Includes laying out the board and finding the move, beside the engine's frames.
        loopMicros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - loopStart).count();
        kvPuzzleGame::DeleteInstance();
    }
    state.counters["combos_per_turn"] =
        turns ? static_cast<double>(cascades) / static_cast<double>(turns) : 0.0;
    state.counters["frames_per_turn"] =
        turns ? static_cast<double>(frames) / static_cast<double>(turns) : 0.0;
    // The budget of a turn is half a millisecond: ratio = turn time / budget, marked when over.
    const double turnMicros = turns ? loopMicros / static_cast<double>(turns) : 0.0;
    constexpr double kBudgetMicros = 500.0, kLimit = 1.0;
    // A turn of 400 microseconds gives 0.8 and passes; exactly 500 gives 1.0 and still passes, as
    // only a greater ratio is marked.
    const double ratio = turnMicros / kBudgetMicros;
    state.counters["turn_us"] = turnMicros;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = kLimit;
    state.SetLabel(ratio > kLimit ? "OVER LIMIT: turn above 0.5 ms" : "within limit");
    // The singletons go before the engine is reset, and the folder last, once nothing should write
    // to it any more.
    kvBattleFSM::DeleteInstance();
    kvBattleCardMgr::DeleteInstance();
    BattleFormulaUtil::DeleteInstance();
    kvSqlite3Mgr::DeleteInstance();
    BoardRandom::shared().reset();
    eng::resetAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SwapToRest)->Unit(benchmark::kMicrosecond);

// The same turn on bitboards and a byte grid: clear runs, drop, refill from the twister, repeat.
void BM_SwapToRest_Bitboard(benchmark::State& state) {
    // Seeded once, outside the loop, so the refills continue one sequence from turn to turn.
    std::mt19937 twister(1);
    std::size_t i = 0;
    long cascades = 0, turns = 0;
    for (auto _ : state) {
        Kinds k = corpus().rest[i];
        i = (i + 1) % corpus().rest.size();
        std::array<int, 4> m{};
        firstMove(k, m);
        std::swap(k[static_cast<std::size_t>(m[0] * 5 + m[1])], k[static_cast<std::size_t>(m[2] * 5 + m[3])]);
        // Each pass clears all runs at once, drops and refills. The swap made a run, so a turn has
        // at least one pass; it ends at the first board without one.
        for (;;) {
            const Bits b = toBits(k);
            std::uint64_t clear = 0;
            for (int kind = 1; kind <= 5; ++kind)
                clear |= runs(b.k[static_cast<std::size_t>(kind)]);
            if (!clear)
                break;
            ++cascades;
            for (int c = 0; c < 7; ++c) {
                // Survivors are packed towards row 0 in their old order: a column 1 2 2 2 3 whose
                // twos are cleared becomes 1 3, then three new blocks fill rows 2 to 4.
                int out = 0;
                std::array<int, 5> col{};
                for (int r = 0; r < 5; ++r)
                    if (!(clear >> (c * 6 + r) & 1))
                        col[static_cast<std::size_t>(out++)] = k[static_cast<std::size_t>(c * 5 + r)];
                // Refills draw freely from 1 to 5 and may form a new run, which the next pass
                // clears.
                while (out < 5)
                    col[static_cast<std::size_t>(out++)] = static_cast<int>((twister() >> 1) % 5) + 1;
                for (int r = 0; r < 5; ++r)
                    k[static_cast<std::size_t>(c * 5 + r)] = col[static_cast<std::size_t>(r)];
            }
        }
        ++turns;
        benchmark::DoNotOptimize(k);
    }
    // Counts clearing passes: two runs cleared in the same pass add 1.
    state.counters["cascades_per_turn"] =
        turns ? static_cast<double>(cascades) / static_cast<double>(turns) : 0.0;
}
BENCHMARK(BM_SwapToRest_Bitboard);

} // namespace

BENCHMARK_MAIN();
