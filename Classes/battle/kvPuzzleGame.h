#pragma once

#include "battle/kvBlockProtocol.h"
#include "battle/kvPuzzleRules.h"
#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"
#include "framework/kvFSMProtocol.h"

#include <array>
#include <vector>

namespace eng {
class Node;
class ProgressBar;
} // namespace eng

class kvBattleLayer;
class kvBlock;
class kvBoardLayer;

// The board's rule keeper on the screen: it owns the 35 blocks, turns the rules' answers into burns,
// drops, sounds and counters, runs the grey and reveal rings and the puzzle timer.
class kvPuzzleGame : public eng::Ref, public kvBlockProtocol, public kvFSMProtocol {
public:
    static kvPuzzleGame* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();
    // A board or battle layer going away is no longer the game's to animate (the game can outlive
    // its scene when the scene is torn down without leaving it).
    static void forgetLayer(const eng::Node* layer);

    void setBoardLayer(kvBoardLayer* layer) { boardLayer_ = layer; }
    void setBlockImageNode(eng::Node* node) { blockImageNode_ = node; }
    void setTimebar(eng::ProgressBar* bar);
    void setBattleLayer(kvBattleLayer* layer) { battleLayer_ = layer; }
    // Stored only: the board reaches the battle's state machine through its singleton.
    void setFSM(kvFSM* fsm) override { fsm_ = fsm; }
    kvFSM* fsm() const { return fsm_; }

    void initializeBoard(const eng::Size& blockSize, const eng::Size& cellSize, int columns, int rows);
    kvBlock* BLOCK(int column, int row) const;
    kvBlock* block(int id) const;
    kvBlock* getBlockWithPosition(float x, float y) const;
    bool changeBlockPosition(kvBlock* a, kvBlock* b);
    void SetAttackTarget(const eng::Point& p);

    // kvBlockProtocol
    void resetBlock(kvBlock* x) override;
    void blockDropDone() override { alignBoard(); }
    void checkBlockMatch(kvBlock* p) override;
    void safeBoard() override;

    bool safeBoardCheck();
    void SetComboCount(int n, const eng::Point& p);
    void comboCheck(float ignored = 0);
    void ChangeBlockGray(bool grey);

    void timerEntry();
    void ExpandPuzzleTime(float seconds);
    void timeAlert(float ignored = 0);
    void timeOut(float ignored = 0);

    int GetBlockCount(int mask) const { return rules_.getBlockCount(mask); }
    bool ContainThisBlock(int kind) const { return rules_.containThisBlock(kind); }
    void ChangeBlockAttribute(int from, int to, float share);
    void ChangeBlockAttribute(int to, float share);

    void alignBoard();
    void ResetBoard();
    void ResetBlocks();

    // Resume path and test hook: the 35 kinds in the order column × 5 + row, shown at once.
    void ChangeBlockImg(const std::array<int, kvPuzzleRules::kBlocks>& kinds);

    kvPuzzleRules& rules() { return rules_; }
    const kvPuzzleRules& rules() const { return rules_; }
    int combo() const { return rules_.combo(); }
    bool busy() const { return busy_; }
    bool awaitingFirstSwap() const { return awaitingFirstSwap_; }
    bool grayed() const { return grayed_; }
    eng::ProgressBar* timeBar() const { return timeBar_; }
    float puzzleTime() const;

private:
    kvPuzzleGame();
    ~kvPuzzleGame() override;

    void releaseBlocks();
    kvPuzzleRules::ScoreFactor factor() const;
    void playMatchSound();
    void showChainEffect(const kvPuzzleRules::Run& run);
    eng::Node* animationNode() const;
    void BeginDisplayActionBlocks();
    void EndDisplayActionBlocks();
    void SetVisibleDisplayActionBlocks(bool check);
    void SetGrayDisplayActionBlocks();
    void UnSetGrayDisplayActionBlocks();
    void SetVisibleDisplayActionBlock(int ring);
    void SetGrayDisplayActionBlock(int ring);
    void UnSetGrayDisplayActionBlock(int ring);
    void runRings(const std::vector<int>& order, float wait, void (kvPuzzleGame::*step)(int), bool check);

    kvPuzzleRules rules_;
    std::array<kvBlock*, kvPuzzleRules::kBlocks> blocks_{};
    kvBoardLayer* boardLayer_ = nullptr;
    eng::ProgressBar* timeBar_ = nullptr;
    eng::Node* blockImageNode_ = nullptr;
    kvBattleLayer* battleLayer_ = nullptr;
    kvFSM* fsm_ = nullptr;
    bool busy_ = true;
    bool awaitingFirstSwap_ = true;
    bool turnStartMatch_ = false;
    bool grayed_ = false;
    eng::Size blockSize_{90, 90}, cellSize_{90, 90}, halfBlockSize_{45, 45};
    unsigned int matchSoundId_ = static_cast<unsigned int>(-1);
    std::vector<std::vector<int>> rings_;
};
