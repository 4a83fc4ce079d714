#pragma once

#include "battle/kvPuzzleRules.h"
#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

#include <string>
#include <utility>

namespace eng {
class Action;
class Node;
class Sprite;
} // namespace eng

class kvBlockLayer;
class kvBlockProtocol;
class kvChainEffectLayer;

// One block on the screen: its sprite and the timed steps that select, slide, drop, burn and explode
// it. Its kind, cell, state and run bookkeeping live in the board rules under the block's number.
class kvBlock : public eng::Ref {
public:
    kvBlock(kvPuzzleRules* rules, int id, kvBlockProtocol* protocol);
    ~kvBlock() override;

    int id() const { return id_; }
    kvPuzzleRules::Block& data() const { return rules_->block(id_); }
    int kind() const { return data().kind; }
    int state() const { return data().state; }
    void setState(int state) const { data().state = state; }
    bool isUsing() const { return data().inUse(); }
    eng::Point home() const { return eng::Point(data().homeX, data().homeY); }
    bool compareBlockID(const kvBlock* other) const { return other && other->kind() == kind(); }
    int indexFromGroup() const;

    eng::Sprite* sprite() const { return sprite_; }
    float baseScale() const { return baseScale_; }
    int chainType() const { return chainType_; }
    void setChainType(int type) { chainType_ = type; }
    eng::Action* dropAction() const { return dropAction_; }

    void selectBlock();
    void unselectBlock();
    void movingBlockDone();
    // The exchanges of the rules plus the running drops.
    void swapBlock(kvBlock* other);
    // After the rules exchanged two cells: the running drops change hands too.
    void swapDropWith(kvBlock* other) { std::swap(dropAction_, other->dropAction_); }
    bool swapBlockInSameColumn(kvBlock* other);

    bool burningBlock(float ignored = 0);
    void booooooooomb();
    void blockDestroyed();
    float dropBlockSpriteType2(float delay);
    void blockDropDone();
    void blockDropDoneWithEffect();
    bool CheckForceChangeState();

    void setSprite(eng::Node* holder, const eng::Size& blockSize, const eng::Point& p, bool visible);
    void ChangeBlockImg(eng::Node* holder, const eng::Size& blockSize, int kind, bool reset);
    void ChangeBlockGrayImg(bool grey);
    void ShowChainEffect();
    void ShowChainEffectDestroyAni();
    // The timeline a colour, grey or chain change asked for last (its layout plays it).
    const std::string& lastBlockTimeline() const { return lastTimeline_; }
    kvBlockLayer* blockLayer() const { return blockLayer_; }
    kvChainEffectLayer* chainEffect() const { return chainEffect_; }
    // The chain look is loaded under the sprite when the board is dealt.
    void loadChainEffect();

    static int movingBlockCount();
    static void initializeMovingBlockCount();
    static void increaseMovingBlock();
    static void decreaseMovingBlock();

    kvBlock(const kvBlock&) = delete;
    kvBlock& operator=(const kvBlock&) = delete;

private:
    float burnTime() const;
    void stopDrop();
    void stopMove(bool restoreScale);
    void removeBurnOverlay();
    kvBlockLayer* ensureBlockLayer();
    void playBlockTimeline(const char* name);
    void placeChainEffect(eng::Node* parent, const eng::Point& centre);

    kvPuzzleRules* rules_;
    int id_;
    kvBlockProtocol* protocol_;
    eng::Sprite* sprite_ = nullptr;             // retained
    eng::Sprite* burnOverlay_ = nullptr;        // child of the sprite
    eng::Action* dropAction_ = nullptr;         // retained
    eng::Action* moveAction_ = nullptr;         // retained
    kvBlockLayer* blockLayer_ = nullptr;        // child of the sprite
    kvChainEffectLayer* chainEffect_ = nullptr; // retained: it moves between the sprite and the board
    float baseScale_ = 1.0f;
    int chainType_ = 0;
    std::string lastTimeline_;
};
