#pragma once

#include "WaveRecorder.h"

#include "eng/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
class ProgressBar;
} // namespace eng

class MonsterInfomation;
class kvBattleLayer;
class kvBoardLayer;
class kvPartySource;
class kvPuzzleFieldLayer;

// Plays a wave of the running stage the way the battle's turn loop will: it builds a battle screen
// (battle layer, board, party row, plain wave nodes), then per turn lets the party wake, makes the
// policy's swap, waits for the board, powers the cards up, fires the volleys one by one and runs the
// monster turn, each step waiting on the virtual clock for its delay or event. What a player would
// see is handed to the trace line by line.
class BattleTurnDriver {
public:
    struct Hands {
        std::function<void()> frame;                                    // one frame
        std::function<void(const eng::Point&, const eng::Point&)> drag; // a drag in design points
    };
    struct Result {
        bool cleared = false;
        bool partyDown = false;
        int turns = 0;
    };

    BattleTurnDriver(Hands hands, std::function<void(const std::string&)> trace);
    ~BattleTurnDriver();

    // Switches the battle singletons on and builds the screen under the scene; false when the party
    // or the wave could not be built.
    bool build(eng::Node* scene, const kvPartySource* party, int wave);
    // Turns until the wave is cleared, the party falls or maxTurns have passed.
    Result fight(int maxTurns);
    // Switches the battle singletons off again.
    void tearDown();

    kvBattleLayer* battleLayer() const { return battle_; }
    const std::vector<MonsterInfomation*>& monsters() const { return monsters_; }

    // Fixed seeds of the board's generators, so that a battle replays.
    static void seedBoard(long dealSeed, unsigned puzzleSeed, unsigned blockSeed);

private:
    static constexpr long long kTickFrames = 30;
    void frame();
    void wait(double seconds);
    void tick();
    bool waitFor(const std::function<bool()>& done, double maxSeconds);
    bool tickUntil(const std::function<bool()>& done, double maxSeconds);
    bool waitForEvent(int event, double maxSeconds);
    void showParty();
    void showMonsters();
    void reportFallen(const std::string& prefix);
    bool playTurn(int turn);
    void monsterTurn(int turn);
    std::string monsterName(const MonsterInfomation* m) const;

    Hands hands_;
    std::function<void(const std::string&)> trace_;
    kvBattleLayer* battle_ = nullptr;
    kvBoardLayer* board_ = nullptr;
    kvPuzzleFieldLayer* field_ = nullptr;
    std::vector<MonsterInfomation*> monsters_;
    std::vector<const MonsterInfomation*> fallen_;
    std::size_t eventsSeen_ = 0;
    long long frames_ = 0;
    bool built_ = false;
    WaveRecorder recorder_;
};
