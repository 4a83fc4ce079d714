/*
 * Turns one touch sequence into picking up a block, dragging it near its cell and swapping it with
 * a neighbour. A touch that begins may select a block and is then also offered to the party cards,
 * and to the aim if no card takes it. At most one block is held at a time, and every way a drag
 * ends goes through releaseHeld. Touches reach the game only after initializeBoard has run.
 */
#include "battle/kvBoardLayer.h"

#include "battle/BoardSound.h"
#include "battle/kvBlock.h"
#include "battle/kvBlockEffectSprite.h"
#include "battle/kvPuzzleGame.h"
#include "eng/input/Touch.h"
#include "eng/node/Sprite.h"
#include "units/kvBattleCardMgr.h"

#include <cmath>

namespace {
// Longest distance, in layer units, that a held block may leave its home before a swap is tried.
constexpr float kDragReach = 60.0f;
}

kvBoardLayer* kvBoardLayer::create() {
    auto* layer = new kvBoardLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

kvBoardLayer::kvBoardLayer() {
    // What loading its layout does: the effect images stay loaded while the board exists.
    kvBlockEffectSprite::loadEffectTexture();
}

kvBoardLayer::~kvBoardLayer() {
    // The shared game was given a pointer to this layer in initializeBoard, so it must let go
    // before the layer is gone.
    kvPuzzleGame::forgetLayer(this);
    kvBlockEffectSprite::releaseEffectTexture();
}

void kvBoardLayer::initializeBoard(eng::Node* templateHolder) {
    puzzleGame_ = kvPuzzleGame::sharedInstance();
    puzzleGame_->setBlockImageNode(templateHolder);
    puzzleGame_->setBoardLayer(this);
    puzzleGame_->comboCheck();
    puzzleGame_->initializeBoard(eng::Size(90, 90), eng::Size(90, 90), 7, 5);
    boardReady_ = true;
}

void kvBoardLayer::releaseHeld() {
    if (!selectedBlock_)
        return;
    selectedBlock_->unselectBlock();
    selectedBlock_ = nullptr;
}

void kvBoardLayer::setTouchEnabled(bool enabled) {
    eng::Layer::setTouchEnabled(enabled);
    // Switching touches off in mid-drag would otherwise leave a block selected, because touchMoved
    // ignores input from then on.
    if (!enabled)
        releaseHeld();
}

eng::Point kvBoardLayer::boardPoint(const eng::Touch* touch) const {
    // Only this layer's own position is subtracted; scale, rotation and parent offsets are not
    // considered.
    return eng::Point(touch->getLocation().x - getPositionX(), touch->getLocation().y - getPositionY());
}

bool kvBoardLayer::touchBegan(eng::Touch* touch) {
    if (!isTouchEnabled() || !boardReady_ || !puzzleGame_)
        return true;
    const eng::Point p = boardPoint(touch);
    if (!selectedBlock_) {
        if (kvBlock* b = puzzleGame_->getBlockWithPosition(p.x, p.y)) {
            BoardSound::play(BoardSound::SelectBlock);
            b->selectBlock();
            selectedBlock_ = b;
            // Remembers where inside the sprite the finger landed, so the block does not jump to
            // centre itself under it.
            grabOffset_ = eng::Point(p.x - b->sprite()->getPositionX(), p.y - b->sprite()->getPositionY());
        }
    }
    if (!skillLock_ && kvBattleCardMgr::sharedInstance()->Touch(touch, true))
        return true;
    puzzleGame_->SetAttackTarget(touch->getLocation());
    return true;
}

void kvBoardLayer::touchMoved(eng::Touch* touch) {
    if (!isTouchEnabled() || !selectedBlock_ || !puzzleGame_)
        return;
    kvBlock* held = selectedBlock_;
    if (held->isUsing()) {
        // It started burning while held.
        releaseHeld();
        return;
    }
    const eng::Point p = boardPoint(touch);
    const eng::Point pos(p.x - grabOffset_.x, p.y - grabOffset_.y);
    const eng::Point home = held->home();
    const float vx = pos.x - home.x, vy = pos.y - home.y;
    const float length = std::sqrt(vx * vx + vy * vy);
    if (length <= kDragReach) {
        held->sprite()->setPosition(pos);
        return;
    }
    // Cuts the drag back to the reach along its direction. With home (100, 100) and a drag to
    // (190, 220), the offset (90, 120) has length 150, so q is (136, 148). The length is above 60
    // here, so the division is sound.
    const eng::Point q(home.x + vx / length * kDragReach, home.y + vy / length * kDragReach);
    // The partner is looked up at the shortened point, so a fast drag still picks a block near
    // home and not one far across the board.
    kvBlock* partner = puzzleGame_->getBlockWithPosition(q.x, q.y);
    if (partner && partner != held) {
        held->sprite()->setPosition(q);
        if (puzzleGame_->changeBlockPosition(partner, held))
            partner->unselectBlock();
    }
    // Past the reach the drag ends whether or not a swap happened; another needs a new touch.
    releaseHeld();
}

void kvBoardLayer::touchEnded(eng::Touch* touch) {
    if (selectedBlock_) {
        releaseHeld();
        return;
    }
    if (!skillLock_)
        kvBattleCardMgr::sharedInstance()->Touch(touch, false);
}

void kvBoardLayer::touchCancelled(eng::Touch*) {
    releaseHeld();
}
