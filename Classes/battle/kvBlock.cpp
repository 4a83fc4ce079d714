/*
 * Drives one board block's sprite through selection, dropping, burning and refilling, while its
 * cell, kind and state live in the shared rules object. A burn runs from burningBlock through
 * booooooooomb to blockDestroyed; a drop runs from dropBlockSpriteType2 to blockDropDone, which
 * asks the protocol for new matches. Both hold a place in one moving-block count shared by all
 * blocks, and the board is reported safe when a finished drop finds it at 0. Drop and move actions
 * are retained while their pointers are kept, so they must be ended through stopDrop and stopMove.
 */
#include "battle/kvBlock.h"

#include "battle/BoardRandom.h"
#include "battle/BoardSound.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBlockEffectSprite.h"
#include "battle/kvBlockLayer.h"
#include "battle/kvBlockProtocol.h"
#include "battle/kvChainEffectLayer.h"
#include "eng/action/ActionEase.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/Sprite.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/kvBattleCardMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
int g_movingBlocks = 0;
// A fall of 100 points takes 0.08 s.
constexpr float kDropSecondsPerPoint = 0.0008f;
} // namespace

int kvBlock::movingBlockCount() {
    return g_movingBlocks;
}
void kvBlock::initializeMovingBlockCount() {
    g_movingBlocks = 0;
}
void kvBlock::increaseMovingBlock() {
    ++g_movingBlocks;
}
// Stops at 0, so a drop that ends after the count was initialized cannot make it negative and
// defeat the test for 0 in blockDropDone.
void kvBlock::decreaseMovingBlock() {
    if (g_movingBlocks > 0)
        --g_movingBlocks;
}

kvBlock::kvBlock(kvPuzzleRules* rules, int id, kvBlockProtocol* protocol)
    : rules_(rules), id_(id), protocol_(protocol) {}

kvBlock::~kvBlock() {
    // Comes first because it needs the sprite to stop the action, and it gives the drop's place in
    // the count back.
    stopDrop();
    if (moveAction_) {
        moveAction_->release();
        moveAction_ = nullptr;
    }
    if (chainEffect_) {
        // The effect may hang on the board instead of the sprite, so removing the sprite alone
        // would leave it behind.
        chainEffect_->removeFromParent();
        chainEffect_->release();
    }
    if (sprite_) {
        // The callbacks capture this block, so they must not run on if someone else still holds
        // the sprite.
        sprite_->stopAllActions();
        sprite_->removeFromParent();
        sprite_->release();
    }
}

int kvBlock::indexFromGroup() const {
    const auto& col = rules_->column(data().column);
    const auto it = std::find(col.begin(), col.end(), id_);
    // The result is -1 while the block is out of its column list, as it is during resetBlock in
    // booooooooomb.
    return it == col.end() ? -1 : static_cast<int>(it - col.begin());
}

// The null test makes a second call harmless: each drop is released and taken off the count once.
// The retained reference keeps the pointer valid even when the call comes from the action's own
// callback.
void kvBlock::stopDrop() {
    if (!dropAction_)
        return;
    if (sprite_)
        sprite_->stopAction(dropAction_);
    dropAction_->release();
    dropAction_ = nullptr;
    decreaseMovingBlock();
}

// restoreScale undoes the enlargement of a selected block. Callers that set or animate the scale
// themselves pass false.
void kvBlock::stopMove(bool restoreScale) {
    if (!moveAction_)
        return;
    if (restoreScale && sprite_)
        sprite_->setScale(baseScale_);
    if (sprite_)
        sprite_->stopAction(moveAction_);
    moveAction_->release();
    moveAction_ = nullptr;
}

void kvBlock::selectBlock() {
    if (!sprite_)
        return;
    if (sprite_->getParent())
        sprite_->getParent()->reorderChild(sprite_, 1);
    stopMove(false);
    // With a base scale of 0.5 the selected block grows to 0.9. The scale is absolute, so
    // selecting twice does not enlarge it further.
    moveAction_ = sprite_->runAction(eng::ScaleTo::create(0.07f, baseScale_ * 1.8f));
    moveAction_->retain();
}

void kvBlock::unselectBlock() {
    if (!sprite_)
        return;
    // A block that is dropping or burning only shrinks back, since its state and position belong
    // to the running step.
    if (state() != kvPuzzleRules::Idle) {
        sprite_->runAction(eng::ScaleTo::create(0.07f, baseScale_));
        return;
    }
    setState(kvPuzzleRules::Moving);
    stopMove(false);
    moveAction_ = sprite_->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleTo::create(0.07f, baseScale_), eng::MoveTo::create(0.07f, home())}),
         eng::CallFunc::create([this] { movingBlockDone(); })}));
    moveAction_->retain();
}

void kvBlock::movingBlockDone() {
    // If another step changed the state during the move, that state stays.
    if (state() == kvPuzzleRules::Moving)
        setState(kvPuzzleRules::Idle);
    if (sprite_)
        sprite_->setPosition(home());
}

void kvBlock::swapBlock(kvBlock* other) {
    rules_->swapAcross(id_, other->id_);
    // The retained references change hands with the pointers, so no retain or release is needed.
    std::swap(dropAction_, other->dropAction_);
}

bool kvBlock::swapBlockInSameColumn(kvBlock* other) {
    // A refused swap leaves both drop actions where they are.
    if (!rules_->swapInSameColumn(id_, other->id_))
        return false;
    std::swap(dropAction_, other->dropAction_);
    return true;
}

float kvBlock::burnTime() const {
    // The battle layer is reached through the state machine; without one the base time of 1 s holds.
    kvBattleLayer* layer = kvBattleFSM::sharedInstance()->getBattleLayer();
    if (!layer)
        return 1.0f;
    // The buff works on the chain's time first, and the leader skill then modifies that result.
    return layer->GetModifiedTimeWithLeaderSkill(layer->GetModifiedExplTimeWithBuff(data().chain));
}

// The overlay belongs to the sprite and is not retained, so the pointer is cleared with it.
// Stopping its actions also keeps an interrupted burn from calling booooooooomb.
void kvBlock::removeBurnOverlay() {
    if (!burnOverlay_)
        return;
    burnOverlay_->stopAllActions();
    burnOverlay_->removeFromParent();
    burnOverlay_ = nullptr;
}

bool kvBlock::burningBlock(float) {
    const int s = state();
    if (s != kvPuzzleRules::Idle && s != kvPuzzleRules::Burning)
        return false;
    if (s == kvPuzzleRules::Burning) {
        // A burn that starts again keeps its place in the moving-block count.
        removeBurnOverlay();
    } else {
        increaseMovingBlock();
    }
    setState(kvPuzzleRules::Burning);
    if (!sprite_)
        return true;
    sprite_->setPosition(home());
    const float t = burnTime();
    // The overlay is a child of the sprite, so its centre is given in the sprite's own unscaled
    // size.
    burnOverlay_ = eng::Sprite::createWithTexture(sprite_->getTexture(), sprite_->getTextureRect());
    const eng::Size size = sprite_->getContentSize();
    burnOverlay_->setPosition(size.width * 0.5f, size.height * 0.5f);
    sprite_->addChild(burnOverlay_);
    std::vector<eng::FiniteTimeAction*> together;
    // One turn takes 0.2 s and only whole turns count: 0.5 s gives 2. Below 0.2 s there is none,
    // and the fade alone sets the length of the burn.
    const auto turns = static_cast<unsigned int>(t / 0.2f);
    if (turns > 0)
        together.push_back(eng::Repeat::create(
            eng::Sequence::create({eng::RotateTo::create(0.1f, 180.0f), eng::RotateTo::create(0.1f, 360.0f)}),
            turns));
    together.push_back(eng::FadeTo::create(t, 150));
    burnOverlay_->runAction(eng::Sequence::create(
        {eng::Spawn::create(together), eng::CallFunc::create([this] { booooooooomb(); })}));
    eng::Node* shine = kvBlockEffectSprite::getBurningSprite(
        kind(), [](eng::Node* n) { n->removeFromParent(); }, t * 1.5f);
    shine->setPosition(size.width * 0.5f, size.height * 0.5f);
    sprite_->addChild(shine);
    return true;
}

// Ends the burn, credits the score and refills the block under the same id. The place in the count
// taken by burningBlock is kept until blockDestroyed, so the board does not count as still in
// between.
void kvBlock::booooooooomb() {
    removeBurnOverlay();
    stopDrop();
    stopMove(true);
    data().group.clear();
    if (sprite_) {
        sprite_->setPosition(home());
        if (eng::Texture2D* t = kvBlockEffectSprite::explosionTexture(kind())) {
            auto* boom = eng::Sprite::createWithTexture(t);
            boom->setAnchorPoint(eng::Point(0.5f, 0.5f));
            boom->setPosition(home());
            // The rotation is the longest part, so the explosion is removed after 0.6 s, although
            // it is already invisible after 0.3 s.
            boom->runAction(eng::Sequence::create(
                {eng::Spawn::create({eng::ScaleTo::create(0.2f, 2.0f), eng::FadeTo::create(0.3f, 0),
                                     eng::Sequence::create({eng::RotateTo::create(0.3f, 180.0f),
                                                            eng::RotateTo::create(0.3f, 360.0f)})}),
                 eng::CallFunc::create([boom] { boom->removeFromParent(); })}));
            if (sprite_->getParent())
                sprite_->getParent()->addChild(boom, 200);
        }
        sprite_->stopAllActions();
    }
    // Kind and score factor are credited before the factor is zeroed and the block is reset.
    kvBattleCardMgr::sharedInstance()->addNumber(kind(), data().scoreFactor);
    data().scoreFactor = 0.0f;
    data().chain = 0;
    rules_->removeFromColumn(id_);
    protocol_->resetBlock(this);
    rules_->appendToColumn(id_);
    BoardSound::play(BoardSound::MatchBlock);
    // From here until blockDestroyed, dropBlockSpriteType2 refuses the block.
    setState(kvPuzzleRules::Exploding);
    if (sprite_) {
        sprite_->setOpacity(0);
        // The block is reported destroyed halfway, at opacity 80 after 0.3 s. The rest of the fade
        // can run beside a new drop.
        sprite_->runAction(eng::Sequence::create({eng::FadeTo::create(0.3f, 80),
                                                  eng::CallFunc::create([this] { blockDestroyed(); }),
                                                  eng::FadeTo::create(0.3f, 255)}));
    } else {
        blockDestroyed();
    }
}

void kvBlock::blockDestroyed() {
    // The count and the state are settled before the protocol is told, so it sees this block as
    // finished.
    decreaseMovingBlock();
    setState(kvPuzzleRules::Destroyed);
    protocol_->blockDropDone();
}

// Returns -1 when there is nothing to drop, 0 when a drop is running or was just finished here,
// and otherwise the fall time without the delay.
float kvBlock::dropBlockSpriteType2(float delay) {
    if (state() == kvPuzzleRules::Exploding || !sprite_)
        return -1.0f;
    const eng::Point h = home();
    float d = sprite_->getPositionY() - h.y;
    // The horizontal distance counts only when the height already matches; the move itself goes
    // straight to the home point either way.
    if (d == 0.0f) {
        d = sprite_->getPositionX() - h.x;
        if (d == 0.0f) {
            // The sprite is home but its drop was never closed, so it is closed now to free its
            // place in the count.
            if (state() == kvPuzzleRules::Dropping && dropAction_) {
                blockDropDone();
                return 0.0f;
            }
            return -1.0f;
        }
    }
    if (dropAction_ && !dropAction_->isDone())
        return 0.0f;
    // A burning block may fall but stays Burning, so its burn still ends in booooooooomb.
    if (state() != kvPuzzleRules::Burning)
        setState(kvPuzzleRules::Dropping);
    const float t = std::fabs(d) * kDropSecondsPerPoint;
    // A finished drop gives its place back before the new one takes one, which keeps one place per
    // drop.
    stopDrop();
    stopMove(true);
    increaseMovingBlock();
    dropAction_ = sprite_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::EaseBounceOut::create(eng::MoveTo::create(t, h)),
         eng::CallFunc::create([this] { blockDropDoneWithEffect(); })}));
    dropAction_->retain();
    return t;
}

void kvBlock::blockDropDoneWithEffect() {
    // The drop of a burning block is not closed here; the stopDrop in booooooooomb does that.
    if (state() == kvPuzzleRules::Burning)
        return;
    blockDropDone();
}

void kvBlock::blockDropDone() {
    if (state() != kvPuzzleRules::Burning)
        setState(kvPuzzleRules::Idle);
    // The drop leaves the count before the match check, which may start burns that raise it again.
    // Only a count still at 0 afterwards makes the board safe.
    stopDrop();
    protocol_->checkBlockMatch(this);
    if (movingBlockCount() == 0)
        protocol_->safeBoard();
}

// Each call adds 0.1, so after about fifteen calls without a reset the block is put home and made
// Idle.
bool kvBlock::CheckForceChangeState() {
    data().stuckTime += 0.1f;
    if (data().stuckTime > 1.5f) {
        if (sprite_)
            sprite_->setPosition(home());
        data().stuckTime = 0.0f;
        setState(kvPuzzleRules::Idle);
        return true;
    }
    return false;
}

void kvBlock::setSprite(eng::Node* holder, const eng::Size& blockSize, const eng::Point& p, bool visible) {
    // The template is found by the current kind, so the kind must be set before this call. Without
    // a template nothing changes.
    auto* tpl = holder ? dynamic_cast<eng::Sprite*>(holder->getChildByTag(kind())) : nullptr;
    if (!tpl)
        return;
    if (sprite_) {
        if (dropAction_) {
            stopDrop();
            setState(kvPuzzleRules::Idle);
        }
        stopMove(false);
        sprite_->setTexture(tpl->getTexture());
        sprite_->setTextureRect(tpl->getTextureRect());
    } else {
        sprite_ = eng::Sprite::createWithTexture(tpl->getTexture(), tpl->getTextureRect());
        sprite_->retain();
    }
    // Hiding comes before the burst, which shows the effect again. The chain type is cleared only
    // afterwards because it picks the burst.
    if (chainEffect_)
        chainEffect_->setVisible(false);
    if (chainType_ != 0)
        ShowChainEffectDestroyAni();
    chainType_ = 0;
    const float w = tpl->getTextureRect().size.width;
    // A 50 point cell and a 100 point wide texture give 0.5; an empty texture falls back to 1.
    baseScale_ = w > 0 ? blockSize.width / w : 1.0f;
    sprite_->setAnchorPoint(eng::Point(0.5f, 0.5f));
    sprite_->setScale(baseScale_);
    sprite_->setPosition(p);
    sprite_->setVisible(visible);
    ensureBlockLayer();
}

kvBlockLayer* kvBlock::ensureBlockLayer() {
    if (!blockLayer_ && sprite_) {
        blockLayer_ = addLayerFromCCBIReader<kvBlockLayer>("BATTLE_BLOCK.ccbi", sprite_, "kvBlockLayer", true,
                                                           nullptr, true, nullptr);
        // Its timelines show it while they play (and keep the grey look shown).
        if (blockLayer_)
            blockLayer_->setVisible(false);
    }
    return blockLayer_;
}

void kvBlock::playBlockTimeline(const char* name) {
    lastTimeline_ = name;
    if (kvBlockLayer* layer = ensureBlockLayer())
        layer->runAnimation(name);
}

void kvBlock::loadChainEffect() {
    if (chainEffect_ || !sprite_)
        return;
    chainEffect_ = addLayerFromCCBIReader<kvChainEffectLayer>(
        "BATTLE_CHAIN_EF.ccbi", sprite_, "kvChainEffectLayer", true, nullptr, true, nullptr);
    if (!chainEffect_)
        return;
    // The own reference keeps the effect alive while placeChainEffect takes it from one parent to
    // another.
    chainEffect_->retain();
    chainEffect_->setAnchorPoint(eng::Point(0.5f, 0.5f));
    // Nothing to show until a chain: hidden, it costs nothing to draw.
    chainEffect_->setVisible(false);
}

void kvBlock::placeChainEffect(eng::Node* parent, const eng::Point& centre) {
    loadChainEffect();
    if (!chainEffect_ || !parent)
        return;
    if (chainEffect_->getParent() != parent) {
        chainEffect_->removeFromParent();
        parent->addChild(chainEffect_, 1000);
    } else {
        parent->reorderChild(chainEffect_, 1000);
    }
    chainEffect_->setVisible(true);
    const eng::Size size = chainEffect_->getContentSize();
    // The position is the effect's lower left corner: a centre of 100, 100 and a size of 60 by 40
    // give 70, 80.
    chainEffect_->setPosition(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f);
}

void kvBlock::ChangeBlockImg(eng::Node* holder, const eng::Size& blockSize, int k, bool reset) {
    // Kind 0 asks for a random one: a draw of 7 leaves 2 and gives kind 3.
    if (k == 0)
        k = static_cast<int>(BoardRandom::shared().nextBlock() % 5) + 1;
    // The old kind is read before it is overwritten, since the timeline name needs both: from 2 to
    // 4 plays ANI_TO24, or ANI_RESET24 on a reset.
    const int old = kind();
    data().kind = k;
    setSprite(holder, blockSize, sprite_ ? sprite_->getPosition() : home(),
              sprite_ ? sprite_->isVisible() : true);
    char name[32];
    std::snprintf(name, sizeof name, reset ? "ANI_RESET%d%d" : "ANI_TO%d%d", old, k);
    playBlockTimeline(name);
}

void kvBlock::ChangeBlockGrayImg(bool grey) {
    if (sprite_)
        sprite_->setVisible(true);
    char name[32];
    std::snprintf(name, sizeof name, grey ? "ANI_TOGRAY%d" : "ANI_TONORMAL%d", kind());
    playBlockTimeline(name);
}

void kvBlock::ShowChainEffect() {
    static const char* kIn[4] = {"", "ANI_ACROSS_IN", "ANI_LENGTH_IN", "ANI_DOUBLE_IN"};
    if (!sprite_)
        return;
    const eng::Size size = sprite_->getContentSize();
    placeChainEffect(sprite_, eng::Point(size.width * 0.5f, size.height * 0.5f));
    // The clamp keeps the index inside the four names. Type 0 has an empty name, so the effect is
    // placed but no timeline starts.
    const char* name = kIn[std::clamp(chainType_, 0, 3)];
    lastTimeline_ = name;
    if (chainEffect_ && *name)
        chainEffect_->runAnimation(name);
}

void kvBlock::ShowChainEffectDestroyAni() {
    // Odd and even cells use different variants: type 2 goes by the column, types 1 and 3 by the
    // row. Type 3 in row 3 plays ANI_DOUBLE_2.
    const bool oddColumn = (data().column % 2) != 0, oddRow = (data().row % 2) != 0;
    const char* name = nullptr;
    switch (chainType_) {
    case 2:
        name = oddColumn ? "ANI_LENGTH_2" : "ANI_LENGTH_1";
        break;
    case 3:
        name = oddRow ? "ANI_DOUBLE_2" : "ANI_DOUBLE_1";
        break;
    case 1:
        name = oddRow ? "ANI_ACROSS_2" : "ANI_ACROSS_1";
        break;
    default:
        break;
    }
    if (!sprite_)
        return;
    // The burst plays where the block burned, on the board above the blocks.
    placeChainEffect(sprite_->getParent() ? sprite_->getParent() : sprite_, home());
    if (!name)
        return;
    lastTimeline_ = name;
    if (chainEffect_)
        chainEffect_->runAnimation(name);
}
