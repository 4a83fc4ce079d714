#include "battle/kvPuzzleFieldLayer.h"

#include "battle/kvBoardLayer.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/NineSliceSprite.h"

kvPuzzleFieldLayer* kvPuzzleFieldLayer::create() {
    auto* layer = new kvPuzzleFieldLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvPuzzleFieldLayer::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return false;
}

eng::SEL_MenuHandler kvPuzzleFieldLayer::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvPuzzleFieldLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

void kvPuzzleFieldLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
}

void kvPuzzleFieldLayer::completedAnimationSequenceNamed(const char*) {}

void kvPuzzleFieldLayer::SetBoardLayer(eng::Layer* layer) {
    auto* board = dynamic_cast<kvBoardLayer*>(layer);
    if (!board)
        return;
    board_ = board;
    board_->setTouchMode(eng::Layer::TouchMode::OneByOne);
    board_->setTouchEnabled(true);
    lockBoard();
}

void kvPuzzleFieldLayer::SetGraySprite(eng::NineSliceSprite* sprite) {
    grayLayer_ = sprite;
    if (grayLayer_)
        grayLayer_->setVisible(false);
}

void kvPuzzleFieldLayer::initializeBlock() {
    if (board_)
        board_->initializeBoard(blockInfos_);
}

void kvPuzzleFieldLayer::lockBoard() {
    if (!board_)
        return;
    board_->setTouchEnabled(false);
    if (grayLayer_)
        grayLayer_->setVisible(true);
}

void kvPuzzleFieldLayer::unlockBoard() {
    if (!board_)
        return;
    setTouchEnabled(true);
    board_->setTouchEnabled(true);
    if (grayLayer_)
        grayLayer_->setVisible(false);
}

void kvPuzzleFieldLayer::activeSkillLock(bool lock) {
    if (board_)
        board_->setSkillLock(lock);
}

void kvPuzzleFieldLayer::boardQuake() {
    if (!board_)
        return;
    const eng::Point start = board_->getPosition();
    board_->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.05f, eng::Point(5, 5)), eng::MoveBy::create(0.05f, eng::Point(-5, -5)),
         eng::MoveBy::create(0.05f, eng::Point(-5, 5)), eng::MoveBy::create(0.05f, eng::Point(5, -5)),
         eng::MoveTo::create(0.05f, start)}));
}
