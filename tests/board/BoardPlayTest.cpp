#include "BoardFixture.h"

#include "eng/audio/AudioEngine.h"

#include <algorithm>

namespace {

using Rules = kvPuzzleRules;

// No run anywhere, and no single swap makes one.
const std::vector<std::string> kDead = {"1234512", "3451234", "5123451", "2345123", "4512345"};

TEST_F(BoardFixture, DealtBoardIsShownAndRests) {
    EXPECT_TRUE(board->boardReady());
    EXPECT_FALSE(game->busy());
    for (int id = 0; id < Rules::kBlocks; ++id) {
        kvBlock* b = game->block(id);
        ASSERT_NE(b->sprite(), nullptr);
        EXPECT_TRUE(b->sprite()->isVisible());
        EXPECT_EQ(b->sprite()->getParent(), board);
        EXPECT_EQ(b->sprite()->getPosition(), b->home());
    }
    EXPECT_EQ(game->GetBlockCount(64), 35);
    EXPECT_TRUE(game->rules().tryToCheckComboEnable());
    EXPECT_TRUE(game->safeBoardCheck());
}

TEST_F(BoardFixture, SwapBurnsExplodesRefillsAndRests) {
    buildParty();
    setBoard({"3434343", "4343434", "3414343", "1121434", "3434343"});
    drag(2, 1, 0, 70); // the 2 at (2,1) up: the 1 above drops into the row
    EXPECT_EQ(game->combo(), 1);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions(), std::vector<int>{2});
    EXPECT_FALSE(game->awaitingFirstSwap());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(game->BLOCK(c, 1)->state(), Rules::Burning) << c;
    EXPECT_EQ(kvBlock::movingBlockCount(), 4);
    ASSERT_TRUE(settle());
    EXPECT_EQ(kvBlock::movingBlockCount(), 0);
    // The run of four paid its factor (1 + 1 × 0.25) to the card of kind 1 (attack 100):
    // trunc(100 × 1.25) = 125 converted by 0.25 to 31, exactly 31.25; the combo went to the party.
    EXPECT_EQ(card(0)->getNumber(), 31);
    EXPECT_DOUBLE_EQ(card(0)->getRealDamageValue(), 31.25);
    EXPECT_EQ(card(0)->getState(), BATTLE_CARD_RAISED);
    EXPECT_EQ(card(1)->getNumber(), 0);
    EXPECT_EQ(kvBattleCardMgr::sharedInstance()->getCombo(), 1);
    EXPECT_EQ(game->combo(), 0);
    // The state machine polls on while at rest: the party keeps the turn's highest combo.
    EXPECT_TRUE(game->safeBoardCheck());
    EXPECT_EQ(kvBattleCardMgr::sharedInstance()->getCombo(), 1);
    for (int id = 0; id < Rules::kBlocks; ++id) {
        EXPECT_EQ(game->block(id)->state(), Rules::Idle);
        EXPECT_EQ(game->block(id)->sprite()->getPosition(), game->block(id)->home());
        EXPECT_EQ(game->block(id)->data().row, game->block(id)->indexFromGroup());
    }
}

// TURNSTART_BLOCKMATCH_ON is 1 in the game data: the turn's first swap also matches the runs that
// already lay on the board (left there by a colour change).
TEST_F(BoardFixture, FirstSwapAlsoMatchesRunsAlreadyOnTheBoard) {
    setBoard({"2224343", "4343434", "3414343", "1121434", "3434343"});
    ASSERT_TRUE(game->awaitingFirstSwap());
    drag(2, 1, 0, 70);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(game->BLOCK(c, 4)->state(), Rules::Burning) << c;
    EXPECT_EQ(game->combo(), 2);
}

TEST_F(BoardFixture, DragsThatMakeNoSwap) {
    setBoard(kDead);
    const std::string before = text();
    kvBlock* held = game->BLOCK(3, 2);
    // A swap without a run slides back.
    drag(3, 2, 70, 0);
    EXPECT_EQ(text(), before);
    h.advance(0.2);
    EXPECT_EQ(held->state(), Rules::Idle);
    EXPECT_EQ(held->sprite()->getPosition(), held->home());
    // 59 points only carry the sprite along.
    const eng::Point from = cellWorld(3, 2);
    h.touchDown(1, from);
    h.step();
    h.touchMove(1, eng::Point(from.x + 59, from.y));
    h.step();
    EXPECT_EQ(board->selectedBlock(), held);
    EXPECT_FLOAT_EQ(held->sprite()->getPositionX(), held->home().x + 59);
    // Locking the board lets the held block go.
    board->setTouchEnabled(false);
    EXPECT_EQ(board->selectedBlock(), nullptr);
    h.touchUp(1, from);
    h.advance(0.2);
    EXPECT_EQ(held->sprite()->getPosition(), held->home());
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(kvBattleFSM::sharedInstance()->transitions().empty());
    EXPECT_EQ(game->combo(), 0);
}

TEST_F(BoardFixture, ExplosionsInOneColumnStackTheirRefills) {
    setBoard({"3434343", "4313434", "3424343", "4313434", "3414343"});
    drag(2, 3, 0, -70); // makes 1,1,1 in column 2 rows 0..2
    ASSERT_EQ(game->combo(), 1);
    const std::vector<int> run = {game->rules().at(2, 0), game->rules().at(2, 1), game->rules().at(2, 2)};
    // Burn time 1 s; right after the explosions the three new blocks wait above the board, stacked.
    h.advance(1.05);
    std::vector<float> ys;
    for (int id : run)
        ys.push_back(game->block(id)->sprite()->getPositionY());
    std::sort(ys.begin(), ys.end());
    EXPECT_FLOAT_EQ(ys[0], 540.0f);
    EXPECT_FLOAT_EQ(ys[1], 630.0f);
    EXPECT_FLOAT_EQ(ys[2], 720.0f);
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->rules().column(2).size(), 5u);
}

TEST_F(BoardFixture, DeadBoardIsReshuffledOnlyWithoutTheGreyCover) {
    setBoard(kDead);
    grey->setVisible(true);
    game->safeBoard();
    EXPECT_EQ(boardText(game->rules().kinds()), boardText(boardKinds(kDead)));
    grey->setVisible(false);
    game->safeBoard();
    EXPECT_NE(text(), boardText(boardKinds(kDead)));
    EXPECT_TRUE(game->rules().tryToCheckComboEnable());
    EXPECT_EQ(game->block(0)->lastBlockTimeline().rfind("ANI_RESET", 0), 0u);
}

// Fed reshuffle draws that keep the board dead (the same board in other colours each time), the
// dead-board check gives up after five reshuffles.
TEST_F(BoardFixture, DeadBoardIsReshuffledAtMostFiveTimes) {
    setBoard(kDead);
    const auto dead = boardKinds(kDead);
    std::vector<long> draws;
    for (int shift = 1; shift <= 7; ++shift)
        for (int c = 0; c < Rules::kColumns; ++c)
            for (int r = 0; r < Rules::kRows; ++r)
                draws.push_back((kindAt(dead, c, r) - 1 + shift) % 5); // kind = draw mod 5 + 1
    std::size_t used = 0;
    BoardRandom::shared().setLineDraws([&] { return draws[std::min(used++, draws.size() - 1)]; });
    game->safeBoard();
    EXPECT_EQ(used, 5u * 35u);
    // Five shifts of five colours: the board it started from, still without a move.
    EXPECT_EQ(text(), boardText(dead));
    EXPECT_FALSE(game->rules().tryToCheckComboEnable());
}

// A reshuffle during the puzzle turn gives back PUZZLE_RESET_ADD_TIME (3 s) of the 10 s turn.
TEST_F(BoardFixture, ReshuffleAddsTimeOnlyWhileTheTimerShows) {
    battle->setPuzzleTime(10.0f);
    for (bool shown : {false, true}) {
        setBoard(kDead);
        battle->ShowTimebar(shown);
        bar->stopAllActions();
        bar->setPercentage(20.0f);
        game->safeBoard();
        ASSERT_TRUE(game->rules().tryToCheckComboEnable());
        h.step();
        EXPECT_NEAR(bar->getPercentage(), shown ? 50.0f : 20.0f, 0.5f) << shown;
    }
}

TEST_F(BoardFixture, StuckBlockIsForcedIdleOnTheFifteenthRestTest) {
    kvBlock* b = game->BLOCK(4, 3);
    b->setState(Rules::Moving);
    b->sprite()->setPosition(eng::Point(1, 1));
    for (int i = 1; i <= 14; ++i) {
        ASSERT_FALSE(game->safeBoardCheck()) << i;
        ASSERT_EQ(b->state(), Rules::Moving) << i;
    }
    EXPECT_FALSE(game->safeBoardCheck());
    EXPECT_EQ(b->state(), Rules::Idle);
    EXPECT_EQ(b->sprite()->getPosition(), b->home());
    EXPECT_TRUE(game->safeBoardCheck());
}

TEST_F(BoardFixture, GreyLookRunsRingsAndResetsTheMovingCount) {
    game->ChangeBlockGray(true);
    h.advance(1.0);
    EXPECT_TRUE(game->grayed());
    EXPECT_EQ(game->block(0)->lastBlockTimeline(), "ANI_TOGRAY" + std::to_string(game->block(0)->kind()));
    kvBlock::increaseMovingBlock();
    game->ChangeBlockGray(false);
    EXPECT_EQ(kvBlock::movingBlockCount(), 0);
    h.advance(1.0);
    EXPECT_EQ(game->block(0)->lastBlockTimeline(), "ANI_TONORMAL" + std::to_string(game->block(0)->kind()));
}

TEST_F(BoardFixture, TimerAlertTimeOutAndExtension) {
    battle->setPuzzleTime(10.0f);
    game->timerEntry();
    h.advance(5.9);
    EXPECT_EQ(battle->timeAlerts(), 0);
    h.advance(0.2);
    EXPECT_EQ(battle->timeAlerts(), 1);
    // 2 s left; a reshuffle adds 3: 5 s to run from 50 %, the alert after 1 s.
    h.advance(1.9);
    EXPECT_NEAR(bar->getPercentage(), 20.0f, 0.5f);
    bar->setPercentage(20.0f);
    game->ExpandPuzzleTime(3.0f);
    EXPECT_TRUE(battle->timeBarShown());
    h.step();
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 0.5f);
    h.advance(0.9);
    EXPECT_EQ(battle->timeAlerts(), 1);
    h.advance(0.2);
    EXPECT_EQ(battle->timeAlerts(), 2);
    h.advance(3.7);
    EXPECT_TRUE(kvBattleFSM::sharedInstance()->transitions().empty());
    h.advance(0.3);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions(), std::vector<int>{0});
    EXPECT_FALSE(board->isTouchEnabled());
    EXPECT_TRUE(game->awaitingFirstSwap());
    // Adding time with the bar at 90 % gives at most the full turn.
    bar->setPercentage(90.0f);
    game->ExpandPuzzleTime(5.0f);
    h.step();
    EXPECT_NEAR(bar->getPercentage(), 100.0f, 0.5f);
    h.advance(9.8);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions().size(), 1u);
    h.advance(0.3);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions().size(), 2u);
}

TEST_F(BoardFixture, NoPuzzleTimeEndsTheTurnAtOnce) {
    battle->setPuzzleTime(0.0f);
    game->timerEntry();
    h.step(2);
    EXPECT_EQ(battle->timeAlerts(), 1);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions(), std::vector<int>{0});
    game->ExpandPuzzleTime(3.0f);
    h.step(2);
    EXPECT_EQ(kvBattleFSM::sharedInstance()->transitions().size(), 2u);
}

} // namespace

// A scene torn down without leaving the battle frees the battle and board layers before the game:
// the game must not reach them afterwards (the sanitizer build sees the use after free).
TEST_F(BoardFixture, TheGameOutlivingItsLayersLeavesThemAlone) {
    eng::Director::instance()->replaceScene(eng::Scene::create());
    h.step();
    h.advance(0.1);
    kvPuzzleGame::DeleteInstance();
}
