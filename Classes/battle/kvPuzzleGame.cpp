/*
 * Joins the board rules, which hold the cells, kinds and combo as plain data, to the block
 * sprites, the sounds, the battle layer and the puzzle timer. A swap or a settled drop goes to the
 * rules first; the runs they report are then burnt, counted and shown. Changes to the whole board
 * travel ring by ring as actions on the battle layer, or on the board layer without one. The timer
 * runs as actions on the time bar, and its end moves the battle state machine on. A flag set by
 * dealing and by the time-out marks the first swap of a turn, which also moves that machine.
 */
#include "battle/kvPuzzleGame.h"

#include "battle/BoardRandom.h"
#include "battle/BoardSound.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBlock.h"
#include "battle/kvBoardLayer.h"
#include "data/ConfigNumber.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/action/ActionProgress.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "units/BattleFormulaUtil.h"
#include "units/kvBattleCardMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {
kvPuzzleGame* g_game = nullptr;

// Blocks grouped by their distance from the centre cell (3, 2), as (column, row).
const std::vector<std::vector<std::pair<int, int>>> kRings = {
    {{3, 2}},
    {{3, 3}, {2, 2}, {3, 1}, {4, 2}},
    {{3, 4}, {2, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 1}, {5, 2}, {4, 3}},
    {{2, 4}, {1, 3}, {0, 2}, {1, 1}, {2, 0}, {4, 0}, {5, 1}, {6, 2}, {5, 3}, {4, 4}},
    {{1, 4}, {0, 3}, {0, 1}, {1, 0}, {5, 0}, {6, 1}, {6, 3}, {5, 4}},
    {{0, 4}, {0, 0}, {6, 0}, {6, 4}},
};
} // namespace

kvPuzzleGame* kvPuzzleGame::sharedInstance() {
    if (!g_game)
        g_game = new kvPuzzleGame();
    return g_game;
}

// Creates nothing itself: it drops the current game so that the next sharedInstance call builds a
// fresh one, which reads its configuration again.
void kvPuzzleGame::EnableCreateInstance() {
    DeleteInstance();
}

void kvPuzzleGame::DeleteInstance() {
    if (g_game)
        g_game->release();
    g_game = nullptr;
}

// Lets a layer that goes away clear the game's pointer to it, so later calls find null and skip
// it. It does not create a game when there is none.
void kvPuzzleGame::forgetLayer(const eng::Node* layer) {
    if (!g_game || !layer)
        return;
    if (g_game->boardLayer_ == layer)
        g_game->boardLayer_ = nullptr;
    if (g_game->battleLayer_ == layer)
        g_game->battleLayer_ = nullptr;
}

kvPuzzleGame::kvPuzzleGame() {
    // Read once per instance; only the value 1 turns it on.
    turnStartMatch_ = ConfigNumber::readInt("TURNSTART_BLOCKMATCH_ON") == 1;
}

kvPuzzleGame::~kvPuzzleGame() {
    // Queued ring steps and timer callbacks capture this object, so they have to be stopped before
    // it goes.
    if (animationNode())
        animationNode()->stopAllActions();
    if (timeBar_) {
        timeBar_->stopAllActions();
        timeBar_->release();
    }
    releaseBlocks();
}

void kvPuzzleGame::releaseBlocks() {
    // The array holds one reference to each block, taken by new in initializeBoard. Setting the
    // entries to null makes a second call harmless.
    for (auto*& b : blocks_) {
        if (b)
            b->release();
        b = nullptr;
    }
}

void kvPuzzleGame::setTimebar(eng::ProgressBar* bar) {
    // Retaining before the release keeps the bar alive when the same one is set again.
    if (bar)
        bar->retain();
    if (timeBar_)
        timeBar_->release();
    timeBar_ = bar;
    if (!bar)
        return;
    bar->setVisible(true);
    bar->setType(eng::ProgressBar::Type::Bar);
    // With the midpoint at the left edge and change along x only, the bar empties towards the
    // left.
    bar->setMidpoint(eng::Point(0.0f, 0.5f));
    bar->setPercentage(100.0f);
    bar->setBarChangeRate(eng::Point(1.0f, 0.0f));
}

kvPuzzleRules::ScoreFactor kvPuzzleGame::factor() const {
    // The formula object is looked up at each call, so the returned function captures nothing of
    // this game.
    return [](int length, int chain) {
        return BattleFormulaUtil::sharedInstance()->CalCuBlockScoreFactor(length, chain);
    };
}

void kvPuzzleGame::initializeBoard(const eng::Size& blockSize, const eng::Size& cellSize, int, int) {
    // While this is set, checkBlockMatch returns at once, so no match can start on a half-built
    // board.
    busy_ = true;
    awaitingFirstSwap_ = true;
    rules_.setCombo(0);
    releaseBlocks();
    halfBlockSize_ = eng::Size(blockSize.width * 0.5f, blockSize.height * 0.5f);
    blockSize_ = blockSize;
    cellSize_ = cellSize;
    const int n = blockImageNode_ ? static_cast<int>(blockImageNode_->getChildrenCount()) : 0;
    // The number of image nodes decides how many kinds are dealt, but never fewer than five.
    rules_.deal(std::max(n, 5));
    for (int id = 0; id < kvPuzzleRules::kBlocks; ++id) {
        auto* b = new kvBlock(&rules_, id, this);
        blocks_[static_cast<std::size_t>(id)] = b;
        // Sprites start hidden at their home cells; the ring animation below reveals them.
        b->setSprite(blockImageNode_, blockSize_, b->home(), false);
        b->loadChainEffect();
        if (b->sprite() && boardLayer_)
            boardLayer_->addChild(b->sprite());
    }
    // True asks for safeBoard after the last ring, so a board without a possible combo is
    // reshuffled only once it has appeared.
    SetVisibleDisplayActionBlocks(true);
    BoardSound::play(BoardSound::MatchMake);
    busy_ = false;
}

kvBlock* kvPuzzleGame::block(int id) const {
    // Ids outside the board give null, which lets BLOCK pass on whatever the rules return for a
    // cell.
    return id < 0 || id >= kvPuzzleRules::kBlocks ? nullptr : blocks_[static_cast<std::size_t>(id)];
}

kvBlock* kvPuzzleGame::BLOCK(int column, int row) const {
    return block(rules_.at(column, row));
}

kvBlock* kvPuzzleGame::getBlockWithPosition(float x, float y) const {
    // The casts below cut towards zero, so without this test a touch at -0.5 would land in column
    // or row 0. With cells 90 wide, x = 200 gives 2.2 and so column 2.
    if (x < 0 || y < 0)
        return nullptr;
    kvBlock* b = BLOCK(static_cast<int>(x / cellSize_.width), static_cast<int>(y / cellSize_.height));
    // A block in use cannot be picked up.
    return b && !b->isUsing() ? b : nullptr;
}

void kvPuzzleGame::SetAttackTarget(const eng::Point& p) {
    if (battleLayer_)
        battleLayer_->SetAttackTarget(p);
}

void kvPuzzleGame::playMatchSound() {
    // Stopping the previous match sound first keeps quick matches from piling up on each other.
    BoardSound::stop(matchSoundId_);
    matchSoundId_ = BoardSound::play(BoardSound::SpinBrick);
}

void kvPuzzleGame::showChainEffect(const kvPuzzleRules::Run& run) {
    auto in = [&run](int id) {
        return id != kvPuzzleRules::kNone && std::find(run.begin(), run.end(), id) != run.end();
    };
    for (int id : run) {
        const auto& d = rules_.block(id);
        // Neighbours count only if they belong to the same run. A block with neighbours both
        // beside and above or below it gets type 3, the corner or crossing; 2 is vertical only, 1
        // horizontal only and 0 neither.
        const bool across = in(rules_.at(d.column - 1, d.row)) || in(rules_.at(d.column + 1, d.row));
        const bool length = in(rules_.at(d.column, d.row + 1)) || in(rules_.at(d.column, d.row - 1));
        block(id)->setChainType(across && length ? 3 : length ? 2 : across ? 1 : 0);
        block(id)->ShowChainEffect();
    }
    BoardSound::play(BoardSound::ChainInvoke);
}

bool kvPuzzleGame::changeBlockPosition(kvBlock* a, kvBlock* b) {
    if (!a || !b)
        return false;
    // The rules decide whether the swap happens. A refused one returns before any sprite, sound or
    // counter is touched.
    const auto result = rules_.trySwap(a->id(), b->id(), factor());
    if (!result.exchanged)
        return false;
    // The rules exchanged the cells; the running drops go with them.
    a->swapDropWith(b);
    for (const auto& run : result.runs) {
        kvBlock* last = block(run.last);
        // A chain run shows its number at the home of the swapped block, in the kind of the run's
        // last block. Any other run counts as a combo, shown where the last block's sprite is now,
        // or at its home without a sprite.
        if (run.chain) {
            if (battleLayer_)
                battleLayer_->ShowChainCount(last->kind(), run.chainNumber, block(run.swapped)->home());
            showChainEffect(run.blocks);
        } else {
            SetComboCount(run.combo, last->sprite() ? last->sprite()->getPosition() : last->home());
        }
    }
    playMatchSound();
    // Burning starts only after the loop above has read the kinds and positions for the counters
    // and effects.
    for (int id : result.all)
        block(id)->burningBlock();
    // Only the first swap of a turn moves the state machine on; the flag is set again by timeOut
    // or by a new deal. With the turn-start option the board is aligned before that change.
    if (awaitingFirstSwap_) {
        if (turnStartMatch_)
            alignBoard();
        kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext);
        awaitingFirstSwap_ = false;
    }
    return true;
}

void kvPuzzleGame::checkBlockMatch(kvBlock* p) {
    if (busy_ || !p)
        return;
    // Looks for a run through a block that has come to rest; an empty one means that nothing
    // matched.
    const auto run = rules_.findSettleRun(p->id());
    if (run.blocks.empty())
        return;
    playMatchSound();
    for (int id : run.blocks)
        block(id)->burningBlock();
    const int shown = rules_.applySettleRun(run, factor());
    // A run that includes a block already burning is still applied to the rules, but its count is
    // not shown here.
    if (!run.hasBurning) {
        kvBlock* last = block(run.blocks.back());
        SetComboCount(shown, last->sprite() ? last->sprite()->getPosition() : last->home());
    }
}

void kvPuzzleGame::resetBlock(kvBlock* x) {
    // Has to come first: the effect uses the block's present kind and sprite, both of which are
    // about to be replaced.
    kvBattleCardMgr::sharedInstance()->ChainMoveEffect(x->kind(), x->sprite(), true);
    const auto& col = rules_.column(x->data().column);
    // The new block starts above the board, or above the column's top sprite if that one is still
    // higher, so falling blocks do not overlap.
    float y0 = static_cast<float>(kvPuzzleRules::kRows) * cellSize_.height;
    if (!col.empty()) {
        kvBlock* top = block(col.back());
        if (top->sprite())
            y0 = std::max(top->sprite()->getPositionY(), y0);
    }
    rules_.refill(x->id());
    // Each row the column lacks lifts the start by one more cell: two rows short with cells 90
    // high means 180 above y0.
    const float missing = static_cast<float>(kvPuzzleRules::kRows - static_cast<int>(col.size()));
    const float px = x->sprite() ? x->sprite()->getPositionX() : x->home().x;
    x->setSprite(blockImageNode_, blockSize_, eng::Point(px, y0 + missing * cellSize_.height), true);
}

void kvPuzzleGame::alignBoard() {
    for (int c = 0; c < kvPuzzleRules::kColumns; ++c) {
        // A copy, because the match check inside the loop can change the rules' columns.
        const std::vector<int> col = rules_.column(c);
        for (std::size_t j = 0; j < col.size(); ++j) {
            auto& d = rules_.block(col[j]);
            d.homeX = kvPuzzleRules::centre(c);
            d.homeY = kvPuzzleRules::centre(static_cast<int>(j));
            kvBlock* b = block(col[j]);
            // A result of exactly -1 is the signal to look for a match, and only idle or dropping
            // blocks qualify.
            if (b->dropBlockSpriteType2(0.0f) == -1.0f &&
                (b->state() == kvPuzzleRules::Idle || b->state() == kvPuzzleRules::Dropping))
                checkBlockMatch(b);
            // Stored last, so the drop and the match check above still run with the row the block
            // had before.
            d.row = static_cast<int>(j);
        }
    }
}

void kvPuzzleGame::safeBoard() {
    // Works only while the battle layer has a grey cover and that cover is hidden.
    if (!battleLayer_ || !battleLayer_->grayLayer() || battleLayer_->grayLayer()->isVisible())
        return;
    // Reshuffles until a combo is possible, at most five times, so an unlucky board cannot hold up
    // the game forever. The result of a fifth reshuffle is not tested again.
    for (int resets = 0; resets < 5 && !rules_.tryToCheckComboEnable(); ++resets)
        ResetBoard();
}

void kvPuzzleGame::ResetBoard() {
    ResetBlocks();
    // The reshuffle costs the player time, so some is given back, but only while the timer is on
    // show.
    if (battleLayer_ && battleLayer_->timeBarShown())
        ExpandPuzzleTime(ConfigNumber::readFloat("PUZZLE_RESET_ADD_TIME"));
}

void kvPuzzleGame::ResetBlocks() {
    BoardSound::play(BoardSound::BlockRefresh);
    for (const auto& change : rules_.reshuffle()) {
        kvBlock* b = block(change.id);
        // The kind goes back to the old one before the image change, so ChangeBlockImg starts from
        // it and makes the step to the new kind itself.
        b->data().kind = change.from;
        b->ChangeBlockImg(blockImageNode_, blockSize_, change.to, true);
        b->setState(kvPuzzleRules::Idle);
    }
}

bool kvPuzzleGame::safeBoardCheck() {
    // Handles one block per call: the first one in use is pushed to change state and the answer is
    // false. The caller has to ask again until no block is in use; only then is the combo handed
    // over.
    const int id = rules_.firstInUse();
    if (id != kvPuzzleRules::kNone) {
        block(id)->CheckForceChangeState();
        return false;
    }
    comboCheck();
    return true;
}

void kvPuzzleGame::SetComboCount(int n, const eng::Point& p) {
    rules_.setCombo(n);
    if (battleLayer_)
        battleLayer_->ShowComboCount(n, p);
}

void kvPuzzleGame::comboCheck(float) {
    // The cards must get the combo before it is cleared, or they would always receive 0.
    kvBattleCardMgr::sharedInstance()->setCombo(rules_.combo());
    rules_.setCombo(0);
}

void kvPuzzleGame::ChangeBlockAttribute(int from, int to, float share) {
    matchSoundId_ = BoardSound::play(BoardSound::SpinBrick);
    for (const auto& change : rules_.changeBlockAttribute(from, to, share, false)) {
        block(change.id)->data().kind = change.from;
        block(change.id)->ChangeBlockImg(blockImageNode_, blockSize_, change.to, false);
    }
}

// Unlike the overload above, it names no source kind: it passes 0 and sets the last flag to true.
void kvPuzzleGame::ChangeBlockAttribute(int to, float share) {
    matchSoundId_ = BoardSound::play(BoardSound::SpinBrick);
    for (const auto& change : rules_.changeBlockAttribute(0, to, share, true)) {
        block(change.id)->data().kind = change.from;
        block(change.id)->ChangeBlockImg(blockImageNode_, blockSize_, change.to, false);
    }
}

void kvPuzzleGame::ChangeBlockImg(const std::array<int, kvPuzzleRules::kBlocks>& kinds) {
    for (int c = 0; c < kvPuzzleRules::kColumns; ++c)
        for (int r = 0; r < kvPuzzleRules::kRows; ++r)
            if (kvBlock* b = BLOCK(c, r)) {
                // The array runs column by column, bottom row index first: column 2, row 1 is read
                // at 2 * kRows + 1.
                b->data().kind = kinds[static_cast<std::size_t>(c * kvPuzzleRules::kRows + r)];
                if (b->sprite())
                    b->setSprite(blockImageNode_, blockSize_, b->sprite()->getPosition(),
                                 b->sprite()->isVisible());
            }
}

// --- grey look and rings ---

eng::Node* kvPuzzleGame::animationNode() const {
    // The battle layer is preferred when both exist; null makes runRings do its work without
    // animation.
    if (battleLayer_)
        return battleLayer_;
    return boardLayer_;
}

// Fixes which block ids belong to which ring before the animation starts. A ring's number is the
// column distance plus the row distance from the centre: (1, 4) is 2 + 2 away and sits in ring 4.
void kvPuzzleGame::BeginDisplayActionBlocks() {
    rings_.clear();
    for (const auto& ring : kRings) {
        std::vector<int> ids;
        for (const auto& [c, r] : ring)
            if (rules_.at(c, r) != kvPuzzleRules::kNone)
                ids.push_back(rules_.at(c, r));
        rings_.push_back(std::move(ids));
    }
}

void kvPuzzleGame::EndDisplayActionBlocks() {
    rings_.clear();
}

void kvPuzzleGame::runRings(const std::vector<int>& order, float wait, void (kvPuzzleGame::*step)(int),
                            bool check) {
    eng::Node* node = animationNode();
    BeginDisplayActionBlocks();
    // Without a node to run actions on, all rings change at once, in the same order and with the
    // same closing check.
    if (!node) {
        for (int ring : order)
            (this->*step)(ring);
        EndDisplayActionBlocks();
        if (check)
            safeBoard();
        return;
    }
    std::vector<eng::FiniteTimeAction*> seq;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int ring = order[i];
        seq.push_back(eng::CallFunc::create([this, step, ring] { (this->*step)(ring); }));
        // No delay follows the last ring, so the cleanup and the check come right after it.
        if (i + 1 < order.size())
            seq.push_back(eng::DelayTime::create(std::max(wait, 0.0f)));
    }
    seq.push_back(eng::CallFunc::create([this] { EndDisplayActionBlocks(); }));
    if (check)
        seq.push_back(eng::CallFunc::create([this] { safeBoard(); }));
    node->runAction(eng::Sequence::create(seq));
}

void kvPuzzleGame::SetVisibleDisplayActionBlocks(bool check) {
    runRings({0, 1, 2, 3, 4, 5}, ConfigNumber::readFloat("BLOCK_CHANGE_DELAY"),
             &kvPuzzleGame::SetVisibleDisplayActionBlock, check);
}

// Grey closes in from the corners to the centre; the return of colour runs the other way, from the
// centre outwards.
void kvPuzzleGame::SetGrayDisplayActionBlocks() {
    runRings({5, 4, 3, 2, 1, 0}, ConfigNumber::readFloat("BLOCK_CHANGE_DELAY_G"),
             &kvPuzzleGame::SetGrayDisplayActionBlock, false);
}

void kvPuzzleGame::UnSetGrayDisplayActionBlocks() {
    runRings({0, 1, 2, 3, 4, 5}, ConfigNumber::readFloat("BLOCK_CHANGE_DELAY_G"),
             &kvPuzzleGame::UnSetGrayDisplayActionBlock, false);
}

void kvPuzzleGame::SetVisibleDisplayActionBlock(int ring) {
    // The ring list may have been cleared by the time a queued step runs; the step then does
    // nothing.
    if (static_cast<std::size_t>(ring) >= rings_.size())
        return;
    for (int id : rings_[static_cast<std::size_t>(ring)]) {
        eng::Sprite* s = block(id)->sprite();
        if (!s)
            continue;
        s->setVisible(true);
        s->setOpacity(0);
        // The fade and the full turn, two halves of 0.2 seconds, both end after 0.4 seconds.
        s->runAction(eng::Spawn::create(
            {eng::FadeIn::create(0.4f), eng::Sequence::create({eng::RotateTo::create(0.2f, 180.0f),
                                                               eng::RotateTo::create(0.2f, 360.0f)})}));
    }
}

void kvPuzzleGame::SetGrayDisplayActionBlock(int ring) {
    if (static_cast<std::size_t>(ring) < rings_.size())
        for (int id : rings_[static_cast<std::size_t>(ring)])
            block(id)->ChangeBlockGrayImg(true);
}

void kvPuzzleGame::UnSetGrayDisplayActionBlock(int ring) {
    if (static_cast<std::size_t>(ring) < rings_.size())
        for (int id : rings_[static_cast<std::size_t>(ring)])
            block(id)->ChangeBlockGrayImg(false);
}

void kvPuzzleGame::ChangeBlockGray(bool grey) {
    // Repeated calls with the same state must not start the ring animation again.
    if (grey == grayed_)
        return;
    grayed_ = grey;
    if (grey) {
        SetGrayDisplayActionBlocks();
        return;
    }
    UnSetGrayDisplayActionBlocks();
    // Skipped as long as no block is in the first cell, as before the first deal. The check starts
    // at once and does not wait for the rings to finish.
    if (BLOCK(0, 0)) {
        kvBlock::initializeMovingBlockCount();
        safeBoard();
    }
}

// --- puzzle timer ---

float kvPuzzleGame::puzzleTime() const {
    // With a battle layer the time includes its buffs and bonus; otherwise the plain configured
    // value applies.
    if (battleLayer_)
        return battleLayer_->GetModifiedPuzzleTimeWithBuff() + battleLayer_->GetBonusPuzzleTime();
    return ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");
}

void kvPuzzleGame::timerEntry() {
    if (!timeBar_)
        return;
    // A time of zero or less finishes at once.
    const float t = std::max(puzzleTime(), 0.0f);
    // Two sequences run side by side on the bar. At 30 seconds the alert comes after 26 and the
    // end after 30; at 4 seconds or less the alert has no delay.
    timeBar_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(std::max(t - 4.0f, 0.0f)), eng::CallFunc::create([this] { timeAlert(); })}));
    timeBar_->runAction(eng::Sequence::create(
        {eng::ProgressFromTo::create(t, 100.0f, 0.0f), eng::CallFunc::create([this] { timeOut(); })}));
}

void kvPuzzleGame::ExpandPuzzleTime(float x) {
    if (!timeBar_)
        return;
    // The old countdown and its pending alert and end must go, or they would still fire at the
    // former times.
    timeBar_->stopAllActions();
    const float t = puzzleTime();
    if (battleLayer_)
        battleLayer_->ShowTimebar(true);
    if (t <= 0.0f) {
        // No time to share out: the turn ends at once, without dividing by it.
        timeBar_->runAction(eng::Sequence::create(
            {eng::ProgressFromTo::create(0.0f, 0.0f, 0.0f), eng::CallFunc::create([this] { timeOut(); })}));
        timeAlert();
        return;
    }
    // The bar's percentage gives the time left, to which x is added. With t = 30, the bar at 50
    // and x = 5, r is 20, the bar restarts at about 66.7 and the alert comes after 16 seconds. The
    // clamp keeps r between 0 and the full time, even for a large or negative x.
    float r = t * timeBar_->getPercentage() * 0.01f + x;
    r = std::max(std::min(r, t), 0.0f);
    const float q = std::min(r / t * 100.0f, 100.0f);
    if (r > 4.0f)
        timeBar_->runAction(eng::Sequence::create(
            {eng::DelayTime::create(r - 4.0f), eng::CallFunc::create([this] { timeAlert(); })}));
    else
        timeAlert();
    timeBar_->runAction(eng::Sequence::create(
        {eng::ProgressFromTo::create(r, q, 0.0f), eng::CallFunc::create([this] { timeOut(); })}));
}

void kvPuzzleGame::timeAlert(float) {
    if (battleLayer_)
        battleLayer_->timeAlert();
}

void kvPuzzleGame::timeOut(float) {
    // Also stops an alert that has not fired yet.
    if (timeBar_)
        timeBar_->stopAllActions();
    kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kYes);
    if (boardLayer_)
        boardLayer_->setTouchEnabled(false);
    // Arms the flag for the next turn, whose first swap will move the state machine again.
    awaitingFirstSwap_ = true;
}
