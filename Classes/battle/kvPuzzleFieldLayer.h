#pragma once

#include "data/SecureType.h"
#include "eng/layout/AnimationManagerDelegate.h"
#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Layer.h"

namespace eng {
class NineSliceSprite;
} // namespace eng

class kvBoardLayer;
class kvPartySource;

// The board's place on the battle screen ("PUZZLE_LAYER"): the board layer, its grey cover and the
// row of party card slots; it locks and unlocks the board and shakes it when the party is hit.
class kvPuzzleFieldLayer : public eng::Layer,
                           public eng::MemberAssigner,
                           public eng::SelectorResolver,
                           public eng::AnimationManagerDelegate,
                           public eng::NodeLoadedListener {
public:
    static kvPuzzleFieldLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char* name) override;

    // Takes only a board layer.
    void SetBoardLayer(eng::Layer* layer);
    void SetGraySprite(eng::NineSliceSprite* sprite);
    void setBlockInfos(eng::Node* node) { blockInfos_ = node; }
    void setCardLayer(eng::Node* node) { cardLayer_ = node; }
    eng::Node* getCardLayer() const { return cardLayer_; }
    kvBoardLayer* getBoard() const { return board_; }
    eng::NineSliceSprite* getGrayLayer() const { return grayLayer_; }

    void initializeBlock();
    void lockBoard();
    void unlockBoard();
    void activeSkillLock(bool lock);
    void boardQuake();
    // Builds the party row from the deck and the helper, with the party's total HP; true.
    bool SettingBattleCard();
    // The player state unless another source is set (tests).
    void setPartySource(const kvPartySource* source) { partySource_ = source; }
    // The party of every field without its own source (null: the player state's deck).
    static void setDefaultPartySource(const kvPartySource* source);

    unsigned long startHp() const { return startHp_; }
    unsigned long totalCardHp() const { return totalCardHp_; }

protected:
    SecureType<unsigned long> startHp_{0};
    SecureType<unsigned long> totalCardHp_{20000};

private:
    eng::Node* blockInfos_ = nullptr;
    kvBoardLayer* board_ = nullptr;
    eng::Node* cardLayer_ = nullptr;
    eng::NineSliceSprite* grayLayer_ = nullptr;
    const kvPartySource* partySource_ = nullptr;
};
